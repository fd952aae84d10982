#include "RouteSearch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "Fares.h"

namespace gateway::engine {

namespace {

constexpr int kPlaceDeparture = 10900;
constexpr int kPlaceArrival = 10901;

// ---- Ends of the search ----------------------------------------------------

struct PlaceEntry {
  int station = -1;
  int minutes = 0;
  std::string move = "徒歩";
  int fare = 0;
};

struct End {
  int station = -1;  // a station end
  bool place = false;
  std::string name;
  bool hasCoordinate = false;
  double latitude = 0, longitude = 0;
  std::vector<PlaceEntry> entries;

  std::vector<Endpoint> endpoints() const {
    if (!place) return {Endpoint{station, 0, -1}};
    std::vector<Endpoint> out;
    for (std::size_t i = 0; i < entries.size(); ++i) out.push_back({entries[i].station, entries[i].minutes, static_cast<int>(i)});
    return out;
  }
};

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
    if (used != s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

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
          const auto fare = number(item.substr(colon + 1));
          moves.push_back({item.substr(0, colon), fare ? static_cast<int>(*fare) : 0});
        }
        if (end2 == std::string::npos) break;
        start = end2 + 1;
      }
    }
    const auto count = vn.size() >= 12 ? fromHex(vn.substr(8, 4)) : std::nullopt;
    if (!count) return std::nullopt;
    // Per station: its code, the minutes to it, "ffff" (four hexadecimal digits each).
    for (int i = 0; i < *count && 12 + (i + 1) * 12 <= static_cast<int>(vn.size()); ++i) {
      const auto code = fromHex(vn.substr(12 + i * 12, 4));
      const auto minutes = fromHex(vn.substr(16 + i * 12, 4));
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
    const double speed = mvf && *mvf > 0 ? *mvf : 60.0;
    std::vector<std::pair<double, int>> near;
    for (std::size_t i = 0; i < n.stations.size(); ++i) {
      if (n.stations[i].stopPoints.empty()) continue;
      const double d =
          metresBetween(end.latitude, end.longitude, n.stations[i].latitude, n.stations[i].longitude);
      if (d <= 4000) near.push_back({d, static_cast<int>(i)});
    }
    std::sort(near.begin(), near.end());
    for (std::size_t i = 0; i < near.size() && i < 3; ++i) {
      if (i > 0 && near[i].first > 1500) break;
      end.entries.push_back({near[i].second, static_cast<int>(std::ceil(near[i].first / speed)), "徒歩", 0});
    }
  }
  if (end.entries.empty()) return std::nullopt;
  return end;
}

std::optional<End> endOf(const Network& n, const Params& p, bool departure) {
  const std::string code = param(p, departure ? "SF" : "ST");
  const auto value = number(code);
  if (!value) return std::nullopt;
  const int c = static_cast<int>(*value);
  if (c == (departure ? kPlaceDeparture : kPlaceArrival) || c < 0) return placeEnd(n, p, departure);
  End end;
  end.station = n.stationIndex(c);
  if (end.station < 0 || n.stations[end.station].stopPoints.empty()) return std::nullopt;
  return end;
}

// ---- Searching -------------------------------------------------------------

struct Search {
  const Planner& planner;
  const Network& n;
  Date day;  // the request's service day; journey times are minutes of it
  std::vector<Endpoint> origins, targets;
  std::vector<int> vias;
  std::vector<char> excluded;
};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

void shiftJourney(Journey& j, int minutes) {
  j.departure += minutes;
  j.arrival += minutes;
  for (Leg& l : j.legs) {
    l.departure += minutes;
    l.arrival += minutes;
    if (l.kind == Leg::Kind::Ride) l.ride.dayOffset += minutes;
  }
}

struct Run {
  std::vector<Endpoint> origins, targets;
  int time = 0;
  const std::vector<char>* excluded = nullptr;
  bool sameDay = false;
  int maxRides = 8;
  std::optional<int> limit;
  std::optional<Ride> stayOn;
};

// Searches in the frame of the service day that holds the time, so that the
// day kinds are those of the days the trains run on.
std::vector<Journey> searchFrom(const Search& s, const Run& r, bool forward) {
  const int shiftDays = r.sameDay ? 0 : floorDiv(r.time - kServiceDayStart, kDayMinutes);
  const int shift = shiftDays * kDayMinutes;
  const Date frame = s.day.plus(shiftDays);
  Query q;
  q.origins = r.origins;
  q.targets = r.targets;
  q.time = r.time - shift;
  q.days = {s.n.dayKind(frame), s.n.dayKind(frame.plus(forward ? 1 : -1))};
  q.excluded = r.excluded;
  q.maxRides = r.maxRides;
  q.sameDayOnly = r.sameDay;
  if (r.limit) q.limit = *r.limit - shift;
  if (r.stayOn) {
    q.stayOn = *r.stayOn;
    q.stayOn->dayOffset -= shift;
  }
  auto out = forward ? s.planner.earliestArrival(q) : s.planner.latestDeparture(q);
  for (Journey& j : out) shiftJourney(j, shift);
  return out;
}

