/*
 * Keeps a pointer to the caller's result document with a route and sub-route id, and shows that
 * route's description as the body text; a null result gives an empty body.
 */
#include "RouteSearch/VTTransitCommuterViewControllerStandIn.h"

#include "Model/VTTrainDocManager.h"
#include "RouteSearch/VTRouteSummaryStandIn.h"

VTTransitCommuterViewController::VTTransitCommuterViewController() : VTPlainScreenStandIn("定期代") {}

void VTTransitCommuterViewController::setResult(const base::Value* result, std::int64_t routeId,
                                                std::int64_t subRouteId) {
  result_ = result;
  routeId_ = routeId;
  subRouteId_ = subRouteId;
  setBodyText(result ? VTRouteSummaryStandIn::describe(VTTrainDocManager::routeForResult(*result, routeId, subRouteId))
                     : std::string());
}
