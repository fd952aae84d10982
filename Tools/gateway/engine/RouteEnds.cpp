/*
 * Reads one end of a search from the request and answers what the search and the reply ask of it.
 * endOf decides by the code whether the end is a station or a place, and placeEnd fills a place's
 * entries from its own station list or else from the stations near its point. An entry's position
 * becomes the number of its endpoint, by which the reply finds the means and fare again, so the
 * entries must not be reordered after that. An end with no usable station comes back as nothing.
 */
#include "RouteEnds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace gateway::engine {

std::vector<Endpoint> End::endpoints() const {
  // A station is reached in 0 minutes, and -1 says that no entry stands behind it.
  if (!place) return {Endpoint{station, 0, -1}};
  std::vector<Endpoint> out;
  for (std::size_t i = 0; i < entries.size(); ++i) out.push_back({entries[i].station, entries[i].minutes, static_cast<int>(i)});
  return out;
}

std::string End::shownName(const Network& n, bool departure) const {
  if (!place) return n.stations[station].name;
  return name.empty() ? (departure ? "出発地" : "到着地") : name;
}

std::string End::code(const Network& n, bool departure) const {
  if (place) return std::to_string(departure ? kPlaceDeparture : kPlaceArrival);
  return std::to_string(n.stations[station].code);
}

// Haversine distance on a sphere, from degrees to metres; one degree of latitude gives about
// 111195. Rounding can lift the root just above 1 for opposite points, where asin would give NaN,
// hence the cap.
double metresBetween(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRadius = 6371008.8;
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<double> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    // stod stops at the first character it cannot use, so "12ab" reads as 12 with 2 of 4
    // characters used and is refused. It also accepts "inf" and "nan", which the finite check
    // refuses.
    if (used != s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::logic_error&) {
    // Text that is no number and a value out of range both arrive here, as both exceptions derive
    // from logic_error.
    return std::nullopt;
  }
}

std::optional<int> wholeNumber(const std::string& s) {
  const auto value = number(s);
  // The range is checked before the cast, which is undefined for a value an int cannot hold.
  // "12.0" passes as 12, "12.5" does not.
  if (!value || *value != std::trunc(*value) || std::fabs(*value) > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

namespace {

// A place end: its own station list (VN, VNK), or the stations near its
// point, walked at MVF metres a minute.
std::optional<End> placeEnd(const Network& n, const Params& p, bool departure) {
  End end;
  end.place = true;
  end.name = param(p, departure ? "VNN1" : "VNN2");
  const auto lat = number(param(p, departure ? "LATF" : "LATT"));
  const auto lon = number(param(p, departure ? "LNGF" : "LNGT"));
  if (lat && lon) {
    end.hasCoordinate = true;
    end.latitude = *lat;
    end.longitude = *lon;
  }
  const std::string vn = param(p, departure ? "VN1" : "VN2");
  // The place's own list goes before its point. The point is still kept, for the coordinate in the
  // reply and the choice of exits.
  if (!vn.empty()) {
    std::vector<std::pair<std::string, int>> moves;  // VNK: name:fare;
    {
      const std::string vnk = param(p, departure ? "VNK1" : "VNK2");
      std::size_t start = 0;
      while (start < vnk.size()) {
        const std::size_t end2 = vnk.find(';', start);
        const std::string item = vnk.substr(start, end2 == std::string::npos ? std::string::npos : end2 - start);
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos) {
          // A fare past what an int holds reads as none, as one that is no number.
          const auto fare = number(item.substr(colon + 1));
          const bool held = fare && std::fabs(*fare) <= std::numeric_limits<int>::max();
          moves.push_back({item.substr(0, colon), held ? static_cast<int>(*fare) : 0});
        }
        if (end2 == std::string::npos) break;
        start = end2 + 1;
      }
    }
    const auto count = vn.size() >= 12 ? fromHex(vn.substr(8, 4)) : std::nullopt;
    // A list too short or without a readable count ends the search for this place; the stations
    // near its point are not tried instead.
    if (!count) return std::nullopt;
    // Per station: its code, the minutes to it, "ffff" (four hexadecimal digits each).
    for (int i = 0; i < *count && 12 + (i + 1) * 12 <= static_cast<int>(vn.size()); ++i) {
      const auto code = fromHex(vn.substr(12 + i * 12, 4));
      const auto minutes = fromHex(vn.substr(16 + i * 12, 4));
      // Skipping still advances i, so the later stations keep their own position in `moves`.
      if (!code || !minutes) continue;
      PlaceEntry e;
      e.station = n.stationIndex(*code);
      e.minutes = *minutes;
      if (static_cast<std::size_t>(i) < moves.size()) {
        if (!moves[i].first.empty()) e.move = moves[i].first;
        e.fare = moves[i].second;
      }
      if (e.station >= 0) end.entries.push_back(e);
    }
  } else if (end.hasCoordinate) {
    const auto mvf = number(param(p, "MVF"));
    // A missing, zero or negative speed becomes 60: 1000 metres then take 17 minutes, rounded up
    // from 16.7.
    const double speed = mvf && *mvf > 0 ? *mvf : 60.0;
    std::vector<std::pair<double, int>> near;
    for (std::size_t i = 0; i < n.stations.size(); ++i) {
      if (n.stations[i].stopPoints.empty()) continue;
      const double d =
          metresBetween(end.latitude, end.longitude, n.stations[i].latitude, n.stations[i].longitude);
      if (d <= 4000) near.push_back({d, static_cast<int>(i)});
    }
    // Pairs sort by distance first and by station index on a tie, so the result is the same on
    // each run.
    std::sort(near.begin(), near.end());
    for (std::size_t i = 0; i < near.size() && i < 3; ++i) {
      // The nearest station may be up to 4000 metres away, a second or third only up to 1500.
      // Distances of 900, 1400 and 1600 keep two; 2000 and 2100 keep one.
      if (i > 0 && near[i].first > 1500) break;
      // At a walking speed next to nothing, a station more than a day's
      // walk away is no station to walk to (nor a count of minutes an int holds).
      const double walk = std::ceil(near[i].first / speed);
      if (walk > kDayMinutes) break;
      end.entries.push_back({near[i].second, static_cast<int>(walk), "徒歩", 0});
    }
  }
  if (end.entries.empty()) return std::nullopt;
  return end;
}

}  // namespace

std::optional<End> endOf(const Network& n, const Params& p, bool departure) {
  const std::string code = param(p, departure ? "SF" : "ST");
  // Only a whole number that a code can be names a station or a place.
  const auto value = wholeNumber(code);
  if (!value) return std::nullopt;
  const int c = *value;
  // Only the place code of its own side counts as a place here; the other side's is looked up as a
  // station. A negative code is also read as a place.
  if (c == (departure ? kPlaceDeparture : kPlaceArrival) || c < 0) return placeEnd(n, p, departure);
  End end;
  end.station = n.stationIndex(c);
  // A station without stop points is refused like an unknown one, the same condition placeEnd sets
  // for stations near a point.
  if (end.station < 0 || n.stations[end.station].stopPoints.empty()) return std::nullopt;
  return end;
}

}  // namespace gateway::engine
