// What the two map replies of a route page share (the station exits and the
// walking path): an errorCode that is "" on success, and positions given as
// numbers or numeric texts. A position that cannot be read, or lies off the
// globe, is left out rather than pinned at 0,0.
#pragma once

#include <charconv>
#include <optional>
#include <string>

#include "Base/Text.h"
#include "Base/Value.h"
#include "UI/MapView.h"

struct VTMapReply {
  static constexpr const char* kErrorCode = "errorCode";
  static constexpr const char* kLatitude = "latitude";
  static constexpr const char* kLongitude = "longitude";

  // Success is an errorCode of "" and nothing else (absent is a failure).
  static bool succeeded(const base::Value& reply) {
    const base::Value& code = reply[kErrorCode];
    return code.isString() && code.string().empty();
  }
  static std::string errorCode(const base::Value& reply) { return reply[kErrorCode].text(); }

  // Degrees from a number or a numeric text; nothing for anything else.
  static std::optional<double> degrees(const base::Value& value) {
    if (value.isInteger() || value.isReal()) return value.doubleValue();
    if (!value.isString()) return std::nullopt;
    const std::string text = base::text::trim(value.string());
    double out = 0;
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    if (ec != std::errc() || end == begin) return std::nullopt;
    return out;
  }
  // The entry's latitude and longitude, when both read and lie on the globe.
  static std::optional<ui::LocationCoordinate2D> coordinate(const base::Value& entry) {
    const auto latitude = degrees(entry[kLatitude]);
    const auto longitude = degrees(entry[kLongitude]);
    if (!latitude || !longitude) return std::nullopt;
    if (!(*latitude >= -90 && *latitude <= 90) || !(*longitude >= -180 && *longitude <= 180)) return std::nullopt;
    return ui::LocationCoordinate2D(*latitude, *longitude);
  }

  // The region, widened about its centre until the map's open callout lies
  // within the map: a fit to the pins alone can leave a pin near the edge
  // and its callout, centred over it, partly off the screen. The map is
  // left showing the region it showed before.
  static ui::CoordinateRegion regionKeepingCallout(ui::MapView& map, ui::CoordinateRegion region) {
    const ui::CoordinateRegion shown = map.region();
    for (int widenings = 0; widenings < 10; ++widenings) {
      map.setRegion(region, false);
      map.layoutIfNeeded();
      const ui::CalloutView* callout = map.calloutView();
      if (!callout || callout->isHidden() || callout->superview() != &map) break;
      const ui::Rect inMap = callout->frame();
      if (inMap.minX() >= 0 && inMap.maxX() <= map.bounds().width() && inMap.minY() >= 0 &&
          inMap.maxY() <= map.bounds().height()) {
        break;
      }
      region.span.latitudeDelta *= 1.25;
      region.span.longitudeDelta *= 1.25;
    }
    map.setRegion(shown, false);
    return region;
  }
};
