// Runs a parsed script against a device. Time passes through a callback: the
// headless runner advances the virtual clock, the window pumps its real
// event loop, so `wait` and drags mean the same in both. Gateway replies come
// in real time, so the headless `wait` also waits for the requests in flight
// (real time, capped) before and after it moves the clock: `tap "検索";
// wait 1; screenshot` shows the result.
#pragma once

#include <functional>
#include <string>

#include "Sim/Device.h"
#include "Sim/Script.h"

namespace sim {

class ScriptRunner {
 public:
  using PassTime = std::function<void(double seconds)>;
  // Writes the screen's picture to the path; answers false on failure.
  using Screenshot = std::function<bool(const std::string& path)>;

  // Runs the main loop until the replies in flight have arrived (or it gives up).
  using AwaitReplies = std::function<void()>;

  ScriptRunner(Device& device, PassTime passTime, Screenshot screenshot, AwaitReplies awaitReplies = {})
      : device_(device),
        passTime_(std::move(passTime)),
        screenshot_(std::move(screenshot)),
        awaitReplies_(std::move(awaitReplies)) {}

  // The headless runner: time is the main loop's virtual clock, and `wait`
  // waits for replies in flight up to kReplyWaitSeconds of real time.
  static ScriptRunner headless(Device& device, Screenshot screenshot);
  static constexpr double kReplyWaitSeconds = 10;
  // Runs the main loop in real time until no HTTP request is in flight and
  // what the replies posted has run, or `capSeconds` have passed (a line on
  // stderr says so). Answers whether none is left.
  static bool awaitReplies(double capSeconds);

  // Seconds between a tap's touch-down and touch-up.
  static constexpr double kTapSeconds = 0.05;
  // Touch moves per second of a drag.
  static constexpr double kDragRate = 60;

  // Runs every command in order; stops at the first that fails and answers
  // false with `error` set ("line N: ...").
  bool run(const Script& script, std::string* error = nullptr);
  bool runCommand(const Command& cmd, std::string* error = nullptr);

 private:
  Device& device_;
  PassTime passTime_;
  Screenshot screenshot_;
  AwaitReplies awaitReplies_;
};

}  // namespace sim
