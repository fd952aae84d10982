// The route engine in the local gateway: the route, timetable and bus
// function codes of the request frame, and the bus-stop search on its own path
//   GET /inc/api/Search?<frame>&FC=502&func=t_bus&q=TEXT  ->  [{name, ruby, code}, ...]
// (a last record with an empty code when there are more stops than returned).
// A fixture <FC>.json in the folder given with --fixtures answers in place of
// the engine (the tests' way to pin a reply).
#pragma once

#include <string>

#include "LocalGateway.h"

namespace gateway {

inline constexpr const char* kBusStopSearchPath = "/inc/api/Search";

// Built into every gateway.
void addRouteEngine(LocalGateway& gateway);

// The compiled timetable the engine reads (the build's).
std::string defaultTimetablePath();

}  // namespace gateway
