/*
 * Plays parsed commands on a device one after another, letting time pass through a callback
 * instead of sleeping itself. A script with parse errors is refused before its first command runs.
 * The headless factory supplies callbacks that drain the main loop, move its clock and wait for
 * HTTP replies in real time; a runner built without the reply callback skips that waiting. The
 * first command that fails ends the run.
 */
#include "Sim/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Base/Http.h"
#include "Base/RunLoop.h"

namespace sim {

// One turn from either landscape leads back to portrait, so the upside-down position is never
// reached and turning left twice from portrait ends where it began.
Orientation turnedLeft(Orientation o) {
  switch (o) {
    case Orientation::Portrait: return Orientation::LandscapeLeft;
    case Orientation::LandscapeLeft: return Orientation::Portrait;
    case Orientation::LandscapeRight: return Orientation::Portrait;
  }
  return Orientation::Portrait;
}

Orientation turnedRight(Orientation o) {
  switch (o) {
    case Orientation::Portrait: return Orientation::LandscapeRight;
    case Orientation::LandscapeRight: return Orientation::Portrait;
    case Orientation::LandscapeLeft: return Orientation::Portrait;
  }
  return Orientation::Portrait;
}

ScriptRunner ScriptRunner::headless(Device& device, Screenshot screenshot) {
  return ScriptRunner(
      device,
      [](double seconds) {
        base::RunLoop& loop = base::RunLoop::main();
        // Work already posted runs before the clock moves, and work that falls due through the
        // move runs after it. With 0 seconds this only drains the loop.
        loop.drain();
        if (seconds > 0) loop.advance(seconds);
        loop.drain();
      },
      std::move(screenshot), [] { awaitReplies(kReplyWaitSeconds); });
}

// The cap is measured on the steady clock because replies arrive in real time, whatever the
// virtual clock says.
bool ScriptRunner::awaitReplies(double capSeconds) {
  base::RunLoop& loop = base::RunLoop::main();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(capSeconds);
  loop.drain();
  while (base::http::inFlightCount() > 0) {
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      std::fprintf(stderr, "VeloraTransit: %zu request(s) still without a reply after %.0f s; the script goes on\n",
                   base::http::inFlightCount(), capSeconds);
      return false;
    }
    // Waiting in slices of at most 0.05 s lets the loop look again at the request count and the
    // time left.
    loop.runOnce(std::min(left, 0.05));
  }
  // The count can reach zero while work posted by the last reply is still queued; this runs it
  // before the caller goes on.
  loop.drain();
  return true;
}

bool ScriptRunner::run(const Script& script, std::string* error) {
  if (!script.ok()) {
    if (error) *error = "line " + std::to_string(script.errors.front().line) + ": " + script.errors.front().message;
    return false;
  }
  for (const Command& cmd : script.commands) {
    if (!runCommand(cmd, error)) return false;
  }
  return true;
}

bool ScriptRunner::runCommand(const Command& cmd, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = "line " + std::to_string(cmd.line) + ": " + message;
    return false;
  };
  // Time passes between the two touches, so the application can react to the press before the
  // release arrives.
  auto tapAt = [&](ui::Point p) {
    device_.touchBegan(p);
    passTime_(kTapSeconds);
    device_.touchEnded(p);
  };
  switch (cmd.kind) {
    case Command::Kind::Tap:
      tapAt({cmd.x1, cmd.y1});
      break;
    case Command::Kind::TapText: {
      auto p = device_.findText(cmd.text);
      if (!p) return fail("no view on screen shows \"" + cmd.text + "\"");
      tapAt(*p);
      break;
    }
    case Command::Kind::Drag: {
      ui::Point from{cmd.x1, cmd.y1}, to{cmd.x2, cmd.y2};
      // The default 0.3 s at 60 moves per second gives 18 steps of 1/60 s, and step 9 lies
      // halfway. A duration of 0 still gets one step, which avoids a division by zero and moves
      // the finger to the end point.
      int steps = std::max(1, static_cast<int>(std::lround(cmd.seconds * kDragRate)));
      device_.touchBegan(from);
      for (int i = 1; i <= steps; ++i) {
        passTime_(cmd.seconds / steps);
        double t = static_cast<double>(i) / steps;
        device_.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      }
      device_.touchEnded(to);
      break;
    }
    case Command::Kind::Pinch: {
      // The spread grows by equal ratios, as fingers opening steadily do.
      ui::Point centre{cmd.x1, cmd.y1};
      // Steps are counted as for a drag. With a scale of 4 the halfway step sends 4 to the power
      // 0.5, which is 2, so each half of the pinch doubles the spread.
      int steps = std::max(1, static_cast<int>(std::lround(cmd.seconds * kDragRate)));
      device_.pinch(PinchPhase::Began, centre, 1);
      for (int i = 1; i <= steps; ++i) {
        passTime_(cmd.seconds / steps);
        device_.pinch(PinchPhase::Changed, centre, std::pow(cmd.x2, static_cast<double>(i) / steps));
      }
      device_.pinch(PinchPhase::Ended, centre, cmd.x2);
      break;
    }
    case Command::Kind::Type:
      device_.typeText(cmd.text);
      break;
    case Command::Kind::Wait:
      // Replies to what the script did come first, then the time passes;
      // requests the passing time started are answered before the next line.
      if (awaitReplies_) awaitReplies_();
      passTime_(cmd.seconds);
      if (awaitReplies_) awaitReplies_();
      break;
    case Command::Kind::Rotate:
      // The script names the final orientation, so rotate left twice stays in landscape left,
      // unlike two calls of turnedLeft.
      device_.setOrientation(cmd.text == "left"    ? Orientation::LandscapeLeft
                             : cmd.text == "right" ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
      break;
    case Command::Kind::Shake:
      device_.shake();
      break;
    case Command::Kind::Background:
      device_.enterBackground();
      break;
    case Command::Kind::Foreground:
      device_.enterForeground();
      break;
    case Command::Kind::Url:
      device_.openURL(cmd.text);
      break;
    case Command::Kind::TapBanner:
      if (!device_.hasBanner()) return fail("no notification banner on screen");
      passTime_(kTapSeconds);
      // The banner may have gone while the tap time passed, so the result is checked again here.
      if (!device_.tapBanner()) return fail("no notification banner on screen");
      break;
    case Command::Kind::Notify:
      device_.scheduleNotification(cmd.seconds, cmd.text, cmd.key);
      break;
    case Command::Kind::Screenshot:
      passTime_(0);  // what the command before posted is on screen first
      if (!screenshot_ || !screenshot_(cmd.text)) return fail("cannot write screenshot " + cmd.text);
      return true;
  }
  // A zero-length step gives work posted by this command a chance to run before the next one
  // starts.
  passTime_(0);
  return true;
}

}  // namespace sim
