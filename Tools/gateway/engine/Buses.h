// Buses: the bus-stop search ("502", a bare array of bus-stop records), the
// routes and directions at a bus stop ("501"), the timetable of one route and
// direction at a stop ("500") and the stops of one bus ("515").
#pragma once

#include <string>

#include "Documents.h"
#include "Network.h"

namespace gateway::engine {

// At most this many bus stops are returned; a last record with an empty code
// then tells that there are more.
inline constexpr int kBusStopHits = 6;

std::string busStopSearch(const Network& network, const Params& params);  // 502
std::string busDirections(const Network& network, const Params& params);  // 501
std::string busTimetable(const Network& network, const Params& params);   // 500
std::string oneBus(const Network& network, const Params& params);         // 515

}  // namespace gateway::engine
