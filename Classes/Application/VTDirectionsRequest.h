// A directions request handed over by the device's maps application: two
// ends, each a coordinate or the current location. It arrives as a URL
//   maps-directions://route?from=current&to=35.6896,139.7006
// with "current" or "LAT,LON" for each end.
#pragma once

#include <optional>
#include <string>

#include "Services/Location.h"

struct VTDirectionsRequest {
  static constexpr const char* kScheme = "maps-directions";
  // Absent: the current location.
  std::optional<svc::LocationCoordinate2D> source;
  std::optional<svc::LocationCoordinate2D> destination;

  static bool isDirectionsRequestURL(const std::string& url);
  // Nothing when the URL is not a directions request or an end is malformed.
  static std::optional<VTDirectionsRequest> fromURL(const std::string& url);
  // "LAT,LON:LAT,LON" (either end may be "current"), as the simulator takes it.
  static std::optional<VTDirectionsRequest> fromText(const std::string& text);
  std::string url() const;
};
