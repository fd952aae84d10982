/*
 * Prices a journey in steps that each need the one before: priceJourney cuts the legs into
 * segments, groups ride segments into sections of one fare system, prices the sections and then
 * picks a seat charge per segment. A fare comes from distance: hops are added up, rounded up to
 * whole kilometres and looked up in the first table whose area holds them. CommuterPass tells
 * which hops are already paid for, so that only the rest is charged. FareEstimator holds flattened
 * copies of the tables and answers from numbers and bit masks, without walking hops.
 */
#include "Fares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <set>

namespace gateway::engine {

// Looks for the two stations as neighbours on the hop's line, in either direction, and takes the
// shortest match if the pair occurs more than once. Stations that are not neighbours there give 0,
// so such a hop adds no distance.
double hopKm(const Network& network, const Hop& hop) {
  const Line& line = network.lines[hop.line];
  double best = -1;
  for (std::size_t i = 0; i + 1 < line.stations.size(); ++i) {
    const int a = line.stations[i], b = line.stations[i + 1];
    if ((a == hop.from && b == hop.to) || (a == hop.to && b == hop.from)) {
      const double km = line.km[i + 1] - line.km[i];
      if (best < 0 || km < best) best = km;
    }
  }
  return best < 0 ? 0 : best;
}

std::vector<Hop> hopsOf(const Network& network, const Ride& ride) {
  const Trip& trip = network.trips[ride.trip];
  const Pattern& p = network.patterns[trip.pattern];
  std::vector<Hop> hops;
  for (int i = ride.board; i < ride.alight; ++i) {
    // A hop belongs to the line stored at its arriving point. addRideSegments relies on the same
    // convention when it looks for a change of line.
    hops.push_back({p.points[i].station, p.points[i + 1].station, p.points[i + 1].line});
  }
  return hops;
}

namespace {

// The small slack keeps rounding noise in a sum from costing a kilometre: 10.0000000001 stays 10,
// while 10.2 becomes 11. The result is at least 1.
int roundUpKm(double km) { return std::max(1, static_cast<int>(std::ceil(km - 1e-9))); }

// Bands must be in ascending order of km, as the first one that reaches the distance wins.
// Distances past the last band pay the last band; only an empty table gives nullptr.
const FareBand* band(const FareTable& table, int km) {
  if (table.bands.empty()) return nullptr;
  for (const FareBand& b : table.bands) {
    if (km <= b.km) return &b;
  }
  return &table.bands.back();
}

// Shortest distance between two stations over the lines of a fare system.
// Stations are indexes into the network's list, so the graph and the
// distances are arrays over it (a route search prices each of its journeys
// this way, and trees of nodes per call cost more than the search itself).
double shortestKm(const Network& network, const FareSystem& system, int from, int to) {
  const std::size_t count = network.stations.size();
  auto known = [count](int station) { return station >= 0 && static_cast<std::size_t>(station) < count; };
  if (!known(from)) return from == to ? 0 : -1;
  std::vector<std::vector<std::pair<int, double>>> graph(count);
  for (const Line& line : network.lines) {
    // Lines of other fare systems are left out, so the path found never takes a short cut over
    // them.
    if (line.fareSystem != system.id) continue;
    for (std::size_t i = 0; i + 1 < line.stations.size(); ++i) {
      const int a = line.stations[i], b = line.stations[i + 1];
      if (!known(a) || !known(b)) continue;
      const double km = line.km[i + 1] - line.km[i];
      graph[static_cast<std::size_t>(a)].push_back({b, km});
      graph[static_cast<std::size_t>(b)].push_back({a, km});
    }
  }
  constexpr double kUnreached = std::numeric_limits<double>::infinity();
  std::vector<double> dist(count, kUnreached);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  dist[static_cast<std::size_t>(from)] = 0;
  queue.push({0, from});
  while (!queue.empty()) {
    auto [d, s] = queue.top();
    queue.pop();
    // A station is queued again whenever a shorter way to it turns up; the older, longer entries
    // are dropped here.
    if (d > dist[static_cast<std::size_t>(s)]) continue;
    // Entries come out in order of distance, so the first time the target comes up its distance is
    // final and the search can stop.
    if (s == to) return d;
    for (auto [t, km] : graph[static_cast<std::size_t>(s)]) {
      const double nd = d + km;
      double& best = dist[static_cast<std::size_t>(t)];
      if (best == kUnreached || nd < best - 1e-9) {
        best = nd;
        queue.push({nd, t});
      }
    }
  }
  // No connection within the system. Callers use the result only when it is above 0.
  return -1;
}

bool allIn(const std::set<int>& area, const std::vector<Hop>& hops) {
  for (const Hop& h : hops) {
    if (!area.count(h.from) || !area.count(h.to)) return false;
  }
  return true;
}

}  // namespace

// Gives the ticket and IC fare of one unbroken run of hops within one fare system. The result is
// empty when there are no hops, no table fits or the table has no bands.
FareAmounts fareFor(const Network& network, const FareSystem& system, const std::vector<Hop>& hops) {
  if (hops.empty()) return {};
  double km = 0;
  for (const Hop& h : hops) km += hopKm(network, h);
  if (system.shortest) {
    const auto area = system.areas.find(system.shortestArea);
    // The shortest-path rule holds everywhere when no area is named; otherwise every hop must have
    // both ends inside the named area.
    const bool applies = system.shortestArea.empty() || (area != system.areas.end() && allIn(area->second, hops));
    if (applies) {
      const double s = shortestKm(network, system, hops.front().from, hops.back().to);
      // The travelled distance stays when there is no path, or when the ride ends where it began
      // and the shortest distance is 0.
      if (s > 0) km = s;
    }
  }
  const int whole = roundUpKm(km);
  const FareTable* table = nullptr;
  // The first fitting table wins, so tables for special areas must stand before the one with an
  // empty area, which fits everything and ends the search.
  for (const FareTable& t : system.tables) {
    if (t.area.empty()) {
      table = &t;
      break;
    }
    auto area = system.areas.find(t.area);
    if (area != system.areas.end() && allIn(area->second, hops)) {
      table = &t;
      break;
    }
  }
  if (!table) return {};
  const FareBand* b = band(*table, whole);
  if (!b) return {};
  FareAmounts out{b->ticket, b->ic};
  // The largest supplement that the section touches (its ends, or its lines).
  int addTicket = 0, addIc = 0;
  for (const FareSupplement& s : system.supplements) {
    bool touches = s.stations.count(hops.front().from) || s.stations.count(hops.back().to);
    for (const Hop& h : hops) touches = touches || s.lines.count(h.line);
    // Supplements do not add up. The IC amount comes with the chosen ticket amount and is not
    // maximised on its own: with 10/10 and 60/58 touched, the fare rises by 60 and 58.
    if (touches && s.ticket > addTicket) {
      addTicket = s.ticket;
      addIc = s.ic;
    }
  }
  out.ticket += addTicket;
  out.ic += addIc;
  return out;
}

int commuterTerm(const FareSystem& system, int oneMonth, int months) {
  if (months == 1) return oneMonth;
  const double factor = months == 3 ? system.commuter3 : system.commuter6;
  // Rounded up to the next 10: 4530 for one month with a factor of 2.85 is 12910.5, which becomes
  // 12920. The slack keeps an exact multiple of 10 from moving up.
  return static_cast<int>(std::ceil(oneMonth * factor / 10.0 - 1e-9)) * 10;
}

// Lists the seats a train offers with their surcharges; an empty list means that no surcharge is
// due. The pattern's charge kind decides, and distance matters only for Shinkansen and Nozomi.
std::vector<ChargeChoice> chargesFor(const Network& network, const Trip& trip, const std::vector<Hop>& hops) {
  const Pattern& p = network.patterns[trip.pattern];
  std::vector<ChargeChoice> out;
  if (hops.empty()) return out;
  if (p.charge == Charge::Skyliner) {
    out.push_back({network.skyliner.seat, network.skyliner.amount});
    return out;
  }
  if (p.charge != Charge::Shinkansen && p.charge != Charge::Nozomi) return out;
  const auto& sk = network.shinkansen;
  // A listed pair matches in both directions and overrides the distance bands, leaving the
  // unreserved seat as the only choice.
  for (const auto& s : sk.shortPairs) {
    if ((hops.front().from == s.a && hops.back().to == s.b) || (hops.front().from == s.b && hops.back().to == s.a)) {
      out.push_back({"自由席", s.amount});
      return out;
    }
  }
  double km = 0;
  for (const Hop& h : hops) km += hopKm(network, h);
  const int whole = roundUpKm(km);
  const ShinkansenCharges::Band* b = nullptr;
  for (const auto& x : sk.bands) {
    if (whole <= x.km) {
      b = &x;
      break;
    }
  }
  // Beyond the last band its charges still apply, as in band().
  if (!b && !sk.bands.empty()) b = &sk.bands.back();
  if (!b) return out;
  int add = 0;
  if (p.charge == Charge::Nozomi) {
    // The first limit that reaches the distance gives the addition; past the last limit nothing is
    // added. The unreserved seat below never takes it.
    for (auto [upTo, amount] : sk.nozomiAdd) {
      if (whole <= upTo) {
        add = amount;
        break;
      }
    }
  }
  out.push_back({"自由席", b->free});
  out.push_back({"指定席", b->reserved + add});
  out.push_back({"グリーン席", b->green + add});
  return out;
}

// ---- Estimates while searching ---------------------------------------------

FareEstimator::FareEstimator(const Network& network) : lineSystem_(network.lines.size(), -1) {
  // Maps fare system ids to positions in systems_, so that the lookups work with an integer
  // instead of a string.
  std::map<std::string, int> index;
  for (const auto& [id, system] : network.fareSystems) {
    index[id] = static_cast<int>(systems_.size());
    System s;
    s.stationMask.assign(network.stations.size(), 0);
    // Only the first table for everywhere is ever used: the tables after it are never reached.
    for (const FareTable& t : system.tables) {
      // A station's mask has eight bits, one per table, so at most eight tables are kept.
      if (s.tables.size() == 8) break;
      const int bit = static_cast<int>(s.tables.size());
      // Stored before its area is looked up, so that table positions and bit numbers stay equal. A
      // table whose area is unknown keeps its place, but no station gets its bit.
      s.tables.push_back(t.bands);
      if (t.area.empty()) {
        for (auto& m : s.stationMask) m |= static_cast<std::uint8_t>(1u << bit);
        break;
      }
      auto area = system.areas.find(t.area);
      if (area == system.areas.end()) continue;
      for (int station : area->second) {
        if (station >= 0 && station < static_cast<int>(s.stationMask.size())) {
          s.stationMask[station] |= static_cast<std::uint8_t>(1u << bit);
        }
      }
    }
    systems_.push_back(std::move(s));
  }
  for (std::size_t l = 0; l < network.lines.size(); ++l) {
    auto it = index.find(network.lines[l].fareSystem);
    // Lines without a known fare system keep -1, for which areaMask and fare return 0.
    if (it != index.end()) lineSystem_[l] = it->second;
  }
  shinkansen_ = network.shinkansen.bands;
  skyliner_ = network.skyliner.amount;
}

// A set bit means that the station lies in the area of the table at that position. Combining the
// masks of several stations with AND leaves the tables that hold all of them.
std::uint8_t FareEstimator::areaMask(int system, int station) const {
  if (system < 0) return 0;
  return systems_[system].stationMask[station];
}

// Takes the lowest set bit whose table has bands, in the same table order as fareFor. Supplements
// and the shortest-path rule are not applied, so the result can differ from the final fare.
int FareEstimator::fare(int system, int kmTenths, std::uint8_t mask) const {
  if (system < 0) return 0;
  // Tenths are rounded up to whole kilometres in integers: 100 gives 10 and 101 gives 11.
  const int km = std::max(1, (kmTenths + 9) / 10);
  const auto& tables = systems_[system].tables;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (!(mask & (1u << t)) || tables[t].empty()) continue;
    for (const FareBand& b : tables[t]) {
      if (km <= b.km) return b.ticket;
    }
    return tables[t].back().ticket;
  }
  return 0;
}

