#include "RouteSearch.h"

#include <algorithm>
#include <set>

#include "Fares.h"
#include "RouteDocument.h"
#include "RouteEnds.h"
#include "RoutePlanning.h"

namespace gateway::engine {

namespace {

// What a route search request asks, read once.
struct Request {
  End from, to;
  std::vector<int> vias;
  std::vector<char> excluded;  // patterns the search may not use
  std::vector<char> noPaid;    // ... nor the way without paid trains
  Mode mode = Mode::Departure;
  Date date;             // the calendar date asked
  int hour = 0, minute = 0;  // the clock time asked
  Date day;              // the service day searched
  int time = 0;          // the minute of that day searched from (or to)
  int wanted = 5;
  std::optional<RouteKey> routeKey;  // a re-search of this route
  std::string fm, si;
  std::string rp = "0", seat = "0";
  std::optional<CommuterPass> pass;
};

// Up to three via stations; status 7 for one that is no station.
int readVias(const Network& n, const Params& p, Request& r) {
  for (const char* key : {"SV1", "SV2", "SV3"}) {
    const std::string code = param(p, key);
    if (code.empty()) continue;
    const auto value = wholeNumber(code);
    const int station = value ? n.stationIndex(*value) : -1;
    if (station < 0 || n.stations[station].stopPoints.empty()) return status::kNoRouteVia;
    r.vias.push_back(station);
  }
  return 0;
}

// Lines to avoid (BL: "00000000" then four hexadecimal digits per line), and
// the Shinkansen (third part of TU) and paid limited expresses (fourth part)
// when their part starts with "4".
void readExcluded(const Network& n, const Params& p, Request& r) {
  std::set<int> avoided;
  const std::string bl = param(p, "BL");
  for (std::size_t i = 8; i + 4 <= bl.size(); i += 4) {
    if (auto code = fromHex(bl.substr(i, 4))) {
      if (int li = n.lineIndex(*code); li >= 0) avoided.insert(li);
    }
  }
  const std::string tu = param(p, "TU");
  const bool noShinkansen = tu.size() >= 17 && tu[5] == '4';
  const bool noExpress = tu.size() >= 17 && tu[7] == '4';
  r.excluded.assign(n.patterns.size(), 0);
  r.noPaid.assign(n.patterns.size(), 0);
  for (std::size_t pi = 0; pi < n.patterns.size(); ++pi) {
    const Pattern& pat = n.patterns[pi];
    bool out = (noShinkansen && (pat.charge == Charge::Shinkansen || pat.charge == Charge::Nozomi)) ||
               (noExpress && pat.charge == Charge::Skyliner);
    for (const Point& pt : pat.points) out = out || avoided.count(pt.line);
    r.excluded[pi] = out;
    r.noPaid[pi] = out || pat.charge != Charge::None;
  }
}

// The clock time a TM names: "HHmm", or fewer digits of the same number (a
// last-train search sends "0").
std::optional<std::pair<int, int>> clockOf(const std::string& tm) {
  if (auto clock = parseClock(tm)) return clock;
  if (tm.empty() || tm.size() > 4 || !std::all_of(tm.begin(), tm.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    return std::nullopt;
  }
  const int v = std::stoi(tm);
  if (v / 100 > 23 || v % 100 > 59) return std::nullopt;
  return std::make_pair(v / 100, v % 100);
}

// The kind of search, its date and time; status 100 for a date or time that
// does not read.
int readTime(const Params& p, Request& r) {
  const std::string fc = param(p, "FC").empty() ? "100" : param(p, "FC");
  const std::string sr = param(p, "SR").empty() ? "0" : param(p, "SR");
  r.date = today();
  if (const std::string dt = param(p, "DT"); !dt.empty()) {
    const auto parsed = Date::parse(dt);
    if (!parsed) return status::kBadRequest;
    r.date = *parsed;
  }
  const std::string tm = param(p, "TM");
  const auto clock = clockOf(tm);
  if (fc == "200" || sr == "3") {
    // The service day of the date: its last train, or its first from 03:00.
    r.mode = fc == "200" ? Mode::LastTrain : Mode::FirstTrain;
    r.day = r.date;
    r.time = r.mode == Mode::LastTrain ? kServiceDayStart + kDayMinutes : kServiceDayStart;
    std::tie(r.hour, r.minute) = clock ? *clock : std::make_pair(r.mode == Mode::LastTrain ? 0 : 3, 0);
    return 0;
  }
  r.mode = sr == "1" ? Mode::Arrival : Mode::Departure;
  int minutes = nowMinutes();
  if (!tm.empty()) {
    if (!parseClock(tm)) return status::kBadRequest;
    minutes = clock->first * 60 + clock->second;
  }
  r.hour = minutes / 60;
  r.minute = minutes % 60;
  const ServiceTime st = serviceTimeOf(r.date, r.hour, r.minute);
  r.day = st.day;
  r.time = st.minutes;
  return 0;
}

// The request, or the status that refuses it.
int readRequest(const Network& n, const Params& p, Request& r) {
  const auto from = endOf(n, p, true);
  if (!from) return status::kDepartureNotFound;
  const auto to = endOf(n, p, false);
  if (!to) return status::kArrivalNotFound;
  if (!from->place && !to->place && from->station == to->station) return status::kNoRoute;
  r.from = *from;
  r.to = *to;
  if (int refused = readVias(n, p, r)) return refused;
  readExcluded(n, p, r);
  if (int refused = readTime(p, r)) return refused;
  // Held to ten before it is made an int: a number past an int's range asks for ten too.
  if (const auto pn = number(param(p, "PN")); pn && *pn >= 1) r.wanted = static_cast<int>(std::min(10.0, *pn));
  r.routeKey = parseRouteKey(param(p, "FT"));
  r.fm = param(p, "FM");
  r.si = param(p, "SI");
  if (!param(p, "RP").empty()) r.rp = param(p, "RP");
  if (!param(p, "DC").empty()) r.seat = param(p, "DC");
  r.pass = CommuterPass::parse(n, param(p, "CS"));
  return 0;
}

bool byFare(const Request& r) { return r.rp == "1" || r.rp == "4"; }

// The previous or next train of a route: a search from just after its
// departure or just before its arrival, keeping the routes that FM asks for.
Keep researchOf(Request& r) {
  r.day = r.routeKey->day;
  if (r.fm == "1" || r.fm == "3") {
    r.mode = Mode::Departure;
    r.time = r.routeKey->departure + 1;
    if (r.fm == "3") return [arr = r.routeKey->arrival](const Journey& j) { return j.arrival > arr; };
  } else {
    r.mode = Mode::Arrival;
    r.time = r.routeKey->arrival - 1;
    if (r.fm == "2") return [dep = r.routeKey->departure](const Journey& j) { return j.departure < dep; };
  }
  return [](const Journey&) { return true; };
}

Pricer pricerOf(const Network& n, const Request& r) {
  return [&n, &r](Journey j) {
    Candidate c;
    c.fares = priceJourney(n, j, r.pass ? &*r.pass : nullptr, r.seat);
    for (const Leg& l : j.legs) {
      const End* end = l.kind == Leg::Kind::Access ? &r.from : l.kind == Leg::Kind::Egress ? &r.to : nullptr;
      if (end && l.endpoint >= 0 && l.endpoint < static_cast<int>(end->entries.size())) {
        c.placeFare += end->entries[l.endpoint].fare;
      }
    }
    const int charge = c.fares.charge();
    const bool outsidePass = r.rp == "4" && r.pass && c.fares.passTouches;
    c.fare = (outsidePass ? c.fares.exceptBasic().ticket : c.fares.basic().ticket) + charge + c.placeFare;
    c.transfers = transfersOf(j);
    c.journey = std::move(j);
    return c;
  };
}

// The routes the request asks for, best first as RP orders them: by time
// (0), fare (1, and 4 outside the commuter pass) or changes (2). A first- or
// last-train search keeps its first or last train at the head whatever the
// order.
void order(std::vector<Candidate>& routes, const Request& r) {
  const bool byArrivalTime = r.mode == Mode::Arrival || r.mode == Mode::LastTrain;
  auto timeKey = [&](const Candidate& c) {
    return byArrivalTime ? std::make_pair(-c.journey.departure, c.journey.arrival)
                         : std::make_pair(c.journey.arrival, -c.journey.departure);
  };
  std::stable_sort(routes.begin(), routes.end(), [&](const Candidate& a, const Candidate& b) {
    if (byFare(r) && a.fare != b.fare) return a.fare < b.fare;
    if (r.rp == "2" && a.transfers != b.transfers) return a.transfers < b.transfers;
    if (timeKey(a) != timeKey(b)) return timeKey(a) < timeKey(b);
    return a.transfers < b.transfers;
  });
  if (r.mode == Mode::FirstTrain || r.mode == Mode::LastTrain) {
    const bool first = r.mode == Mode::FirstTrain;
    auto head = std::min_element(routes.begin(), routes.end(), [&](const Candidate& a, const Candidate& b) {
      return first ? a.journey.departure < b.journey.departure : a.journey.departure > b.journey.departure;
    });
    if (head != routes.end()) std::rotate(routes.begin(), head, head + 1);
  }
  if (static_cast<int>(routes.size()) > r.wanted) routes.resize(r.wanted);
}

bool usesCharge(const Network& n, const Journey& j) {
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Ride && n.patterns[n.trips[l.ride.trip].pattern].charge != Charge::None) return true;
  }
  return false;
}

struct Entry {
  Candidate route;
  bool sub = false;
  int group = 0;
};

// The way without paid trains from the time of a main route that pays a
// charge; nothing when it is one of the main routes already.
std::optional<Candidate> alternativeOf(const Journey& main, const std::vector<Candidate>& routes, const Search& s,
                                       const Request& r, const Pricer& price) {
  const bool byArrivalTime = r.mode == Mode::Arrival || r.mode == Mode::LastTrain;
  const Mode mode = r.mode == Mode::LastTrain || r.mode == Mode::FirstTrain ? r.mode
                    : byArrivalTime                                           ? Mode::Arrival
                                                                              : Mode::Departure;
  auto alternatives = collect(s, mode, byArrivalTime ? main.arrival : main.departure, r.noPaid, 1,
                              [](const Journey&) { return true; }, price);
  if (alternatives.empty()) return std::nullopt;
  for (const Candidate& c : routes) {
    if (sameRoute(c.journey, alternatives.front().journey)) return std::nullopt;
  }
  return std::move(alternatives.front());
}

// The main routes, the first that pays a charge followed by the way without
// paid trains as its alternative.
std::vector<Entry> withAlternative(const std::vector<Candidate>& routes, const Search& s, const Request& r,
                                   const Pricer& price) {
  std::vector<Entry> list;
  bool given = r.routeKey.has_value();
  for (std::size_t i = 0; i < routes.size(); ++i) {
    list.push_back({routes[i], false, static_cast<int>(i)});
    if (given || !usesCharge(s.n, routes[i].journey)) continue;
    given = true;
    if (auto alternative = alternativeOf(routes[i].journey, routes, s, r, price)) {
      list.push_back({std::move(*alternative), true, static_cast<int>(i)});
    }
  }
  return list;
}

std::string replyOf(const Network& n, const Request& r, Date day, const std::vector<Entry>& list) {
  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  writeCondition(trainDoc, n, r.from, r.to, r.date, r.hour, r.minute);
  Node& routeList = trainDoc.child("routeList");
  const RouteContext context{n, day, r.from, r.to, r.pass.has_value()};
  for (const Entry& e : list) writeRoute(routeList.add("route"), context, e.route, e.sub, e.group);
  return doc.json();
}

}  // namespace

