// Route search: function codes "100" (departure time, arrival time, first
// train, and the re-searches of a route: previous or next train, a chosen
// train, avoided lines) and "200" (last train), answered as route documents.
#pragma once

#include <string>
#include <vector>

#include "Documents.h"
#include "Raptor.h"

namespace gateway::engine {

// The reply document of a route search request.
std::string routeSearch(const Planner& planner, const Params& params);

// The key of a route (its previousnextTrainKey): a 32-character head with the
// service day, departure and arrival, then per line entry its first station,
// departure, line and train, and the last station.
std::string routeKeyOf(const Network& network, Date serviceDay, const Journey& journey);
struct RouteKey {
  Date day;
  int departure = 0, arrival = 0;
};
std::optional<RouteKey> parseRouteKey(const std::string& key);

}  // namespace gateway::engine
