// One RAPTOR search: labels from the origins round by round, then the
// journeys to the targets.
#include <algorithm>
#include <optional>
#include <tuple>

#include "RaptorView.h"

namespace gateway::engine {

namespace {

using View = Planner::View;

enum class From : std::uint8_t { Origin, Ride, Foot };

// What the journey up to a label has cost: the fare sections closed so far
// and the charges of its rides, and the section still open.
struct FareState {
  int settled = 0;
  int kmTenths = 0;
  int system = -1;  // the open section's fare system (-1: none open)
  std::uint8_t mask = 0;
};

// How the traveller can stand at a stop point: when there, when ready to
// board a train there (a train of the same line needs its minutes), at what
// cost so far, having passed how many via stations, and how he came.
struct Label {
  int arrival = 0, ready = 0;
  int fare = 0;
  FareState fareState;
  int stopPoint = -1;
  int parent = -1;  // the label this one goes on from
  From kind = From::Origin;
  std::uint8_t round = 0, level = 0;
  // A ride: the trip, its day, the stop indexes boarded and left, and the
  // train's earlier trips when it went on as this one.
  int trip = -1, dayOffset = 0, board = 0, alight = 0, chain = -1;
  int index = -1;  // Foot: footpath of the parent's stop point; Origin: endpoint
};

// A traveller on a train while a route is scanned.
struct Rider {
  int trip = -1, start = 0, dayOffset = 0, board = 0, chain = -1;
  int parent = -1;
  FareState fareState;
  int chargeTenths = 0;
  std::uint8_t level = 0;
  bool dead = false;
};

// A trip ridden to its end that goes on as its next trip.
struct Chain {
  int trip, dayOffset, board, prev;
};

struct TargetLabel {
  int total = 0;  // arrival at the place or station, the walk from the stop included
  int fare = 0;
  int round = 0;
  int label = -1;  // -1: a journey known before the search
};

// What a stop point keeps of each of its labels, next to each other so that
// a label is weighed against the others without reading the labels themselves.
struct BagEntry {
  int arrival = 0, ready = 0, fare = 0;
  int label = -1;
  std::int16_t system = -1;
  std::uint8_t level = 0, round = 0;
  From kind = From::Origin;
  // Ready to board sooner than the others there: the next round boards from
  // it (a label that only arrives sooner is walked on from, not boarded from).
  bool boards = true;
};

// The labels of every stop point: a few in place, more (searches by fare or
// via stations) in a list of their own.
class Bags {
 public:
  void reset(int stops) {
    for (int sp : touched_) {
      count_[sp] = 0;
      more_[sp].clear();
    }
    touched_.clear();
    if (count_.size() != static_cast<std::size_t>(stops)) {
      count_.assign(stops, 0);
      inPlace_.assign(static_cast<std::size_t>(stops) * kInPlace, {});
      more_.assign(stops, {});
    }
  }
  std::pair<BagEntry*, int> at(int sp) {
    if (count_[sp] == kMoved) return {more_[sp].data(), static_cast<int>(more_[sp].size())};
    return {&inPlace_[static_cast<std::size_t>(sp) * kInPlace], count_[sp]};
  }
  void add(int sp, const BagEntry& e) {
    if (count_[sp] == 0) touched_.push_back(sp);  // perhaps again after an erase: reset takes it twice
    if (count_[sp] == kMoved) {
      more_[sp].push_back(e);
    } else if (count_[sp] < kInPlace) {
      inPlace_[static_cast<std::size_t>(sp) * kInPlace + count_[sp]++] = e;
    } else {
      auto [first, n] = at(sp);
      more_[sp].assign(first, first + n);
      more_[sp].push_back(e);
      count_[sp] = kMoved;
    }
  }
  template <typename F>
  void erase(int sp, F&& drop) {
    if (count_[sp] == kMoved) {
      std::erase_if(more_[sp], drop);
      return;
    }
    BagEntry* first = &inPlace_[static_cast<std::size_t>(sp) * kInPlace];
    count_[sp] = static_cast<std::uint8_t>(std::remove_if(first, first + count_[sp], drop) - first);
  }

