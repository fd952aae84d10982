/*
 * Reads a timetable file of tab-separated records into a Network and answers lookups on the
 * result. Each record goes through a table of tags to a reader that appends to the network's
 * vectors, and everything refers to everything else by index into them. Most readers look up names
 * at once, so stations, lines, patterns and stops have to come before the records that use them;
 * changes and walks are held back until the end. A final pass then links trains, numbers
 * departures and builds the stop points and footpaths. Lookups by code or name give -1 when
 * nothing matches.
 */
#include "Network.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

namespace gateway::engine {

// ---- Dates -----------------------------------------------------------------

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int daysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0 and 29 February gives 337 + 29 - 1 = 365.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and the day of the era 135080, and 4 * 146097 + 135080 = 719468,
  // so the result is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, through the same eras of 400 years. Day 0 becomes day 135080 of
// era 4, year 369 of that era and day 306 of the March-based year, which comes out as 1 January
// 1970.
void civilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // Takes out the leap days passed so far, so that a plain division by 365 gives the year of the
  // era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

// Compares whole values and does not test bits, so a mask of several day kinds lands on 2 like a
// holiday.
int dayKindIndex(std::uint8_t kind) { return kind == kWeekday ? 0 : kind == kSaturday ? 1 : 2; }

std::optional<Date> Date::fromYmd(int year, int month, int day) {
  if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  Date date{daysFromCivil(year, month, day)};
  if (date.month() != month) return std::nullopt;  // 31 April and the like
  return date;
}

std::optional<Date> Date::parse(const std::string& s) {
  // With eight digits made sure here, the stoi calls below cannot throw.
  if (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return fromYmd(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)), std::stoi(s.substr(6, 2)));
}

int Date::year() const {
  int y, m, d;
  civilFromDays(days, y, m, d);
  return y;
}
int Date::month() const {
  int y, m, d;
  civilFromDays(days, y, m, d);
  return m;
}
int Date::day() const {
  int y, m, d;
  civilFromDays(days, y, m, d);
  return d;
}
// The remainder lies between -6 and 6 for days before and after 1970; adding 11 keeps the sum
// positive. Day 0 gives 4, with Sunday as 0.
int Date::weekday() const { return ((days % 7) + 11) % 7; }  // 1970-01-01 was a Thursday

// ---- Lookups ---------------------------------------------------------------

int Line::position(int station) const {
  // On a loop line the last entry is left out of the search, so positions run from 0 to size - 2.
  const int n = static_cast<int>(stations.size()) - (loop ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    if (stations[i] == station) return i;
  }
  return -1;
}

int Network::stationIndex(int code) const {
  auto it = stationByCode_.find(code);
  return it == stationByCode_.end() ? -1 : it->second;
}
int Network::stationByName(const std::string& name) const {
  auto it = stationByName_.find(name);
  return it == stationByName_.end() ? -1 : it->second;
}
int Network::lineIndex(const std::string& id) const {
  auto it = lineById_.find(id);
  return it == lineById_.end() ? -1 : it->second;
}
int Network::lineIndex(int number) const {
  auto it = lineByNumber_.find(number);
  return it == lineByNumber_.end() ? -1 : it->second;
}
int Network::busStopIndex(const std::string& code) const {
  auto it = busStopByCode_.find(code);
  return it == busStopByCode_.end() ? -1 : it->second;
}
int Network::busRouteIndex(const std::string& code) const {
  auto it = busRouteByCode_.find(code);
  return it == busRouteByCode_.end() ? -1 : it->second;
}

int Network::changeMinutes(int station, int lineA, int lineB) const {
  if (lineA == lineB) return sameLine_;
  // The key holds the smaller line index first, so one row serves both directions;
  // keepChangeMinutes has to build it the same way.
  auto it = changes_.find({station, std::min(lineA, lineB), std::max(lineA, lineB)});
  return it == changes_.end() ? defaultChange_ : it->second;
}

std::uint8_t Network::dayKind(Date serviceDay) const {
  // The holiday test comes first, so a Saturday that is listed as a holiday counts as a holiday.
  if (holidays_.count(serviceDay.ymd()) || serviceDay.weekday() == 0) return kHoliday;
  return serviceDay.weekday() == 6 ? kSaturday : kWeekday;
}

