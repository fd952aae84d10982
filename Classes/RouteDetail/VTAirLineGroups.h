// The airlines whose seats the reservation page can book: the bundle's
// property list "AirLineGroups", whose keys "JAL" and "ANA" hold the
// three-character prefixes of their flights' line names. Read from the
// bundle at each question; a missing or malformed list matches nothing.
#pragma once

#include <optional>
#include <string>

struct VTAirLineGroups {
  static constexpr const char* kResource = "AirLineGroups";
  static constexpr const char* kJAL = "JAL";
  static constexpr const char* kANA = "ANA";

  // The group ("JAL" first, then "ANA") listing the prefix; nothing when
  // neither does.
  static std::optional<std::string> groupForPrefix(const std::string& prefix);
};