 private:
  static constexpr int kInPlace = 3;
  static constexpr std::uint8_t kMoved = 255;
  std::vector<std::uint8_t> count_;
  std::vector<BagEntry> inPlace_;
  std::vector<std::vector<BagEntry>> more_;
  std::vector<int> touched_;
};

// Scratch reused by the searches of a thread.
struct Scratch {
  std::vector<Label> pool;
  Bags bags;
  std::vector<int> previous, created;  // stop points with labels of the last round and of this one
  std::vector<char> marked;            // per stop point: in `created`
  std::vector<char> boarding;          // per stop point: in `previous`
  std::vector<int> firstAt;            // per route: its place in the queue
  std::vector<Rider> riders;
  std::vector<int> walkers;
};

class Search {
 public:
  Search(const Network& n, const FareEstimator& fares, const View& view, const Query& q, bool mirrored)
      : n_(n),
        fares_(fares),
        view_(view),
        q_(q),
        mirrored_(mirrored),
        s_(scratch()),
        bounds_(q.bounds ? q.bounds : boundsIn(n, view, q.origins, q.targets, q.vias)),
        rounds_(std::clamp(q.maxRides, 0, 12) + 1) {}

  std::vector<Journey> run() {
    reset();
    seedTargets();
    bool work = seedOrigins(q_.time);
    for (round_ = 1; round_ < rounds_ && work; ++round_) work = runRound();
    for (int sp : s_.previous) s_.boarding[sp] = 0;
    return journeys();
  }

 private:
  static Scratch& scratch() {
    thread_local Scratch s;
    return s;
  }

  int vias() const { return static_cast<int>(q_.vias.size()); }
  int station(int sp) const { return n_.stopPoints[sp].station; }

  // The level after standing at a station: the next via stations it is.
  std::uint8_t promote(std::uint8_t level, int st) const {
    while (level < vias() && q_.vias[level] == st) ++level;
    return level;
  }

  void reset() {
    const int stops = static_cast<int>(n_.stopPoints.size());
    // A thread may search another network than the last time.
    s_.bags.reset(stops);
    if (s_.marked.size() != static_cast<std::size_t>(stops)) {
      s_.marked.assign(stops, 0);
      s_.boarding.assign(stops, 0);
    }
    s_.pool.clear();
    s_.previous.clear();
    s_.created.clear();
    s_.firstAt.assign(view_.routes.size(), -1);
    egress_.assign(stops, -1);
    egressEntry_.assign(stops, -1);
    chains_.clear();
    targets_.clear();
    bestUpTo_.assign(rounds_, q_.limit ? *q_.limit + 1 : kNoTime);
    round_ = 0;
  }

  // ---- Fares ----

  int fareOf(const FareState& f) const { return f.settled + fares_.fare(f.system, f.kmTenths, f.mask); }
  void settle(FareState& f) const {
    f.settled = fareOf(f);
    f.system = -1;
    f.kmTenths = 0;
    f.mask = 0;
  }
  int riderFare(const Rider& r, Charge charge) const {
    return fareOf(r.fareState) + fares_.charge(charge, r.chargeTenths);
  }
  bool hopCovered(int hop) {
    if (!q_.covered) return false;
    if (covered_.empty()) covered_.assign(view_.hops.size(), -1);
    if (covered_[hop] < 0) {
      const View::FareHop& h = view_.hops[hop];
      covered_[hop] = q_.covered(h.from, h.to, h.line) ? 1 : 0;
    }
    return covered_[hop] == 1;
  }
  // The rider's cost after riding from stop index i to i + 1.
  void advance(Rider& r, const View::Route& route, int i) {
    for (int h = route.hopStart[i]; h < route.hopStart[i + 1]; ++h) {
      const View::FareHop& hop = view_.hops[h];
      if (route.charge != Charge::None) r.chargeTenths += hop.kmTenths;
      FareState& f = r.fareState;
      if (hopCovered(h)) {
        settle(f);
        continue;
      }
      if (hop.system != f.system) {
        settle(f);
        f.system = hop.system;
        f.mask = fares_.areaMask(hop.system, hop.from);
      }
      f.kmTenths += hop.kmTenths;
      f.mask &= fares_.areaMask(hop.system, hop.to);
    }
  }