std::string Network::trainName(const Trip& trip) const {
  const std::string& t = patterns[trip.pattern].nameTemplate;
  if (t.empty()) return "";
  std::string out = t;
  // Replaces the first {n} alone; a template without it gives the same name to all trips of the
  // pattern.
  if (auto at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, std::to_string(trip.number));
  return out;
}

const std::string& Network::platform(const Trip& trip, int point) const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string none;
  const auto& alternatives = patterns[trip.pattern].points[point].platforms;
  if (alternatives.empty()) return none;
  // Departures take the alternatives in turn: with three platforms, ordinal 5 gets index 2. This
  // needs the ordinals that numberDepartures sets.
  return alternatives[static_cast<std::size_t>(trip.ordinal) % alternatives.size()];
}

const std::string& Network::boundFor(int trip, int point) const {
  const Trip& t = trips[static_cast<std::size_t>(trip)];
  const Pattern& p = patterns[static_cast<std::size_t>(t.pattern)];
  const int last = static_cast<int>(p.points.size()) - 1;
  // The line is read from the next point, or from this one when it is the last of the pattern.
  const Line& line = lines[static_cast<std::size_t>(p.points[static_cast<std::size_t>(std::min(point + 1, last))].line)];
  if (!line.loop || line.headings.empty()) return t.boundFor;
  // Follow the train over the trips it goes on as: it is headed round the
  // loop when it comes to this station again, and bound for its last
  // station when it ends before that.
  const int station = p.points[static_cast<std::size_t>(point)].station;
  // Starts one point further on, so that the present call is not taken for the return to this
  // station. Trips that follow are searched from their second point.
  std::size_t k = static_cast<std::size_t>(point) + 1;
  // The lap count bounds the walk: should the next links form a ring that misses the station, the
  // loop still ends and the trip's own boundFor is used.
  for (int ti = trip, laps = 0; ti >= 0 && laps <= static_cast<int>(trips.size()); ti = trips[static_cast<std::size_t>(ti)].next, k = 1, ++laps) {
    const Trip& run = trips[static_cast<std::size_t>(ti)];
    const auto& points = patterns[static_cast<std::size_t>(run.pattern)].points;
    for (; k < points.size(); ++k) {
      if (points[k].station != station) continue;
      // Back at the station, but the train ends here, so the station is its destination and not a
      // point on the way round.
      if (k + 1 == points.size() && run.next < 0) return stations[static_cast<std::size_t>(station)].name;
      const int at = line.position(station);
      // Headings reach only as far as the furthest station that had a heading record, so the
      // position can lie beyond them.
      if (at < 0 || at >= static_cast<int>(line.headings.size())) return t.boundFor;
      return line.headings[static_cast<std::size_t>(at)][static_cast<std::size_t>(p.direction)];
    }
    // The train ends without coming back to the station, so it is bound for the last point of its
    // last trip.
    if (run.next < 0) return stations[static_cast<std::size_t>(points.back().station)].name;
  }
  return t.boundFor;
}

// ---- Loading ---------------------------------------------------------------

namespace {

using Fields = std::vector<std::string_view>;

// The fields are views into s, which must outlive them. An empty string gives one empty field, so
// the result has at least one entry and f[0] can be read without a check; "a,,b" gives three
// fields.
Fields split(std::string_view s, char sep) {
  Fields out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Thrown by the readers and caught in Network::load, which puts the path and line number before
// the text. It does not derive from std::exception, so a handler for that type would miss it.
struct BadData {
  std::string what;
};

// The whole field must be the number: an empty field, a trailing letter, a leading space or a
// value too large for int throws BadData.
int toInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) throw BadData{"not a number: " + std::string(s)};
  return v;
}

double toDouble(std::string_view s) {
  try {
    std::size_t used = 0;
    const double v = std::stod(std::string(s), &used);
    if (used != s.size()) throw BadData{"not a number: " + std::string(s)};
    return v;
  } catch (const std::logic_error&) {
    // stod reports both bad text and overflow as a logic_error; they become BadData here, so that
    // load has one type to catch. The BadData thrown above passes this handler by.
    throw BadData{"not a number: " + std::string(s)};
  }
}

// Checks a minimum, so extra fields at the end of a record are let through.
void need(const Fields& f, std::size_t n) {
  if (f.size() < n) throw BadData{"short record " + std::string(f.empty() ? "" : f[0])};
}

