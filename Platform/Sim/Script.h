// The simulator's script language: one command per line (or separated by ';'
// outside quotes), used by the headless runner and by tests.
//
//   tap X Y | tap "text"         a finger tap at a point, or on the view showing text
//   tap banner                   taps the notification banner on screen (fails without one)
//   drag X1 Y1 X2 Y2 [seconds]   a finger drag (default 0.3 s)
//   pinch X Y SCALE [seconds]    two fingers about (X, Y) spreading to SCALE times
//                                their first distance (below 1: closing), default 0.3 s
//   type "text"                  typing into the first responder
//   wait SECONDS                 lets time pass (virtual in headless runs)
//   rotate left|right|portrait   turns the device
//   shake | background | foreground
//   url URL                      opens the application by URL
//   notify SECONDS "BODY" [KEY]  schedules a local notification SECONDS from now,
//                                userInfo {"key": KEY}
//   screenshot PATH.png          writes the window's picture
//
// Blank lines and lines starting with '#' are ignored. Points are in window points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Command {
  enum class Kind { Tap, TapText, Drag, Pinch, Type, Wait, Rotate, Shake, Background, Foreground, Url, Screenshot, TapBanner, Notify };
  Kind kind = Kind::Wait;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Pinch: the centre and, in x2, the scale
  double seconds = 0;
  // TapText / Type: the text; Rotate: "left", "right" or "portrait";
  // Url: the URL; Screenshot: the path; Notify: the body (seconds in
  // `seconds`, the key in `key`).
  std::string text;
  std::string key;
  int line = 0;  // 1-based source line, for messages
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<Command> commands;
  std::vector<ScriptError> errors;
  bool ok() const { return errors.empty(); }
};

// Parses the whole text; every bad command is reported and skipped.
Script parseScript(std::string_view text);

// Splits a command line into words; a double-quoted word may hold blanks
// and the escapes \" \\ \n. Answers nothing when a quote is not closed.
std::optional<std::vector<std::string>> splitWords(std::string_view line);

}  // namespace sim