// The latest departure that still makes a found arrival (and the earliest
// arrival for a found departure), with no more rides.
Journey tighten(const Search& s, const Journey& j, const std::vector<char>* excluded, bool sameDay, bool wasForward,
                const std::vector<Endpoint>& origins, const std::vector<Endpoint>& targets) {
  Run r{origins, targets, wasForward ? j.arrival : j.departure, excluded, sameDay, j.rides, std::nullopt, std::nullopt};
  r.limit = wasForward ? j.departure : j.arrival;
  const auto better = searchFrom(s, r, !wasForward);
  const Journey* best = nullptr;
  for (const Journey& b : better) {
    if (b.rides > j.rides) continue;
    if (!best || (wasForward ? b.departure > best->departure : b.arrival < best->arrival)) best = &b;
  }
  if (!best) return j;
  if (wasForward ? best->departure < j.departure : best->arrival > j.arrival) return j;
  return *best;
}

// Joins two journeys at a via station; a train passed through stays one ride.
void append(Journey& total, Journey part) {
  if (total.legs.empty()) {
    total = std::move(part);
    return;
  }
  if (!part.legs.empty() && !total.legs.empty()) {
    Leg& last = total.legs.back();
    const Leg& first = part.legs.front();
    if (last.kind == Leg::Kind::Ride && first.kind == Leg::Kind::Ride && last.ride.trip == first.ride.trip &&
        last.ride.dayOffset == first.ride.dayOffset && last.ride.alight == first.ride.board) {
      last.ride.alight = first.ride.alight;
      last.arrival = first.arrival;
      last.to = first.to;
      part.legs.erase(part.legs.begin());
      --part.rides;
    }
  }
  total.rides += part.rides;
  for (Leg& l : part.legs) total.legs.push_back(std::move(l));
  total.arrival = total.legs.back().arrival;
}

std::optional<Ride> lastRide(const Journey& j) {
  if (j.legs.empty() || j.legs.back().kind != Leg::Kind::Ride) return std::nullopt;
  Ride r = j.legs.back().ride;
  r.board = r.alight;
  return r;
}

// The line of the stop where a ride's train stands at one of its points.
int lineAt(const Network& n, const Ride& r, int point) {
  return n.patterns[n.trips[r.trip].pattern].points[point].line;
}

// One journey through the via stations in order.
std::optional<Journey> viaJourney(const Search& s, int time, const std::vector<char>* excluded, bool forward,
                                  bool sameDay) {
  std::vector<std::vector<Endpoint>> stops;
  stops.push_back(s.origins);
  for (int v : s.vias) stops.push_back({Endpoint{v, 0, -1}});
  stops.push_back(s.targets);
  const int parts = static_cast<int>(stops.size()) - 1;
  // At a via station the traveller stays on the train or changes from it.
  Journey total;
  if (forward) {
    int t = time;
    std::optional<Ride> stay;
    for (int i = 0; i < parts; ++i) {
      auto from = stops[i];
      if (stay) from.front().line = lineAt(s.n, *stay, stay->board);
      Run r{from, stops[i + 1], t, excluded, sameDay, 8, std::nullopt, stay};
      auto found = searchFrom(s, r, true);
      if (found.empty()) return std::nullopt;
      Journey part = found.back();  // the earliest arrival
      if (i == 0) part = tighten(s, part, excluded, sameDay, true, stops[0], stops[1]);
      stay = lastRide(part);
      t = part.arrival;
      append(total, std::move(part));
    }
  } else {
    int t = time;
    std::vector<Journey> pieces;
    std::optional<Ride> next;  // the first ride of the part after the via station
    for (int i = parts - 1; i >= 0; --i) {
      auto to = stops[i + 1];
      if (next) to.front().line = lineAt(s.n, *next, next->board);
      Run r{stops[i], to, t, excluded, sameDay, 8, std::nullopt, std::nullopt};
      auto found = searchFrom(s, r, false);
      if (found.empty()) return std::nullopt;
      Journey part = found.back();  // the latest departure
      if (i == parts - 1) part = tighten(s, part, excluded, sameDay, false, stops[i], stops[i + 1]);
      t = part.departure;
      next.reset();
      if (!part.legs.empty() && part.legs.front().kind == Leg::Kind::Ride) next = part.legs.front().ride;
      pieces.push_back(std::move(part));
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) append(total, std::move(*it));
    // Run forward from that departure: the same train may carry on through a
    // via station where the pieces above changed.
    if (!total.legs.empty()) {
      if (auto again = viaJourney(s, total.legs.front().departure, excluded, true, sameDay);
          again && again->arrival <= time && again->rides <= total.rides) {
        total = std::move(*again);
      }
    }
  }
  if (total.legs.empty()) return std::nullopt;
  total.departure = total.legs.front().departure;
  total.arrival = total.legs.back().arrival;
  return total;
}

