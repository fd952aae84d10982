/*
 * Answers bus queries from a read-only Network: stops by name, the directions served at a stop, a
 * stop's timetable and the run of one bus. Directions and timetable both rest on busDepartures,
 * which works out each trip's stops and times from its route, direction and last stop. The
 * timetable gives every bus a key made by busKey, and oneBus takes such a key back through
 * parseBusKey. No state is kept between calls, and requests naming an unknown stop, route or bus
 * get a status document instead.
 */
#include "Buses.h"

#include <algorithm>

namespace gateway::engine {

namespace {

// Stops of a route in running order for a direction, with minutes from the
// first of them.
std::vector<std::pair<int, int>> runningOrder(const BusRoute& r, int direction) {
  // The route stores its stops for direction 0. For direction 1 the order is reversed and each
  // time taken from the total: minutes 0, 4, 10 become 0, 6, 10. The route must have at least one
  // stop for this.
  std::vector<std::pair<int, int>> out = r.stops;
  if (direction == 1) {
    const int total = r.stops.back().second;
    std::reverse(out.begin(), out.end());
    for (auto& [stop, minutes] : out) minutes = total - minutes;
  }
  return out;
}

// Position of a stop on a bus trip's run (-1 when the bus does not call there).
int positionOn(const Network& n, const BusTrip& t, int stop, int& minutes) {
  const auto order = runningOrder(n.busRoutes[t.route], t.direction);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The stop is compared before lastStop, so the last stop itself is still found, while stops
    // beyond it on a bus that turns short are not. minutes is written only on success.
    if (order[i].first == stop) {
      minutes = order[i].second;
      return static_cast<int>(i);
    }
    if (order[i].first == t.lastStop) break;
  }
  return -1;
}

// Falls back to the end of the route when the trip's last stop is not among the route's stops.
int lastPosition(const Network& n, const BusTrip& t) {
  const auto order = runningOrder(n.busRoutes[t.route], t.direction);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i].first == t.lastStop) return static_cast<int>(i);
  }
  return static_cast<int>(order.size()) - 1;
}

std::string busKey(int trip, Date day) { return "B" + trainKey(trip, day); }