int FareEstimator::charge(Charge charge, int kmTenths) const {
  if (charge == Charge::None || kmTenths <= 0) return 0;
  if (charge == Charge::Skyliner) return skyliner_;
  const int km = std::max(1, (kmTenths + 9) / 10);
  for (const auto& b : shinkansen_) {
    // The unreserved charge is used for Nozomi too, as chargesFor puts the Nozomi addition only on
    // the other seats.
    if (km <= b.km) return b.free;
  }
  return shinkansen_.empty() ? 0 : shinkansen_.back().free;
}

// ---- Commuter pass ---------------------------------------------------------

std::optional<CommuterPass> CommuterPass::parse(const Network& network, const std::string& key) {
  // After "0000" come four-digit hex values, station and line in turn, starting and ending with a
  // station. Their count is therefore odd: 16 characters make one span, 24 make two.
  if (key.size() < 12 || key.compare(0, 4, "0000") != 0 || (key.size() - 4) % 8 != 4) return std::nullopt;
  std::vector<int> values;
  for (std::size_t i = 4; i + 4 <= key.size(); i += 4) {
    int v = 0;
    for (char c : key.substr(i, 4)) {
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else return std::nullopt;
    }
    values.push_back(v);
  }
  CommuterPass pass;
  for (std::size_t i = 0; i + 2 < values.size(); i += 2) {
    Span s;
    s.a = network.stationIndex(values[i]);
    s.line = network.lineIndex(values[i + 1]);
    s.b = network.stationIndex(values[i + 2]);
    // A span with a station or line the network does not know is dropped and the others still
    // count; the pass fails only when none is left.
    if (s.a >= 0 && s.b >= 0 && s.line >= 0) pass.spans.push_back(s);
  }
  if (pass.spans.empty()) return std::nullopt;
  return pass;
}

