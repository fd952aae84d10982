#include "RoutePlanning.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace gateway::engine {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int transfersOf(const Journey& j) {
  int extra = 0;
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Access || l.kind == Leg::Kind::Egress) ++extra;
  }
  return std::max(0, j.rides + extra - 1);
}

namespace {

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
  Run(std::vector<Endpoint> o, std::vector<Endpoint> t, int at, const std::vector<char>* ex, bool onlySameDay)
      : origins(std::move(o)), targets(std::move(t)), time(at), excluded(ex), sameDay(onlySameDay) {}
  std::vector<Endpoint> origins, targets;
  int time = 0;
  const std::vector<char>* excluded = nullptr;
  bool sameDay = false;
  int maxRides = 8;
  std::optional<int> limit;
  std::optional<Ride> stayOn;
  bool ownEnds = true;  // the search's own ends and via stations
  std::vector<Journey> known;
  int minRides = 0;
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
  q.known = r.known;
  for (Journey& j : q.known) shiftJourney(j, -shift);
  q.minRides = r.minRides;
  q.days = {s.n.dayKind(frame), s.n.dayKind(frame.plus(forward ? 1 : -1))};
  q.excluded = r.excluded;
  q.maxRides = r.maxRides;
  q.sameDayOnly = r.sameDay;
  if (r.limit) q.limit = *r.limit - shift;
  if (r.stayOn) {
    q.stayOn = *r.stayOn;
    q.stayOn->dayOffset -= shift;
  }
  if (r.ownEnds) {
    q.vias = s.vias;
    // The bounds depend on the ends and via stations only: one pair per request.
    auto& bounds = forward ? s.forwardBounds : s.backwardBounds;
    if (!bounds) bounds = s.planner.bounds(q, !forward);
    q.bounds = bounds;
  }
  q.byFare = s.byFare;
  if (s.byFare && s.pass) {
    q.covered = [&n = s.n, pass = s.pass](int a, int b, int line) { return pass->covers(n, Hop{a, b, line}); };
  }
  auto out = forward ? s.planner.earliestArrival(q) : s.planner.latestDeparture(q);
  for (Journey& j : out) shiftJourney(j, shift);
  return out;
}