  // ---- Labels ----

  // No worse in anything weighed. A search's rounds only grow, so a label
  // that beats one of an earlier round may take its place: everything the
  // other leads to has been searched, and what comes later has as many rides.
  bool dominates(const BagEntry& a, const BagEntry& b) const {
    if (a.level < b.level || a.arrival > b.arrival || a.ready > b.ready) return false;
    return !q_.byFare || (a.system == b.system && a.fare <= b.fare);
  }

  // Standing at the stop point at that time, at that cost, the traveller can
  // no longer beat a journey already at a target (or arrive by the limit).
  bool hopelessAt(int sp, std::uint8_t level, int arrival, int fare) const {
    const int toGo = bounds_->minutes[level][sp];
    return toGo >= kNoTime || hopeless(arrival + toGo, fare);
  }

  // Nothing arriving then (or later) with the rides of this round can beat a
  // journey already at a target.
  bool hopeless(int arrival, int fare) const {
    if (arrival >= bestUpTo_[round_]) return true;
    if (!q_.byFare) return false;
    for (const TargetLabel& t : targets_) {
      if (t.round <= round_ && t.total <= arrival && t.fare <= fare) return true;
    }
    return false;
  }

  // The entry a label would have at its stop point, unless one there is as
  // good already.
  std::optional<BagEntry> admit(int sp, int arrival, int ready, int fare, int system, std::uint8_t level,
                                From kind) {
    BagEntry e{arrival, ready, fare, static_cast<int>(s_.pool.size()), static_cast<std::int16_t>(system),
               promote(level, station(sp)), static_cast<std::uint8_t>(round_), kind};
    auto [first, count] = s_.bags.at(sp);
    for (int i = 0; i < count; ++i) {
      const BagEntry& o = first[i];
      if (dominates(o, e)) return std::nullopt;
      if (o.level >= e.level && o.ready <= e.ready && (!q_.byFare || (o.system == e.system && o.fare <= e.fare))) {
        e.boards = false;
      }
    }
    return e;
  }

  // Keeps an admitted label at its stop point and drops those it beats.
  void keep(const BagEntry& e, const Label& label) {
    const int sp = label.stopPoint;
    s_.bags.erase(sp, [&](const BagEntry& o) { return dominates(e, o); });
    s_.bags.add(sp, e);
    s_.pool.push_back(label);
    s_.pool.back().level = e.level;
    s_.pool.back().round = e.round;
    if (!s_.marked[sp]) {
      s_.marked[sp] = 1;
      s_.created.push_back(sp);
    }
    noteTarget(e.label);
  }

  // Keeps the label at its stop point unless one there is as good.
  void insert(const Label& l) {
    if (const auto e = admit(l.stopPoint, l.arrival, l.ready, l.fare, l.fareState.system, l.level, l.kind)) keep(*e, l);
  }

  // The labels of a round at a stop point.
  template <typename F>
  void eachNew(int sp, int round, F&& f) {
    auto [first, count] = s_.bags.at(sp);
    for (int i = 0; i < count; ++i) {
      if (first[i].round == round) f(first[i]);
    }
  }

  // ---- Targets ----

  void seedTargets() {
    for (std::size_t e = 0; e < q_.targets.size(); ++e) {
      const Endpoint& t = q_.targets[e];
      if (t.station < 0) continue;
      for (int sp : n_.stations[t.station].stopPoints) {
        if (t.line >= 0 && n_.stopPoints[sp].line != t.line) continue;
        if (egress_[sp] < 0 || t.minutes < egress_[sp]) {
          egress_[sp] = t.minutes;
          egressEntry_[sp] = static_cast<int>(e);
        }
      }
    }
    // What is known to be possible bounds the search from the start: a
    // journey with the fewest rides there are bounds those with more too.
    for (const Journey& j : q_.known) {
      const int total = mirrored_ ? -j.departure : j.arrival;
      addTarget({total, j.fare, j.rides <= q_.minRides ? 0 : j.rides, -1});
    }
  }