using Signature = std::vector<std::tuple<int, int, int, int>>;

Signature signatureOf(const Journey& j) {
  Signature sig;
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Ride) sig.push_back({l.ride.trip, l.ride.dayOffset, l.ride.board, l.ride.alight});
    else sig.push_back({-1 - static_cast<int>(l.kind), l.from, l.to, l.departure});
  }
  return sig;
}

enum class Mode { Departure, Arrival, FirstTrain, LastTrain };

// Routes for a time: the Pareto-best journeys, then those of the next (or
// previous) departures until enough are found.
std::vector<Journey> collect(const Search& s, Mode mode, int time, const std::vector<char>& excluded, int wanted,
                             const std::function<bool(const Journey&)>& keep) {
  const bool forward = mode == Mode::Departure || mode == Mode::FirstTrain;
  const bool sameDay = mode == Mode::FirstTrain || mode == Mode::LastTrain;
  std::vector<Journey> out;
  std::set<Signature> seen;
  int t = time;
  for (int iteration = 0; iteration < 8 && static_cast<int>(out.size()) < wanted; ++iteration) {
    std::vector<Journey> found;
    if (s.vias.empty()) {
      Run r{s.origins, s.targets, t, &excluded, sameDay, 8, std::nullopt, std::nullopt};
      for (const Journey& j : searchFrom(s, r, forward)) {
        found.push_back(tighten(s, j, &excluded, sameDay, forward, s.origins, s.targets));
      }
    } else if (auto j = viaJourney(s, t, &excluded, forward, sameDay)) {
      found.push_back(std::move(*j));
    }
    if (found.empty()) break;
    int nextTime = forward ? kNoTime : -kNoTime;
    for (Journey& j : found) {
      nextTime = forward ? std::min(nextTime, j.departure + 1) : std::max(nextTime, j.arrival - 1);
      if (!keep(j) || !seen.insert(signatureOf(j)).second) continue;
      out.push_back(std::move(j));
    }
    if ((forward && nextTime <= t) || (!forward && nextTime >= t)) break;
    t = nextTime;
  }
  return out;
}

// ---- Writing ---------------------------------------------------------------

struct Written {
  Journey journey;
  bool sub = false;
  int group = 0;
  JourneyFares fares;
  int placeFare = 0;
};

int transfersOf(const Journey& j) {
  int extra = 0;
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Access || l.kind == Leg::Kind::Egress) ++extra;
  }
  return std::max(0, j.rides + extra - 1);
}

// The exit of a station nearest a point; none where the station's exits are
// not known.
const StationExit* nearestExit(const Station& st, double latitude, double longitude) {
  const StationExit* best = nullptr;
  double bestMetres = 0;
  for (const StationExit& e : st.exits) {
    const double d = metresBetween(latitude, longitude, e.latitude, e.longitude);
    if (!best || d < bestMetres) {
      best = &e;
      bestMetres = d;
    }
  }
  return best;
}

// `exit`: on a walk, the exit of the station where the walk starts or ends.
void writeStationPoint(Node& node, const Network& n, int station, Date day, int minutes, const std::string& platform,
                       const StationExit* exit = nullptr) {
  const Station& st = n.stations[station];
  node.attr("code", std::to_string(st.code));
  node.leaf("stationName", st.name);
  writeMoment(node, momentOf(day, minutes));
  if (!platform.empty()) node.leaf("platformName", platform);
  Node& c = node.child("coordinate");
  c.leaf("latitude", coordinateText(st.latitude));
  c.leaf("longitude", coordinateText(st.longitude));
  if (exit) {
    Node& info = node.child("stationExitInfo");
    info.leaf("stationExitName", exit->name);
    Node& at = info.child("coordinate");
    at.leaf("latitude", coordinateText(exit->latitude));
    at.leaf("longitude", coordinateText(exit->longitude));
  }
}

void writePlacePoint(Node& node, const End& end, bool departure, Date day, int minutes) {
  node.attr("code", std::to_string(departure ? kPlaceDeparture : kPlaceArrival));
  node.leaf("stationName", end.name.empty() ? (departure ? "出発地" : "到着地") : end.name);
  writeMoment(node, momentOf(day, minutes));
  if (end.hasCoordinate) {
    Node& c = node.child("coordinate");
    c.leaf("latitude", coordinateText(end.latitude));
    c.leaf("longitude", coordinateText(end.longitude));
  }
}

void writeAmount(Node& line, const char* name, int group, std::optional<int> amount) {
  Node& node = line.child(name);
  node.attr("groupId", std::to_string(group));
  if (amount) node.text(*amount);
}

struct RouteContext {
  const Network& n;
  Date day;
  const End& from;
  const End& to;
  bool pass = false;
};