// ---- Route keys ------------------------------------------------------------

std::string routeKeyOf(const Network& n, Date serviceDay, const Journey& j) {
  std::string key = "VT01" + std::to_string(serviceDay.ymd()) + hex4(j.departure + kDayMinutes) +
                    hex4(j.arrival + kDayMinutes) + hex4(j.rides).substr(2);
  key.resize(32, '0');
  int last = -1;
  for (const Leg& l : j.legs) {
    const int from = l.kind == Leg::Kind::Access ? kPlaceDeparture : n.stations[l.from].code;
    key += hex4(from) + hex4(l.departure + kDayMinutes);
    if (l.kind == Leg::Kind::Ride) {
      key += hex4(n.lines[n.patterns[n.trips[l.ride.trip].pattern].points[l.ride.alight].line].number) +
             hex4(l.ride.trip);
    } else {
      key += hex4(0) + hex4(0);
    }
    last = l.kind == Leg::Kind::Egress ? kPlaceArrival : n.stations[l.to].code;
  }
  if (last >= 0) key += hex4(last);
  return key;
}

std::optional<RouteKey> parseRouteKey(const std::string& key) {
  if (key.size() < 26 || key.compare(0, 4, "VT01") != 0) return std::nullopt;
  const auto day = Date::parse(key.substr(4, 8));
  const auto dep = fromHex(key.substr(12, 4)), arr = fromHex(key.substr(16, 4));
  if (!day || !dep || !arr) return std::nullopt;
  return RouteKey{*day, *dep - kDayMinutes, *arr - kDayMinutes};
}