  void noteTarget(int index) {
    const Label& l = s_.pool[index];
    if (egress_[l.stopPoint] < 0 || l.level < vias()) return;
    addTarget({l.arrival + egress_[l.stopPoint], l.fare, l.round, index});
  }

  void addTarget(const TargetLabel& t) {
    if (q_.limit && t.total > *q_.limit) return;
    auto beats = [&](const TargetLabel& a, const TargetLabel& b) {
      return a.total <= b.total && a.round <= b.round && (!q_.byFare || a.fare <= b.fare);
    };
    for (const TargetLabel& o : targets_) {
      if (beats(o, t)) return;
    }
    std::erase_if(targets_, [&](const TargetLabel& o) { return beats(t, o); });
    targets_.push_back(t);
    // By fare a later arrival may still be cheaper: the list above weighs it.
    if (q_.byFare) return;
    for (int k = t.round; k < rounds_; ++k) bestUpTo_[k] = std::min(bestUpTo_[k], t.total);
  }

  // ---- Round 0: the origins and the walks from them ----

  bool seedOrigins(int time) {
    for (std::size_t e = 0; e < q_.origins.size(); ++e) {
      const Endpoint& o = q_.origins[e];
      if (o.station < 0) continue;
      const int t = time + o.minutes;
      for (int sp : n_.stations[o.station].stopPoints) {
        if (o.line >= 0 && n_.stopPoints[sp].line != o.line) continue;
        Label l;
        l.arrival = t;
        l.ready = o.line >= 0 ? t + n_.sameLineChange[sp] : t;
        l.stopPoint = sp;
        l.kind = From::Origin;
        l.index = static_cast<int>(e);
        insert(l);
      }
    }
    walkFromLabelsOf(From::Origin);
    return closeRound();
  }

  // From an origin on a train the changes to other lines count; from a
  // station every line is boarded where it stands.
  bool walksOnly(const Label& l) const { return l.kind == From::Origin && q_.origins[l.index].line < 0; }

  // The labels of this round that came this way walk and change on (the
  // stop points they reach join the list; they walk no further).
  void walkFromLabelsOf(From kind) {
    std::vector<int>& from = s_.walkers;
    for (std::size_t k = 0, arrived = s_.created.size(); k < arrived; ++k) {
      from.clear();
      eachNew(s_.created[k], round_, [&](const BagEntry& e) {
        if (e.kind == kind) from.push_back(e.label);
      });
      for (int index : from) walkFrom(index, walksOnly(s_.pool[index]));
    }
  }

  // Walks to other stations, and changes to the other lines of the station
  // (unless walksOnly).
  void walkFrom(int index, bool walksOnly) {
    const int sp = s_.pool[index].stopPoint;
    const auto& paths = n_.footpaths[sp];
    for (std::size_t f = 0; f < paths.size(); ++f) {
      if (walksOnly && !paths[f].walk) continue;
      const Label& from = s_.pool[index];
      Label l;
      l.arrival = from.arrival + paths[f].minutes;
      l.ready = l.arrival;
      l.fareState = from.fareState;
      if (paths[f].walk) settle(l.fareState);  // a walk between stations ends a fare section
      l.fare = q_.byFare ? fareOf(l.fareState) : 0;
      if (hopelessAt(paths[f].to, from.level, l.arrival, l.fare)) continue;
      l.stopPoint = paths[f].to;
      l.parent = index;
      l.kind = From::Foot;
      l.level = from.level;
      l.index = static_cast<int>(f);
      insert(l);
    }
  }

  // The stop points where this round left labels to board from are those the
  // next round scans. False when there are none: nothing is left to do.
  bool closeRound() {
    for (int sp : s_.previous) s_.boarding[sp] = 0;
    s_.previous.clear();
    for (int sp : s_.created) {
      s_.marked[sp] = 0;
      bool boards = false;
      eachNew(sp, round_, [&](const BagEntry& e) { boards |= e.boards; });
      if (boards) {
        s_.boarding[sp] = 1;
        s_.previous.push_back(sp);
      }
    }
    s_.created.clear();
    return !s_.previous.empty();
  }