void writeRoute(Node& route, const RouteContext& c, const Written& w) {
  const Network& n = c.n;
  const Journey& j = w.journey;
  const JourneyFares& f = w.fares;
  const bool except = c.pass && f.passTouches;

  Node& suggest = route.child("suggestInfo");
  suggest.leaf("position", w.sub ? "sub" : "main");
  suggest.leaf("routeGroup", w.group);
  if (w.sub) {
    Node& guide = suggest.child("guide");
    guide.leaf("commentShort", "有料特急を使わないルート");
    guide.leaf("commentLong", "特急料金のかからない列車だけで行くルートです。");
  }
  writeMoment(route.child("departureTime"), momentOf(c.day, j.departure));
  writeMoment(route.child("arrivalTime"), momentOf(c.day, j.arrival));
  {
    const int minutes = j.arrival - j.departure;
    Node& t = route.child("time");
    t.leaf("hour", minutes / 60);
    t.leaf("min", minutes % 60);
  }
  route.leaf("transfer", transfersOf(j));
  const FareAmounts basic = f.basic();
  const int charge = f.charge();
  route.leaf("fare", basic.ticket + w.placeFare + charge);
  route.leaf("fareIc", basic.ic + w.placeFare + charge);
  route.leaf("basicFare", basic.ticket + w.placeFare);
  route.leaf("basicFareIc", basic.ic + w.placeFare);
  route.leaf("charge", charge);
  if (except) {
    const FareAmounts e = f.exceptBasic();
    route.leaf("exceptCommuterFare", e.ticket + w.placeFare + charge);
    route.leaf("exceptCommuterFareIc", e.ic + w.placeFare + charge);
    route.leaf("exceptCommuterBasicFare", e.ticket + w.placeFare);
    route.leaf("exceptCommuterBasicFareIc", e.ic + w.placeFare);
    route.leaf("exceptCommuterCharge", charge);
  }
  route.leaf("previousnextTrainKey", routeKeyOf(n, c.day, j));

  // Commuter passes over the fare sections (charges are not part of them).
  if (f.hasCommuterFares) {
    const std::pair<const char*, bool> kinds[] = {{"business", true}, {"college", false}};
    bool first = true;
    for (auto [type, business] : kinds) {
      Node& entry = route.add("commuterFareList");
      entry.attr("type", type);
      const std::pair<const char*, int> terms[] = {{"1ヶ月", 1}, {"3ヶ月", 3}, {"6ヶ月", 6}};
      for (auto [term, months] : terms) {
        int sum = 0;
        for (const FareSection& s : f.sections) {
          const FareSystem& system = n.fareSystems.at(s.system);
          sum += commuterTerm(system, business ? s.commuter : s.college, months);
        }
        Node& cf = entry.add("commuterFare");
        cf.leaf("term", term);
        cf.leaf("fare", sum);
      }
      if (first) {
        // Stations and sections of the route as a commuter pass.
        std::string key = "0000";
        int lastStation = -1, lastLine = -2;
        for (const Segment& s : f.segments) {
          if (!s.ride) continue;
          if (lastStation < 0) {
            key += hex4(n.stations[s.from].code);
          } else if (s.from != lastStation) {
            key += hex4(0) + hex4(n.stations[s.from].code);  // a walk between two stations
            lastLine = -2;
          }
          if (s.line == lastLine) {
            key.resize(key.size() - 4);  // the same line goes on: one section
          } else {
            key += hex4(n.lines[s.line].number);
          }
          key += hex4(n.stations[s.to].code);
          lastStation = s.to;
          lastLine = s.line;
        }
        entry.leaf("commuterRegistKey", key);
        first = false;
      }
    }
  }

  Node& lineList = route.child("lineList");
  int trainGroup = 0, chargeGroup = 0;
  int placeGroup = static_cast<int>(f.sections.size());
  std::vector<char> sectionWritten(f.sections.size(), 0);
  const Segment* previousRide = nullptr;
  for (std::size_t si = 0; si < f.segments.size(); ++si) {
    const Segment& s = f.segments[si];
    const Leg& leg = j.legs[s.leg];
    Node& line = lineList.add("line");
    if (!(s.ride && s.staysOn)) ++trainGroup;
    line.attr("groupId", std::to_string(trainGroup));
    if (!s.ride) {
      const bool access = leg.kind == Leg::Kind::Access, egress = leg.kind == Leg::Kind::Egress;
      std::string move = "徒歩";
      int fare = 0;
      if (access || egress) {
        const End& end = access ? c.from : c.to;
        if (leg.endpoint >= 0 && leg.endpoint < static_cast<int>(end.entries.size())) {
          move = end.entries[leg.endpoint].move;
          fare = end.entries[leg.endpoint].fare;
        }
      }
      line.leaf("lineName", move);
      line.leaf("railKind", move == "徒歩" ? "徒歩" : "移動");
      // A walk leaves or reaches a station by its exit nearest the other end.
      const bool walk = move == "徒歩";
      auto exitToward = [&](int station, bool known, double latitude, double longitude) {
        return walk && known ? nearestExit(n.stations[station], latitude, longitude) : nullptr;
      };
      if (access) {
        writePlacePoint(line.child("stationFrom"), c.from, true, c.day, s.departure);
        writeStationPoint(line.child("stationTo"), n, s.to, c.day, s.arrival, "",
                          exitToward(s.to, c.from.hasCoordinate, c.from.latitude, c.from.longitude));
      } else if (egress) {
        writeStationPoint(line.child("stationFrom"), n, s.from, c.day, s.departure, "",
                          exitToward(s.from, c.to.hasCoordinate, c.to.latitude, c.to.longitude));
        writePlacePoint(line.child("stationTo"), c.to, false, c.day, s.arrival);
      } else {
        const Station& a = n.stations[s.from];
        const Station& b = n.stations[s.to];
        writeStationPoint(line.child("stationFrom"), n, s.from, c.day, s.departure, "",
                          exitToward(s.from, true, b.latitude, b.longitude));
        writeStationPoint(line.child("stationTo"), n, s.to, c.day, s.arrival, "",
                          exitToward(s.to, true, a.latitude, a.longitude));
      }
      if (fare > 0) {
        ++placeGroup;
        for (const char* kind : {"fare", "basicFare", "fareIc", "basicFareIc"}) writeAmount(line, kind, placeGroup, fare);
        if (except) {
          for (const char* kind :
               {"exceptCommuterFare", "exceptCommuterBasicFare", "exceptCommuterFareIc", "exceptCommuterBasicFareIc"}) {
            writeAmount(line, kind, placeGroup, fare);
          }
        }
      }
      previousRide = nullptr;
      continue;
    }

    const Ride& first = s.parts.front();
    const Ride& last = s.parts.back();
    const Trip& trip = n.trips[first.trip];
    const Pattern& p = n.patterns[trip.pattern];
    const Line& shown = n.lines[s.line];
    const std::string name = n.trainName(trip);
    line.leaf("lineName", name.empty() ? shown.name : name);
    line.leaf("railKind", "電車");
    if (!shown.railKindNote.empty()) line.leaf("railKindNote", shown.railKindNote);
    if (name.empty() && !p.kind.empty()) line.leaf("kind", p.kind);
    if (const std::string& boundFor = n.boundFor(first.trip, first.board); !boundFor.empty()) {
      line.leaf("boundFor", boundFor);
    }
    line.leaf("sectionPalette", shown.palette);
    writeStationPoint(line.child("stationFrom"), n, s.from, c.day, s.departure, n.platform(trip, first.board));
    writeStationPoint(line.child("stationTo"), n, s.to, c.day, s.arrival, n.platform(n.trips[last.trip], last.alight));

    // Fares stand once per fare section, on its first line; the others carry
    // the section's group with no amount.
    const int section = f.sectionOf[si];
    if (section >= 0) {
      const FareSection& fs = f.sections[section];
      const int group = section + 1;
      const bool head = !sectionWritten[section];
      sectionWritten[section] = 1;
      int sectionCharge = 0;
      for (int other : fs.segments) {
        if (f.chosenCharge[other] >= 0) sectionCharge += f.charges[other][f.chosenCharge[other]].amount;
      }
      auto amount = [&](int v) { return head ? std::optional<int>(v) : std::nullopt; };
      writeAmount(line, "fare", group, amount(fs.fare.ticket + sectionCharge));
      writeAmount(line, "basicFare", group, amount(fs.fare.ticket));
      writeAmount(line, "fareIc", group, amount(fs.fare.ic + sectionCharge));
      writeAmount(line, "basicFareIc", group, amount(fs.fare.ic));
      if (except) {
        writeAmount(line, "exceptCommuterFare", group, amount(fs.except.ticket + sectionCharge));
        writeAmount(line, "exceptCommuterBasicFare", group, amount(fs.except.ticket));
        writeAmount(line, "exceptCommuterFareIc", group, amount(fs.except.ic + sectionCharge));
        writeAmount(line, "exceptCommuterBasicFareIc", group, amount(fs.except.ic));
      }
    }
    if (!f.charges[si].empty()) {
      ++chargeGroup;
      for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
        Node& cl = line.child(list);
        cl.attr("groupId", std::to_string(chargeGroup));
        for (std::size_t k = 0; k < f.charges[si].size(); ++k) {
          Node& info = cl.add("chargeInfo");
          info.attr("default", static_cast<int>(k) == f.chosenCharge[si] ? "true" : "false");
          info.leaf("chargeType", f.charges[si][k].type);
          info.leaf("charge", f.charges[si][k].amount);
        }
      }
    }
    const Date tripDay = c.day.plus(floorDiv(first.dayOffset, kDayMinutes));
    // A train that goes on as its next trips on the same line is one leg: its
    // key names the laps, so the leg's timetable runs from its first station to its last.
    bool laps = s.parts.size() > 1;
    for (std::size_t k = 1; k < s.parts.size(); ++k) {
      if (n.trips[s.parts[k - 1].trip].next != s.parts[k].trip || s.parts[k].board != 0) laps = false;
    }
    line.child("extTimetableLink")
        .attr("key", laps ? rideKey(first.trip, tripDay, first.board, last.alight, static_cast<int>(s.parts.size()) - 1)
                          : rideKey(first.trip, tripDay, first.board, first.alight));
    if (previousRide && !s.staysOn && previousRide->to == s.from) {
      // The change at this station, as the route counts it.
      const int minutes = n.changeMinutes(s.from, previousRide->line, s.line);
      Node& ct = line.child("changeTimeList").add("changeTime");
      ct.attr("type", "real");
      ct.leaf("hour", minutes / 60);
      ct.leaf("min", minutes % 60);
    }
    // The stations passed between the ends (where one trip goes on as the
    // next, the station between them once).
    if (s.hops.size() > 1) {
      Node& transit = line.child("lineTransitInfoList");
      for (std::size_t part = 0; part < s.parts.size(); ++part) {
        const Ride& r = s.parts[part];
        const Trip& t = n.trips[r.trip];
        const Pattern& tp = n.patterns[t.pattern];
        const int lastPoint = part + 1 < s.parts.size() ? r.alight : r.alight - 1;
        for (int k = r.board + 1; k <= lastPoint; ++k) {
          const Point& pt = tp.points[k];
          Node& info = transit.add("lineTransitInfo");
          info.attr("type", pt.stops ? "stop" : "skip");
          info.child("station").leaf("stationName", n.stations[pt.station].name);
          if (pt.stops) {
            const Moment m = momentOf(c.day, t.start + pt.departure + r.dayOffset);
            writeTime(info, m.hour, m.minute);
          }
        }
      }
    }
    {
      std::vector<int> lines;
      for (const Hop& h : s.hops) {
        if (std::find(lines.begin(), lines.end(), h.line) == lines.end()) lines.push_back(h.line);
      }
      Node& block = line.child("blockLineCodeList");
      for (int l : lines) block.add("blockLineCode").text(n.lines[l].number);
    }
    previousRide = &s;
  }
}

