/*
 * Turns a priced journey into the node tree of one reply route, and the searched ends into the
 * condition node. writeRoute settles whether the amounts outside a commuter pass are written, then
 * writes the head, the totals, the pass fares and the lines. writeLineList goes through the fare
 * segments in travel order and hands one LineWriter to the ride and walk writers. Group numbers,
 * the sections already priced and the ride before are kept there, so the order of the segments
 * matters. Times stay minutes of the service day until momentOf makes a date and clock time of
 * them.
 */
#include "RouteDocument.h"

#include <algorithm>
#include <string>
#include <vector>

#include "RouteSearch.h"

namespace gateway::engine {

namespace {

// The exit of a station nearest a point; none where the station's exits are
// not known.
const StationExit* nearestExit(const Station& st, double latitude, double longitude) {
  // With no exits this stays null, and the caller then writes no exit. The strict comparison below
  // keeps the earlier of two equally near exits. The result points into the station's own list, so
  // it must not outlive the network.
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
  // `station` is an index into the network's list, while the reply carries the station's code; the
  // two are not interchangeable.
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

// A place has no station code, so the fixed code of its side stands in, the same one End::code
// gives in the condition. Without a known point the coordinate node is left out rather than
// written as 0, 0.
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

// An absent amount still writes the node with its groupId, which ties the line to the one that
// holds the amount. An amount of 0 is written as 0 and so differs from an absent one.
void writeAmount(Node& line, const char* name, int group, std::optional<int> amount) {
  Node& node = line.child(name);
  node.attr("groupId", std::to_string(group));
  if (amount) node.text(*amount);
}

// ---- The route's head: suggestion, times, fares, key ----------------------

void writeSuggestion(Node& route, bool sub, int group) {
  Node& suggest = route.child("suggestInfo");
  suggest.leaf("position", sub ? "sub" : "main");
  suggest.leaf("routeGroup", group);
  if (sub) {
    Node& guide = suggest.child("guide");
    guide.leaf("commentShort", "有料特急を使わないルート");
    guide.leaf("commentLong", "特急料金のかからない列車だけで行くルートです。");
  }
}

void writeTimes(Node& route, Date day, const Journey& j) {
  writeMoment(route.child("departureTime"), momentOf(day, j.departure));
  writeMoment(route.child("arrivalTime"), momentOf(day, j.arrival));
  // Both ends are minutes from the same service day, so a trip over midnight needs no correction:
  // 1430 to 1505 is 75 minutes, written as 1 hour 15.
  const int minutes = j.arrival - j.departure;
  Node& t = route.child("time");
  t.leaf("hour", minutes / 60);
  t.leaf("min", minutes % 60);
  route.leaf("transfer", transfersOf(j));
}

// The place fare counts as basic fare, and the charge is the same for ticket and IC. With a ticket
// of 500, IC 490, a place fare of 200 and a charge of 1000, fare is 1700, fareIc 1690, basicFare
// 700 and basicFareIc 690. A pass changes the basic part alone: place fare and charge go into the
// except amounts in full.
void writeTotals(Node& route, const JourneyFares& f, int placeFare, bool except) {
  const FareAmounts basic = f.basic();
  const int charge = f.charge();
  route.leaf("fare", basic.ticket + placeFare + charge);
  route.leaf("fareIc", basic.ic + placeFare + charge);
  route.leaf("basicFare", basic.ticket + placeFare);
  route.leaf("basicFareIc", basic.ic + placeFare);
  route.leaf("charge", charge);
  if (!except) return;
  const FareAmounts e = f.exceptBasic();
  route.leaf("exceptCommuterFare", e.ticket + placeFare + charge);
  route.leaf("exceptCommuterFareIc", e.ic + placeFare + charge);
  route.leaf("exceptCommuterBasicFare", e.ticket + placeFare);
  route.leaf("exceptCommuterBasicFareIc", e.ic + placeFare);
  route.leaf("exceptCommuterCharge", charge);
}

// ---- Commuter passes ---------------------------------------------------------

// Stations and sections of the route as a commuter pass ("0000", then
// station, line, station, ...; a walk between two stations as line 0).
std::string commuterKeyOf(const Network& n, const JourneyFares& f) {
  std::string key = "0000";
  // -1 means no ride has been written yet; -2 is a line value that no ride matches, so the next
  // ride writes its line number.
  int lastStation = -1, lastLine = -2;
  for (const Segment& s : f.segments) {
    // Walks are not written here. One between two rides shows up below as a gap between stations,
    // while one before the first or after the last ride leaves no trace in the key.
    if (!s.ride) continue;
    if (lastStation < 0) {
      key += hex4(n.stations[s.from].code);
    } else if (s.from != lastStation) {
      key += hex4(0) + hex4(n.stations[s.from].code);
      // Forgetting the line makes a ride on the same line after the walk open a new section;
      // otherwise the branch below would cut off the station just written.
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
  return key;
}

// Commuter passes over the fare sections (charges are not part of them).
void writeCommuterFares(Node& route, const Network& n, const JourneyFares& f) {
  if (!f.hasCommuterFares) return;
  const std::pair<const char*, bool> kinds[] = {{"business", true}, {"college", false}};
  for (auto [type, business] : kinds) {
    Node& entry = route.add("commuterFareList");
    entry.attr("type", type);
    const std::pair<const char*, int> terms[] = {{"1ヶ月", 1}, {"3ヶ月", 3}, {"6ヶ月", 6}};
    for (auto [term, months] : terms) {
      // Each section is converted to the term by its own fare system before adding, since the
      // sections of one route may belong to different systems.
      int sum = 0;
      for (const FareSection& s : f.sections) {
        sum += commuterTerm(n.fareSystems.at(s.system), business ? s.commuter : s.college, months);
      }
      Node& cf = entry.add("commuterFare");
      cf.leaf("term", term);
      cf.leaf("fare", sum);
    }
    // The key depends on stations and lines, not on the kind of pass, and is given with the
    // business entry alone.
    if (business) entry.leaf("commuterRegistKey", commuterKeyOf(n, f));
  }
}

// ---- Line entries --------------------------------------------------------------

// What the line entries of one route share while they are written.
struct LineWriter {
  const RouteContext& c;
  const Candidate& r;
  bool except = false;
  // Counters are raised before use, so a group number is the value after the step. trainGroup and
  // chargeGroup start at 0; placeGroup starts at the number of fare sections (see writeLineList).
  int trainGroup = 0, chargeGroup = 0, placeGroup = 0;
  std::vector<char> sectionWritten;
  // Points into the route's segments; null at the start and after a walk, which keeps a change
  // time from being written there.
  const Segment* previousRide = nullptr;
};

// A walk, or the way to or from a place (its means and fare from the place's
// station list).
void writeMoveLine(Node& line, LineWriter& w, const Segment& s) {
  const RouteContext& c = w.c;
  const Network& n = c.n;
  const Leg& leg = w.r.journey.legs[s.leg];
  const bool access = leg.kind == Leg::Kind::Access, egress = leg.kind == Leg::Kind::Egress;
  std::string move = "徒歩";
  int fare = 0;
  if (access || egress) {
    const End& end = access ? c.from : c.to;
    // The leg's endpoint is the index that End::endpoints gave the entry. A station end has -1 and
    // keeps the defaults, a walk without fare.
    if (leg.endpoint >= 0 && leg.endpoint < static_cast<int>(end.entries.size())) {
      move = end.entries[leg.endpoint].move;
      fare = end.entries[leg.endpoint].fare;
    }
  }
  line.leaf("lineName", move);
  line.leaf("railKind", move == "徒歩" ? "徒歩" : "移動");
  // A walk leaves or reaches a station by its exit nearest the other end.
  const bool walk = move == "徒歩";
  // Gives an exit only for a walk whose other end has a known point. By another means, or with no
  // point to measure from, the station is written without one.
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
  // A free way gets no amount nodes and uses up no group number.
  if (fare <= 0) return;
  ++w.placeGroup;
  // The way to a place has one price and no charge, so all four amounts are equal. The pass takes
  // nothing off it either, hence the same fare in the except amounts below.
  for (const char* kind : {"fare", "basicFare", "fareIc", "basicFareIc"}) writeAmount(line, kind, w.placeGroup, fare);
  if (!w.except) return;
  for (const char* kind :
       {"exceptCommuterFare", "exceptCommuterBasicFare", "exceptCommuterFareIc", "exceptCommuterBasicFareIc"}) {
    writeAmount(line, kind, w.placeGroup, fare);
  }
}

// Fares stand once per fare section, on its first line; the others carry the
// section's group with no amount.
void writeSectionFares(Node& line, LineWriter& w, std::size_t si) {
  const JourneyFares& f = w.r.fares;
  const int section = f.sectionOf[si];
  if (section < 0) return;
  const FareSection& fs = f.sections[section];
  // Section 0 is group 1, so the sections take groups 1 to their count and the paid ways to places
  // follow.
  const int group = section + 1;
  // Must be read before the flag is set on the next line; the other way round no line of the
  // section would carry an amount.
  const bool head = !w.sectionWritten[section];
  w.sectionWritten[section] = 1;
  // The head line speaks for the whole section, so the chosen charges of all its segments are
  // added, not just this one's. With a ticket of 800 and charges of 1000 and 500, the first line
  // gets fare 2300 and basicFare 800, the later ones only the group. A negative choice means no
  // charge.
  int sectionCharge = 0;
  for (int other : fs.segments) {
    if (f.chosenCharge[other] >= 0) sectionCharge += f.charges[other][f.chosenCharge[other]].amount;
  }
  auto amount = [&](int v) { return head ? std::optional<int>(v) : std::nullopt; };
  writeAmount(line, "fare", group, amount(fs.fare.ticket + sectionCharge));
  writeAmount(line, "basicFare", group, amount(fs.fare.ticket));
  writeAmount(line, "fareIc", group, amount(fs.fare.ic + sectionCharge));
  writeAmount(line, "basicFareIc", group, amount(fs.fare.ic));
  if (!w.except) return;
  writeAmount(line, "exceptCommuterFare", group, amount(fs.except.ticket + sectionCharge));
  writeAmount(line, "exceptCommuterBasicFare", group, amount(fs.except.ticket));
  writeAmount(line, "exceptCommuterFareIc", group, amount(fs.except.ic + sectionCharge));
  writeAmount(line, "exceptCommuterBasicFareIc", group, amount(fs.except.ic));
}

void writeCharges(Node& line, LineWriter& w, std::size_t si) {
  const JourneyFares& f = w.r.fares;
  if (f.charges[si].empty()) return;
  ++w.chargeGroup;
  // Both lists hold the same choices under one group number, as a pass does not lower a charge. A
  // negative chosenCharge matches no index, so no choice is then marked as default.
  for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
    Node& cl = line.child(list);
    cl.attr("groupId", std::to_string(w.chargeGroup));
    for (std::size_t k = 0; k < f.charges[si].size(); ++k) {
      Node& info = cl.add("chargeInfo");
      info.attr("default", static_cast<int>(k) == f.chosenCharge[si] ? "true" : "false");
      info.leaf("chargeType", f.charges[si][k].type);
      info.leaf("charge", f.charges[si][k].amount);
    }
  }
}

// A train that goes on as its next trips on the same line is one leg: its key
// names the laps, so the leg's timetable runs from its first station to its last.
void writeTimetableLink(Node& line, const RouteContext& c, const Segment& s) {
  const Network& n = c.n;
  const Ride& first = s.parts.front();
  const Ride& last = s.parts.back();
  // dayOffset is in minutes. floorDiv rounds down, so an offset of minus one day gives the day
  // before, which is the day the trip's key has to name.
  const Date tripDay = c.day.plus(floorDiv(first.dayOffset, kDayMinutes));
  bool laps = s.parts.size() > 1;
  for (std::size_t k = 1; k < s.parts.size(); ++k) {
    // Laps hold only if each part is the trip its predecessor goes on as, boarded at its first
    // point. If one link fails, the key covers the first part alone, to where that part ends.
    if (n.trips[s.parts[k - 1].trip].next != s.parts[k].trip || s.parts[k].board != 0) laps = false;
  }
  line.child("extTimetableLink")
      .attr("key", laps ? rideKey(first.trip, tripDay, first.board, last.alight, static_cast<int>(s.parts.size()) - 1)
                        : rideKey(first.trip, tripDay, first.board, first.alight));
}

// The stations passed between the ends (where one trip goes on as the next,
// the station between them once).
void writePassedStations(Node& line, const RouteContext& c, const Segment& s) {
  if (s.hops.size() <= 1) return;
  const Network& n = c.n;
  Node& transit = line.child("lineTransitInfoList");
  for (std::size_t part = 0; part < s.parts.size(); ++part) {
    const Ride& r = s.parts[part];
    const Trip& t = n.trips[r.trip];
    const Pattern& tp = n.patterns[t.pattern];
    // A part followed by another includes its last point, since that station lies between the
    // ends, and the next part starts after its boarding point so it is not repeated. Boarding at 2
    // and alighting at 5, then 0 to 3, writes points 3, 4, 5 and then 1, 2.
    const int lastPoint = part + 1 < s.parts.size() ? r.alight : r.alight - 1;
    for (int k = r.board + 1; k <= lastPoint; ++k) {
      const Point& pt = tp.points[k];
      Node& info = transit.add("lineTransitInfo");
      info.attr("type", pt.stops ? "stop" : "skip");
      info.child("station").leaf("stationName", n.stations[pt.station].name);
      // A station the train runs through is listed without a time.
      if (pt.stops) {
        const Moment m = momentOf(c.day, t.start + pt.departure + r.dayOffset);
        writeTime(info, m.hour, m.minute);
      }
    }
  }
}

void writeBlockLines(Node& line, const Network& n, const Segment& s) {
  // Each line is kept once, in the order it is first travelled: hops on A, B and A again give A,
  // B. A sorted set would lose that order.
  std::vector<int> lines;
  for (const Hop& h : s.hops) {
    if (std::find(lines.begin(), lines.end(), h.line) == lines.end()) lines.push_back(h.line);
  }
  Node& block = line.child("blockLineCodeList");
  for (int l : lines) block.add("blockLineCode").text(n.lines[l].number);
}

void writeRideLine(Node& line, LineWriter& w, std::size_t si) {
  const RouteContext& c = w.c;
  const Network& n = c.n;
  const Segment& s = w.r.fares.segments[si];
  const Trip& trip = n.trips[s.parts.front().trip];
  const Pattern& p = n.patterns[trip.pattern];
  const Line& shown = n.lines[s.line];
  const std::string name = n.trainName(trip);
  line.leaf("lineName", name.empty() ? shown.name : name);
  line.leaf("railKind", "電車");
  if (!shown.railKindNote.empty()) line.leaf("railKindNote", shown.railKindNote);
  // A train with a name shows that name in place of the line's, and its kind is then left out.
  if (name.empty() && !p.kind.empty()) line.leaf("kind", p.kind);
  if (const std::string& boundFor = n.boundFor(s.parts.front().trip, s.parts.front().board); !boundFor.empty()) {
    line.leaf("boundFor", boundFor);
  }
  line.leaf("sectionPalette", shown.palette);
  // A point index is valid only in its own trip, so the arrival platform is looked up with the
  // last part's trip and the departure platform with the first's.
  const Ride& last = s.parts.back();
  writeStationPoint(line.child("stationFrom"), n, s.from, c.day, s.departure, n.platform(trip, s.parts.front().board));
  writeStationPoint(line.child("stationTo"), n, s.to, c.day, s.arrival, n.platform(n.trips[last.trip], last.alight));
  writeSectionFares(line, w, si);
  writeCharges(line, w, si);
  writeTimetableLink(line, c, s);
  // A change is timed only between two rides that meet at the same station; staying on the train
  // is no change, and a walk has cleared previousRide.
  if (w.previousRide && !s.staysOn && w.previousRide->to == s.from) {
    // The change at this station, as the search counted it: between the
    // lines the trains stand at there (a train running through from another
    // line stands at that line's platforms), not the lines they are shown as.
    const Ride& left = w.previousRide->parts.back();
    const Ride& boarded = s.parts.front();
    const int minutes = n.changeMinutes(s.from, n.patterns[n.trips[left.trip].pattern].points[left.alight].line,
                                        p.points[boarded.board].line);
    Node& ct = line.child("changeTimeList").add("changeTime");
    ct.attr("type", "real");
    ct.leaf("hour", minutes / 60);
    ct.leaf("min", minutes % 60);
  }
  writePassedStations(line, c, s);
  writeBlockLines(line, n, s);
}

void writeLineList(Node& route, const RouteContext& c, const Candidate& r, bool except) {
  const JourneyFares& f = r.fares;
  // Starting placeGroup at the section count keeps the fare groups apart: with 3 sections they
  // take 1 to 3, and the first paid way to a place becomes 4.
  LineWriter w{c, r, except, 0, 0, static_cast<int>(f.sections.size()), std::vector<char>(f.sections.size(), 0),
               nullptr};
  Node& lineList = route.child("lineList");
  for (std::size_t si = 0; si < f.segments.size(); ++si) {
    const Segment& s = f.segments[si];
    Node& line = lineList.add("line");
    // A ride that stays on the train shares the group of the line before; a walk or a newly
    // boarded train opens the next.
    if (!(s.ride && s.staysOn)) ++w.trainGroup;
    line.attr("groupId", std::to_string(w.trainGroup));
    if (s.ride) {
      writeRideLine(line, w, si);
      w.previousRide = &s;
    } else {
      writeMoveLine(line, w, s);
      w.previousRide = nullptr;
    }
  }
}

}  // namespace

void writeRoute(Node& route, const RouteContext& c, const Candidate& r, bool sub, int group) {
  // The request's pass is not enough: on a route it does not touch, the except amounts are left
  // out altogether.
  const bool except = c.pass && r.fares.passTouches;
  writeSuggestion(route, sub, group);
  writeTimes(route, c.day, r.journey);
  writeTotals(route, r.fares, r.placeFare, except);
  route.leaf("previousnextTrainKey", routeKeyOf(c.n, c.day, r.journey));
  writeCommuterFares(route, c.n, r.fares);
  writeLineList(route, c, r, except);
}

void writeCondition(Node& trainDoc, const Network& n, const End& from, const End& to, Date date, int hour,
                    int minute) {
  Node& condition = trainDoc.child("condition");
  Node& sf = condition.child("stationFrom");
  // The flag marks the departure side and picks the code and fallback name of a place; for a
  // station it has no effect.
  sf.attr("code", from.code(n, true));
  sf.leaf("stationName", from.shownName(n, true));
  Node& st = condition.child("stationTo");
  st.attr("code", to.code(n, false));
  st.leaf("stationName", to.shownName(n, false));
  writeDate(condition, date);
  writeTime(condition, hour, minute);
}

}  // namespace gateway::engine
