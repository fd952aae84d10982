// STAND-IN for the transfer-alarm screen of reminders (VTTransitAlarmViewController),
// until it lands: keeps what the result toolbar hands over and names it.
// When the real screen lands, delete this pair and include its header in
// VTTransitResultController.cpp instead.
#pragma once

#include <cstdint>

#include "Base/Value.h"
#include "RouteSearch/VTPlainScreenStandIn.h"

class VTTransitAlarmViewController : public VTPlainScreenStandIn {
 public:
  VTTransitAlarmViewController();

  // The screen refers to what it is given without owning it.
  void setRoute(const base::Value* route);
  void setResult(const base::Value* result) { result_ = result; }
  void setParams(const base::Value* params) { params_ = params; }
  void setCondition(const base::Value* condition) { condition_ = condition; }
  void setRouteId(std::int64_t id) { routeId_ = id; }
  void setSubRouteId(std::int64_t id) { subRouteId_ = id; }

  const base::Value* route() const { return route_; }
  const base::Value* result() const { return result_; }
  const base::Value* params() const { return params_; }
  const base::Value* condition() const { return condition_; }
  std::int64_t routeId() const { return routeId_; }
  std::int64_t subRouteId() const { return subRouteId_; }

 private:
  const base::Value* route_ = nullptr;
  const base::Value* result_ = nullptr;
  const base::Value* params_ = nullptr;
  const base::Value* condition_ = nullptr;
  std::int64_t routeId_ = 0;
  std::int64_t subRouteId_ = 0;
};