// A hop is covered when one span on the hop's own line holds both of its ends. The same two
// stations on another line do not count.
bool CommuterPass::covers(const Network& network, const Hop& hop) const {
  for (const Span& s : spans) {
    if (s.line != hop.line) continue;
    const Line& line = network.lines[s.line];
    const int pa = line.position(s.a), pb = line.position(s.b);
    const int ha = line.position(hop.from), hb = line.position(hop.to);
    if (pa < 0 || pb < 0 || ha < 0 || hb < 0) continue;
    if (!line.loop) {
      const int lo = std::min(pa, pb), hi = std::max(pa, pb);
      if (ha >= lo && ha <= hi && hb >= lo && hb <= hi) return true;
      continue;
    }
    // A loop: the pass covers the shorter way round between its stations.
    const int n = static_cast<int>(line.stations.size()) - 1;
    // The last entry of a loop's list closes the circle, so its km is the length of the whole
    // round and the walk below steps through positions 0 to n - 1.
    const double total = line.km.back();
    auto kmAt = [&](int pos) { return line.km[pos]; };
    // Adding the total before the modulo handles spans across the start of the list: from km 30 to
    // km 4 on a loop of 34.5 gives 8.5 forward against 26 back, so the pass runs forward. Equal
    // ways also go forward.
    const double forward = std::fmod(kmAt(pb) - kmAt(pa) + total, total);
    const bool goForward = forward <= total - forward;
    auto within = [&](int pos) {
      // Walk from pa towards pb in the chosen direction.
      for (int k = pa;; k = goForward ? (k + 1) % n : (k + n - 1) % n) {
        // Tested before the end of the span, so that the end station itself counts as covered. The
        // walk stops only at pb, which must be a position below n.
        if (k == pos) return true;
        if (k == pb) return false;
      }
    };
    if (within(ha) && within(hb)) return true;
  }
  return false;
}