// "a:b:c;d:e:f" as its items, each split at ':' and holding n parts at least.
std::vector<Fields> items(std::string_view list, std::size_t n) {
  std::vector<Fields> out;
  for (auto item : split(list, ';')) {
    out.push_back(split(item, ':'));
    // An empty list still splits into one empty item, which fails here for n of 2 or more. Callers
    // whose list may be empty test for that first.
    need(out.back(), n);
  }
  return out;
}

Charge chargeOf(std::string_view s) {
  if (s == "nozomi") return Charge::Nozomi;
  if (s == "shinkansen") return Charge::Shinkansen;
  if (s == "skyliner") return Charge::Skyliner;
  // An unknown word counts as no charge and does not stop the load.
  return Charge::None;
}

}  // namespace

// Builds a network from the records of a compiled timetable (Tools/timetable
// describes them): each record is read as it comes, then the tables the
// planner walks are derived from them at the end.
class NetworkLoader {
 public:
  explicit NetworkLoader(Network& network) : n_(network) {}

  // One record; BadData when it cannot be read. Records of other tags (CAL)
  // are for people reading the file.
  void read(const Fields& f) {
    for (const auto& [tag, reader] : kReaders) {
      if (f[0] == tag) {
        (this->*reader)(f);
        return;
      }
    }
  }

  // The tables derived from the records, once all are read.
  void derive() {
    // The order matters at the end: makeFootpaths needs the stop points and asks changeMinutes,
    // which reads what keepChangeMinutes stored.
    takeRevisionDate();
    linkTrains();
    numberDepartures();
    listLinesOfStations();
    keepChangeMinutes();
    makeStopPoints();
    makeFootpaths();
  }

 private:
  using Reader = void (NetworkLoader::*)(const Fields&);

  void version(const Fields& f) {
    need(f, 2);
    if (f[1] != "1") throw BadData{"unknown format version"};
  }

  void holiday(const Fields& f) {
    need(f, 2);
    n_.holidays_.insert(toInt(f[1]));
  }

  void station(const Fields& f) {
    need(f, 6);
    Station s;
    s.code = toInt(f[1]);
    s.name = f[2];
    s.latitude = toDouble(f[4]);
    s.longitude = toDouble(f[5]);
    const int index = static_cast<int>(n_.stations.size());
    n_.stationByCode_[s.code] = index;
    // emplace keeps the first station of a name, while the code map above takes the last one of a
    // code.
    n_.stationByName_.emplace(s.name, index);
    n_.stations.push_back(std::move(s));
  }

  void line(const Fields& f) {
    need(f, 10);
    Line l;
    l.id = f[1];
    // The id must be a whole number, as the line can also be looked up by it.
    l.number = toInt(f[1]);
    l.name = f[2];
    l.company = f[3];
    l.fareSystem = f[4];
    l.palette = f[5];
    l.railKindNote = f[6];
    l.directions = {std::string(f[7]), std::string(f[8])};
    l.loop = f[9] == "1";
    const int index = static_cast<int>(n_.lines.size());
    n_.lineById_[l.id] = index;
    n_.lineByNumber_[l.number] = index;
    n_.lines.push_back(std::move(l));
  }

  // The reference points into the vector of lines and is good until another line is added, so
  // readers use it within one record only.
  Line& lineOf(std::string_view id) {
    const int li = n_.lineIndex(std::string(id));
    if (li < 0) throw BadData{"record of an unknown line"};
    return n_.lines[static_cast<std::size_t>(li)];
  }

  int stationOf(std::string_view code) {
    const int si = n_.stationIndex(toInt(code));
    if (si < 0) throw BadData{"record of an unknown station"};
    return si;
  }

  void lineStation(const Fields& f) {
    need(f, 4);
    Line& l = lineOf(f[1]);
    // Stations and km grow together, so one index serves both; the order of the records is the
    // order along the line.
    l.stations.push_back(stationOf(f[2]));
    l.km.push_back(toDouble(f[3]));
  }

  void lineHeading(const Fields& f) {
    need(f, 5);
    Line& l = lineOf(f[1]);
    // Searches the stations read so far, so a line's headings have to follow its station records.
    const int at = l.position(stationOf(f[2]));
    if (at < 0) throw BadData{"heading at a station off its line"};
    // Grows the list just far enough: a first heading at position 4 makes five entries, with 0 to
    // 3 blank until their own records come.
    if (l.headings.size() <= static_cast<std::size_t>(at)) l.headings.resize(static_cast<std::size_t>(at) + 1);
    l.headings[static_cast<std::size_t>(at)] = {std::string(f[3]), std::string(f[4])};
  }

