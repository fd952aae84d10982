/*
 * Answers four timetable questions as JSON documents: which ways trains leave a station, all
 * departures of one line and direction there, the stops of one train, and the trains that run
 * beside one leg of a route. The replies feed one another through codes: stationDirections gives
 * out the direction codes that stationTimetable takes as D, and stationTimetable gives each
 * departure a train key of the kind oneTrain reads from TX. legTimetable starts from a ride key
 * instead, and can follow a train over several trips. No state is held between calls; everything
 * is looked up in the Network by index, with a negative index meaning "none". Requests that do not
 * resolve are answered with a status document before any reply is built.
 */
#include "Timetables.h"

#include <algorithm>

namespace gateway::engine {

namespace {

// Both numbers are indexes: trip into Network::trips, point into the points of that trip's
// pattern. A point is not a station index.
struct Departure {
  int trip = 0;
  int point = 0;
  int time = 0;  // minute of the service day
};

// The point of a pattern where its trains leave a station on a line in a
// direction (-1 when they do not).
int leavingPoint(const Pattern& p, int station, int line, int direction) {
  if (p.direction != direction) return -1;
  // A point's line is the line the train arrives on, so the line it leaves on is read from the
  // next point. The last point is left out because nothing leaves from it. Where a pattern calls
  // at the station twice, the first matching point wins.
  for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
    if (p.points[k].station == station && p.points[k].stops && p.points[k + 1].line == line) return static_cast<int>(k);
  }
  return -1;
}

std::vector<Departure> departures(const Network& n, int station, int line, int direction, std::uint8_t day) {
  // The leaving point is the same for every trip of a pattern, so it is found once per pattern and
  // each trip only looks it up.
  std::vector<int> pointOf(n.patterns.size(), -1);
  for (std::size_t pi = 0; pi < n.patterns.size(); ++pi) {
    pointOf[pi] = leavingPoint(n.patterns[pi], station, line, direction);
  }
  std::vector<Departure> out;
  for (std::size_t ti = 0; ti < n.trips.size(); ++ti) {
    const Trip& t = n.trips[ti];
    // Trip::days is a bit mask: a trip runs on each kind of day whose bit it shares with `day`.
    if (!(t.days & day) || pointOf[t.pattern] < 0) continue;
    const int k = pointOf[t.pattern];
    out.push_back({static_cast<int>(ti), k, t.departure(n.patterns[t.pattern], k)});
  }
  // Trips are not stored by time for this station, so they are sorted here. Trains leaving in the
  // same minute come in no fixed order.
  std::sort(out.begin(), out.end(), [](const Departure& a, const Departure& b) { return a.time < b.time; });
  return out;
}

int lineAndDirection(const Network& n, const std::string& code, int& direction) {
  // The code is what directionCode writes: a four-character line id and one digit, 0 or 1. On -1
  // `direction` is left as the caller set it, so the result must be checked before it is used.
  if (code.size() != 5) return -1;
  const int li = n.lineIndex(code.substr(0, 4));
  if (li < 0 || (code[4] != '0' && code[4] != '1')) return -1;
  direction = code[4] - '0';
  return li;
}

// The service day a station timetable is dated from: the asked date (today
// when none is asked), or the day before it while that day's service still
// runs past midnight (a request of today before 03:00), so that the timetable
// of the running service day carries the date of that day, which is the date
// the app compares with its own service date.
Date firstServiceDay(const Params& p, const LocalTime& now) {
  const auto asked = Date::parse(param(p, "DT"));
  const Date day = asked ? *asked : now.date;
  // Only a request for today is moved back. At 02:59 today's request is dated yesterday, at 03:00
  // today; another asked date stays as it is. A DT that does not parse counts as today.
  if (day == now.date && now.minutes < kServiceDayStart) return day.plus(-1);
  return day;
}

// The first day from `from` on whose timetable kind trains run.
Date dayOfKind(const Network& n, Date from, std::uint8_t kind) {
  // Looks at `from` itself and the 13 days after it, so a running day of the right kind keeps its
  // own date. When none of the fourteen is of that kind, `from` is returned rather than a failure.
  for (int i = 0; i < 14; ++i) {
    if (n.dayKind(from.plus(i)) == kind) return from.plus(i);
  }
  return from;
}

// `kind` is the bit tested against Trip::days and compared with Network::dayKind; `name` is the
// text shown in the reply.
struct WeekPattern {
  std::uint8_t kind;
  const char* name;
};
// The order here is the order of the reply, and stationTimetable fills its `days` in parallel with
// it: days[w] belongs to kWeek[w].
constexpr WeekPattern kWeek[] = {{kWeekday, "平日"}, {kSaturday, "土曜"}, {kHoliday, "休日"}};

// Rows of a run from point `first` to `last`: one per station, grouped into
// the lines it runs on (the station where one line hands over to the next
// stands at the end of one and the start of the next, with the same row).
void writeLineInfo(Node& lineTimetable, const Network& n, const Pattern& p, int first, int last) {
  Node& list = lineTimetable.child("timetableLineInfoList");
  Node* section = nullptr;
  int sectionLine = -1;
  for (int k = first; k <= last; ++k) {
    // The first row's own point names the line that led up to it, which is not part of the run, so
    // the line of the next point is taken. The min keeps the index inside the run when it has one
    // point only.
    const int line = k == first ? p.points[std::min(k + 1, last)].line : p.points[k].line;
    if (!section || line != sectionLine) {
      section = &list.add("timetableLineInfo");
      sectionLine = line;
      section->child("line").leaf("lineName", n.lines[line].name);
      // Repeats the previous station at the head of the new section. With points 0 to 2 on one
      // line and 3 to 4 on another, the second section opens at k = 3 with a row for point 2,
      // again with groupId 2, then rows 3 and 4. Trains' entries refer to rows by groupId, so both
      // copies show the same times.
      if (k > first) {
        Node& joint = section->child("timetableStationInfoList").add("timetableStationInfo");
        joint.attr("groupId", std::to_string(k - 1 - first));
        joint.child("station").leaf("stationName", n.stations[p.points[k - 1].station].name);
      }
    }
    Node& row = section->child("timetableStationInfoList").add("timetableStationInfo");
    row.attr("groupId", std::to_string(k - first));
    row.child("station").leaf("stationName", n.stations[p.points[k].station].name);
  }
}

// One entry of a train's column at a station row.
void writeStop(Node& column, const Network& n, const Trip& trip, int point, int row, bool firstRow, bool lastRow) {
  const Pattern& p = n.patterns[trip.pattern];
  Node& info = column.add("timetableTrainStationInfo");
  info.attr("groupId", std::to_string(row));
  // A passed station still gets an entry, marked as a skip, so that the column keeps one entry per
  // row.
  if (point < 0 || !p.points[point].stops) {
    info.attr("type", "skip");
    info.emptyList("arrivalDepartureTime");
    return;
  }
  const std::string& platform = n.platform(trip, point);
  auto time = [&](const char* type, int minutes) {
    Node& t = info.add("arrivalDepartureTime");
    t.attr("type", type);
    writeClock(t, minutes);
    if (!platform.empty()) t.leaf("platformNumber", platform);
  };
  // A train has no arrival where its column begins and no departure where it ends.
  if (!firstRow) time("arrival", trip.arrival(p, point));
  if (!lastRow) time("departure", trip.departure(p, point));
}

}  // namespace