  // ---- Round k: trains from where the last round arrived ----

  bool runRound() {
    const auto queue = queueRoutes();
    continuations_.clear();
    if (round_ == 1 && q_.stayOn) stayOnTrain();
    for (auto [route, first] : queue) scanRoute(route, first);
    for (std::size_t c = 0; c < continuations_.size(); ++c) {
      auto [rider, route] = continuations_[c];
      scanFixed(route, rider);
    }
    walkFromLabelsOf(From::Ride);
    return closeRound();
  }

  // The routes through the stop points of the last round's labels, each from
  // its first such stop.
  std::vector<std::pair<int, int>> queueRoutes() {
    std::vector<std::pair<int, int>> queue;
    for (int sp : s_.previous) {
      for (auto [route, i] : view_.routesAt[sp]) {
        if (q_.excluded && (*q_.excluded)[route]) continue;
        int& at = s_.firstAt[route];
        if (at < 0) {
          at = static_cast<int>(queue.size());
          queue.push_back({route, i});
        } else {
          queue[at].second = std::min(queue[at].second, i);
        }
      }
    }
    for (auto [route, i] : queue) s_.firstAt[route] = -1;
    return queue;
  }

  // The first trip of the route leaving stop index i at readyAt or later, on
  // the service day or the next (the previous, mirrored); with goesOn, the
  // first of them that goes on as another trip.
  Rider earliestTrip(const View::Route& r, int i, int readyAt, bool goesOn = false) const {
    Rider best;
    for (int d = 0; d < 2; ++d) {
      if (d == 1 && q_.sameDayOnly) break;
      const int offset = d * kDayMinutes;
      const auto& list = r.trips[dayKindIndex(q_.days[d])];
      const int need = readyAt - offset - r.departure[i];
      auto it = std::lower_bound(list.begin(), list.end(), std::pair<int, int>{need, -1});
      // A few trips on at most: the train that goes on is one of the next.
      for (int look = 0; goesOn && look < 8 && it != list.end() && view_.tripNext[it->second] < 0; ++look) ++it;
      if (it == list.end() || (goesOn && view_.tripNext[it->second] < 0)) continue;
      if (best.trip < 0 || it->first + offset < best.start) {
        best.trip = it->second;
        best.start = it->first + offset;
        best.dayOffset = offset;
        best.board = i;
      }
    }
    return best;
  }

  // An earlier train is as good as a later one unless it ends where the
  // later one goes on as another trip.
  bool ridersDominate(const Rider& a, const Rider& b, Charge charge) const {
    if (a.start > b.start || a.level < b.level) return false;
    if (view_.tripNext[a.trip] < 0 && view_.tripNext[b.trip] >= 0) return false;
    return !q_.byFare ||
           (a.fareState.system == b.fareState.system && riderFare(a, charge) <= riderFare(b, charge));
  }

  void addRider(std::vector<Rider>& riders, const Rider& r, Charge charge) {
    for (const Rider& o : riders) {
      if (!o.dead && ridersDominate(o, r, charge)) return;
    }
    for (Rider& o : riders) {
      if (!o.dead && ridersDominate(r, o, charge)) o.dead = true;
    }
    riders.push_back(r);
  }

  // The riders leave the train at stop index i; those that cannot help any
  // more are dropped. True when a label was kept.
  bool alight(const View::Route& r, int i, std::vector<Rider>& riders) {
    bool kept = false;
    const int sp = r.stopPoint[i];
    for (Rider& rider : riders) {
      if (rider.dead || i <= rider.board) continue;
      const int t = rider.start + r.arrival[i];
      const int fare = q_.byFare ? riderFare(rider, r.charge) : 0;
      if (hopelessAt(sp, rider.level, t, fare)) {
        rider.dead = true;  // nothing further on this trip can help
        continue;
      }
      const auto e = admit(sp, t, t + n_.sameLineChange[sp], fare, rider.fareState.system, rider.level, From::Ride);
      if (!e) continue;
      Label l;
      l.arrival = t;
      l.ready = e->ready;
      l.fareState = rider.fareState;
      l.fareState.settled += fares_.charge(r.charge, rider.chargeTenths);
      l.fare = fare;
      l.stopPoint = sp;
      l.parent = rider.parent;
      l.kind = From::Ride;
      l.trip = rider.trip;
      l.dayOffset = rider.dayOffset;
      l.board = rider.board;
      l.alight = i;
      l.chain = rider.chain;
      keep(*e, l);
      kept = true;
    }
    for (Rider& rider : riders) {
      if (!rider.dead) rider.level = promote(rider.level, station(sp));
    }
    return kept;
  }