bool usesCharge(const Network& n, const Journey& j) {
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Ride && n.patterns[n.trips[l.ride.trip].pattern].charge != Charge::None) return true;
  }
  return false;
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
  const auto from = endOf(n, p, true);
  if (!from) return statusDocument(status::kDepartureNotFound);
  const auto to = endOf(n, p, false);
  if (!to) return statusDocument(status::kArrivalNotFound);
  if (!from->place && !to->place && from->station == to->station) return statusDocument(status::kNoRoute);

  Search s{planner, n, Date{}, from->endpoints(), to->endpoints(), {}, std::vector<char>(n.patterns.size(), 0)};
  for (const char* key : {"SV1", "SV2", "SV3"}) {
    const std::string code = param(p, key);
    if (code.empty()) continue;
    const auto value = number(code);
    const int station = value ? n.stationIndex(static_cast<int>(*value)) : -1;
    if (station < 0 || n.stations[station].stopPoints.empty()) return statusDocument(status::kNoRouteVia);
    s.vias.push_back(station);
  }

  // Lines to avoid: "00000000" then four hexadecimal digits per line.
  std::set<int> avoided;
  const std::string bl = param(p, "BL");
  for (std::size_t i = 8; i + 4 <= bl.size(); i += 4) {
    if (auto code = fromHex(bl.substr(i, 4))) {
      if (int li = n.lineIndex(*code); li >= 0) avoided.insert(li);
    }
  }
  // Means of transport: the Shinkansen (third part) and paid limited
  // expresses (fourth part) are not used when their part starts with "4".
  const std::string tu = param(p, "TU");
  const bool noShinkansen = tu.size() >= 17 && tu[5] == '4';
  const bool noExpress = tu.size() >= 17 && tu[7] == '4';
  std::vector<char> noPaid(n.patterns.size(), 0);
  for (std::size_t pi = 0; pi < n.patterns.size(); ++pi) {
    const Pattern& pat = n.patterns[pi];
    bool out = (noShinkansen && (pat.charge == Charge::Shinkansen || pat.charge == Charge::Nozomi)) ||
               (noExpress && pat.charge == Charge::Skyliner);
    for (const Point& pt : pat.points) out = out || avoided.count(pt.line);
    s.excluded[pi] = out;
    noPaid[pi] = out || pat.charge != Charge::None;
  }

  // The time of the search.
  const std::string fc = param(p, "FC").empty() ? "100" : param(p, "FC");
  const std::string sr = param(p, "SR").empty() ? "0" : param(p, "SR");
  Date date = today();
  if (const std::string dt = param(p, "DT"); !dt.empty()) {
    const auto parsed = Date::parse(dt);
    if (!parsed) return statusDocument(status::kBadRequest);
    date = *parsed;
  }
  Mode mode = Mode::Departure;
  int time = 0;
  // The clock time asked, as the reply names it: TM, or fewer digits of the
  // same number (a last-train search sends "0").
  std::pair<int, int> asked{fc == "200" ? 0 : 3, 0};
  if (const std::string tm = param(p, "TM"); !tm.empty()) {
    if (const auto clock = parseClock(tm)) {
      asked = *clock;
    } else if (tm.size() <= 4 && std::all_of(tm.begin(), tm.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      const int v = std::stoi(tm);
      if (v / 100 <= 23 && v % 100 <= 59) asked = {v / 100, v % 100};
    }
  }
  if (fc == "200") {
    mode = Mode::LastTrain;
    s.day = date;
    time = kServiceDayStart + kDayMinutes;  // the end of the service day
  } else if (sr == "3") {
    mode = Mode::FirstTrain;
    s.day = date;
    time = kServiceDayStart;
  } else {
    mode = sr == "1" ? Mode::Arrival : Mode::Departure;
    int minutes = nowMinutes();
    if (const std::string tm = param(p, "TM"); !tm.empty()) {
      const auto clock = parseClock(tm);
      if (!clock) return statusDocument(status::kBadRequest);
      minutes = clock->first * 60 + clock->second;
    }
    asked = {minutes / 60, minutes % 60};
    const ServiceTime st = serviceTimeOf(date, minutes / 60, minutes % 60);
    s.day = st.day;
    time = st.minutes;
  }

  int wanted = 5;
  if (const auto pn = number(param(p, "PN")); pn && *pn >= 1) wanted = std::min(10, static_cast<int>(*pn));
  std::function<bool(const Journey&)> keep = [](const Journey&) { return true; };

  // Re-searches of a route: the previous or next train, or a chosen train.
  const auto routeKey = parseRouteKey(param(p, "FT"));
  const std::string fm = param(p, "FM");
  const std::string si = param(p, "SI");
  std::vector<Journey> found;
  if (routeKey && !si.empty() && fm.empty()) {
    const auto chosen = parseRideKey(n, si);
    if (!chosen) return statusDocument(status::kNoRoute);
    s.day = chosen->day;
    // The chosen train over its trips, one ride each, staying on between them.
    Journey middle;
    for (const RidePart& part : rideParts(n, *chosen)) {
      const Trip& trip = n.trips[part.trip];
      const Pattern& pat = n.patterns[trip.pattern];
      Leg ride;
      ride.kind = Leg::Kind::Ride;
      ride.ride = {part.trip, 0, part.board, part.alight};
      ride.staysOn = !middle.legs.empty();
      ride.from = pat.points[part.board].station;
      ride.to = pat.points[part.alight].station;
      ride.departure = trip.departure(pat, part.board);
      ride.arrival = trip.arrival(pat, part.alight);
      middle.legs.push_back(ride);
    }
    const Leg& boarded = middle.legs.front();
    const Leg& alighted = middle.legs.back();
    const int boardLine = n.patterns[n.trips[boarded.ride.trip].pattern].points[boarded.ride.board].line;
    const int alightLine = n.patterns[n.trips[alighted.ride.trip].pattern].points[alighted.ride.alight].line;
    middle.rides = 1;
    middle.departure = boarded.departure;
    middle.arrival = alighted.arrival;
    Journey total;
    const bool fromThere = !from->place && from->station == boarded.from;
    if (!fromThere) {
      Run r{s.origins, {Endpoint{boarded.from, 0, -1, boardLine}}, boarded.departure, &s.excluded,
            false, 8, std::nullopt, std::nullopt};
      auto before = searchFrom(s, r, false);
      if (before.empty()) return statusDocument(status::kNoRoute);
      total = before.back();
    }
    append(total, middle);
    if (to->place || to->station != alighted.to) {
      Run r{{Endpoint{alighted.to, 0, -1, alightLine}}, s.targets, alighted.arrival, &s.excluded, false,
            8, std::nullopt, Ride{alighted.ride.trip, 0, alighted.ride.alight, alighted.ride.alight}};
      auto after = searchFrom(s, r, true);
      if (after.empty()) return statusDocument(status::kNoRoute);
      append(total, after.back());
    }
    total.departure = total.legs.front().departure;
    total.arrival = total.legs.back().arrival;
    found.push_back(std::move(total));
  } else {
    if (routeKey && !fm.empty()) {
      s.day = routeKey->day;
      if (fm == "1" || fm == "3") {
        mode = Mode::Departure;
        time = routeKey->departure + 1;
        if (fm == "3") keep = [arr = routeKey->arrival](const Journey& j) { return j.arrival > arr; };
      } else {
        mode = Mode::Arrival;
        time = routeKey->arrival - 1;
        if (fm == "2") keep = [dep = routeKey->departure](const Journey& j) { return j.departure < dep; };
      }
    }
    found = collect(s, mode, time, s.excluded, wanted, keep);
  }
  if (found.empty()) return statusDocument(s.vias.empty() ? status::kNoRoute : status::kNoRouteVia);

  // Order by the request's sort key, best first.
  const std::string rp = param(p, "RP").empty() ? "0" : param(p, "RP");
  const auto pass = CommuterPass::parse(n, param(p, "CS"));
  const std::string seat = param(p, "DC").empty() ? "0" : param(p, "DC");
  auto placeFare = [&](const Journey& j) {
    int sum = 0;
    for (const Leg& l : j.legs) {
      const End* end = l.kind == Leg::Kind::Access ? &*from : l.kind == Leg::Kind::Egress ? &*to : nullptr;
      if (end && l.endpoint >= 0 && l.endpoint < static_cast<int>(end->entries.size())) sum += end->entries[l.endpoint].fare;
    }
    return sum;
  };
  auto written = [&](Journey j) {
    Written w;
    w.fares = priceJourney(n, j, pass ? &*pass : nullptr, seat);
    w.placeFare = placeFare(j);
    w.journey = std::move(j);
    return w;
  };
  std::vector<Written> routes;
  for (Journey& j : found) routes.push_back(written(std::move(j)));
  const bool byArrivalTime = mode == Mode::Arrival || mode == Mode::LastTrain;
  auto fareOf = [&](const Written& w) {
    const int charge = w.fares.charge();
    if (rp == "4" && pass && w.fares.passTouches) return w.fares.exceptBasic().ticket + charge + w.placeFare;
    return w.fares.basic().ticket + charge + w.placeFare;
  };
  auto timeKey = [&](const Written& w) {
    return byArrivalTime ? std::make_pair(-w.journey.departure, w.journey.arrival)
                         : std::make_pair(w.journey.arrival, -w.journey.departure);
  };
  std::stable_sort(routes.begin(), routes.end(), [&](const Written& a, const Written& b) {
    if (rp == "1" || rp == "4") {
      if (fareOf(a) != fareOf(b)) return fareOf(a) < fareOf(b);
    } else if (rp == "2") {
      if (transfersOf(a.journey) != transfersOf(b.journey)) return transfersOf(a.journey) < transfersOf(b.journey);
    }
    if (timeKey(a) != timeKey(b)) return timeKey(a) < timeKey(b);
    return transfersOf(a.journey) < transfersOf(b.journey);
  });
  if (static_cast<int>(routes.size()) > wanted) routes.resize(wanted);

  // The first route that pays a charge gets the way without paid trains as its
  // alternative.
  std::vector<Written> list;
  bool alternativeGiven = false;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    routes[i].group = static_cast<int>(i);
    const bool charged = usesCharge(n, routes[i].journey);
    const Journey main = routes[i].journey;
    list.push_back(std::move(routes[i]));
    if (!charged || alternativeGiven || routeKey) continue;
    alternativeGiven = true;
    const int at = byArrivalTime ? main.arrival : main.departure;
    auto alternatives = collect(s, mode == Mode::LastTrain || mode == Mode::FirstTrain ? mode
                                   : byArrivalTime                                   ? Mode::Arrival
                                                                                     : Mode::Departure,
                                at, noPaid, 1, [](const Journey&) { return true; });
    if (alternatives.empty()) continue;
    Written alt = written(std::move(alternatives.front()));
    alt.sub = true;
    alt.group = static_cast<int>(i);
    list.push_back(std::move(alt));
  }

  Node doc;
  Node& trainDoc = doc.child("trainDoc");
  trainDoc.attr("status", "0");
  Node& condition = trainDoc.child("condition");
  {
    Node& sf = condition.child("stationFrom");
    sf.attr("code", from->place ? std::to_string(kPlaceDeparture) : std::to_string(n.stations[from->station].code));
    sf.leaf("stationName", from->place ? (from->name.empty() ? "出発地" : from->name) : n.stations[from->station].name);
    Node& st = condition.child("stationTo");
    st.attr("code", to->place ? std::to_string(kPlaceArrival) : std::to_string(n.stations[to->station].code));
    st.leaf("stationName", to->place ? (to->name.empty() ? "到着地" : to->name) : n.stations[to->station].name);
    // The date and time searched, as asked (a clock time on a calendar date,
    // not a minute of the service day): the history and the saved routes
    // show them.
    writeDate(condition, date);
    writeTime(condition, asked.first, asked.second);
  }
  Node& routeList = trainDoc.child("routeList");
  const RouteContext context{n, s.day, *from, *to, pass.has_value()};
  for (const Written& w : list) writeRoute(routeList.add("route"), context, w);
  return doc.json();
}

}  // namespace gateway::engine
