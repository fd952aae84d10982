#include "Raptor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <optional>
#include <tuple>

#include "Fares.h"
#include "RaptorView.h"

namespace gateway::engine {

using View = Planner::View;

namespace {

void addRoute(const Network& n, const FareEstimator& fares, const std::map<std::pair<int, int>, int>& stopPointOf,
              const Pattern& p, bool mirror, View& view, View::Route& r) {
  const int last = p.points.back().arrival;
  const int count = static_cast<int>(p.points.size());
  for (int k = 0; k < count; ++k) {
    const int j = mirror ? count - 1 - k : k;
    const Point& pt = p.points[j];
    if (!pt.stops) continue;
    r.point.push_back(j);
    r.stopPoint.push_back(stopPointOf.at({pt.station, pt.line}));
    r.arrival.push_back(mirror ? last - pt.departure : pt.arrival);
    r.departure.push_back(mirror ? last - pt.arrival : pt.departure);
  }
  r.charge = p.charge;
  // Hops between the stops in view order (points the trains pass included).
  for (std::size_t i = 0; i < r.point.size(); ++i) {
    r.hopStart.push_back(static_cast<int>(view.hops.size()));
    if (i + 1 == r.point.size()) break;
    const int step = mirror ? -1 : 1;
    for (int j = r.point[i]; j != r.point[i + 1]; j += step) {
      const int a = mirror ? j - 1 : j;  // the hop between points a and a + 1
      const Hop hop{p.points[a].station, p.points[a + 1].station, p.points[a + 1].line};
      View::FareHop h;
      h.kmTenths = static_cast<int>(std::lround(hopKm(n, hop) * 10));
      h.system = fares.systemOf(hop.line);
      h.from = mirror ? hop.to : hop.from;
      h.to = mirror ? hop.from : hop.to;
      h.line = hop.line;
      view.hops.push_back(h);
    }
  }
  r.hopStart.push_back(static_cast<int>(view.hops.size()));
}

void buildFastestWays(const Network& n, View& view) {
  std::vector<std::vector<std::pair<int, int>>> into(n.stopPoints.size());
  for (const View::Route& r : view.routes) {
    for (std::size_t i = 0; i + 1 < r.stopPoint.size(); ++i) {
      into[r.stopPoint[i + 1]].push_back({r.stopPoint[i], r.arrival[i + 1] - r.departure[i]});
    }
  }
  std::set<std::pair<int, int>> goesOn;  // (route, next route)
  for (std::size_t t = 0; t < n.trips.size(); ++t) {
    if (view.tripNext[t] >= 0) goesOn.insert({n.trips[t].pattern, n.trips[view.tripNext[t]].pattern});
  }
  for (auto [a, b] : goesOn) {
    const auto& from = view.routes[a].stopPoint;
    const auto& to = view.routes[b].stopPoint;
    if (!from.empty() && !to.empty() && from.back() != to.front()) into[to.front()].push_back({from.back(), 0});
  }
  for (std::size_t sp = 0; sp < n.footpaths.size(); ++sp) {
    for (const Footpath& f : n.footpaths[sp]) into[f.to].push_back({static_cast<int>(sp), f.minutes});
  }
  view.intoStart.assign(1, 0);
  for (auto& list : into) {
    view.into.insert(view.into.end(), list.begin(), list.end());
    view.intoStart.push_back(static_cast<int>(view.into.size()));
  }
}

void buildView(const Network& n, const FareEstimator& fares, bool mirror, View& view) {
  std::map<std::pair<int, int>, int> stopPointOf;
  for (std::size_t i = 0; i < n.stopPoints.size(); ++i) {
    stopPointOf[{n.stopPoints[i].station, n.stopPoints[i].line}] = static_cast<int>(i);
  }
  view.routes.resize(n.patterns.size());
  view.routesAt.assign(n.stopPoints.size(), {});
  for (std::size_t pi = 0; pi < n.patterns.size(); ++pi) {
    View::Route& r = view.routes[pi];
    addRoute(n, fares, stopPointOf, n.patterns[pi], mirror, view, r);
    for (std::size_t i = 0; i < r.stopPoint.size(); ++i) {
      view.routesAt[r.stopPoint[i]].push_back({static_cast<int>(pi), static_cast<int>(i)});
    }
  }
  view.tripStart.resize(n.trips.size());
  view.tripNext.resize(n.trips.size());
  for (std::size_t ti = 0; ti < n.trips.size(); ++ti) {
    const Trip& t = n.trips[ti];
    const Pattern& p = n.patterns[t.pattern];
    view.tripStart[ti] = mirror ? -(t.start + p.points.back().arrival) : t.start;
    view.tripNext[ti] = mirror ? t.prev : t.next;
    if (view.tripNext[ti] >= 0) view.routes[t.pattern].goesOn = true;
    for (std::uint8_t bit : {kWeekday, kSaturday, kHoliday}) {
      if (t.days & bit) {
        view.routes[t.pattern].trips[dayKindIndex(bit)].push_back({view.tripStart[ti], static_cast<int>(ti)});
      }
    }
  }
  for (auto& r : view.routes) {
    for (auto& list : r.trips) std::sort(list.begin(), list.end());
  }
  buildFastestWays(n, view);
}

// The fewest minutes from every stop point to the nearest source (a stop
// point and the minutes from it to the end): back from the sources along the
// fastest ways, a minute at a time (the minutes are small whole numbers).
// Once the nearest of `from` is reached at m minutes, the way on stops at
// m + m / 2 + kBoundsReach: a search from there prunes what cannot arrive
// before a journey it has found, and one that takes longer than that is rare;
// the stop points not reached by then get that many minutes, still a bound.
constexpr int kBoundsReach = 60;

std::vector<int> fastestTo(const View& view, const std::vector<std::pair<int, int>>& sources,
                           const std::vector<int>& from) {
  std::vector<int> minutes(view.intoStart.size() - 1, kNoTime);
  thread_local std::vector<std::vector<int>> buckets;  // per minute: stop points reached then
  auto reach = [&](int sp, int m) {
    if (m >= minutes[sp]) return;
    minutes[sp] = m;
    if (static_cast<std::size_t>(m) >= buckets.size()) buckets.resize(m + 1);
    buckets[m].push_back(sp);
  };
  for (auto [sp, m] : sources) reach(sp, m);
  std::size_t stopAt = kNoTime;
  std::size_t m = 0;
  for (; m < buckets.size() && m <= stopAt; ++m) {
    // Reaching a stop point in no time adds to this very minute.
    for (std::size_t k = 0; k < buckets[m].size(); ++k) {
      const int sp = buckets[m][k];
      if (minutes[sp] != static_cast<int>(m)) continue;
      if (stopAt == static_cast<std::size_t>(kNoTime) && std::find(from.begin(), from.end(), sp) != from.end()) {
        stopAt = m + m / 2 + kBoundsReach;
      }
      for (int e = view.intoStart[sp]; e < view.intoStart[sp + 1]; ++e) {
        const auto [into, w] = view.into[e];
        reach(into, static_cast<int>(m) + w);
      }
    }
    buckets[m].clear();
  }
  // Stopped early: what is left lies farther than the last minute reached.
  for (; m < buckets.size(); ++m) buckets[m].clear();
  if (stopAt != static_cast<std::size_t>(kNoTime)) {
    for (int& v : minutes) v = std::min(v, static_cast<int>(stopAt) + 1);
  }
  return minutes;
}

std::vector<int> stopPointsOf(const Network& n, const std::vector<Endpoint>& ends) {
  std::vector<int> out;
  for (const Endpoint& e : ends) {
    if (e.station >= 0) out.insert(out.end(), n.stations[e.station].stopPoints.begin(), n.stations[e.station].stopPoints.end());
  }
  return out;
}

}  // namespace

std::shared_ptr<const Bounds> boundsIn(const Network& n, const View& view, const std::vector<Endpoint>& origins,
                                       const std::vector<Endpoint>& targets, const std::vector<int>& vias) {
  auto bounds = std::make_shared<Bounds>();
  bounds->minutes.resize(vias.size() + 1);
  std::vector<std::pair<int, int>> sources;
  for (const Endpoint& t : targets) {
    if (t.station < 0) continue;
    for (int sp : n.stations[t.station].stopPoints) {
      if (t.line < 0 || n.stopPoints[sp].line == t.line) sources.push_back({sp, t.minutes});
    }
  }
  // Each part runs from the origins or the via station before it.
  auto startOf = [&](std::size_t part) {
    return part == 0 ? stopPointsOf(n, origins) : n.stations[vias[part - 1]].stopPoints;
  };
  bounds->minutes[vias.size()] = fastestTo(view, sources, startOf(vias.size()));
  for (std::size_t l = vias.size(); l-- > 0;) {
    const auto& after = bounds->minutes[l + 1];
    int onFromVia = kNoTime;
    sources.clear();
    for (int sp : n.stations[vias[l]].stopPoints) {
      onFromVia = std::min(onFromVia, after[sp]);
      sources.push_back({sp, 0});
    }
    auto toVia = fastestTo(view, sources, startOf(l));
    for (int& m : toVia) m = m >= kNoTime || onFromVia >= kNoTime ? kNoTime : m + onFromVia;
    bounds->minutes[l] = std::move(toVia);
  }
  return bounds;
}

Planner::Planner(std::shared_ptr<const Network> network)
    : network_(std::move(network)),
      fares_(std::make_unique<FareEstimator>(*network_)),
      forward_(std::make_unique<View>()),
      mirrored_(std::make_unique<View>()) {
  buildView(*network_, *fares_, false, *forward_);
  buildView(*network_, *fares_, true, *mirrored_);
}

Planner::~Planner() = default;

std::vector<Journey> Planner::earliestArrival(const Query& query) const {
  return searchIn(*network_, *fares_, *forward_, query, false);
}

namespace {

// The mirrored search: depart from the targets at the negated arrival time,
// passing the via stations the other way round.
Query mirroredQuery(const Query& query) {
  Query q = query;
  std::swap(q.origins, q.targets);
  std::reverse(q.vias.begin(), q.vias.end());
  q.time = -query.time;
  if (query.limit) q.limit = -*query.limit;
  return q;
}

}  // namespace

std::vector<Journey> Planner::latestDeparture(const Query& query) const {
  const Query q = mirroredQuery(query);
  return searchIn(*network_, *fares_, *mirrored_, q, true);
}

std::shared_ptr<const Bounds> Planner::bounds(const Query& query, bool latestDeparture) const {
  if (!latestDeparture) return boundsIn(*network_, *forward_, query.origins, query.targets, query.vias);
  const Query q = mirroredQuery(query);
  return boundsIn(*network_, *mirrored_, q.origins, q.targets, q.vias);
}

}  // namespace gateway::engine