  void changeDefaults(const Fields& f) {
    need(f, 3);
    n_.defaultChange_ = toInt(f[1]);
    n_.sameLine_ = toInt(f[2]);
  }

  // Changes and walks name stations and lines that may come later in the
  // file: they are kept and resolved when everything is read.
  void change(const Fields& f) {
    need(f, 5);
    // The names are copied because the fields are views into a buffer that the next line of the
    // file overwrites.
    changes_.push_back({toInt(f[1]), std::string(f[2]), std::string(f[3]), toInt(f[4])});
  }

  void walk(const Fields& f) {
    need(f, 5);
    walks_.push_back({toInt(f[1]), toInt(f[2]), toInt(f[3])});
  }

  void pattern(const Fields& f) {
    need(f, 6);
    // Trips name their pattern by its index, so the number in the record must equal the place it
    // gets in the vector.
    if (toInt(f[1]) != static_cast<int>(n_.patterns.size())) throw BadData{"patterns out of order"};
    Pattern p;
    p.kind = f[2];
    p.charge = chargeOf(f[3]);
    p.nameTemplate = f[4];
    for (std::size_t i = 5; i < f.size(); ++i) p.points.push_back(point(f[i]));
    if (p.points.size() < 2) throw BadData{"pattern of fewer than two points"};
    n_.patterns.push_back(std::move(p));
  }

  // "code,line,stops,arrival,departure,platform|platform"
  Point point(std::string_view field) {
    const auto g = split(field, ',');
    need(g, 6);
    Point pt;
    pt.station = n_.stationIndex(toInt(g[0]));
    pt.line = n_.lineIndex(std::string(g[1]));
    if (pt.station < 0 || pt.line < 0) throw BadData{"pattern point of an unknown station or line"};
    pt.stops = g[2] == "1";
    pt.arrival = toInt(g[3]);
    pt.departure = toInt(g[4]);
    // Without this test an empty field would give one platform with no name; an empty list is what
    // platform() checks for.
    if (!g[5].empty()) {
      for (auto alternative : split(g[5], '|')) pt.platforms.emplace_back(alternative);
    }
    return pt;
  }

  void trip(const Fields& f) {
    need(f, 9);
    if (toInt(f[1]) != static_cast<int>(n_.trips.size())) throw BadData{"trips out of order"};
    Trip t;
    t.pattern = toInt(f[2]);
    if (t.pattern < 0 || t.pattern >= static_cast<int>(n_.patterns.size())) throw BadData{"trip of no pattern"};
    t.start = toInt(f[3]);
    t.days = static_cast<std::uint8_t>(toInt(f[4]));
    // The direction is kept on the pattern, so the last trip read decides it and all trips of a
    // pattern should carry the same one.
    n_.patterns[static_cast<std::size_t>(t.pattern)].direction = toInt(f[5]);
    t.number = toInt(f[6]);
    t.boundFor = f[7];
    // May name a trip that comes later in the file, so it cannot be checked yet; linkTrains does
    // that.
    t.next = toInt(f[8]);
    n_.trips.push_back(std::move(t));
  }

  // Makes the system on first mention, so areas, tables and supplements may come before the record
  // that names it.
  FareSystem& fareSystemOf(std::string_view id) { return n_.fareSystems[std::string(id)]; }

  void fareSystem(const Fields& f) {
    need(f, 8);
    FareSystem& s = fareSystemOf(f[1]);
    s.id = f[1];
    s.name = f[2];
    s.shortest = f[3] == "shortest";
    s.shortestArea = f[4];
    s.commuter3 = toDouble(f[5]);
    s.commuter6 = toDouble(f[6]);
    s.tariff = f[7];
  }

  void fareArea(const Fields& f) {
    need(f, 4);
    auto& area = fareSystemOf(f[1]).areas[std::string(f[2])];
    for (auto code : split(f[3], ',')) {
      const int si = n_.stationIndex(toInt(code));
      // Stations that are not in the data are passed over, unlike those of a pattern, which stop
      // the load.
      if (si >= 0) area.insert(si);
    }
  }