  // A train already scanned leaves stop index i before the label is ready:
  // any train it boards comes later and is no better (unless it goes on and
  // that one does not; by fare, unless it would cost less): addRider would
  // drop it, so the trains need not be searched.
  bool caughtSooner(const std::vector<Rider>& riders, const View::Route& r, int i, const BagEntry& e) const {
    for (const Rider& rider : riders) {
      if (rider.dead || rider.level < e.level || rider.start + r.departure[i] >= e.ready) continue;
      if (r.goesOn && view_.tripNext[rider.trip] < 0) continue;
      if (!q_.byFare || (rider.fareState.system == e.system && riderFare(rider, r.charge) <= e.fare)) return true;
    }
    return false;
  }

  // Travellers of the last round at stop index i board the first train they can.
  void boardAt(const View::Route& r, int i, std::vector<Rider>& riders) {
    if (!s_.boarding[r.stopPoint[i]]) return;
    eachNew(r.stopPoint[i], round_ - 1, [&](const BagEntry& e) {
      if (!e.boards || caughtSooner(riders, r, i, e)) return;
      for (bool goesOn : {false, true}) {
        if (goesOn && !r.goesOn) break;
        Rider rider = earliestTrip(r, i, e.ready, goesOn);
        if (rider.trip < 0) continue;
        rider.parent = e.label;
        if (q_.byFare) rider.fareState = s_.pool[e.label].fareState;
        rider.level = e.level;
        addRider(riders, rider, r.charge);
        if (view_.tripNext[rider.trip] >= 0) break;  // the first train goes on itself
      }
    });
  }

  void scanRoute(int routeIndex, int first) {
    const View::Route& r = view_.routes[routeIndex];
    std::vector<Rider>& riders = s_.riders;
    riders.clear();
    const int count = static_cast<int>(r.stopPoint.size());
    for (int i = first; i < count; ++i) {
      alight(r, i, riders);
      boardAt(r, i, riders);
      std::erase_if(riders, [](const Rider& x) { return x.dead; });
      if (q_.byFare && i + 1 < count) {
        for (Rider& rider : riders) advance(rider, r, i);
      }
    }
    for (const Rider& rider : riders) goOn(rider);
  }

  // A train the traveller is on already (a stop passed without a change).
  void scanFixed(int routeIndex, Rider rider) {
    const View::Route& r = view_.routes[routeIndex];
    std::vector<Rider> riders{rider};
    bool improved = false;
    const int count = static_cast<int>(r.stopPoint.size());
    for (int i = rider.board; i < count && !riders.front().dead; ++i) {
      improved |= alight(r, i, riders);
      if (q_.byFare && i + 1 < count) advance(riders.front(), r, i);
    }
    if (improved && !riders.front().dead) goOn(riders.front());
  }

  // A train that goes on as another trip: the rider stays on.
  void goOn(const Rider& rider) {
    const int next = view_.tripNext[rider.trip];
    if (next < 0) return;
    const int nextRoute = n_.trips[next].pattern;
    if (q_.excluded && (*q_.excluded)[nextRoute]) return;
    chains_.push_back({rider.trip, rider.dayOffset, rider.board, rider.chain});
    Rider c = rider;
    c.trip = next;
    c.start = view_.tripStart[next] + rider.dayOffset;
    c.board = 0;
    c.chain = static_cast<int>(chains_.size()) - 1;
    continuations_.push_back({c, nextRoute});
  }

