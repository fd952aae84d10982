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
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

int dayKindIndex(std::uint8_t kind) { return kind == kWeekday ? 0 : kind == kSaturday ? 1 : 2; }

std::optional<Date> Date::fromYmd(int year, int month, int day) {
  if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  Date date{daysFromCivil(year, month, day)};
  if (date.month() != month) return std::nullopt;  // 31 April and the like
  return date;
}

std::optional<Date> Date::parse(const std::string& s) {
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
int Date::weekday() const { return ((days % 7) + 11) % 7; }  // 1970-01-01 was a Thursday

// ---- Lookups ---------------------------------------------------------------

int Line::position(int station) const {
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
  auto it = changes_.find({station, std::min(lineA, lineB), std::max(lineA, lineB)});
  return it == changes_.end() ? defaultChange_ : it->second;
}

std::uint8_t Network::dayKind(Date serviceDay) const {
  if (holidays_.count(serviceDay.ymd()) || serviceDay.weekday() == 0) return kHoliday;
  return serviceDay.weekday() == 6 ? kSaturday : kWeekday;
}

std::string Network::trainName(const Trip& trip) const {
  const std::string& t = patterns[trip.pattern].nameTemplate;
  if (t.empty()) return "";
  std::string out = t;
  if (auto at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, std::to_string(trip.number));
  return out;
}

const std::string& Network::platform(const Trip& trip, int point) const {
  static const std::string none;
  const auto& alternatives = patterns[trip.pattern].points[point].platforms;
  if (alternatives.empty()) return none;
  return alternatives[static_cast<std::size_t>(trip.ordinal) % alternatives.size()];
}

// ---- Loading ---------------------------------------------------------------

namespace {

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

struct BadData {
  std::string what;
};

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
    throw BadData{"not a number: " + std::string(s)};
  }
}

void need(const std::vector<std::string_view>& f, std::size_t n) {
  if (f.size() < n) throw BadData{"short record " + std::string(f.empty() ? "" : f[0])};
}

}  // namespace