  void fareTable(const Fields& f) {
    need(f, 4);
    FareTable t;
    t.area = f[2];
    for (const auto& v : items(f[3], 5)) {
      t.bands.push_back({toInt(v[0]), toInt(v[1]), toInt(v[2]), toInt(v[3]), toInt(v[4])});
    }
    // Tables keep the order of their records, and that is the order in which they can be tried.
    fareSystemOf(f[1]).tables.push_back(std::move(t));
  }

  void fareSupplement(const Fields& f) {
    need(f, 6);
    FareSupplement s;
    s.ticket = toInt(f[2]);
    s.ic = toInt(f[3]);
    // An empty field would split into one empty code, which toInt rejects, so the set is left
    // empty instead.
    if (!f[4].empty()) {
      for (auto code : split(f[4], ',')) s.stations.insert(n_.stationIndex(toInt(code)));
    }
    if (!f[5].empty()) {
      for (auto id : split(f[5], ',')) s.lines.insert(n_.lineIndex(std::string(id)));
    }
    fareSystemOf(f[1]).supplements.push_back(std::move(s));
  }

  void shinkansenCharges(const Fields& f) {
    need(f, 5);
    ShinkansenCharges& c = n_.shinkansen;
    c.tariff = f[1];
    // The three lists must each hold at least one item, since items() rejects an empty one.
    for (const auto& v : items(f[2], 4)) c.bands.push_back({toInt(v[0]), toInt(v[1]), toInt(v[2]), toInt(v[3])});
    for (const auto& v : items(f[3], 2)) c.nozomiAdd.emplace_back(toInt(v[0]), toInt(v[1]));
    for (const auto& v : items(f[4], 3)) {
      c.shortPairs.push_back({n_.stationIndex(toInt(v[0])), n_.stationIndex(toInt(v[1])), toInt(v[2])});
    }
  }

  void skylinerCharge(const Fields& f) {
    need(f, 4);
    n_.skyliner = {std::string(f[1]), std::string(f[2]), toInt(f[3])};
  }

  void busStop(const Fields& f) {
    need(f, 4);
    // The size before the push is the index the new stop is about to get.
    n_.busStopByCode_[std::string(f[1])] = static_cast<int>(n_.busStops.size());
    n_.busStops.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
  }

  void busRoute(const Fields& f) {
    need(f, 12);
    BusRoute r;
    r.code = f[1];
    r.name = f[2];
    r.company = f[3];
    r.fare = toInt(f[4]);
    r.ic = toInt(f[5]);
    // The fields alternate code and name, direction 0 first: 6 and 7, then 8 and 9.
    r.directionCodes = {std::string(f[6]), std::string(f[8])};
    r.directionNames = {std::string(f[7]), std::string(f[9])};
    for (const auto& v : items(f[10], 2)) {
      const int stop = n_.busStopIndex(std::string(v[0]));
      if (stop < 0) throw BadData{"bus route of an unknown stop"};
      r.stops.emplace_back(stop, toInt(v[1]));
    }
    // Marks may be missing; without the test items() would reject the empty field.
    if (!f[11].empty()) {
      for (const auto& v : items(f[11], 2)) r.marks.emplace_back(v[0], v[1]);
    }
    n_.busRouteByCode_[r.code] = static_cast<int>(n_.busRoutes.size());
    n_.busRoutes.push_back(std::move(r));
  }

  void busTrip(const Fields& f) {
    need(f, 8);
    BusTrip t;
    t.route = n_.busRouteIndex(std::string(f[2]));
    t.lastStop = n_.busStopIndex(std::string(f[6]));
    // Both lookups have to succeed, so bus trips come after their route and stops in the file.
    if (t.route < 0 || t.lastStop < 0) throw BadData{"bus trip of an unknown route or stop"};
    t.direction = toInt(f[3]);
    t.days = static_cast<std::uint8_t>(toInt(f[4]));
    t.start = toInt(f[5]);
    t.mark = f[7];
    n_.busTrips.push_back(std::move(t));
  }

  void stationExit(const Fields& f) {
    need(f, 5);
    const int si = n_.stationIndex(toInt(f[1]));
    if (si < 0) throw BadData{"exit of an unknown station"};
    n_.stations[static_cast<std::size_t>(si)].exits.push_back({std::string(f[2]), toDouble(f[3]), toDouble(f[4])});
  }

