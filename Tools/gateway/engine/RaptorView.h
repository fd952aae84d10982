// What the planner scans: the network as RAPTOR routes in the direction of
// travel and mirrored, and the bounds a search prunes by. Shared by the
// planner's sources only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Fares.h"
#include "Raptor.h"

namespace gateway::engine {

// The network as RAPTOR scans it: one route per pattern with the stops where
// its trains stop, trips sorted by start per day kind. The mirrored view holds
// every run reversed with negated times.
struct Planner::View {
  // One hop of a pattern between two neighbouring points, in view order, as
  // the fare estimate needs it.
  struct FareHop {
    int kmTenths = 0;
    int system = -1;
    int from = 0, to = 0;  // station indexes
    int line = 0;
  };
  struct Route {
    std::vector<int> stopPoint;  // per stop index
    std::vector<int> arrival, departure;  // minutes from the trip's start, in view time
    std::vector<int> point;      // the pattern point of each stop index
    bool goesOn = false;         // some of its trips go on as another trip
    std::array<std::vector<std::pair<int, int>>, 3> trips;  // per day kind: (start, trip), by start
    // The hops from stop index i to i + 1 are hops[hopStart[i] .. hopStart[i + 1]).
    std::vector<int> hopStart;
    Charge charge = Charge::None;
  };
  std::vector<Route> routes;  // per pattern
  std::vector<std::vector<std::pair<int, int>>> routesAt;  // per stop point: (route, stop index)
  std::vector<int> tripStart, tripNext;
  std::vector<FareHop> hops;
  // The fastest way on from each stop point, waits left out: the runs
  // between neighbouring stops of every pattern, a train going on as another
  // trip, and the changes and walks. Stored the other way round (into each
  // stop point: where from, in how many minutes) for the search back from
  // the targets.
  std::vector<int> intoStart;  // per stop point, into `into`
  std::vector<std::pair<int, int>> into;
};

// Bounds in a view: to the targets once every via station is passed, and
// before that to the next via station and on from there; worked out as far
// as the search from the origins needs them.
std::shared_ptr<const Bounds> boundsIn(const Network& n, const Planner::View& view,
                                       const std::vector<Endpoint>& origins, const std::vector<Endpoint>& targets,
                                       const std::vector<int>& vias);

// One search in a view (mirrored: a latest-departure search turned into an
// earliest-arrival one, its times negated).
std::vector<Journey> searchIn(const Network& n, const FareEstimator& fares, const Planner::View& view,
                              const Query& query, bool mirrored);

}  // namespace gateway::engine
