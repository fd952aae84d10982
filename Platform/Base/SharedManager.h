// One shape for the app's shared managers (the database, the object store,
// the saved lists, the account, the gateway client, the toast, the motion
// source, and the managers each screen subsystem adds):
//
//   VTFooManager& VTFooManager::sharedManager() {
//     return base::sharedManager<VTFooManager>([] { return new VTFooManager(); });
//   }
//
// The instance is made on first use, on the main thread, and registered so
// that one call, base::SharedManagers::resetAll(), drops every manager of
// the process (newest first). The simulator's relaunch and every test (the
// shared test main, after each test) call it; the next sharedManager() makes
// a fresh one. What belongs to the device rather than to the app's process
// (files, user defaults, scheduled notifications, base::system) stays.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "Base/Check.h"

namespace base {

class SharedManagers {
 public:
  // Drops every shared manager, newest first. A manager made while others
  // are being dropped (a destructor asking for another) goes too.
  static void resetAll();
  // How many shared managers live now.
  static std::size_t liveCount();

  // For sharedManager(): `drop` empties one slot.
  static void registerLive(std::function<void()> drop);
};

namespace internal {
template <typename T>
std::shared_ptr<T>& sharedSlot() {
  static std::shared_ptr<T> slot;
  return slot;
}
}  // namespace internal

// The shared instance of T, made by `make` (a T*) on first use. Shared
// ownership lets work under way (a request and its delegate) keep an old
// instance alive past a reset; the slot itself lets go.
template <typename T, typename Make>
std::shared_ptr<T> sharedManagerPointer(Make&& make) {
  VT_CHECK_MAIN_THREAD();
  auto& slot = internal::sharedSlot<T>();
  if (!slot) {
    slot.reset(make());
    SharedManagers::registerLive([] {
      std::shared_ptr<T> old;
      old.swap(internal::sharedSlot<T>());
    });
  }
  return slot;
}

template <typename T, typename Make>
T& sharedManager(Make&& make) {
  return *sharedManagerPointer<T>(std::forward<Make>(make));
}

// The shared instance of T when one lives, without making one.
template <typename T>
std::shared_ptr<T> existingSharedManager() {
  VT_CHECK_MAIN_THREAD();
  return internal::sharedSlot<T>();
}

}  // namespace base
