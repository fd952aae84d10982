/*
 * Provides a shared manager that presents a plain screen with the route's one-line summary.
 */
#include "RouteSearch/VTScheduleManagerStandIn.h"

#include "Base/SharedManager.h"
#include "RouteSearch/VTPlainScreenStandIn.h"
#include "RouteSearch/VTRouteSummaryStandIn.h"

VTScheduleManager& VTScheduleManager::sharedManager() {
  // The lambda calls new itself because the constructor is private and reachable only from inside
  // the class.
  return base::sharedManager<VTScheduleManager>([] { return new VTScheduleManager(); });
}

void VTScheduleManager::showEditViewController(ui::ViewController& presenter, const base::Value& route) {
  auto screen = std::make_shared<VTPlainScreenStandIn>("スケジュールに追加");
  screen->setBodyText(VTRouteSummaryStandIn::describe(route));
  presenter.presentViewController(screen, true);
}