std::shared_ptr<const Network> Network::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  auto net = std::make_shared<Network>();
  Network& n = *net;
  std::string lineText;
  int lineNo = 0;
  std::vector<std::tuple<int, std::string, std::string, int>> changeRows;  // station code, line, line, minutes
  std::vector<std::tuple<int, int, int>> walkRows;
  std::map<int, std::string> tripBound;
  try {
    while (std::getline(in, lineText)) {
      ++lineNo;
      if (lineText.empty()) continue;
      const auto f = split(lineText, '\t');
      const std::string_view tag = f[0];
      if (tag == "VTT") {
        need(f, 2);
        if (f[1] != "1") throw BadData{"unknown format version"};
      } else if (tag == "H") {
        need(f, 2);
        n.holidays_.insert(toInt(f[1]));
      } else if (tag == "S") {
        need(f, 6);
        Station s;
        s.code = toInt(f[1]);
        s.name = f[2];
        s.latitude = toDouble(f[4]);
        s.longitude = toDouble(f[5]);
        n.stationByCode_[s.code] = static_cast<int>(n.stations.size());
        n.stationByName_.emplace(s.name, static_cast<int>(n.stations.size()));
        n.stations.push_back(std::move(s));
      } else if (tag == "L") {
        need(f, 12);
        Line l;
        l.id = f[1];
        l.number = toInt(f[1]);
        l.name = f[2];
        l.company = f[3];
        l.fareSystem = f[4];
        l.palette = f[5];
        l.railKindNote = f[6];
        l.directions = {std::string(f[7]), std::string(f[8])};
        l.loop = f[9] == "1";
        l.kinds = {std::string(f[10]), std::string(f[11])};
        n.lineById_[l.id] = static_cast<int>(n.lines.size());
        n.lineByNumber_[l.number] = static_cast<int>(n.lines.size());
        n.lines.push_back(std::move(l));
      } else if (tag == "LS") {
        need(f, 4);
        const int li = n.lineIndex(std::string(f[1]));
        const int si = n.stationIndex(toInt(f[2]));
        if (li < 0 || si < 0) throw BadData{"line station of an unknown line or station"};
        n.lines[li].stations.push_back(si);
        n.lines[li].km.push_back(toDouble(f[3]));
      } else if (tag == "CHD") {
        need(f, 3);
        n.defaultChange_ = toInt(f[1]);
        n.sameLine_ = toInt(f[2]);
      } else if (tag == "CH") {
        need(f, 5);
        changeRows.emplace_back(toInt(f[1]), std::string(f[2]), std::string(f[3]), toInt(f[4]));
      } else if (tag == "W") {
        need(f, 5);
        walkRows.emplace_back(toInt(f[1]), toInt(f[2]), toInt(f[3]));
      } else if (tag == "P") {
        need(f, 6);
        if (toInt(f[1]) != static_cast<int>(n.patterns.size())) throw BadData{"patterns out of order"};
        Pattern p;
        p.kind = f[2];
        p.charge = f[3] == "nozomi" ? Charge::Nozomi
                   : f[3] == "shinkansen" ? Charge::Shinkansen
                   : f[3] == "skyliner" ? Charge::Skyliner
                                        : Charge::None;
        p.nameTemplate = f[4];
        for (std::size_t i = 5; i < f.size(); ++i) {
          const auto g = split(f[i], ',');
          need(g, 6);
          Point pt;
          pt.station = n.stationIndex(toInt(g[0]));
          pt.line = n.lineIndex(std::string(g[1]));
          if (pt.station < 0 || pt.line < 0) throw BadData{"pattern point of an unknown station or line"};
          pt.stops = g[2] == "1";
          pt.arrival = toInt(g[3]);
          pt.departure = toInt(g[4]);
          if (!g[5].empty()) {
            for (auto alt : split(g[5], '|')) pt.platforms.emplace_back(alt);
          }
          p.points.push_back(std::move(pt));
        }
        if (p.points.size() < 2) throw BadData{"pattern of fewer than two points"};
        n.patterns.push_back(std::move(p));
      } else if (tag == "T") {
        need(f, 9);
        if (toInt(f[1]) != static_cast<int>(n.trips.size())) throw BadData{"trips out of order"};
        Trip t;
        t.pattern = toInt(f[2]);
        if (t.pattern < 0 || t.pattern >= static_cast<int>(n.patterns.size())) throw BadData{"trip of no pattern"};
        t.start = toInt(f[3]);
        t.days = static_cast<std::uint8_t>(toInt(f[4]));
        n.patterns[t.pattern].direction = toInt(f[5]);
        t.number = toInt(f[6]);
        t.boundFor = f[7];
        t.next = toInt(f[8]);
        n.trips.push_back(std::move(t));
      } else if (tag == "FS") {
        need(f, 8);
        FareSystem& s = n.fareSystems[std::string(f[1])];
        s.id = f[1];
        s.name = f[2];
        s.shortest = f[3] == "shortest";
        s.shortestArea = f[4];
        s.commuter3 = toDouble(f[5]);
        s.commuter6 = toDouble(f[6]);
        s.tariff = f[7];
      } else if (tag == "FA") {
        need(f, 4);
        auto& area = n.fareSystems[std::string(f[1])].areas[std::string(f[2])];
        for (auto c : split(f[3], ',')) {
          const int si = n.stationIndex(toInt(c));
          if (si >= 0) area.insert(si);
        }
      } else if (tag == "FT") {
        need(f, 4);
        FareTable t;
        t.area = f[2];
        for (auto b : split(f[3], ';')) {
          const auto v = split(b, ':');
          need(v, 5);
          t.bands.push_back({toInt(v[0]), toInt(v[1]), toInt(v[2]), toInt(v[3]), toInt(v[4])});
        }
        n.fareSystems[std::string(f[1])].tables.push_back(std::move(t));
      } else if (tag == "FX") {
        need(f, 6);
        FareSupplement s;
        s.ticket = toInt(f[2]);
        s.ic = toInt(f[3]);
        if (!f[4].empty()) {
          for (auto c : split(f[4], ',')) s.stations.insert(n.stationIndex(toInt(c)));
        }
        if (!f[5].empty()) {
          for (auto l : split(f[5], ',')) s.lines.insert(n.lineIndex(std::string(l)));
        }
        n.fareSystems[std::string(f[1])].supplements.push_back(std::move(s));
      } else if (tag == "CS") {
        need(f, 5);
        n.shinkansen.tariff = f[1];
        for (auto b : split(f[2], ';')) {
          const auto v = split(b, ':');
          need(v, 4);
          n.shinkansen.bands.push_back({toInt(v[0]), toInt(v[1]), toInt(v[2]), toInt(v[3])});
        }
        for (auto b : split(f[3], ';')) {
          const auto v = split(b, ':');
          need(v, 2);
          n.shinkansen.nozomiAdd.emplace_back(toInt(v[0]), toInt(v[1]));
        }
        for (auto b : split(f[4], ';')) {
          const auto v = split(b, ':');
          need(v, 3);
          n.shinkansen.shortPairs.push_back(
              {n.stationIndex(toInt(v[0])), n.stationIndex(toInt(v[1])), toInt(v[2])});
        }
      } else if (tag == "CL") {
        need(f, 4);
        n.skyliner = {std::string(f[1]), std::string(f[2]), toInt(f[3])};
      } else if (tag == "BS") {
        need(f, 4);
        n.busStopByCode_[std::string(f[1])] = static_cast<int>(n.busStops.size());
        n.busStops.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
      } else if (tag == "BR") {
        need(f, 12);
        BusRoute r;
        r.code = f[1];
        r.name = f[2];
        r.company = f[3];
        r.fare = toInt(f[4]);
        r.ic = toInt(f[5]);
        r.directionCodes = {std::string(f[6]), std::string(f[8])};
        r.directionNames = {std::string(f[7]), std::string(f[9])};
        for (auto s : split(f[10], ';')) {
          const auto v = split(s, ':');
          need(v, 2);
          const int bi = n.busStopIndex(std::string(v[0]));
          if (bi < 0) throw BadData{"bus route of an unknown stop"};
          r.stops.emplace_back(bi, toInt(v[1]));
        }
        if (!f[11].empty()) {
          for (auto m : split(f[11], ';')) {
            const auto v = split(m, ':');
            need(v, 2);
            r.marks.emplace_back(v[0], v[1]);
          }
        }
        n.busRouteByCode_[r.code] = static_cast<int>(n.busRoutes.size());
        n.busRoutes.push_back(std::move(r));
      } else if (tag == "BT") {
        need(f, 8);
        BusTrip t;
        t.route = n.busRouteIndex(std::string(f[2]));
        t.lastStop = n.busStopIndex(std::string(f[6]));
        if (t.route < 0 || t.lastStop < 0) throw BadData{"bus trip of an unknown route or stop"};
        t.direction = toInt(f[3]);
        t.days = static_cast<std::uint8_t>(toInt(f[4]));
        t.start = toInt(f[5]);
        t.mark = f[7];
        n.busTrips.push_back(std::move(t));
      } else if (tag == "EX") {
        need(f, 5);
        const int si = n.stationIndex(toInt(f[1]));
        if (si < 0) throw BadData{"exit of an unknown station"};
        n.stations[static_cast<std::size_t>(si)].exits.push_back({std::string(f[2]), toDouble(f[3]), toDouble(f[4])});
      } else if (tag == "DATES") {
        for (std::size_t i = 1; i < f.size(); ++i) n.dataDates.emplace_back(f[i]);
      }
      // Other records (CAL) are for people reading the file.
    }
  } catch (const BadData& e) {
    if (error) *error = path + ":" + std::to_string(lineNo) + ": " + e.what;
    return nullptr;
  }
  if (n.stations.empty() || n.trips.empty()) {
    if (error) *error = path + ": no stations or no trips";
    return nullptr;
  }

  // The newest timetable date of the data stands for the revision of every
  // station timetable.
  for (const auto& d : n.dataDates) {
    const auto at = d.rfind(' ');
    if (at == std::string::npos) continue;
    std::string ymd = d.substr(at + 1);
    ymd.erase(std::remove(ymd.begin(), ymd.end(), '-'), ymd.end());
    if (ymd.size() == 8 && ymd > n.timetableDate) n.timetableDate = ymd;
  }

  // Trains that go on as another trip; platform alternatives cycle over the
  // departures of a pattern.
  for (std::size_t i = 0; i < n.trips.size(); ++i) {
    Trip& t = n.trips[i];
    if (t.next >= static_cast<int>(n.trips.size())) t.next = -1;
    if (t.next >= 0) n.trips[t.next].prev = static_cast<int>(i);
  }
  {
    int pattern = -1, last = -1, ordinal = -1;
    for (Trip& t : n.trips) {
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

  for (std::size_t li = 0; li < n.lines.size(); ++li) {
    for (int si : n.lines[li].stations) {
      auto& ls = n.stations[si].lines;
      if (std::find(ls.begin(), ls.end(), static_cast<int>(li)) == ls.end()) ls.push_back(static_cast<int>(li));
    }
  }
  for (const auto& [code, a, b, minutes] : changeRows) {
    const int si = n.stationIndex(code), la = n.lineIndex(a), lb = n.lineIndex(b);
    if (si < 0 || la < 0 || lb < 0) continue;
    n.changes_[{si, std::min(la, lb), std::max(la, lb)}] = minutes;
  }

  // Stop points: one per station and line that trains stop at.
  std::map<std::pair<int, int>, int> stopPointOf;
  for (const Pattern& p : n.patterns) {
    for (const Point& pt : p.points) {
      if (!pt.stops) continue;
      auto [it, added] = stopPointOf.try_emplace({pt.station, pt.line}, static_cast<int>(n.stopPoints.size()));
      if (added) {
        n.stopPoints.push_back({pt.station, pt.line});
        n.stations[pt.station].stopPoints.push_back(it->second);
      }
    }
  }
  n.footpaths.assign(n.stopPoints.size(), {});
  n.sameLineChange.assign(n.stopPoints.size(), n.sameLine_);
  for (const Station& s : n.stations) {
    for (int a : s.stopPoints) {
      for (int b : s.stopPoints) {
        if (a == b) continue;
        const int si = n.stopPoints[a].station;
        n.footpaths[a].push_back({b, n.changeMinutes(si, n.stopPoints[a].line, n.stopPoints[b].line), false});
      }
    }
  }
  for (const auto& [codeA, codeB, minutes] : walkRows) {
    const int a = n.stationIndex(codeA), b = n.stationIndex(codeB);
    if (a < 0 || b < 0) continue;
    for (int pa : n.stations[a].stopPoints) {
      for (int pb : n.stations[b].stopPoints) {
        n.footpaths[pa].push_back({pb, minutes, true});
        n.footpaths[pb].push_back({pa, minutes, true});
      }
    }
  }
  return net;
}

std::shared_ptr<const Network> Network::shared(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Network>> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = loaded[path];
  if (!slot) slot = load(path);
  return slot;
}

}  // namespace gateway::engine