// Expects "B", the trip's index, a hyphen and a date. Digits alone are allowed in the index, so it
// can't be negative, and it must be below the number of trips before it is used.
std::optional<std::pair<int, Date>> parseBusKey(const Network& n, const std::string& key) {
  if (key.size() < 2 || key[0] != 'B') return std::nullopt;
  const std::string rest = key.substr(1);
  const auto dash = rest.find('-');
  // At most nine digits, so that stoi can't overflow an int.
  if (dash == std::string::npos || dash == 0 || dash > 9) return std::nullopt;
  const std::string trip = rest.substr(0, dash);
  if (!std::all_of(trip.begin(), trip.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int index = std::stoi(trip);
  const auto day = Date::parse(rest.substr(dash + 1));
  if (!day || index >= static_cast<int>(n.busTrips.size())) return std::nullopt;
  return std::make_pair(index, *day);
}

// Buses on a day that leave a stop on a route in a direction (not those that
// end there), by time.
std::vector<std::pair<int, int>> busDepartures(const Network& n, int stop, int route, int direction, std::uint8_t day) {
  // days is a set of bits, one for each kind of day, and a trip counts when it shares the asked
  // bit. Sorting the pairs orders them by time, then by trip index.
  std::vector<std::pair<int, int>> out;  // time, trip
  for (std::size_t ti = 0; ti < n.busTrips.size(); ++ti) {
    const BusTrip& t = n.busTrips[ti];
    if (t.route != route || t.direction != direction || !(t.days & day)) continue;
    int minutes = 0;
    const int at = positionOn(n, t, stop, minutes);
    // A bus whose run ends at this stop can't be boarded here, so it is no departure.
    if (at < 0 || at >= lastPosition(n, t)) continue;
    out.push_back({t.start + minutes, static_cast<int>(ti)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The mark that names the destination of the buses that carry none.
constexpr const char* kUnmarked = "無印";

// The order here is also the order of the timetables in a reply.
constexpr std::pair<std::uint8_t, const char*> kWeek[] = {{kWeekday, "平日"}, {kSaturday, "土曜"}, {kHoliday, "休日"}};

}  // namespace

std::string busStopSearch(const Network& n, const Params& p) {
  const std::string q = param(p, "q");
  std::vector<int> hits;
  if (!q.empty()) {
    for (std::size_t i = 0; i < n.busStops.size(); ++i) {
      const BusStop& s = n.busStops[i];
      // The name may contain the text anywhere, but the reading must begin with it. An empty query
      // is kept out above because it would match every stop.
      if (s.name.find(q) != std::string::npos || s.ruby.rfind(q, 0) == 0) hits.push_back(static_cast<int>(i));
    }
  }
  std::string out = "[";
  const bool more = static_cast<int>(hits.size()) > kBusStopHits;
  for (int i = 0; i < std::min<int>(kBusStopHits, static_cast<int>(hits.size())); ++i) {
    const BusStop& s = n.busStops[hits[i]];
    if (i) out += ",";
    out += "{\"name\":";
    writeJsonString(out, s.name);
    out += ",\"ruby\":";
    writeJsonString(out, s.ruby);
    out += ",\"code\":";
    writeJsonString(out, s.code);
    out += "}";
  }
  // One more entry with blank fields tells the reader that there were more than kBusStopHits
  // matches.
  if (more) out += ",{\"name\":\"\",\"ruby\":\"\",\"code\":\"\"}";
  out += "]";
  return out;
}

std::string busDirections(const Network& n, const Params& p) {
  const int stop = n.busStopIndex(param(p, "SF"));
  if (stop < 0) return statusDocument(status::kDepartureNotFound);
  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& busstop = trainDoc.child("condition").child("busstopList").add("busstop");
  busstop.leaf("name", n.busStops[stop].name);
  busstop.leaf("code", n.busStops[stop].code);
  Node& lines = trainDoc.child("lineList");
  lines.emptyList("line");
  for (std::size_t ri = 0; ri < n.busRoutes.size(); ++ri) {
    const BusRoute& r = n.busRoutes[ri];
    std::vector<int> directions;
    for (int d = 0; d < 2; ++d) {
      // One departure on any kind of day is enough, and the break keeps the direction from being
      // added once per kind. A route whose buses all end at this stop has no directions and is
      // left out.
      for (const auto& [kind, name] : kWeek) {
        if (!busDepartures(n, stop, static_cast<int>(ri), d, kind).empty()) {
          directions.push_back(d);
          break;
        }
      }
    }
    if (directions.empty()) continue;
    Node& line = lines.add("line");
    line.leaf("name", r.name);
    line.leaf("code", r.code);
    for (int d : directions) {
      Node& dir = line.child("directionList").add("direction");
      dir.leaf("name", r.directionNames[d]);
      dir.leaf("code", r.directionCodes[d]);
    }
  }
  return doc.json();
}

std::string busTimetable(const Network& n, const Params& p) {
  const int stop = n.busStopIndex(param(p, "SF"));
  const int route = n.busRouteIndex(param(p, "LF"));
  if (stop < 0 || route < 0) return statusDocument(status::kDepartureNotFound);
  const BusRoute& r = n.busRoutes[route];
  const std::string d = param(p, "D");
  // A code that fits neither direction gives -1 and is refused rather than taken for the first
  // one.
  const int direction = d == r.directionCodes[1] ? 1 : d == r.directionCodes[0] ? 0 : -1;
  if (direction < 0) return statusDocument(status::kDepartureNotFound);
  const auto base = Date::parse(param(p, "DT"));
  // A missing or unreadable date means today.
  const Date from = base ? *base : today();

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& info = trainDoc.child("timetableListInfo");
  info.child("stationFrom").leaf("name", n.busStops[stop].name);
  info.child("line").leaf("name", r.name);
  Node& weeks = info.child("timetableDirectionWeekList");
  Node& list = trainDoc.child("timetableList");
  for (const auto& [kind, name] : kWeek) {
    // Each kind of day gets its entry and its timetable even without buses; the entry's status
    // then says kNoRoute.
    const auto deps = busDepartures(n, stop, route, direction, kind);
    Node& week = weeks.add("timetableDirectionWeek");
    week.attr("status", deps.empty() ? std::to_string(status::kNoRoute) : "0");
    week.leaf("weekPattern", name);
    week.child("direction").leaf("name", r.directionNames[direction]);

    Date day = from;
    // Moves to the next day of this kind, at most 14 days on. If a Wednesday is asked for and the
    // coming Saturday counts as kSaturday, day advances by three. Both genDate and the bus keys
    // use the result, so a key names a day of the timetable's own kind.
    for (int i = 0; i < 14 && n.dayKind(day) != kind; ++i) day = day.plus(1);
    Node& timetable = list.add("timetable");
    Node& ti = timetable.child("timetableInfo");
    ti.leaf("weekPattern", name);
    writeYmd(ti.child("genDate"), day);
    ti.child("stationFrom").leaf("name", n.busStops[stop].name);
    ti.child("line").leaf("name", r.name);
    ti.child("direction").leaf("name", r.directionNames[direction]);
    Node& data = timetable.child("timetableDataList");
    data.emptyList("timetableData");
    for (auto [time, trip] : deps) {
      Node& entry = data.add("timetableData");
      Node& to = entry.child("stationTo");
      writeClock(to, time);
      if (!n.busTrips[trip].mark.empty()) to.leaf("name", n.busTrips[trip].mark);
      entry.leaf("trainTimetableKey", busKey(trip, day));
    }
    // The destination of each mark; a bus without one runs to the end of the
    // route in its direction (the timetable compiler holds every bus that
    // turns short to a mark), named by the entry "無印".
    Node& bound = timetable.child("boundForList");
    bound.emptyList("boundFor");
    // The entry for unmarked buses appears only when this kind of day has one.
    const bool unmarked = std::any_of(deps.begin(), deps.end(), [&](const auto& dep) { return n.busTrips[dep.second].mark.empty(); });
    if (unmarked) {
      Node& b = bound.add("boundFor");
      b.leaf("shortName", kUnmarked);
      b.leaf("longName", n.busStops[runningOrder(r, direction).back().first].name + "行");
    }
    // The marks belong to the route, so they are listed alike for both directions and all kinds of
    // day.
    for (const auto& [mark, longName] : r.marks) {
      Node& b = bound.add("boundFor");
      b.leaf("shortName", mark);
      b.leaf("longName", longName + "行");
    }
  }
  return doc.json();
}

std::string oneBus(const Network& n, const Params& p) {
  const auto key = parseBusKey(n, param(p, "TX"));
  if (!key) return statusDocument(status::kNoRoute);
  const BusTrip& trip = n.busTrips[key->first];
  const BusRoute& r = n.busRoutes[trip.route];
  const std::string sf = param(p, "SF");
  // The stop is optional, but when given the bus must call there before or at its last stop.
  if (!sf.empty()) {
    int minutes = 0;
    const int stop = n.busStopIndex(sf);
    if (stop < 0 || positionOn(n, trip, stop, minutes) < 0) return statusDocument(status::kDepartureNotFound);
  }
  const auto order = runningOrder(r, trip.direction);
  const int last = lastPosition(n, trip);

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  trainDoc.child("condition").child("stationFrom").leaf("code", sf);
  Node& lt = trainDoc.child("lineTimetable");
  Node& section = lt.child("timetableLineInfoList").add("timetableLineInfo");
  section.child("line").leaf("name", r.name);
  section.child("companyList").add("company").leaf("name", r.company);
  Node& column = lt.child("timetableTrainDataList").add("timetableTrainData");
  // Runs only to the trip's last stop, so a bus that turns short shows no stops beyond it. Each
  // stop is written twice, as a station row and as a time entry, and the shared groupId links the
  // two.
  for (int i = 0; i <= last; ++i) {
    const BusStop& s = n.busStops[order[i].first];
    Node& row = section.child("timetableStationInfoList").add("timetableStationInfo");
    row.leaf("groupId", i);
    Node& station = row.child("station");
    station.leaf("name", s.name);
    station.leaf("code", s.code);
    Node& stop = column.add("timetableTrainStationInfo");
    stop.leaf("groupId", i);
    // Arrival and departure share one time, as the data hold no waiting time: a start at 480 and a
    // stop 12 minutes on give 492. The first stop has only a departure and the last only an
    // arrival.
    const int t = trip.start + order[i].second;
    if (i > 0) {
      Node& a = stop.add("arrivalDepartureTime");
      a.leaf("type", "arrival");
      writeClock(a, t);
    }
    if (i < last) {
      Node& d = stop.add("arrivalDepartureTime");
      d.leaf("type", "departure");
      writeClock(d, t);
    }
  }
  return doc.json();
}

}  // namespace gateway::engine