  void dates(const Fields& f) {
    // Each field is kept whole; takeRevisionDate later picks the date out of it.
    for (std::size_t i = 1; i < f.size(); ++i) n_.dataDates.emplace_back(f[i]);
  }

  // Tags are compared whole, so "L" does not catch "LS". A reader that has no entry here is not
  // called.
  static constexpr std::pair<std::string_view, Reader> kReaders[] = {
      {"VTT", &NetworkLoader::version},
      {"H", &NetworkLoader::holiday},
      {"S", &NetworkLoader::station},
      {"L", &NetworkLoader::line},
      {"LS", &NetworkLoader::lineStation},
      {"LH", &NetworkLoader::lineHeading},
      {"CHD", &NetworkLoader::changeDefaults},
      {"CH", &NetworkLoader::change},
      {"W", &NetworkLoader::walk},
      {"P", &NetworkLoader::pattern},
      {"T", &NetworkLoader::trip},
      {"FS", &NetworkLoader::fareSystem},
      {"FA", &NetworkLoader::fareArea},
      {"FT", &NetworkLoader::fareTable},
      {"FX", &NetworkLoader::fareSupplement},
      {"CS", &NetworkLoader::shinkansenCharges},
      {"CL", &NetworkLoader::skylinerCharge},
      {"BS", &NetworkLoader::busStop},
      {"BR", &NetworkLoader::busRoute},
      {"BT", &NetworkLoader::busTrip},
      {"EX", &NetworkLoader::stationExit},
      {"DATES", &NetworkLoader::dates},
  };


  // The newest timetable date of the data stands for the revision of every
  // station timetable.
  void takeRevisionDate() {
    for (const auto& d : n_.dataDates) {
      const auto at = d.rfind(' ');
      if (at == std::string::npos) continue;
      // The last word of the entry is taken as the date: "Trains 2025-03-15" gives "20250315".
      // Eight digits with the year first sort as text in date order, so a string comparison finds
      // the newest.
      std::string ymd = d.substr(at + 1);
      ymd.erase(std::remove(ymd.begin(), ymd.end(), '-'), ymd.end());
      if (ymd.size() == 8 && ymd > n_.timetableDate) n_.timetableDate = ymd;
    }
  }

  // A train that goes on as another trip: each trip knows the one before it.
  void linkTrains() {
    for (std::size_t i = 0; i < n_.trips.size(); ++i) {
      Trip& t = n_.trips[i];
      // After this a next link is either below 0 or a valid index, which boundFor relies on. If
      // two trips go on as the same one, the later of them becomes its prev.
      if (t.next >= static_cast<int>(n_.trips.size())) t.next = -1;
      if (t.next >= 0) n_.trips[static_cast<std::size_t>(t.next)].prev = static_cast<int>(i);
    }
  }

  // Platform alternatives cycle over the departures of a pattern (trips of
  // one start on several day kinds are one departure).
  void numberDepartures() {
    // Counts on the trips of a pattern standing together in the file, with equal starts side by
    // side. Starts of 360, 360 and 375 get ordinals 0, 0 and 1; a new pattern begins again at 0.
    int pattern = -1, last = -1, ordinal = -1;
    for (Trip& t : n_.trips) {
      if (t.pattern != pattern) {
        pattern = t.pattern;
        last = -1;
        ordinal = -1;
      }
      if (t.start != last) ++ordinal;
      last = t.start;
      t.ordinal = ordinal;
    }
  }

  void listLinesOfStations() {
    for (std::size_t li = 0; li < n_.lines.size(); ++li) {
      for (int si : n_.lines[li].stations) {
        auto& ls = n_.stations[static_cast<std::size_t>(si)].lines;
        // A station can stand twice in a line's list, as on a loop, but the line is noted once.
        if (std::find(ls.begin(), ls.end(), static_cast<int>(li)) == ls.end()) ls.push_back(static_cast<int>(li));
      }
    }
  }

  void keepChangeMinutes() {
    for (const ChangeRow& c : changes_) {
      const int si = n_.stationIndex(c.station), la = n_.lineIndex(c.lineA), lb = n_.lineIndex(c.lineB);
      // A row for a station or line that is not in the data is dropped quietly. Of two rows for
      // the same pair, the later one wins.
      if (si < 0 || la < 0 || lb < 0) continue;
      n_.changes_[{si, std::min(la, lb), std::max(la, lb)}] = c.minutes;
    }
  }

