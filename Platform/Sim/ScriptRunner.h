// Runs a parsed script against a device. Time passes through a callback: the
// headless runner advances the virtual clock, the window pumps its real
// event loop, so `wait` and drags mean the same in both.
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

  ScriptRunner(Device& device, PassTime passTime, Screenshot screenshot)
      : device_(device), passTime_(std::move(passTime)), screenshot_(std::move(screenshot)) {}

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
};

}  // namespace sim