// lineAndDirection reads this back by position, so it relies on line ids being four characters
// long.
std::string directionCode(const Line& line, int direction) { return line.id + std::to_string(direction); }

std::string stationDirections(const Network& n, const Params& p) {
  const std::string name = param(p, "SF");
  int station = n.stationByName(name);
  if (station < 0 && !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // SF is tried as a name first and as a station code second. Nine digits are at most 999999999,
    // which an int holds; without the cut std::stoi would throw on a long run of digits.
    station = n.stationIndex(std::stoi(name.substr(0, 9)));
  }
  if (station < 0) return statusDocument(status::kDepartureNotFound);
  const Station& st = n.stations[station];

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& entry = trainDoc.child("timetableStationInfoList").add("timetableStationInfo");
  Node& stationNode = entry.child("station");
  stationNode.attr("code", std::to_string(st.code));
  stationNode.leaf("stationName", st.name);
  Node& lines = entry.child("lineStationInfoList");
  lines.emptyList("lineStationInfo");
  // A copy, since the network is shared and const; sorting by id gives the lines a steady order.
  std::vector<int> order = st.lines;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return n.lines[a].id < n.lines[b].id; });
  for (int li : order) {
    const Line& line = n.lines[li];
    std::vector<int> directions;
    // One pattern leaving this way is enough, so the search stops at the first. Directions are
    // tried as 0 then 1, the two digits a direction code may end in.
    for (int d = 0; d < 2; ++d) {
      for (const Pattern& pat : n.patterns) {
        if (leavingPoint(pat, station, li, d) >= 0) {
          directions.push_back(d);
          break;
        }
      }
    }
    // A line whose trains only end here has no departures to show, so it is left out.
    if (directions.empty()) continue;
    Node& info = lines.add("lineStationInfo");
    info.child("station").attr("code", std::to_string(st.code));
    info.child("line").leaf("lineName", line.name);
    for (int d : directions) {
      Node& dir = info.add("direction");
      dir.attr("code", directionCode(line, d));
      dir.leaf("directionName", line.directions[d]);
    }
  }
  return doc.json();
}

