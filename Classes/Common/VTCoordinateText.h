// A coordinate that outside input writes as text: a launch URL's place
// (SF_LATI, SF_LONG, ...) or a directions request's end. One decimal number
// with nothing before or after it, finite, a latitude within ±90 degrees and
// a longitude within ±180. "nan", "inf", a number past the range of a double
// ("1e999") and a point off the globe are no place.
#pragma once

#include <optional>
#include <string_view>

struct VTCoordinateText {
  struct LatLon {
    double latitude;
    double longitude;
  };
  // The number of a text, when it is one decimal number and finite.
  static std::optional<double> number(std::string_view text);
  // The point of two texts, when each is a number and the point is on the earth.
  static std::optional<LatLon> read(std::string_view latitude, std::string_view longitude);
};