  void stayOnTrain() {
    const Ride& ride = *q_.stayOn;
    const Trip& trip = n_.trips[ride.trip];
    const View::Route& r = view_.routes[trip.pattern];
    for (std::size_t i = 0; i < r.point.size(); ++i) {
      if (r.point[i] != ride.board) continue;
      Rider rider;
      rider.trip = ride.trip;
      rider.start = view_.tripStart[ride.trip] + ride.dayOffset;
      rider.dayOffset = ride.dayOffset;
      rider.board = static_cast<int>(i);
      // Standing on the train at the origin: its label there.
      eachNew(r.stopPoint[i], 0, [&](const BagEntry& e) {
        if (e.kind == From::Origin) rider.parent = e.label;
      });
      if (rider.parent < 0) continue;
      rider.fareState = s_.pool[rider.parent].fareState;
      rider.level = s_.pool[rider.parent].level;
      scanFixed(trip.pattern, rider);
    }
  }

  // ---- The journeys ----

  std::vector<Journey> journeys() {
    std::sort(targets_.begin(), targets_.end(), [](const TargetLabel& a, const TargetLabel& b) {
      return std::tie(a.round, a.total, a.fare) < std::tie(b.round, b.total, b.fare);
    });
    std::vector<Journey> out;
    for (const TargetLabel& t : targets_) {
      if (t.label < 0) continue;
      Journey j = journeyOf(t);
      if (!j.legs.empty()) out.push_back(std::move(j));
    }
    return out;
  }

  // The legs of a ride, latest trip first (the train's earlier trips when it
  // went on as this one).
  void rideLegs(const Label& l, std::vector<Leg>& legs) const {
    int trip = l.trip, offset = l.dayOffset, board = l.board, alight = l.alight, chain = l.chain;
    while (true) {
      const View::Route& r = view_.routes[n_.trips[trip].pattern];
      const int start = view_.tripStart[trip] + offset;
      Leg leg;
      leg.kind = Leg::Kind::Ride;
      leg.ride = {trip, offset, r.point[board], r.point[alight]};
      leg.from = station(r.stopPoint[board]);
      leg.to = station(r.stopPoint[alight]);
      leg.departure = start + r.departure[board];
      leg.arrival = start + r.arrival[alight];
      leg.staysOn = chain >= 0;
      legs.push_back(leg);
      if (chain < 0) return;
      const Chain& c = chains_[chain];
      trip = c.trip;
      offset = c.dayOffset;
      board = c.board;
      alight = static_cast<int>(view_.routes[n_.trips[trip].pattern].stopPoint.size()) - 1;
      chain = c.prev;
    }
  }

  Leg accessLeg(const Label& origin) const {
    const Endpoint& o = q_.origins[origin.index];
    Leg a;
    a.kind = Leg::Kind::Access;
    a.to = o.station;
    a.departure = origin.arrival - o.minutes;
    a.arrival = origin.arrival;
    a.endpoint = o.entry;
    return a;
  }

  // Walks back from the target to the origin: the legs in view order.
  std::vector<Leg> legsOf(const TargetLabel& target, int& rides) const {
    std::vector<Leg> legs;
    const Label& last = s_.pool[target.label];
    const Endpoint& t = q_.targets[egressEntry_[last.stopPoint]];
    if (t.minutes > 0 || t.entry >= 0) {
      Leg e;
      e.kind = Leg::Kind::Egress;
      e.from = station(last.stopPoint);
      e.departure = last.arrival;
      e.arrival = target.total;
      e.endpoint = t.entry;
      legs.push_back(e);
    }
    rides = 0;
    for (int index = target.label, guard = 0; index >= 0 && guard < 64; ++guard) {
      const Label& l = s_.pool[index];
      if (l.kind == From::Origin) {
        const Endpoint& o = q_.origins[l.index];
        if (o.minutes > 0 || o.entry >= 0) legs.push_back(accessLeg(l));
        break;
      }
      if (l.kind == From::Foot) {
        const Label& from = s_.pool[l.parent];
        const Footpath& f = n_.footpaths[from.stopPoint][l.index];
        if (f.walk) {
          Leg w;
          w.kind = Leg::Kind::Walk;
          w.from = station(from.stopPoint);
          w.to = station(l.stopPoint);
          w.departure = from.arrival;
          w.arrival = w.departure + f.minutes;
          legs.push_back(w);
        }
      } else {
        ++rides;
        rideLegs(l, legs);
      }
      index = l.parent;
    }
    std::reverse(legs.begin(), legs.end());
    return legs;
  }