std::string stationTimetable(const Network& n, const Params& p, const LocalTime& now) {
  const std::string sf = param(p, "SF");
  // Here SF must be a station code, not a name. The limit of nine digits keeps std::stoi within an
  // int; anything else becomes -1 and is refused below.
  const int station = !sf.empty() && std::all_of(sf.begin(), sf.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                              sf.size() < 10
                          ? n.stationIndex(std::stoi(sf))
                          : -1;
  int direction = 0;
  const int li = lineAndDirection(n, param(p, "D"), direction);
  if (station < 0 || li < 0) return statusDocument(status::kDepartureNotFound);
  const Station& st = n.stations[station];
  const Line& line = n.lines[li];
  const Date base = firstServiceDay(p, now);

  // All three kinds of day are worked out before the document is begun, so that a line and
  // direction without a single train is refused as a whole. If just one kind is empty, its week
  // entry carries the no-route status and its timetable an empty list.
  std::vector<std::vector<Departure>> days;
  bool any = false;
  for (const auto& w : kWeek) {
    days.push_back(departures(n, station, li, direction, w.kind));
    any = any || !days.back().empty();
  }
  if (!any) return statusDocument(status::kDepartureNotFound);

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& info = trainDoc.child("timetableListInfo");
  info.child("station").leaf("stationName", st.name);
  info.child("line").leaf("lineName", line.name);
  Node& weeks = info.child("timetableDirectionWeekList");
  Node& list = trainDoc.child("timetableList");
  const auto revision = Date::parse(n.timetableDate);
  for (std::size_t w = 0; w < std::size(kWeek); ++w) {
    Node& week = weeks.add("timetableDirectionWeek");
    week.attr("status", days[w].empty() ? std::to_string(status::kNoRoute) : "0");
    week.leaf("weekPattern", kWeek[w].name);
    week.leaf("directionName", line.directions[direction]);

    // Each table is dated by the next day of its kind, counted from the base day. The same date
    // goes into the train keys below, so a key names a day on which its train runs.
    const Date day = dayOfKind(n, base, kWeek[w].kind);
    Node& timetable = list.add("timetable");
    Node& ti = timetable.child("timetableInfo");
    ti.leaf("weekPattern", kWeek[w].name);
    writeYmd(ti.child("genDate"), day);
    if (revision) writeYmd(ti.child("revisionDate"), *revision);
    Node& s = ti.child("station");
    s.attr("code", std::to_string(st.code));
    s.leaf("stationName", st.name);
    ti.child("line").leaf("lineName", line.name);
    ti.child("direction").leaf("directionName", line.directions[direction]);
    Node& data = timetable.child("timetableDataList");
    data.emptyList("timetableData");
    for (const Departure& d : days[w]) {
      const Trip& trip = n.trips[d.trip];
      const Pattern& pat = n.patterns[trip.pattern];
      Node& entry = data.add("timetableData");
      Node& to = entry.child("stationTo");
      writeClock(to, d.time);
      if (const std::string& boundFor = n.boundFor(d.trip, d.point); !boundFor.empty()) {
        to.leaf("stationName", boundFor);
      }
      if (!pat.kind.empty()) entry.leaf("kind", pat.kind);
      // Point 0 alone does not make a train start here: a trip with a previous trip is the same
      // train going on, so it gets no note.
      if (d.point == 0 && trip.prev < 0) entry.leaf("trainNote", "始発");
      entry.leaf("trainTimetableKey", trainKey(d.trip, day));
    }
  }
  return doc.json();
}

// Shows the whole pattern of the key's trip, from its first point to its last, without the trips
// before or after it. Rows and column entries are both numbered by point index, which is what ties
// them together.
std::string oneTrain(const Network& n, const Params& p) {
  const auto key = parseTrainKey(n, param(p, "TX"));
  if (!key) return statusDocument(status::kNoRoute);
  const Trip& trip = n.trips[key->trip];
  const Pattern& pat = n.patterns[trip.pattern];
  const int last = static_cast<int>(pat.points.size()) - 1;
  // Where the train is bound is told from the station asked about, where it
  // leaves from there (a loop train's heading changes along the loop).
  int asked = 0;
  if (const std::string sf = param(p, "SF"); !sf.empty()) {
    const bool digits = sf.size() < 10 && std::all_of(sf.begin(), sf.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int station = digits ? n.stationIndex(std::stoi(sf)) : -1;
    const auto at = std::find_if(pat.points.begin(), pat.points.end(), [&](const Point& pt) { return pt.station == station; });
    if (at == pat.points.end()) return statusDocument(status::kDepartureNotFound);
    // The heading is asked for a point the train leaves from, so the last point is replaced by the
    // one before it: with five points, a station found at index 4 gives 3.
    asked = std::min(static_cast<int>(at - pat.points.begin()), last - 1);
  }
  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& lt = trainDoc.child("lineTimetable");
  writeLineInfo(lt, n, pat, 0, last);
  Node& column = lt.child("timetableTrainDataList").add("timetableTrainData");
  for (int k = 0; k <= last; ++k) writeStop(column, n, trip, k, k, k == 0, k == last);
  if (!pat.kind.empty()) column.leaf("kind", pat.kind);
  if (!pat.nameTemplate.empty()) column.leaf("trainGo", trip.number);
  column.leaf("startingStation", n.stations[pat.points.front().station].name);
  if (const std::string& boundFor = n.boundFor(key->trip, asked); !boundFor.empty()) column.leaf("boundFor", boundFor);
  return doc.json();
}

namespace {

// One station of a ride over its trips: where the train arrives, and where
// it leaves from (the next trip's first point where one trip goes on as the next).
struct RunStop {
  // The two pairs differ only where one trip hands over to the next: the first then holds the
  // arriving trip's last ridden point, the second the leaving trip's first.
  int trip = -1, point = -1;
  int departTrip = -1, departPoint = -1;
};

std::vector<RunStop> runStops(const Network& n, const std::vector<RidePart>& parts) {
  std::vector<RunStop> out;
  for (const RidePart& part : parts) {
    for (int k = part.board; k <= part.alight; ++k) {
      // The first point of a later part is the station where the part before ended, so it only
      // updates that row's departure. Points 3 to 5 of one trip followed by 0 to 2 of the next
      // give five rows, not six, and the third arrives by the one trip and leaves by the other.
      if (k == part.board && !out.empty()) {
        out.back().departTrip = part.trip;
        out.back().departPoint = k;
        continue;
      }
      out.push_back({part.trip, k, part.trip, k});
    }
  }
  return out;
}

const Point& pointOf(const Network& n, int trip, int point) { return n.patterns[n.trips[trip].pattern].points[point]; }

// The rows of a ride grouped into the lines it runs on, as writeLineInfo does for one trip.
void writeRunLineInfo(Node& lineTimetable, const Network& n, const std::vector<RunStop>& stops) {
  Node& list = lineTimetable.child("timetableLineInfoList");
  Node* section = nullptr;
  int sectionLine = -1;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    // As in writeLineInfo, the boarding row takes the line of the stop after it. At a handover the
    // arriving trip's point is used, so that row stays in the section of the line that led to it.
    const RunStop& at = k == 0 && stops.size() > 1 ? stops[1] : stops[k];
    const int line = pointOf(n, at.trip, at.point).line;
    const int station = pointOf(n, stops[k].trip, stops[k].point).station;
    if (!section || line != sectionLine) {
      section = &list.add("timetableLineInfo");
      sectionLine = line;
      section->child("line").leaf("lineName", n.lines[line].name);
      if (k > 0) {
        Node& joint = section->child("timetableStationInfoList").add("timetableStationInfo");
        joint.attr("groupId", std::to_string(k - 1));
        joint.child("station").leaf("stationName",
                                    n.stations[pointOf(n, stops[k - 1].trip, stops[k - 1].point).station].name);
      }
    }
    Node& row = section->child("timetableStationInfoList").add("timetableStationInfo");
    row.attr("groupId", std::to_string(k));
    row.child("station").leaf("stationName", n.stations[station].name);
  }
}

// A train's entry at a row: its arrival and departure there, or a pass.
void writeRunStop(Node& column, const Network& n, const RunStop* stop, std::size_t row, bool lastRow) {
  Node& info = column.add("timetableTrainStationInfo");
  info.attr("groupId", std::to_string(row));
  // A null stop means that the train's run has no match for this row; it is written like a station
  // passed without stopping.
  if (!stop || !pointOf(n, stop->trip, stop->point).stops) {
    info.attr("type", "skip");
    info.emptyList("arrivalDepartureTime");
    return;
  }
  // The platform is looked up for the trip passed in, because at a handover the arrival and the
  // departure belong to different trips.
  auto time = [&](const char* type, int trip, int point, int minutes) {
    Node& t = info.add("arrivalDepartureTime");
    t.attr("type", type);
    writeClock(t, minutes);
    const std::string& platform = n.platform(n.trips[trip], point);
    if (!platform.empty()) t.leaf("platformNumber", platform);
  };
  const Trip& arriving = n.trips[stop->trip];
  const Trip& leaving = n.trips[stop->departTrip];
  if (row > 0) time("arrival", stop->trip, stop->point, arriving.arrival(n.patterns[arriving.pattern], stop->point));
  if (!lastRow) {
    time("departure", stop->departTrip, stop->departPoint,
         leaving.departure(n.patterns[leaving.pattern], stop->departPoint));
  }
}

}  // namespace

std::string legTimetable(const Network& n, const Params& p) {
  // TX: "00000000", the leg's key, "0000000F000F".
  std::string tx = param(p, "TX");
  // Cuts 8 characters from the front and 12 from the back: 36 characters leave the 16 from
  // position 8 on. A text of 20 or fewer is taken as a bare key, which also keeps the unsigned
  // subtraction from wrapping.
  if (tx.size() > 20) tx = tx.substr(8, tx.size() - 20);
  const auto key = parseRideKey(n, tx);
  if (!key) return statusDocument(status::kNoRoute);
  const std::vector<RunStop> rows = runStops(n, rideParts(n, *key));
  // The second row is read just below for the line and the way the train leaves, so a ride needs
  // at least two.
  if (rows.size() < 2) return statusDocument(status::kNoRoute);
  const int boardStation = pointOf(n, rows.front().trip, rows.front().point).station;
  const int boardLine = pointOf(n, rows[1].trip, rows[1].point).line;
  // The station the leg's train comes to next: the trains beside it leave
  // the same way (on a loop the other way round reaches the leg's end too).
  const int nextStation = pointOf(n, rows[1].trip, rows[1].point).station;
  const int alightStation = pointOf(n, rows.back().trip, rows.back().point).station;
  const int alightLine = pointOf(n, rows.back().trip, rows.back().point).line;

  // The trains that run from the leg's first station to its last on the same
  // lines (going on as their next trips as often as the leg's own train), on
  // the same day, by departure.
  struct Candidate {
    RideKey key;
    int time;
  };
  std::vector<Candidate> trains;
  const std::uint8_t kind = n.dayKind(key->day);
  for (std::size_t ti = 0; ti < n.trips.size(); ++ti) {
    const Trip& t = n.trips[ti];
    // The leg's own trip is let through even when its days do not include this kind, because the
    // window of trains below is built around it.
    if (!(t.days & kind) && static_cast<int>(ti) != key->trip) continue;
    const Pattern& q = n.patterns[t.pattern];
    int b = -1;
    for (std::size_t k = 0; k + 1 < q.points.size(); ++k) {
      if (q.points[k].stops && q.points[k].station == boardStation && q.points[k + 1].line == boardLine &&
          q.points[k + 1].station == nextStation) {
        b = static_cast<int>(k);
        break;
      }
    }
    if (b < 0) continue;
    // The search for the end starts after the boarding point, so a leg that ends where it began is
    // not matched at once. With laps = 1 it covers the rest of this trip and then the next one,
    // from point 1, since point 0 is the station where the trip before ended. A train that gets
    // there sooner keeps its own smaller lap count in its key.
    int trip = static_cast<int>(ti), from = b + 1;
    for (int lap = 0; lap <= key->laps && trip >= 0; ++lap) {
      const Pattern& lapPattern = n.patterns[n.trips[trip].pattern];
      int a = -1;
      for (std::size_t k = static_cast<std::size_t>(from); k < lapPattern.points.size(); ++k) {
        const Point& pt = lapPattern.points[k];
        if (pt.stops && pt.station == alightStation && pt.line == alightLine) {
          a = static_cast<int>(k);
          break;
        }
      }
      if (a >= 0) {
        trains.push_back({RideKey{static_cast<int>(ti), key->day, b, a, lap}, t.departure(q, b)});
        break;
      }
      trip = n.trips[trip].next;
      from = 1;
    }
  }
  std::sort(trains.begin(), trains.end(), [](const Candidate& x, const Candidate& y) { return x.time < y.time; });
  // Each trip adds at most one candidate, so its index is enough to find the leg's own train. It
  // is missing when its pattern does not match the boarding or alighting conditions above.
  auto at = std::find_if(trains.begin(), trains.end(), [&](const Candidate& c) { return c.key.trip == key->trip; });
  if (at == trains.end()) return statusDocument(status::kNoRoute);
  // Shows up to two trains before the leg's own, then that train and up to four after it. The mins
  // keep the iterators inside the list: for index 1 of 4 trains they give 1 back and 3 on, so all
  // four are shown.
  const auto firstShown = at - std::min<std::ptrdiff_t>(2, at - trains.begin());
  const auto lastShown = at + std::min<std::ptrdiff_t>(5, trains.end() - at);

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& lt = trainDoc.child("lineTimetable");
  // The rows are those of the leg's own ride; the other trains are fitted into them, and a station
  // only they call at gets no row.
  writeRunLineInfo(lt, n, rows);
  Node& list = lt.child("timetableTrainDataList");
  for (auto it = firstShown; it != lastShown; ++it) {
    const Trip& t = n.trips[it->key.trip];
    const Pattern& q = n.patterns[t.pattern];
    const bool isSelected = it == at;
    Node& column = list.add("timetableTrainData");
    column.attr("selected", isSelected ? "true" : "false");
    // Only the other trains carry a key to be chosen by. It holds their own boarding and alighting
    // points and laps, which can differ from the leg's.
    if (!isSelected) {
      column.leaf("timetableKey", rideKey(it->key.trip, key->day, it->key.board, it->key.alight, it->key.laps));
    }
    if (!q.kind.empty()) column.leaf("kind", q.kind);
    if (const std::string& boundFor = n.boundFor(it->key.trip, it->key.board); !boundFor.empty()) {
      column.leaf("boundFor", boundFor);
    }
    // Each row's station along the train's run, in order.
    const std::vector<RunStop> run = runStops(n, rideParts(n, it->key));
    // Matching only moves forward, so a station met twice on a loop is paired with its first and
    // then its second pass. A row without a match leaves `next` alone: for rows A, B, C and a run
    // A, C, row B is a skip and C still finds the run's second stop.
    std::size_t next = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int station = pointOf(n, rows[row].trip, rows[row].point).station;
      const RunStop* found = nullptr;
      for (std::size_t k = next; k < run.size(); ++k) {
        if (pointOf(n, run[k].trip, run[k].point).station == station) {
          found = &run[k];
          next = k + 1;
          break;
        }
      }
      writeRunStop(column, n, found, row, row + 1 == rows.size());
    }
  }
  return doc.json();
}

}  // namespace gateway::engine
