// Command-line options of the VeloraTransit executable.
//
//   VeloraTransit [--headless] [--scale 1|2] [--script "COMMANDS"] [--url URL]
//                 [--exit] [--screenshot PATH.png] [--notification KEY]
//                 [--directions FROM:TO] [--location LAT,LON] [--demo] [SCRIPT_FILE]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Options {
  bool headless = false;
  double scale = 2;            // window pixels per point
  std::string script;          // commands from --script (joined by newlines)
  std::string scriptFile;      // commands from a file
  std::string url;             // opened once the application has started
  std::string screenshot;      // written after the script (headless default: none)
  bool exitAfterScript = false;  // the window closes when the script has run
  std::string notification;    // launch by a local notification whose userInfo "key" is this
  std::string directions;      // launch by a directions request "LAT,LON:LAT,LON" ("current" for an end)
  std::string location;        // the device location "LAT,LON"
  bool demo = false;           // show the demonstration screen instead of the application
  bool help = false;
};

// Answers nothing and sets `error` for an unknown flag or a bad value.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);

const char* usageText();

}  // namespace sim