  // One stop point per station and line that trains stop at.
  void makeStopPoints() {
    std::map<std::pair<int, int>, int> stopPointOf;
    for (const Pattern& p : n_.patterns) {
      for (const Point& pt : p.points) {
        if (!pt.stops) continue;
        // The size is the index a new stop point would get; try_emplace keeps it only if the pair
        // is new, so repeated calls by other patterns share one stop point.
        auto [it, added] = stopPointOf.try_emplace({pt.station, pt.line}, static_cast<int>(n_.stopPoints.size()));
        if (added) {
          n_.stopPoints.push_back({pt.station, pt.line});
          n_.stations[static_cast<std::size_t>(pt.station)].stopPoints.push_back(it->second);
        }
      }
    }
  }

  // Changes between the lines of a station, then the walks between stations
  // (each way, a leg of their own).
  void makeFootpaths() {
    // Both tables are indexed by stop point, so they are sized after makeStopPoints has run.
    n_.footpaths.assign(n_.stopPoints.size(), {});
    n_.sameLineChange.assign(n_.stopPoints.size(), n_.sameLine_);
    for (const Station& s : n_.stations) {
      for (int a : s.stopPoints) {
        for (int b : s.stopPoints) {
          // Two different stop points of one station differ in their line, so the minutes below
          // come from the change table or the default, not from the same-line time.
          if (a == b) continue;
          const StopPoint& from = n_.stopPoints[static_cast<std::size_t>(a)];
          const StopPoint& to = n_.stopPoints[static_cast<std::size_t>(b)];
          n_.footpaths[static_cast<std::size_t>(a)].push_back({b, n_.changeMinutes(from.station, from.line, to.line), false});
        }
      }
    }
    for (const WalkRow& w : walks_) {
      const int a = n_.stationIndex(w.from), b = n_.stationIndex(w.to);
      if (a < 0 || b < 0) continue;
      // Joins every stop point of one station with every one of the other, so two and three of
      // them make six pairs and twelve footpaths. The true flag tells these walks from the changes
      // above.
      for (int pa : n_.stations[static_cast<std::size_t>(a)].stopPoints) {
        for (int pb : n_.stations[static_cast<std::size_t>(b)].stopPoints) {
          n_.footpaths[static_cast<std::size_t>(pa)].push_back({pb, w.minutes, true});
          n_.footpaths[static_cast<std::size_t>(pb)].push_back({pa, w.minutes, true});
        }
      }
    }
  }

  // Rows as they stand in the file, with codes and ids in place of indexes, until derive() looks
  // them up.
  struct ChangeRow {
    int station;
    std::string lineA, lineB;
    int minutes;
  };
  struct WalkRow {
    int from, to, minutes;
  };

  // Held by reference, so the network has to outlive the loader.
  Network& n_;
  std::vector<ChangeRow> changes_;
  std::vector<WalkRow> walks_;
};

// Returns null when the file cannot be opened, a record is bad, or there are no stations or no
// trips; the reason goes to error if the caller gave one. A half-read network is not handed out.
std::shared_ptr<const Network> Network::load(const std::string& path, std::string* error) {
  // Binary mode leaves a carriage return in the last field, so lines need to end in a plain
  // newline.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  auto net = std::make_shared<Network>();
  NetworkLoader loader(*net);
  std::string text;
  int lineNo = 0;
  try {
    while (std::getline(in, text)) {
      // Blank lines are counted too, so the number in an error message matches the line in the
      // file.
      ++lineNo;
      if (!text.empty()) loader.read(split(text, '\t'));
    }
  } catch (const BadData& e) {
    if (error) *error = path + ":" + std::to_string(lineNo) + ": " + e.what;
    return nullptr;
  }
  if (net->stations.empty() || net->trips.empty()) {
    if (error) *error = path + ": no stations or no trips";
    return nullptr;
  }
  // Runs outside the try block: the derived tables skip or reset what they cannot resolve and do
  // not throw BadData.
  loader.derive();
  return net;
}

std::shared_ptr<const Network> Network::shared(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Network>> loaded;
  // The lock is held while loading, so callers that arrive together wait and the file is read
  // once.
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = loaded[path];
  // A failed load leaves the slot null, so the next call tries again. A network that did load
  // stays for the life of the process, and later changes to the file are not picked up.
  if (!slot) slot = load(path);
  return slot;
}

}  // namespace gateway::engine
