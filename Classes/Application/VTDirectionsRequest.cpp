/*
 * Turns a directions request into text and back: a URL with "from" and "to" in its query, or two
 * ends joined by a colon. Both readers pass each end through parseEnd and answer nothing unless
 * both ends parse. url() writes the form fromURL reads, with coordinates rounded to six decimals.
 */
#include "Application/VTDirectionsRequest.h"

#include <cstdio>
#include <string_view>

#include "Base/Url.h"
#include "Common/VTCoordinateText.h"
#include "Services/URLOpener.h"

namespace {

// "current" gives an absent end (wrapped in an engaged outer optional).
std::optional<std::optional<svc::LocationCoordinate2D>> parseEnd(const std::string& text) {
  if (text == "current") return std::optional<svc::LocationCoordinate2D>();
  const auto comma = text.find(',');
  // Text without a comma, such as "35.6896", leaves the outer optional empty, which callers take
  // as malformed.
  if (comma == std::string::npos) return std::nullopt;
  const auto point = VTCoordinateText::read(std::string_view(text).substr(0, comma),
                                            std::string_view(text).substr(comma + 1));
  if (!point) return std::nullopt;
  return std::optional<svc::LocationCoordinate2D>(svc::LocationCoordinate2D{point->latitude, point->longitude});
}

std::string endText(const std::optional<svc::LocationCoordinate2D>& c) {
  if (!c) return "current";
  // Coordinates in degrees fit easily: "-90.000000,-180.000000" is 22 characters.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f,%.6f", c->latitude, c->longitude);
  return buf;
}

}  // namespace

bool VTDirectionsRequest::isDirectionsRequestURL(const std::string& url) {
  return svc::URLOpener::schemeOf(url) == kScheme;
}

std::optional<VTDirectionsRequest> VTDirectionsRequest::fromURL(const std::string& url) {
  if (!isDirectionsRequestURL(url)) return std::nullopt;
  base::url::Parts parts;
  if (!base::url::split(url, parts)) return std::nullopt;
  std::optional<std::string> from, to;
  for (const auto& [key, value] : base::url::parseQuery(parts.query)) {
    // A repeated key keeps its last value, and other keys are ignored.
    if (key == "from") from = value;
    if (key == "to") to = value;
  }
  if (!from || !to) return std::nullopt;
  auto s = parseEnd(*from), d = parseEnd(*to);
  if (!s || !d) return std::nullopt;
  return VTDirectionsRequest{*s, *d};
}

std::optional<VTDirectionsRequest> VTDirectionsRequest::fromText(const std::string& text) {
  // Split at the first colon: "current:35.6896,139.7006" gives an absent source and a destination
  // at 35.6896, 139.7006.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  auto s = parseEnd(text.substr(0, colon)), d = parseEnd(text.substr(colon + 1));
  if (!s || !d) return std::nullopt;
  return VTDirectionsRequest{*s, *d};
}

std::string VTDirectionsRequest::url() const {
  return std::string(kScheme) + "://route?from=" + endText(source) + "&to=" + endText(destination);
}
