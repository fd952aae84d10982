/*
 * Reads both texts as numbers first and checks the ranges after; a failure of either gives no
 * point.
 */
#include "Common/VTCoordinateText.h"

#include <charconv>
#include <cmath>

std::optional<double> VTCoordinateText::number(std::string_view text) {
  double v = 0;
  // from_chars reads "nan" and "inf" too, and refuses what a double cannot hold.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing text: "35.6N" stops at the "N".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<VTCoordinateText::LatLon> VTCoordinateText::read(std::string_view latitude, std::string_view longitude) {
  const auto la = number(latitude);
  const auto lo = number(longitude);
  if (!la || !lo) return std::nullopt;
  // The limits themselves pass, such as 90 or -180.
  if (*la < -90 || *la > 90 || *lo < -180 || *lo > 180) return std::nullopt;
  return LatLon{*la, *lo};
}
