/*
 * Keeps a stack of drop callbacks: registration pushes, and a reset pops and runs them until none
 * remain.
 */
#include "Base/SharedManager.h"

#include <vector>

namespace base {

namespace {
std::vector<std::function<void()>>& live() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void SharedManagers::registerLive(std::function<void()> drop) { live().push_back(std::move(drop)); }

void SharedManagers::resetAll() {
  VT_CHECK_MAIN_THREAD();
  while (!live().empty()) {
    // Taken off the list before it runs, since drop() may register another manager and so
    // reallocate the vector.
    std::function<void()> drop = std::move(live().back());
    live().pop_back();
    drop();
  }
}

std::size_t SharedManagers::liveCount() { return live().size(); }

}  // namespace base
