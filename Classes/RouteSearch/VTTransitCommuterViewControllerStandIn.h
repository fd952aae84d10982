// STAND-IN for the commuter-pass fares screen of route detail
// (VTTransitCommuterViewController), until it lands. When the real screen
// lands, delete this pair and include its header in VTTransitResultController.cpp.
#pragma once

#include <cstdint>

#include "Base/Value.h"
#include "RouteSearch/VTPlainScreenStandIn.h"

class VTTransitCommuterViewController : public VTPlainScreenStandIn {
 public:
  VTTransitCommuterViewController();

  // The document is referred to, not owned.
  void setResult(const base::Value* result, std::int64_t routeId, std::int64_t subRouteId);
  const base::Value* result() const { return result_; }
  std::int64_t routeId() const { return routeId_; }
  std::int64_t subRouteId() const { return subRouteId_; }

 private:
  const base::Value* result_ = nullptr;
  std::int64_t routeId_ = 0;
  std::int64_t subRouteId_ = 0;
};
