// The route engine's network: stations, lines, trips, changes, fares and bus
// routes, read once from the compiled timetable (Tools/timetable writes it at
// build time) and never changed afterwards, so any number of requests may read
// it at once.
//
// Times are minutes of a service day, which runs from 03:00 to 03:00: a train
// at 00:20 after midnight is at minute 1460 of the day before.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace gateway::engine {

inline constexpr int kDayMinutes = 1440;
// The service day starts at 03:00.
inline constexpr int kServiceDayStart = 180;

// Day kinds of the timetables (bits of a trip's day mask).
enum DayKind : std::uint8_t { kWeekday = 1, kSaturday = 2, kHoliday = 4 };
// 0, 1, 2 for the three bits.
int dayKindIndex(std::uint8_t kind);

// A calendar date as a count of days (1970-01-01 is 0).
struct Date {
  int days = 0;
  static std::optional<Date> fromYmd(int year, int month, int day);
  // "yyyyMMdd"; nothing when it is not a date.
  static std::optional<Date> parse(const std::string& yyyymmdd);
  int year() const;
  int month() const;
  int day() const;
  int weekday() const;  // 0 Sunday .. 6 Saturday
  int ymd() const { return year() * 10000 + month() * 100 + day(); }
  Date plus(int n) const { return Date{days + n}; }
  bool operator==(const Date&) const = default;
  auto operator<=>(const Date&) const = default;
};

enum class Charge : std::uint8_t { None, Shinkansen, Nozomi, Skyliner };

struct StationExit {
  std::string name;
  double latitude = 0, longitude = 0;
};

struct Station {
  int code = 0;
  std::string name;
  double latitude = 0, longitude = 0;
  std::vector<int> stopPoints;  // one per line that stops here
  std::vector<int> lines;       // line indexes serving the station
  std::vector<StationExit> exits;  // known for the big stations only
};

struct Line {
  std::string id;  // four digits, as in localdata.db
  int number = 0;  // the id as a number (block-line and commuter section codes)
  std::string name, company, fareSystem, palette, railKindNote;
  std::array<std::string, 2> directions;
  bool loop = false;
  std::vector<int> stations;  // station indexes in order (a loop repeats its first at the end)
  std::vector<double> km;
  // A loop line's trains name no end station: at each station (by position)
  // the heading of each direction, the next big stations ("品川・渋谷方面").
  std::vector<std::array<std::string, 2>> headings;
  // Position of a station on the line (-1 when it is not on it).
  int position(int station) const;
};

// One station of a pattern's run.
struct Point {
  int station = 0;
  int line = 0;  // the line the train reaches it on (the first point: the line it leaves on)
  bool stops = false;
  int arrival = 0, departure = 0;  // minutes from the trip's start
  std::vector<std::string> platforms;  // alternatives, picked by the trip
};

// The stopping pattern and running times that a group of trips share.
struct Pattern {
  std::string kind;
  Charge charge = Charge::None;
  std::string nameTemplate;  // "のぞみ{n}号" for named trains
  int direction = 0;
  std::vector<Point> points;
};

struct Trip {
  int pattern = 0;
  int start = 0;  // minute of the service day at the first point
  std::uint8_t days = 0;
  int number = 0;
  std::string boundFor;
  int next = -1, prev = -1;  // the same train before and after (laps, through running)
  int ordinal = 0;  // index among the trips of its pattern, for platform alternatives

  int departure(const Pattern& p, int point) const { return start + p.points[point].departure; }
  int arrival(const Pattern& p, int point) const { return start + p.points[point].arrival; }
};

// A place to stand at a station for one line; changes between them cost minutes.
struct StopPoint {
  int station = 0;
  int line = 0;
};

struct Footpath {
  int to = 0;       // stop point
  int minutes = 0;
  bool walk = false;  // a walk between two stations (a leg of its own)
};

struct FareBand {
  int km = 0, ticket = 0, ic = 0, commuter = 0, college = 0;
};

struct FareTable {
  std::string area;  // "" = everywhere
  std::vector<FareBand> bands;
};

