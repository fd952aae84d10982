/*
 * Keeps the given route pointer and shows the route's description as body text, or an empty text
 * for null.
 */
#include "RouteSearch/VTTransitAlarmViewControllerStandIn.h"

#include "RouteSearch/VTRouteSummaryStandIn.h"

VTTransitAlarmViewController::VTTransitAlarmViewController() : VTPlainScreenStandIn("乗換アラーム") {}

void VTTransitAlarmViewController::setRoute(const base::Value* route) {
  route_ = route;
  setBodyText(route ? VTRouteSummaryStandIn::describe(*route) : std::string());
}
