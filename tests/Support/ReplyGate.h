// A reply a test's server holds back until the test lets it through, so
// that a request is still under way for as long as the test needs it to be,
// however slowly a loaded machine runs the test meanwhile. The server's
// thread waits in wait(); open() lets every waiting and later reply go.
// Open it in TearDown, so that no reply keeps the server from stopping.
//
//   tests::ReplyGate gate;
//   server.get("/held", [&](const auto&, auto& res) { gate.wait(); res.setContent("late", "text/plain"); });
//   ...
//   gate.open();
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tests {

class ReplyGate {
 public:
  // Waits until the gate is open, or at most `limit` of real time.
  void wait(std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait_for(lock, limit, [this] { return open_; });
  }

  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace tests