  // A mirrored journey back in the real direction of travel and real times.
  static std::vector<Leg> unmirror(const std::vector<Leg>& legs) {
    std::vector<Leg> out;
    for (auto it = legs.rbegin(); it != legs.rend(); ++it) {
      Leg leg = *it;
      std::swap(leg.from, leg.to);
      const int dep = -leg.arrival, arr = -leg.departure;
      leg.departure = dep;
      leg.arrival = arr;
      if (leg.kind == Leg::Kind::Ride) {
        std::swap(leg.ride.board, leg.ride.alight);
        leg.ride.dayOffset = -leg.ride.dayOffset;
      } else if (leg.kind == Leg::Kind::Access) {
        leg.kind = Leg::Kind::Egress;
      } else if (leg.kind == Leg::Kind::Egress) {
        leg.kind = Leg::Kind::Access;
      }
      out.push_back(leg);
    }
    // Staying on belongs to the later trip of the real run.
    for (std::size_t i = out.size(); i-- > 1;) {
      out[i].staysOn = out[i - 1].staysOn && out[i - 1].kind == Leg::Kind::Ride;
    }
    if (!out.empty()) out[0].staysOn = false;
    return out;
  }

  // Walks before the first ride leave just in time for it, walks after the
  // last ride start as it arrives.
  static void alignWalks(std::vector<Leg>& legs) {
    int firstRide = -1, lastRide = -1;
    for (std::size_t i = 0; i < legs.size(); ++i) {
      if (legs[i].kind == Leg::Kind::Ride) {
        if (firstRide < 0) firstRide = static_cast<int>(i);
        lastRide = static_cast<int>(i);
      }
    }
    if (firstRide > 0) {
      int t = legs[firstRide].departure;
      for (int i = firstRide - 1; i >= 0; --i) {
        const int d = legs[i].arrival - legs[i].departure;
        legs[i].arrival = t;
        legs[i].departure = t - d;
        t -= d;
      }
    }
    if (lastRide >= 0) {
      int t = legs[lastRide].arrival;
      for (std::size_t i = lastRide + 1; i < legs.size(); ++i) {
        const int d = legs[i].arrival - legs[i].departure;
        legs[i].departure = t;
        legs[i].arrival = t + d;
        t += d;
      }
    }
  }

  Journey journeyOf(const TargetLabel& target) const {
    Journey j;
    auto legs = legsOf(target, j.rides);
    j.legs = mirrored_ ? unmirror(legs) : std::move(legs);
    alignWalks(j.legs);
    if (j.legs.empty()) return j;
    j.departure = j.legs.front().departure;
    j.arrival = j.legs.back().arrival;
    j.fare = target.fare;
    return j;
  }

  const Network& n_;
  const FareEstimator& fares_;
  const View& view_;
  const Query& q_;
  const bool mirrored_;
  Scratch& s_;
  const std::shared_ptr<const Bounds> bounds_;
  const int rounds_;
  int round_ = 0;
  // Per round: the earliest arrival at a target with no more rides (limit + 1
  // at first; by fare the limit only).
  std::vector<int> bestUpTo_;
  std::vector<int> egress_, egressEntry_;  // per stop point: minutes to the target, its endpoint
  std::vector<Chain> chains_;
  std::vector<std::pair<Rider, int>> continuations_;  // the next trip of a train, its route
  std::vector<TargetLabel> targets_;
  std::vector<signed char> covered_;  // per hop of the view: the pass covers it (-1: not asked yet)
};

}  // namespace

std::vector<Journey> searchIn(const Network& n, const FareEstimator& fares, const Planner::View& view,
                              const Query& query, bool mirrored) {
  return Search(n, fares, view, query, mirrored).run();
}

}  // namespace gateway::engine
