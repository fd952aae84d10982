/*
 * Finds stations with a coarse box query followed by a distance test, then turns their line codes
 * into names. searchStationDB measures each row of the box on the plane and stores the result in
 * its range field. searchLineIdLoction starts from that list, splits the code text of the leading
 * stations and looks each code up. The class keeps nothing between calls, so every call queries
 * the database again.
 */
#include "Place/VTSearchNearStationManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string_view>

#include "Base/SharedManager.h"
#include "Base/Text.h"
#include "Model/VTSQLiteManager.h"

namespace {

constexpr double kRad = 0.017453292519943295;
// Times kRad and kEarthRadius this is about 1.218 km, so the box reaches past kLimit and the
// distance test decides what stays.
constexpr double kHalfHeight = 0.010945699360138107;  // degrees of latitude
constexpr double kEarthRadius = 6378.137;             // kilometres

constexpr const char* kLines = "rosen_code";
constexpr const char* kRange = "range";

// Coordinates come as numbers or as decimal text.
double degrees(const base::Value& v) {
  return v.isString() ? std::strtod(std::string(v.string()).c_str(), nullptr) : v.doubleValue();
}

}  // namespace

VTSearchNearStationManager& VTSearchNearStationManager::sharedManager() {
  return base::sharedManager<VTSearchNearStationManager>([] { return new VTSearchNearStationManager(); });
}

base::Value VTSearchNearStationManager::searchStationDB(const std::optional<svc::LocationCoordinate2D>& location) {
  const double lat0 = location ? location->latitude : 0;
  const double lon0 = location ? location->longitude : 0;
  // A degree of longitude shrinks with the cosine of the latitude; at 60 degrees the box needs
  // twice as many degrees across as up.
  const double halfWidth = kHalfHeight / std::cos(lat0 * kRad);
  base::Value inBox = VTSQLiteManager::sharedManager().searchStationList(lat0 + kHalfHeight, lat0 - kHalfHeight,
                                                                        lon0 + halfWidth, lon0 - halfWidth);
  base::Value near = base::Value::array();
  if (!inBox.isArray()) return near;
  for (base::Value& station : inBox.mutableItems()) {
    const double dy = (degrees(station["latitude"]) - lat0) * kRad * kEarthRadius;
    const double dx = std::cos(lat0 * kRad) * kEarthRadius * (degrees(station["longitude"]) - lon0) * kRad;
    const double km = std::sqrt(dx * dx + dy * dy);
    // Truncation comes before the limit test: 1.009 km becomes 1000 and stays, 1.015 km becomes
    // 1010 and is dropped.
    const auto metres = 10 * static_cast<std::int64_t>(km * 100);
    if (metres > kLimit) continue;
    station.set(kRange, std::to_string(metres));
    near.append(std::move(station));
  }
  return near;
}

std::map<std::string, std::string> VTSearchNearStationManager::searchLineIdLoction(
    const std::optional<svc::LocationCoordinate2D>& location, std::size_t maxCount) {
  std::map<std::string, std::string> lines;
  const base::Value near = searchStationDB(location);
  const std::size_t n = std::min(near.size(), maxCount);
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view ids = near[i][kLines].string();
    if (ids.empty()) break;
    if (ids.front() == ';') ids.remove_prefix(1);
    for (const std::string& id : base::text::split(ids, ';')) {
      if (id.empty()) continue;
      const base::Value rows = db.getTrafficLineData(id);
      // An id without a database row is left out; an id shared by several stations ends up as one
      // entry.
      if (rows.isArray() && !rows.empty()) lines[id] = rows[0]["line"].string();
    }
  }
  return lines;
}
