/*
 * Answers two gateway functions, one listing a station's exits and one giving a walk between two
 * positions. Each handler looks for a pinned reply first, then checks its parameters, then builds
 * the answer from a JSON data file. The walk takes a described path when one fits both ends and a
 * computed street-grid path otherwise. The data files are read again on every request, so nothing
 * is shared between calls and edited data shows without a restart.
 */
#include "MapRoutes.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/Geo.h"
#include "Base/Json.h"
#include "Base/Value.h"
#include "BuildPaths.h"
#include "LocalGateway.h"

namespace gateway {

namespace {

struct LatLng {
  double latitude = 0, longitude = 0;
};

double metres(LatLng a, LatLng b) {
  return base::geo::greatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

std::string dataFile(const char* name) {
  return std::string(build::kSourceDir) + "/Tools/gateway/fixtures/" + name;
}

// A pinned reply of the fixtures folder given to the gateway, when it holds one.
std::optional<std::string> pinned(const LocalGateway& gateway, const std::string& fc) {
  // Without a folder the path would become "/401.json" at the root of the file system, so an empty
  // setting ends the search here.
  const std::string dir = gateway.settings().fixturesDir;
  if (dir.empty()) return std::nullopt;
  return base::files::read(dir + "/" + fc + ".json");
}

// The whole text has to be one finite number. from_chars stops at the first character it can't
// use, so "35.6x" fails the comparison with end; it also accepts "inf" and "nan", which isfinite
// turns away.
std::optional<double> number(const std::string& text) {
  double out = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || at != end || !std::isfinite(out)) return std::nullopt;
  return out;
}

// Gives both coordinates or nothing, so a caller never sees half a position. The limits
// themselves, 90 and 180 degrees, are accepted.
std::optional<LatLng> position(const Request& request, const char* latitude, const char* longitude) {
  const auto lat = number(request.param(latitude));
  const auto lng = number(request.param(longitude));
  if (!lat || !lng || std::fabs(*lat) > 90 || std::fabs(*lng) > 180) return std::nullopt;
  return LatLng{*lat, *lng};
}

Response error(const char* code) {
  return Response::json(base::json::write(base::Value::dictionary({{"errorCode", code}})));
}

base::Value point(LatLng p) {
  return base::Value::dictionary({{"latitude", p.latitude}, {"longitude", p.longitude}});
}

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Response exits(const Request& request, LocalGateway& gateway) {
  // A pinned reply comes before the check of ST, so it is sent for any station code.
  if (auto doc = pinned(gateway, "401")) return Response::json(*doc);
  const std::string code = request.param("ST");
  if (!allDigits(code)) return error("1");
  const base::Value data = base::json::parse(base::files::read(dataFile("station-exits.json")).value_or(""));
  base::Value list = base::Value::array();
  const base::Value& known = data["stations"][code];
  for (const base::Value& exit : known.items()) list.append(exit.clone());
  base::Value station = base::Value::dictionary({{"code", code}});
  station.set("exits", std::move(list));
  base::Value reply = base::Value::dictionary({{"errorCode", ""}});
  reply.set("station", std::move(station));
  return Response::json(base::json::write(reply));
}

// Positions in the data file are arrays with the latitude first.
LatLng pair(const base::Value& v) { return LatLng{v[0].doubleValue(), v[1].doubleValue()}; }

// The points of a described path between the two ends, in walking order.
std::optional<std::vector<LatLng>> describedPath(LatLng from, LatLng to) {
  // The first fitting entry in file order wins. Both ends must lie within kPathEndMeters of the
  // entry's ends, and the forward reading is tried before the reverse one.
  const base::Value data = base::json::parse(base::files::read(dataFile("walking-paths.json")).value_or(""));
  for (const base::Value& path : data["paths"].items()) {
    const LatLng a = pair(path["from"]), b = pair(path["to"]);
    std::vector<LatLng> points;
    for (const base::Value& p : path["points"].items()) points.push_back(pair(p));
    if (metres(from, a) <= kPathEndMeters && metres(to, b) <= kPathEndMeters) return points;
    if (metres(from, b) <= kPathEndMeters && metres(to, a) <= kPathEndMeters) {
      // The walk runs against the entry's direction, so its points are turned round to stay in
      // walking order.
      return std::vector<LatLng>(points.rbegin(), points.rend());
    }
  }
  return std::nullopt;
}

// Along the street grid: north or south first, then east or west, a point
// every grid step (the ends themselves are not points of the path).
std::vector<LatLng> gridPath(LatLng from, LatLng to) {
  std::vector<LatLng> points;
  // The corner has the destination's latitude and the start's longitude, which makes the first leg
  // run purely north or south.
  const LatLng corner{to.latitude, from.longitude};
  auto walk = [&](LatLng a, LatLng b, bool includeEnd) {
    // Rounding up keeps steps at or below kGridStepMeters: a 120 m leg gives ceil(2.4) = 3 steps
    // of 40 m. With its end included it adds points at 1/3, 2/3 and the corner; a final leg of 90
    // m adds only its midpoint.
    const int steps = std::max(1, static_cast<int>(std::ceil(metres(a, b) / kGridStepMeters)));
    for (int i = 1; i < steps + (includeEnd ? 1 : 0); ++i) {
      const double t = static_cast<double>(i) / steps;
      points.push_back({a.latitude + (b.latitude - a.latitude) * t, a.longitude + (b.longitude - a.longitude) * t});
    }
  };
  walk(from, corner, true);
  walk(corner, to, false);
  return points;
}

Response walkingPath(const Request& request, LocalGateway& gateway) {
  if (auto doc = pinned(gateway, "410")) return Response::json(*doc);
  const auto from = position(request, "stalati", "stalong");
  const auto to = position(request, "endlati", "endlong");
  if (!from || !to || request.param("coord") != "wgs") return error("1");
  // The limit applies to the straight distance between the ends, not to the length of the path.
  if (metres(*from, *to) > kMaxWalkMeters) return error("2");
  auto path = describedPath(*from, *to);
  if (path) {
    // A walk from a station's exit joins the described path where it leads
    // on: points behind the start (farther from the end than the start is)
    // or beyond the end are left out.
    const double length = metres(*from, *to);
    // With ends 500 m apart, a point 560 m from the destination lies behind the start and goes. If
    // every point goes, the reply holds an empty list; the grid is not used instead.
    std::erase_if(*path, [&](const LatLng& p) { return metres(p, *to) > length || metres(p, *from) > length; });
  } else {
    path = gridPath(*from, *to);
  }
  base::Value points = base::Value::array();
  for (const LatLng& p : *path) points.append(point(p));
  base::Value reply = base::Value::dictionary({{"errorCode", ""}});
  reply.set("points", std::move(points));
  return Response::json(base::json::write(reply));
}

// Constructed during static initialization, these objects tie each function code to its handler;
// nothing else here refers to the handlers.
const GatewayFunction kExits("401", exits);
const GatewayFunction kWalkingPath("410", walkingPath);

}  // namespace

}  // namespace gateway
