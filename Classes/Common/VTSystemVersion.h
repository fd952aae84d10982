// Numeric comparison of the device's system version with the
// versions at which the look and the launch steps change ("7.0", "8.0").
#pragma once

#include <string>

struct VTSystemVersion {
  static std::string current();
  // Not greater than `version` ("7.0" and "6.1.3" are up to "7.0"; "7.0.4" is not).
  static bool isUpTo(const std::string& version);
  static bool isAbove(const std::string& version) { return !isUpTo(version); }
};