// ---- The request -----------------------------------------------------------

std::string routeSearch(const Planner& planner, const Params& p) {
  const Network& n = planner.network();
  Request r;
  if (int refused = readRequest(n, p, r)) return statusDocument(refused);
  Search s{planner, n, r.day, r.from.endpoints(), r.to.endpoints(), r.vias, r.excluded, byFare(r), nullptr, {}, {}};
  if (r.rp == "4" && r.pass) s.pass = &*r.pass;
  const Pricer price = pricerOf(n, r);

  std::vector<Candidate> found;
  if (r.routeKey && !r.si.empty() && r.fm.empty()) {
    // A train chosen from a leg's timetable.
    const auto chosen = parseRideKey(n, r.si);
    if (!chosen) return statusDocument(status::kNoRoute);
    s.day = chosen->day;
    if (auto j = chosenTrainJourney(s, r.from, r.to, *chosen)) found.push_back(price(std::move(*j)));
  } else {
    const Keep keep = r.routeKey && !r.fm.empty() ? researchOf(r) : [](const Journey&) { return true; };
    s.day = r.day;
    found = collect(s, r.mode, r.time, s.excluded, r.wanted, keep, price);
  }
  if (found.empty()) return statusDocument(s.vias.empty() ? status::kNoRoute : status::kNoRouteVia);
  order(found, r);
  return replyOf(n, r, s.day, withAlternative(found, s, r, price));
}

}  // namespace gateway::engine