struct FareSupplement {
  int ticket = 0, ic = 0;
  std::set<int> stations;  // station indexes
  std::set<int> lines;     // line indexes
};

struct FareSystem {
  std::string id, name, tariff;
  bool shortest = false;       // counted on the shortest route
  std::string shortestArea;    // ... when all stations lie in this area ("" = always)
  double commuter3 = 2.85, commuter6 = 5.4;
  std::map<std::string, std::set<int>> areas;  // station indexes
  std::vector<FareTable> tables;
  std::vector<FareSupplement> supplements;
};

struct ShinkansenCharges {
  std::string tariff;
  struct Band { int km, free, reserved, green; };
  std::vector<Band> bands;
  std::vector<std::pair<int, int>> nozomiAdd;  // km up to, amount
  struct Short { int a, b, amount; };
  std::vector<Short> shortPairs;  // station indexes
};

struct SkylinerCharge {
  std::string tariff, seat;
  int amount = 0;
};

struct BusStop {
  std::string code, name, ruby;
};

struct BusRoute {
  std::string code, name, company;
  int fare = 0, ic = 0;
  std::array<std::string, 2> directionCodes, directionNames;
  std::vector<std::pair<int, int>> stops;  // bus stop index, minutes from the first stop
  std::vector<std::pair<std::string, std::string>> marks;  // destination mark, full name
};

struct BusTrip {
  int route = 0;
  int direction = 0;
  std::uint8_t days = 0;
  int start = 0;
  int lastStop = 0;  // bus stop index where it ends
  std::string mark;
};

class Network {
 public:
  // Reads a compiled timetable; nothing (and error set) when it cannot be read.
  static std::shared_ptr<const Network> load(const std::string& path, std::string* error = nullptr);
  // The build's timetable, read once per process and kept.
  static std::shared_ptr<const Network> shared(const std::string& path);

  std::vector<Station> stations;
  std::vector<Line> lines;
  std::vector<Pattern> patterns;
  std::vector<Trip> trips;
  std::vector<StopPoint> stopPoints;
  std::vector<std::vector<Footpath>> footpaths;  // per stop point
  std::vector<int> sameLineChange;               // per stop point: minutes between two trains
  std::map<std::string, FareSystem> fareSystems;
  ShinkansenCharges shinkansen;
  SkylinerCharge skyliner;
  std::vector<BusStop> busStops;
  std::vector<BusRoute> busRoutes;
  std::vector<BusTrip> busTrips;
  std::vector<std::string> dataDates;  // "file date" of every data file
  std::string timetableDate;           // revision date shown with station timetables (yyyymmdd)

  int stationIndex(int code) const;  // -1 when unknown
  int stationByName(const std::string& name) const;
  int lineIndex(const std::string& id) const;
  int lineIndex(int number) const;
  int busStopIndex(const std::string& code) const;
  int busRouteIndex(const std::string& code) const;
  // Minutes to change between two lines at a station.
  int changeMinutes(int station, int lineA, int lineB) const;
  // The day kind of a service day, from the holiday calendar (Sundays and
  // public holidays run the holiday timetable).
  std::uint8_t dayKind(Date serviceDay) const;
  // The train's name ("のぞみ1号") or "" for trains without one.
  std::string trainName(const Trip& trip) const;
  // Where a train leaving a point of its trip is bound, as a timetable names
  // it: the trip's destination, or on a loop line the heading of the station
  // while the train comes round to it again, else the station it ends at.
  const std::string& boundFor(int trip, int point) const;
  const std::string& platform(const Trip& trip, int point) const;

 private:
  std::unordered_map<int, int> stationByCode_;
  std::unordered_map<std::string, int> stationByName_, lineById_, busStopByCode_, busRouteByCode_;
  std::unordered_map<int, int> lineByNumber_;
  std::map<std::tuple<int, int, int>, int> changes_;  // station, line, line
  int defaultChange_ = 5, sameLine_ = 2;
  std::set<int> holidays_;  // yyyymmdd

  friend class NetworkLoader;
};

}  // namespace gateway::engine
