#include "Raptor.h"

#include <algorithm>
#include <map>

namespace gateway::engine {

// The network as RAPTOR scans it: one route per pattern with the stops where
// its trains stop, trips sorted by start per day kind. The mirrored view holds
// every run reversed with negated times.
struct Planner::View {
  struct Route {
    std::vector<int> stopPoint;  // per stop index
    std::vector<int> arrival, departure;  // minutes from the trip's start, in view time
    std::vector<int> point;      // the pattern point of each stop index
    std::array<std::vector<std::pair<int, int>>, 3> trips;  // per day kind: (start, trip), by start
  };
  std::vector<Route> routes;  // per pattern
  std::vector<std::vector<std::pair<int, int>>> routesAt;  // per stop point: (route, stop index)
  std::vector<int> tripStart, tripNext;
};

Planner::Planner(std::shared_ptr<const Network> network)
    : network_(std::move(network)), forward_(std::make_unique<View>()), mirrored_(std::make_unique<View>()) {
  const Network& n = *network_;
  std::map<std::pair<int, int>, int> stopPointOf;
  for (std::size_t i = 0; i < n.stopPoints.size(); ++i) {
    stopPointOf[{n.stopPoints[i].station, n.stopPoints[i].line}] = static_cast<int>(i);
  }
  for (View* view : {forward_.get(), mirrored_.get()}) {
    const bool mirror = view == mirrored_.get();
    view->routes.resize(n.patterns.size());
    view->routesAt.assign(n.stopPoints.size(), {});
    for (std::size_t pi = 0; pi < n.patterns.size(); ++pi) {
      const Pattern& p = n.patterns[pi];
      View::Route& r = view->routes[pi];
      const int last = p.points.back().arrival;
      for (std::size_t k = 0; k < p.points.size(); ++k) {
        const std::size_t j = mirror ? p.points.size() - 1 - k : k;
        const Point& pt = p.points[j];
        if (!pt.stops) continue;
        r.point.push_back(static_cast<int>(j));
        r.stopPoint.push_back(stopPointOf.at({pt.station, pt.line}));
        r.arrival.push_back(mirror ? last - pt.departure : pt.arrival);
        r.departure.push_back(mirror ? last - pt.arrival : pt.departure);
      }
      for (std::size_t i = 0; i < r.stopPoint.size(); ++i) {
        view->routesAt[r.stopPoint[i]].push_back({static_cast<int>(pi), static_cast<int>(i)});
      }
    }
    view->tripStart.resize(n.trips.size());
    view->tripNext.resize(n.trips.size());
    for (std::size_t ti = 0; ti < n.trips.size(); ++ti) {
      const Trip& t = n.trips[ti];
      const Pattern& p = n.patterns[t.pattern];
      view->tripStart[ti] = mirror ? -(t.start + p.points.back().arrival) : t.start;
      view->tripNext[ti] = mirror ? t.prev : t.next;
      for (std::uint8_t bit : {kWeekday, kSaturday, kHoliday}) {
        if (t.days & bit) {
          view->routes[t.pattern].trips[dayKindIndex(bit)].push_back({view->tripStart[ti], static_cast<int>(ti)});
        }
      }
    }
    for (auto& r : view->routes) {
      for (auto& list : r.trips) std::sort(list.begin(), list.end());
    }
  }
}

Planner::~Planner() = default;

namespace {

enum class From : std::uint8_t { None, Origin, Ride, Foot };

struct Parent {
  From kind = From::None;
  std::uint8_t round = 0;
  int trip = -1, dayOffset = 0;
  int board = 0, alight = 0;  // stop indexes of the route
  int chain = -1;             // Ride: the train's earlier trip (staying on)
  int from = -1;              // Foot: stop point; Origin: endpoint index
  int footpath = -1;          // Foot: index into footpaths[from]
};

// A trip ridden to its end that goes on as its next trip.
struct Chain {
  int trip, dayOffset, board, prev;
};

// Labels per round and stop point. The times of round k start as those of
// round k - 1; a parent is written only in the round that improves its label,
// so it is found by going back to the round where the label last changed.
// The parents are not cleared between searches: only written ones are read.
struct Labels {
  int stops = 0;
  std::vector<int> arrival, ready;
  std::vector<Parent> arrivalFrom, readyFrom;
  void reset(int rounds, int n) {
    stops = n;
    const std::size_t size = static_cast<std::size_t>(rounds) * n;
    arrival.assign(size, kNoTime);
    ready.assign(size, kNoTime);
    if (arrivalFrom.size() < size) {
      arrivalFrom.resize(size);
      readyFrom.resize(size);
    }
  }
  std::size_t at(int round, int sp) const { return static_cast<std::size_t>(round) * stops + sp; }
  // The parent of a label as it stood after a round.
  const Parent& arrivalParent(int round, int sp) const {
    while (round > 0 && arrival[at(round, sp)] == arrival[at(round - 1, sp)]) --round;
    return arrivalFrom[at(round, sp)];
  }
  const Parent& readyParent(int round, int sp) const {
    while (round > 0 && ready[at(round, sp)] == ready[at(round - 1, sp)]) --round;
    return readyFrom[at(round, sp)];
  }
};

}  // namespace

std::vector<Journey> Planner::earliestArrival(const Query& query) const { return run(*forward_, query, false); }

std::vector<Journey> Planner::latestDeparture(const Query& query) const {
  // The mirrored search: depart from the targets at the negated arrival time.
  Query q = query;
  std::swap(q.origins, q.targets);
  q.time = -query.time;
  if (query.limit) q.limit = -*query.limit;
  return run(*mirrored_, q, true);
}

std::vector<Journey> Planner::run(const View& view, const Query& query, bool mirrored) const {
  const Network& n = *network_;
  const int stops = static_cast<int>(n.stopPoints.size());
  const int rounds = std::clamp(query.maxRides, 0, 12) + 1;
  // Scratch reused by the searches of a thread.
  thread_local Labels L;
  L.reset(rounds, stops);
  std::vector<Chain> chains;

  // Egress minutes per stop point of the targets.
  std::vector<int> egress(stops, -1), egressEntry(stops, -1);
  for (std::size_t e = 0; e < query.targets.size(); ++e) {
    const Endpoint& t = query.targets[e];
    if (t.station < 0) continue;
    for (int sp : n.stations[t.station].stopPoints) {
      if (t.line >= 0 && n.stopPoints[sp].line != t.line) continue;
      if (egress[sp] < 0 || t.minutes < egress[sp]) {
        egress[sp] = t.minutes;
        egressEntry[sp] = static_cast<int>(e);
      }
    }
  }
  int best = query.limit ? *query.limit + 1 : kNoTime;  // earliest arrival at a target so far
  auto noteTarget = [&](int sp, int t) {
    if (egress[sp] >= 0) best = std::min(best, t + egress[sp]);
  };

  std::vector<char> marked(stops, 0), vehicleMarked(stops, 0);
  std::vector<int> markedList;
  auto mark = [&](int sp) {
    if (!marked[sp]) {
      marked[sp] = 1;
      markedList.push_back(sp);
    }
  };

  // Round 0: the origins and the walks from them. An origin on a train of a
  // line is its stop point only, with the changes from there.
  std::vector<char> changesFrom(stops, 0);
  for (std::size_t e = 0; e < query.origins.size(); ++e) {
    const Endpoint& o = query.origins[e];
    if (o.station < 0) continue;
    const int t = query.time + o.minutes;
    for (int sp : n.stations[o.station].stopPoints) {
      if (o.line >= 0 && n.stopPoints[sp].line != o.line) continue;
      const std::size_t i = L.at(0, sp);
      if (t < L.arrival[i]) {
        const Parent origin{From::Origin, 0, -1, 0, 0, 0, -1, static_cast<int>(e), -1};
        L.arrival[i] = t;
        L.arrivalFrom[i] = origin;
        const int readyAt = o.line >= 0 ? t + n.sameLineChange[sp] : t;
        if (readyAt < L.ready[i]) {
          L.ready[i] = readyAt;
          L.readyFrom[i] = origin;
        }
        changesFrom[sp] = o.line >= 0;
        mark(sp);
        noteTarget(sp, t);
      }
    }
  }
  for (int sp : std::vector<int>(markedList)) {
    const auto& paths = n.footpaths[sp];
    for (std::size_t f = 0; f < paths.size(); ++f) {
      if (!paths[f].walk && !changesFrom[sp]) continue;
      const int t = L.arrival[L.at(0, sp)] + paths[f].minutes;
      const std::size_t j = L.at(0, paths[f].to);
      const Parent p{From::Foot, 0, -1, 0, 0, 0, -1, sp, static_cast<int>(f)};
      if (t < L.arrival[j]) {
        L.arrival[j] = t;
        L.arrivalFrom[j] = p;
        noteTarget(paths[f].to, t);
      }
      if (t < L.ready[j]) {
        L.ready[j] = t;
        L.readyFrom[j] = p;
        mark(paths[f].to);
      }
    }
  }

  struct Current {
    int trip = -1, start = 0, dayOffset = 0, board = 0, chain = -1;
  };
  const auto& excluded = query.excluded;
  auto earliestTrip = [&](const View::Route& r, int i, int readyAt) {
    Current best;
    for (int d = 0; d < 2; ++d) {
      if (d == 1 && query.sameDayOnly) break;
      const int offset = d * kDayMinutes;
      const auto& list = r.trips[dayKindIndex(query.days[d])];
      const int need = readyAt - offset - r.departure[i];
      auto it = std::lower_bound(list.begin(), list.end(), std::pair<int, int>{need, -1});
      if (it == list.end()) continue;
      if (best.trip < 0 || it->first + offset < best.start) best = {it->second, it->first + offset, offset, i, -1};
    }
    return best;
  };

  for (int k = 1; k < rounds && !markedList.empty(); ++k) {
    // Times of round k start as those of round k - 1.
    std::copy_n(L.arrival.begin() + L.at(k - 1, 0), stops, L.arrival.begin() + L.at(k, 0));
    std::copy_n(L.ready.begin() + L.at(k - 1, 0), stops, L.ready.begin() + L.at(k, 0));

    std::vector<std::pair<int, int>> queue;  // route, first stop index
    {
      std::vector<int> firstAt(view.routes.size(), -1);
      for (int sp : markedList) {
        for (auto [route, i] : view.routesAt[sp]) {
          if (excluded && (*excluded)[route]) continue;
          if (firstAt[route] < 0) {
            queue.push_back({route, i});
            firstAt[route] = static_cast<int>(queue.size()) - 1;
          } else {
            auto& q = queue[firstAt[route]];
            q.second = std::min(q.second, i);
          }
        }
      }
    }
    for (int sp : markedList) marked[sp] = 0;
    markedList.clear();
    std::fill(vehicleMarked.begin(), vehicleMarked.end(), 0);
    std::vector<int> vehicleList;

    std::vector<std::pair<Current, int>> continuations;  // the next trip of a train, its route
    auto arriveBy = [&](int sp, int t, const Parent& p) {
      if (t >= best) return false;
      const std::size_t i = L.at(k, sp);
      if (t >= L.arrival[i]) return false;
      L.arrival[i] = t;
      L.arrivalFrom[i] = p;
      noteTarget(sp, t);
      const int readyAt = t + n.sameLineChange[sp];
      if (readyAt < L.ready[i]) {
        L.ready[i] = readyAt;
        L.readyFrom[i] = p;
        mark(sp);
      }
      if (!vehicleMarked[sp]) {
        vehicleMarked[sp] = 1;
        vehicleList.push_back(sp);
      }
      return true;
    };
    auto scan = [&](int routeIndex, int firstStop, Current cur, bool fixed) {
      const View::Route& r = view.routes[routeIndex];
      const int count = static_cast<int>(r.stopPoint.size());
      bool improved = false;
      for (int i = firstStop; i < count; ++i) {
        const int sp = r.stopPoint[i];
        if (cur.trip >= 0 && i > cur.board) {
          const int t = cur.start + r.arrival[i];
          if (t >= best) {
            // Nothing further on this trip can help; a later trip boarded
            // here still may.
            cur.trip = -1;
            if (fixed) return;
          } else {
            improved |= arriveBy(sp, t,
                                 Parent{From::Ride, static_cast<std::uint8_t>(k), cur.trip, cur.dayOffset, cur.board,
                                        i, cur.chain, -1, -1});
          }
        }
        if (fixed) continue;
        const int readyAt = L.ready[L.at(k - 1, sp)];
        if (readyAt >= kNoTime) continue;
        if (cur.trip < 0 || readyAt <= cur.start + r.departure[i]) {
          const Current cand = earliestTrip(r, i, readyAt);
          if (cand.trip >= 0 && (cur.trip < 0 || cand.start < cur.start)) cur = cand;
        }
      }
      // A train that goes on as another trip: ride on without changing.
      if (cur.trip >= 0 && (improved || !fixed)) {
        const int next = view.tripNext[cur.trip];
        if (next >= 0) {
          const int nextRoute = n.trips[next].pattern;
          if (!(excluded && (*excluded)[nextRoute])) {
            chains.push_back({cur.trip, cur.dayOffset, cur.board, cur.chain});
            Current c{next, view.tripStart[next] + cur.dayOffset, cur.dayOffset, 0, static_cast<int>(chains.size()) - 1};
            continuations.push_back({c, nextRoute});
          }
        }
      }
    };

    if (k == 1 && query.stayOn) {
      // The train the traveller is on at the origin.
      const Ride& ride = *query.stayOn;
      const Trip& trip = n.trips[ride.trip];
      const View::Route& r = view.routes[trip.pattern];
      for (std::size_t i = 0; i < r.point.size(); ++i) {
        if (r.point[i] != ride.board) continue;
        Current cur{ride.trip, view.tripStart[ride.trip] + ride.dayOffset, ride.dayOffset, static_cast<int>(i), -1};
        scan(trip.pattern, static_cast<int>(i), cur, true);
      }
    }
    for (auto [route, first] : queue) scan(route, first, Current{}, false);
    for (std::size_t c = 0; c < continuations.size(); ++c) {
      auto [cur, route] = continuations[c];
      scan(route, 0, cur, true);
    }

    // Walks and changes from where the trains of this round arrived.
    for (int sp : vehicleList) {
      const int from = L.arrival[L.at(k, sp)];
      const auto& paths = n.footpaths[sp];
      for (std::size_t f = 0; f < paths.size(); ++f) {
        const int t = from + paths[f].minutes;
        if (t >= best && egress[paths[f].to] < 0) continue;
        const std::size_t j = L.at(k, paths[f].to);
        const Parent p{From::Foot, static_cast<std::uint8_t>(k), -1, 0, 0, 0, -1, sp, static_cast<int>(f)};
        if (t < L.arrival[j]) {
          L.arrival[j] = t;
          L.arrivalFrom[j] = p;
          noteTarget(paths[f].to, t);
        }
        if (t < L.ready[j]) {
          L.ready[j] = t;
          L.readyFrom[j] = p;
          mark(paths[f].to);
        }
      }
    }
  }

  // The best arrival of each round and its journey.
  std::vector<Journey> out;
  int previous = kNoTime;
  std::vector<int> targetStops;
  for (int sp = 0; sp < stops; ++sp) {
    if (egress[sp] >= 0) targetStops.push_back(sp);
  }
  for (int k = 0; k < rounds; ++k) {
    int bestSp = -1, bestAt = kNoTime;
    for (int sp : targetStops) {
      const int a = L.arrival[L.at(k, sp)];
      if (a >= kNoTime) continue;
      if (a + egress[sp] < bestAt) {
        bestAt = a + egress[sp];
        bestSp = sp;
      }
    }
    if (bestSp < 0 || bestAt >= previous) continue;
    if (query.limit && bestAt > *query.limit) continue;
    previous = bestAt;

    // Walk back from the target.
    std::vector<Leg> legs;  // in view order, built backwards
    {
      const Endpoint& t = query.targets[egressEntry[bestSp]];
      if (t.minutes > 0 || t.entry >= 0) {
        Leg e;
        e.kind = Leg::Kind::Egress;
        e.from = n.stopPoints[bestSp].station;
        e.departure = L.arrival[L.at(k, bestSp)];
        e.arrival = bestAt;
        e.endpoint = t.entry;
        legs.push_back(e);
      }
    }
    Parent p = L.arrivalParent(k, bestSp);
    int at = bestSp;
    int rides = 0;
    for (int guard = 0; guard < 64 && p.kind != From::None; ++guard) {
      if (p.kind == From::Origin) {
        const Endpoint& o = query.origins[p.from];
        if (o.minutes > 0 || o.entry >= 0) {
          Leg a;
          a.kind = Leg::Kind::Access;
          a.to = o.station;
          a.departure = query.time;
          a.arrival = query.time + o.minutes;
          a.endpoint = o.entry;
          legs.push_back(a);
        }
        break;
      }
      if (p.kind == From::Foot) {
        const Footpath& f = n.footpaths[p.from][p.footpath];
        if (f.walk) {
          Leg w;
          w.kind = Leg::Kind::Walk;
          w.from = n.stopPoints[p.from].station;
          w.to = n.stopPoints[at].station;
          w.departure = L.arrival[L.at(p.round, p.from)];
          w.arrival = w.departure + f.minutes;
          legs.push_back(w);
        }
        at = p.from;
        p = L.arrivalParent(p.round, p.from);
        continue;
      }
      // A ride, and the trips of the same train before it.
      ++rides;
      int trip = p.trip, offset = p.dayOffset, board = p.board, alight = p.alight, chain = p.chain;
      while (true) {
        const View::Route& r = view.routes[n.trips[trip].pattern];
        const int start = view.tripStart[trip] + offset;
        Leg leg;
        leg.kind = Leg::Kind::Ride;
        leg.ride = {trip, offset, r.point[board], r.point[alight]};
        leg.from = n.stopPoints[r.stopPoint[board]].station;
        leg.to = n.stopPoints[r.stopPoint[alight]].station;
        leg.departure = start + r.departure[board];
        leg.arrival = start + r.arrival[alight];
        leg.staysOn = chain >= 0;
        legs.push_back(leg);
        if (chain < 0) {
          at = r.stopPoint[board];
          break;
        }
        const Chain& c = chains[chain];
        trip = c.trip;
        offset = c.dayOffset;
        board = c.board;
        alight = static_cast<int>(view.routes[n.trips[trip].pattern].stopPoint.size()) - 1;
        chain = c.prev;
      }
      if (p.round == 0) break;
      p = L.readyParent(p.round - 1, at);
    }
    std::reverse(legs.begin(), legs.end());  // origin first, in view order

    Journey j;
    j.rides = rides;
    if (!mirrored) {
      j.legs = std::move(legs);
    } else {
      // Back to the real direction of travel and real times.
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
        j.legs.push_back(leg);
      }
      // Staying on belongs to the later trip of the real run.
      for (std::size_t i = j.legs.size(); i-- > 1;) {
        j.legs[i].staysOn = j.legs[i - 1].staysOn && j.legs[i - 1].kind == Leg::Kind::Ride;
      }
      if (!j.legs.empty()) j.legs[0].staysOn = false;
    }
    // Walks before the first ride leave just in time for it, walks after the
    // last ride start as it arrives.
    {
      int firstRide = -1, lastRide = -1;
      for (std::size_t i = 0; i < j.legs.size(); ++i) {
        if (j.legs[i].kind == Leg::Kind::Ride) {
          if (firstRide < 0) firstRide = static_cast<int>(i);
          lastRide = static_cast<int>(i);
        }
      }
      if (firstRide > 0) {
        int t = j.legs[firstRide].departure;
        for (int i = firstRide - 1; i >= 0; --i) {
          const int d = j.legs[i].arrival - j.legs[i].departure;
          j.legs[i].arrival = t;
          j.legs[i].departure = t - d;
          t -= d;
        }
      }
      if (lastRide >= 0) {
        int t = j.legs[lastRide].arrival;
        for (std::size_t i = lastRide + 1; i < j.legs.size(); ++i) {
          const int d = j.legs[i].arrival - j.legs[i].departure;
          j.legs[i].departure = t;
          j.legs[i].arrival = t + d;
          t += d;
        }
      }
    }
    if (j.legs.empty()) continue;
    j.departure = j.legs.front().departure;
    j.arrival = j.legs.back().arrival;
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace gateway::engine
