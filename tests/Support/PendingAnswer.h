// An answer a callback delivers on another thread, for a test to wait for.
// The callback holds the answer's state, not the test: an answer that comes
// after the test stopped waiting (a time-out, a failed assertion) lands
// there, never in the frame of a test that has ended or in the next test.
//
//   tests::PendingAnswer<bool> granted;
//   store.requestAccess(type, [to = granted.sender()](bool g, const auto&) { to(g); });
//   std::optional<bool> g = granted.wait();  // none when no answer came in time
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tests {

template <typename T>
class PendingAnswer {
 public:
  // What the callback calls with its answer; the first one counts.
  std::function<void(T)> sender() const {
    return [state = state_](T value) {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (state->value) return;
      state->value = std::move(value);
      state->arrived.notify_all();
    };
  }

  // The answer, waited for up to `seconds` of real time (generous: a loaded
  // machine or a sanitizer makes threads late).
  std::optional<T> wait(double seconds = 30) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->arrived.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state_->value.has_value(); });
    return state_->value;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<T> value;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tests
