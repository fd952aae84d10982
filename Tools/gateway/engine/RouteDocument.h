// The route document of a search reply: the condition searched and one route
// entry per route, with its times, fares, charges, commuter passes and line
// entries (rides, walks and the ways to and from a place).
#pragma once

#include "Json.h"
#include "RouteEnds.h"
#include "RoutePlanning.h"

namespace gateway::engine {

struct RouteContext {
  const Network& n;
  Date day;  // the service day the route's minutes count from
  const End& from;
  const End& to;
  bool pass = false;  // the request names a commuter pass
};

// `sub`: the alternative of the main route `group` (the way without paid
// trains).
void writeRoute(Node& route, const RouteContext& c, const Candidate& r, bool sub, int group);

// The searched ends, and the date and time of the search as the request asked
// them (a clock time on a calendar date, not a minute of the service day).
void writeCondition(Node& trainDoc, const Network& n, const End& from, const End& to, Date date, int hour,
                    int minute);

}  // namespace gateway::engine
