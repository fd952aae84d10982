// The resume key: which screen the user last had open, written by screens
// as they come on screen and read once after a cold launch.
#pragma once

#include <optional>
#include <string>

struct VTResumeKey {
  static constexpr const char* kKey = "VTResumeKey";
  static constexpr const char* kTransitTop = "VTResumeKeyTransitTop";
  static constexpr const char* kTransitResult = "VTResumeKeyTransitResult";
  static constexpr const char* kTimeTableTop = "VTResumeKeyTimeTableTop";
  static constexpr const char* kTimeTableResult = "VTResumeKeyTimeTableResult";
  static constexpr const char* kBusTimeTableTop = "VTResumeKeyBusTimeTableTop";
  static constexpr const char* kBusTimeTableResult = "VTResumeKeyBusTimeTableResult";
  static constexpr const char* kTrafficTop = "VTResumeKeyTrafficTop";
  static constexpr const char* kSettingTop = "VTResumeKeySettingTop";

  struct Target {
    int tab = -1;
    bool showLastResult = false;
  };
  // The tab a value selects and whether that tab reopens its last result;
  // nothing for a value outside the table.
  static std::optional<Target> targetFor(const std::string& value);

  static void write(const std::string& value);
  static std::optional<std::string> read();
  static void remove();
};
