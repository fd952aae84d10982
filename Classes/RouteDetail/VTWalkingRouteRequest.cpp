/*
 * Prepares a walking leg for the map and for the navigation application, and reads the path that
 * comes back. end picks the texts of each end and parses them, the two positions go into make, and
 * path turns the reply into points. Positions for the map are narrowed to single precision on both
 * ways, so ends and path agree, while the handover passes the texts on unparsed.
 */
#include "RouteDetail/VTWalkingRouteRequest.h"

#include <cstdio>
#include <cstdlib>

#include "Model/VTLineEntry.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTStationPoint.h"
#include "RouteDetail/VTMapReply.h"

namespace {

// A position text read in single precision, as the walk's positions are.
double singlePrecision(const std::string& text) { return static_cast<double>(std::strtof(text.c_str(), nullptr)); }

std::optional<ui::LocationCoordinate2D> position(const std::string& latitude, const std::string& longitude) {
  const auto place = VTMapReply::coordinate(base::Value::dictionary(
      {{VTMapReply::kLatitude, latitude}, {VTMapReply::kLongitude, longitude}}));
  // The check comes first because strtof gives 0 for a text that is no number, which would pass
  // for a real place on the equator.
  if (!place) return std::nullopt;
  return ui::LocationCoordinate2D(singlePrecision(latitude), singlePrecision(longitude));
}

// 139.75 becomes "139.750000": always six decimals, never an exponent.
std::string sixDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

}  // namespace

VTWalkingRouteRequest::End VTWalkingRouteRequest::end(const base::Value& line, bool isStart) {
  const VTLineEntry leg(line);
  const VTStationPoint point = isStart ? leg.stationFrom() : leg.stationTo();
  End out;
  out.name = point.name();
  const std::string joint = isStart ? "から" : "へ";
  // The exit replaces both position texts at once, so latitude and longitude come from the same
  // place; the name stays the station's.
  if (point.hasExit()) {
    out.subtitle = point.exitName() + " " + joint;
    out.latitudeText = point.exitLatitude();
    out.longitudeText = point.exitLongitude();
  } else {
    out.subtitle = joint;
    out.latitudeText = point.latitude();
    out.longitudeText = point.longitude();
  }
  out.position = position(out.latitudeText, out.longitudeText);
  return out;
}

// Takes bare coordinates, so the caller must first see that both ends have a position.
base::Value VTWalkingRouteRequest::make(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to) {
  return base::Value::dictionary({{VTRouteSearchRequest::kFunctionCode, kFunctionCode},
                                  {"stalati", sixDecimals(from.latitude)},
                                  {"stalong", sixDecimals(from.longitude)},
                                  {"endlati", sixDecimals(to.latitude)},
                                  {"endlong", sixDecimals(to.longitude)},
                                  {"coord", "wgs"}});
}

VTWalkingRouteRequest::Path VTWalkingRouteRequest::path(const base::Value& reply) {
  Path out;
  out.errorCode = VTMapReply::errorCode(reply);
  out.failed = !VTMapReply::succeeded(reply);
  if (out.failed) return out;
  const base::Value& points = reply["points"];
  // A successful reply without a list of points is not a failure: `failed` stays false and the
  // path is empty.
  if (!points.isArray()) return out;
  for (const base::Value& p : points.items()) {
    const auto at = VTMapReply::coordinate(p);
    // Skipping one point joins its neighbours directly and keeps the others in order.
    if (!at) continue;
    // Single precision, as the ends are.
    out.points.emplace_back(static_cast<double>(static_cast<float>(at->latitude)),
                            static_cast<double>(static_cast<float>(at->longitude)));
  }
  return out;
}

// Nothing is parsed or checked here: "35.5" and "139.75" become "35.5,139.75", and a text that end
// could not read is still passed on.
base::Value VTNavigationHandover::make(const base::Value& line) {
  const VTLineEntry leg(line);
  // This and the next helper make the same exit test, so the name and the position sent describe
  // the same place.
  auto name = [](const VTStationPoint& p) { return p.hasExit() ? p.name() + " " + p.exitName() : p.name(); };
  auto position = [](const VTStationPoint& p) {
    return p.hasExit() ? p.exitLatitude() + "," + p.exitLongitude() : p.latitude() + "," + p.longitude();
  };
  const VTStationPoint from = leg.stationFrom(), to = leg.stationTo();
  return base::Value::dictionary({{"TYPE", "RS"},
                                  {"RC", "3"},
                                  {"BGN", name(from)},
                                  {"EDN", name(to)},
                                  {"BG", position(from)},
                                  {"ED", position(to)}});
}