// Joins two journeys where one ends and the other starts; a train passed
// through stays one ride.
void append(Journey& total, Journey part) {
  if (total.legs.empty()) {
    total = std::move(part);
    return;
  }
  if (!part.legs.empty()) {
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

using Signature = std::vector<std::tuple<int, int, int, int>>;

Signature signatureOf(const Journey& j) {
  Signature sig;
  for (const Leg& l : j.legs) {
    if (l.kind == Leg::Kind::Ride) sig.push_back({l.ride.trip, l.ride.dayOffset, l.ride.board, l.ride.alight});
    else sig.push_back({-1 - static_cast<int>(l.kind), l.from, l.to, l.departure});
  }
  return sig;
}

// The latest departure that still makes a found arrival (and the earliest
// arrival for a found departure), with no more rides and, by fare, costing
// no more.
Journey tighten(const Search& s, const Journey& j, const std::vector<char>* excluded, bool sameDay, bool wasForward) {
  Run r(s.origins, s.targets, wasForward ? j.arrival : j.departure, excluded, sameDay);
  r.maxRides = j.rides;
  r.limit = wasForward ? j.departure : j.arrival;
  const Journey* best = nullptr;
  const auto better = searchFrom(s, r, !wasForward);
  for (const Journey& b : better) {
    if (b.rides > j.rides || (s.byFare && b.fare > j.fare)) continue;
    if (!best || (wasForward ? b.departure > best->departure : b.arrival < best->arrival)) best = &b;
  }
  if (!best || (wasForward ? best->departure < j.departure : best->arrival > j.arrival)) return j;
  return *best;
}

// b arrives (leaves, by arrival time) no sooner, with no fewer rides and no
// lower fare estimate.
bool noBetter(const Journey& b, const Journey& a, bool forward, bool byFare) {
  return (forward ? b.arrival >= a.arrival : b.departure <= a.departure) && b.rides >= a.rides &&
         (!byFare || b.fare >= a.fare);
}

// The journeys of one search from a time (to a time, by arrival time), each
// made as tight as it goes. After a first search (`earlier`, with the fewest
// rides any journey has) the trains of its journeys one departure later are
// found first, on their own lines only; the search then looks only for what
// does better, which spares it most of the network.
std::vector<Journey> journeysAt(const Search& s, int time, const std::vector<char>& excluded, bool forward,
                                bool sameDay, const std::vector<Journey>& earlier, int minRides) {
  Run r(s.origins, s.targets, time, &excluded, sameDay);
  if (!earlier.empty()) {
    std::vector<char> theirLines(s.n.patterns.size(), 1);
    for (const Journey& j : earlier) {
      for (const Leg& l : j.legs) {
        if (l.kind == Leg::Kind::Ride) {
          const int p = s.n.trips[l.ride.trip].pattern;
          theirLines[p] = excluded[p];
        }
      }
    }
    Run again = r;
    again.excluded = &theirLines;
    r.known = searchFrom(s, again, forward);
    r.minRides = minRides;
  }
  std::vector<Journey> found = searchFrom(s, r, forward);
  for (const Journey& k : r.known) {
    if (std::none_of(found.begin(), found.end(), [&](const Journey& f) { return noBetter(k, f, forward, s.byFare); })) {
      found.push_back(k);
    }
  }
  for (Journey& j : found) j = tighten(s, j, &excluded, sameDay, forward);
  return found;
}

// Whether a route waits overnight in a station that the first trains of the
// next service day would have spared: the earliest arrival leaving at 03:00,
// asked once per boundary.
class Overnight {
 public:
  Overnight(const Search& s, const std::vector<char>& excluded) : s_(s), excluded_(excluded) {}

  bool drops(const Journey& j) {
    const auto boundary = overnightWait(j);
    if (!boundary) return false;
    auto it = firstArrival_.find(*boundary);
    if (it == firstArrival_.end()) it = firstArrival_.emplace(*boundary, firstTrainsArrival(*boundary)).first;
    return it->second <= j.arrival + kSparedMinutes;
  }

 private:
  static constexpr int kSparedMinutes = 30;

  int firstTrainsArrival(int boundary) const {
    Run r(s_.origins, s_.targets, boundary, &excluded_, false);
    int best = kNoTime;
    for (const Journey& j : searchFrom(s_, r, true)) best = std::min(best, j.arrival);
    return best;
  }

  const Search& s_;
  const std::vector<char>& excluded_;
  std::map<int, int> firstArrival_;
};

// Adds a route unless one of the list dominates it; drops those it dominates.
void addCandidate(std::vector<Candidate>& list, Candidate c, bool byFare) {
  for (const Candidate& o : list) {
    if (dominates(o, c, byFare)) return;
  }
  std::erase_if(list, [&](const Candidate& o) { return dominates(c, o, byFare); });
  list.push_back(std::move(c));
}

}  // namespace

bool sameRoute(const Journey& a, const Journey& b) { return signatureOf(a) == signatureOf(b); }

bool dominates(const Candidate& a, const Candidate& b, bool byFare) {
  const Journey& x = a.journey;
  const Journey& y = b.journey;
  if (x.departure < y.departure || x.arrival > y.arrival || a.transfers > b.transfers) return false;
  if (byFare && a.fare > b.fare) return false;
  if (x.departure > y.departure || x.arrival < y.arrival || a.transfers < b.transfers) return true;
  return a.fare < b.fare;
}

std::optional<int> overnightWait(const Journey& j) {
  for (std::size_t i = 1; i < j.legs.size(); ++i) {
    const int arrivedDay = floorDiv(j.legs[i - 1].arrival - kServiceDayStart, kDayMinutes);
    const int leavesDay = floorDiv(j.legs[i].departure - kServiceDayStart, kDayMinutes);
    if (arrivedDay < leavesDay) return kServiceDayStart + leavesDay * kDayMinutes;
  }
  return std::nullopt;
}

std::vector<Candidate> collect(const Search& s, Mode mode, int time, const std::vector<char>& excluded, int wanted,
                               const Keep& keep, const Pricer& price) {
  const bool forward = mode == Mode::Departure || mode == Mode::FirstTrain;
  const bool sameDay = mode == Mode::FirstTrain || mode == Mode::LastTrain;
  std::vector<Candidate> out;
  std::set<Signature> seen;
  Overnight overnight(s, excluded);
  std::vector<Journey> earlier;
  int minRides = 0;
  int t = time;
  for (int iteration = 0; iteration < 8 && static_cast<int>(out.size()) < wanted; ++iteration) {
    std::vector<Journey> found = journeysAt(s, t, excluded, forward, sameDay, earlier, minRides);
    if (found.empty()) break;
    if (iteration == 0) {
      minRides = found.front().rides;
      for (const Journey& j : found) minRides = std::min(minRides, j.rides);
    }
    int nextTime = forward ? kNoTime : -kNoTime;
    for (const Journey& j : found) {
      nextTime = forward ? std::min(nextTime, j.departure + 1) : std::max(nextTime, j.arrival - 1);
    }
    earlier = found;
    for (Journey& j : found) {
      if (!keep(j) || !seen.insert(signatureOf(j)).second || overnight.drops(j)) continue;
      addCandidate(out, price(std::move(j)), s.byFare);
    }
    if ((forward && nextTime <= t) || (!forward && nextTime >= t)) break;
    t = nextTime;
  }
  return out;
}

std::optional<Journey> chosenTrainJourney(const Search& search, const End& from, const End& to,
                                          const RideKey& chosen) {
  // The ways to and from the train by time: the train is the traveller's choice.
  Search s = search;
  s.byFare = false;
  const Network& n = s.n;
  // The chosen train over its trips, one ride each, staying on between them.
  Journey middle;
  for (const RidePart& part : rideParts(n, chosen)) {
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
  if (middle.legs.empty()) return std::nullopt;
  const Leg boarded = middle.legs.front();
  const Leg alighted = middle.legs.back();
  const int boardLine = n.patterns[n.trips[boarded.ride.trip].pattern].points[boarded.ride.board].line;
  const int alightLine = n.patterns[n.trips[alighted.ride.trip].pattern].points[alighted.ride.alight].line;
  middle.rides = 1;
  middle.departure = boarded.departure;
  middle.arrival = alighted.arrival;
  Journey total;
  if (from.place || from.station != boarded.from) {
    Run r(s.origins, {Endpoint{boarded.from, 0, -1, boardLine}}, boarded.departure, &s.excluded, false);
    r.ownEnds = false;
    auto before = searchFrom(s, r, false);
    if (before.empty()) return std::nullopt;
    total = before.back();
  }
  append(total, middle);
  if (to.place || to.station != alighted.to) {
    Run r({Endpoint{alighted.to, 0, -1, alightLine}}, s.targets, alighted.arrival, &s.excluded, false);
    r.stayOn = Ride{alighted.ride.trip, 0, alighted.ride.alight, alighted.ride.alight};
    r.ownEnds = false;
    auto after = searchFrom(s, r, true);
    if (after.empty()) return std::nullopt;
    append(total, after.back());
  }
  total.departure = total.legs.front().departure;
  total.arrival = total.legs.back().arrival;
  return total;
}

}  // namespace gateway::engine