// ---- Pricing ---------------------------------------------------------------

FareAmounts JourneyFares::basic() const {
  FareAmounts a;
  for (const FareSection& s : sections) {
    a.ticket += s.fare.ticket;
    a.ic += s.fare.ic;
  }
  return a;
}

// Equals basic() when no pass touches the journey, since priceSections first copies each section's
// fare into except.
FareAmounts JourneyFares::exceptBasic() const {
  FareAmounts a;
  for (const FareSection& s : sections) {
    a.ticket += s.except.ticket;
    a.ic += s.except.ic;
  }
  return a;
}

int JourneyFares::charge() const {
  int sum = 0;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    // The chosen index is -1 for segments without a charge, such as walks.
    if (chosenCharge[i] >= 0) sum += charges[i][chosenCharge[i]].amount;
  }
  return sum;
}

namespace {

// A leg that is no ride: one segment of its own.
Segment moveSegment(const Leg& leg, int index) {
  Segment s;
  s.leg = index;
  s.departure = leg.departure;
  s.arrival = leg.arrival;
  s.from = leg.from;  // -1 for the place of an access leg
  s.to = leg.to;      // -1 for the place of an egress leg
  return s;
}

// The segments of a ride, cut where the train stops at a change of line; a
// train going on as its next trip on the same line stays one line entry.
void addRideSegments(const Network& network, const Leg& leg, int index, std::vector<Segment>& segments) {
  const Trip& trip = network.trips[leg.ride.trip];
  const Pattern& p = network.patterns[trip.pattern];
  int start = leg.ride.board;
  for (int i = leg.ride.board + 1; i <= leg.ride.alight; ++i) {
    const bool end = i == leg.ride.alight;
    // A train that passes the change of line without stopping is not cut there, so a segment can
    // hold hops of several lines.
    const bool lineChanges = !end && p.points[i].stops && p.points[i + 1].line != p.points[i].line;
    if (!end && !lineChanges) continue;
    Segment s;
    s.leg = index;
    s.ride = true;
    s.parts = {Ride{leg.ride.trip, leg.ride.dayOffset, start, i}};
    s.hops = hopsOf(network, s.parts.front());
    s.from = p.points[start].station;
    s.to = p.points[i].station;
    s.departure = trip.departure(p, start) + leg.ride.dayOffset;
    s.arrival = trip.arrival(p, i) + leg.ride.dayOffset;
    // Pieces after the first cut are on the same train, so the traveller stays seated; only the
    // first piece takes the leg's own flag.
    s.staysOn = start == leg.ride.board ? leg.staysOn : true;
    // Shown as the line it runs longest on.
    std::map<int, double> kmByLine;
    for (const Hop& h : s.hops) kmByLine[h.line] += hopKm(network, h);
    double longest = -1;
    for (auto [line, km] : kmByLine) {
      // Starting from -1 lets a line of 0 km be chosen too. On a tie the lower line index stays,
      // as the map is walked in order.
      if (km > longest) {
        longest = km;
        s.line = line;
      }
    }
    // Must move on before the merge below, which skips the rest of the loop; otherwise the next
    // piece would start at the old point again.
    start = i;
    Segment* previous = segments.empty() ? nullptr : &segments.back();
    // A piece joins the previous segment only if the train runs on from the same station on the
    // same line and the piece itself uses no other line. The joined segment keeps its first
    // departure and takes the new arrival.
    if (s.staysOn && previous && previous->ride && previous->line == s.line && previous->to == s.from &&
        kmByLine.size() == 1) {
      previous->parts.push_back(s.parts.front());
      previous->hops.insert(previous->hops.end(), s.hops.begin(), s.hops.end());
      previous->to = s.to;
      previous->arrival = s.arrival;
      continue;
    }
    segments.push_back(std::move(s));
  }
}

// Fare sections: runs of ride segments on one fare system without a walk
// between them. Segments are cut where a train that runs through stops at the
// change of line, so one segment lies within one fare system.
void formSections(const Network& network, JourneyFares& out) {
  out.sectionOf.assign(out.segments.size(), -1);
  for (std::size_t i = 0; i < out.segments.size(); ++i) {
    const Segment& s = out.segments[i];
    if (!s.ride) continue;
    const std::string& system = network.lines[s.hops.front().line].fareSystem;
    // A walk in between or another fare system starts a new section: two metro rides, a walk and a
    // third metro ride give sectionOf 0, 0, -1, 1. A ride segment must have at least one hop, as
    // its first hop names the system.
    const bool continues = i > 0 && out.segments[i - 1].ride && !out.sections.empty() &&
                           out.sections.back().system == system && out.sectionOf[i - 1] >= 0;
    if (!continues) out.sections.push_back({system, {}, {}, {}, 0, 0, 0});
    out.sections.back().segments.push_back(static_cast<int>(i));
    out.sectionOf[i] = static_cast<int>(out.sections.size()) - 1;
  }
}

// The commuter fares of a section, from the table its fare came from.
void commuterFaresOf(const Network& network, const FareSystem& system, const std::vector<Hop>& hops,
                     FareSection& section) {
  // Distance and table are chosen by the same rules as in fareFor. Both places must change
  // together, or a section's commuter fare would come from another table than its ticket fare.
  double km = 0;
  for (const Hop& h : hops) km += hopKm(network, h);
  if (system.shortest) {
    const double s = shortestKm(network, system, hops.front().from, hops.back().to);
    auto area = system.areas.find(system.shortestArea);
    if (s > 0 && (system.shortestArea.empty() || (area != system.areas.end() && allIn(area->second, hops)))) km = s;
  }
  section.km = roundUpKm(km);
  for (const FareTable& t : system.tables) {
    auto area = system.areas.find(t.area);
    if (!t.area.empty() && (area == system.areas.end() || !allIn(area->second, hops))) continue;
    if (const FareBand* b = band(t, section.km)) {
      section.commuter = b->commuter;
      section.college = b->college;
    }
    // Only the first fitting table counts, even when it has no bands.
    break;
  }
}

// Outside the commuter pass every run of hops that the pass does not cover
// pays its own fare. True when the pass covers some of the section.
bool exceptPassOf(const Network& network, const FareSystem& system, const std::vector<Hop>& hops,
                  const CommuterPass& pass, FareSection& section) {
  bool touched = false;
  FareAmounts except;
  std::vector<Hop> run;
  // Prices the hops gathered so far as a ride of their own. With five hops and the third covered
  // by the pass, hops 1 to 2 and 4 to 5 each pay a separate fare.
  auto flush = [&] {
    if (run.empty()) return;
    const FareAmounts f = fareFor(network, system, run);
    except.ticket += f.ticket;
    except.ic += f.ic;
    run.clear();
  };
  for (const Hop& h : hops) {
    if (pass.covers(network, h)) {
      touched = true;
      flush();
    } else {
      run.push_back(h);
    }
  }
  // The last run has no covered hop after it to close it.
  flush();
  // A section covered from end to end gets zero here; an untouched one keeps the full fare set by
  // priceSections.
  if (touched) section.except = except;
  return touched;
}

void priceSections(const Network& network, const CommuterPass* pass, JourneyFares& out) {
  out.hasCommuterFares = !out.sections.empty();
  for (FareSection& section : out.sections) {
    auto it = network.fareSystems.find(section.system);
    if (it == network.fareSystems.end()) continue;
    const FareSystem& system = it->second;
    std::vector<Hop> hops;
    for (int si : section.segments) {
      const auto& h = out.segments[si].hops;
      hops.insert(hops.end(), h.begin(), h.end());
    }
    section.fare = fareFor(network, system, hops);
    commuterFaresOf(network, system, hops, section);
    // One section without both commuter fares is enough to withhold them for the whole journey,
    // since a sum over the others would be too low.
    if (section.commuter <= 0 || section.college <= 0) out.hasCommuterFares = false;
    section.except = section.fare;
    if (pass && exceptPassOf(network, system, hops, *pass, section)) out.passTouches = true;
  }
}

// Charges, with the seat the traveller prefers chosen.
void chooseCharges(const Network& network, const std::string& seat, JourneyFares& out) {
  out.charges.resize(out.segments.size());
  // Runs parallel to the segments, with -1 for no charge, which JourneyFares::charge skips.
  out.chosenCharge.assign(out.segments.size(), -1);
  const std::string preferred = seat == "1" ? "指定席" : seat == "2" ? "グリーン席" : "自由席";
  for (std::size_t i = 0; i < out.segments.size(); ++i) {
    const Segment& s = out.segments[i];
    if (!s.ride) continue;
    // The first part's trip decides the kind of charge, while the hops of all joined parts count
    // towards the distance.
    out.charges[i] = chargesFor(network, network.trips[s.parts.front().trip], s.hops);
    if (out.charges[i].empty()) continue;
    // The first choice stands when the preferred seat is not offered, as with seat "1" on a short
    // pair that has only unreserved seats.
    out.chosenCharge[i] = 0;
    for (std::size_t c = 0; c < out.charges[i].size(); ++c) {
      if (out.charges[i][c].type == preferred) out.chosenCharge[i] = static_cast<int>(c);
    }
  }
}

}  // namespace

JourneyFares priceJourney(const Network& network, const Journey& journey, const CommuterPass* pass,
                          const std::string& seat) {
  JourneyFares out;
  // Segments keep the order of the legs and remember their leg's index. The steps after this loop
  // refer to segments by position, so none may be added or moved later.
  for (std::size_t li = 0; li < journey.legs.size(); ++li) {
    const Leg& leg = journey.legs[li];
    if (leg.kind == Leg::Kind::Ride) addRideSegments(network, leg, static_cast<int>(li), out.segments);
    else out.segments.push_back(moveSegment(leg, static_cast<int>(li)));
  }
  formSections(network, out);
  priceSections(network, pass, out);
  chooseCharges(network, seat, out);
  return out;
}

}  // namespace gateway::engine
