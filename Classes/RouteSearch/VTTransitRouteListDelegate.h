// The result screen's answer to the route timeline: the user chose a route
// column (the timeline always passes sub-route 0, the group's main route).
#pragma once

#include <cstdint>

class VTTransitRouteListDelegate {
 public:
  virtual ~VTTransitRouteListDelegate() = default;
  virtual void selectRouteId(std::int64_t routeId, std::int64_t subId) {}
};
