// Weak references for work that may outlive its owner: a reply, a timer, an
// animation completion or a delayed call of a screen that may be gone when it
// comes. The owner keeps one WeakPtrFactory as its last member (so it dies
// first, before the members the callback would touch); callbacks hold a
// WeakPtr and run only while the owner lives:
//
//   class Screen {
//     void load() {
//       base::post(weakFactory_.weakPtr(), [this] { show(); });
//       request(base::bindWeak(weakFactory_.weakPtr(), [this](Reply r) { take(r); }));
//     }
//     base::WeakPtrFactory<Screen> weakFactory_{this};
//   };
//
// Main thread only: a WeakPtr is checked, and its factory dies, on the main
// run loop's thread (replies from other threads are posted there first).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "Base/Check.h"
#include "Base/RunLoop.h"

namespace base {

template <typename T>
class WeakPtrFactory;

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}

  // The owner, or null once it is gone (or its weak pointers were invalidated).
  T* get() const {
    if (!alive_) return nullptr;
    VT_DCHECK(isMainThread()) << "a weak pointer is read on the main thread";
    return *alive_ ? owner_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    VT_CHECK(p != nullptr) << "the owner of this weak pointer is gone";
    return p;
  }
  T& operator*() const { return *operator->(); }

  // The same reference seen as a base class of T.
  template <typename U>
  operator WeakPtr<U>() const {
    WeakPtr<U> w;
    w.alive_ = alive_;
    w.owner_ = owner_;
    return w;
  }

 private:
  template <typename>
  friend class WeakPtr;
  friend class WeakPtrFactory<T>;
  WeakPtr(std::shared_ptr<const bool> alive, T* owner) : alive_(std::move(alive)), owner_(owner) {}

  std::shared_ptr<const bool> alive_;
  T* owner_ = nullptr;
};

template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {}
  ~WeakPtrFactory() { *alive_ = false; }
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

  WeakPtr<T> weakPtr() const { return WeakPtr<T>(alive_, owner_); }

  // Every weak pointer handed out so far goes dead; new ones live. A newer
  // request that supersedes the older ones' replies does this first.
  void invalidateWeakPtrs() {
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
  }
  // Whether a weak pointer handed out is still held somewhere.
  bool hasWeakPtrs() const { return alive_.use_count() > 1; }

 private:
  T* owner_;
  std::shared_ptr<bool> alive_;
};

// fn on the main run loop, soon, only while the owner lives.
template <typename T, typename F>
void post(WeakPtr<T> owner, F&& fn) {
  RunLoop::main().post([owner = std::move(owner), fn = std::forward<F>(fn)]() mutable {
    if (owner) fn();
  });
}

// fn after `delay` seconds of clock time, only while the owner lives. The
// task id cancels it sooner.
template <typename T, typename F>
RunLoop::TaskId callAfter(WeakPtr<T> owner, double delay, F&& fn, TimerModes modes = TimerModes::Common) {
  return RunLoop::main().callAfter(
      delay,
      [owner = std::move(owner), fn = std::forward<F>(fn)]() mutable {
        if (owner) fn();
      },
      modes);
}

// fn as a callback that does nothing once the owner is gone (replies,
// completions). Answers a callable taking fn's arguments.
template <typename T, typename F>
auto bindWeak(WeakPtr<T> owner, F&& fn) {
  return [owner = std::move(owner), fn = std::forward<F>(fn)](auto&&... args) mutable {
    if (owner) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace base
