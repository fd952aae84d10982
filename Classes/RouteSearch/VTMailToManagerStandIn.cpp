/*
 * Both senders build the same text, a subject line from the condition and a description of the
 * route, and differ only in the title they pass to present.
 */
#include "RouteSearch/VTMailToManagerStandIn.h"

#include "Base/SharedManager.h"
#include "Model/VTRouteDocument.h"
#include "RouteSearch/VTPlainScreenStandIn.h"
#include "RouteSearch/VTRouteSummaryStandIn.h"

VTMailToManager& VTMailToManager::sharedManager() {
  // The lambda is written inside a member because the constructor is private and the shared helper
  // could not call it.
  return base::sharedManager<VTMailToManager>([] { return new VTMailToManager(); });
}

namespace {

void present(ui::ViewController& presenter, const char* title, const std::string& body) {
  auto screen = std::make_shared<VTPlainScreenStandIn>(title);
  screen->setBodyText(body);
  presenter.presentViewController(screen, true);
}

std::string subject(const base::Value& condition) {
  // Ends named A and B give "乗り換え案内[A > B]".
  return "乗り換え案内[" + VTRouteDocument::text(condition["stationFrom"]["stationName"]) + " > " +
         VTRouteDocument::text(condition["stationTo"]["stationName"]) + "]";
}

}  // namespace

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value& route,
                                 const base::Value& condition, bool) {
  present(presenter, "メールで送る", subject(condition) + "\n" + VTRouteSummaryStandIn::describe(route));
}

void VTMailToManager::sendLineTo(ui::ViewController& presenter, const base::Value& route,
                                 const base::Value& condition, bool) {
  present(presenter, "LINEで送る", subject(condition) + "\n" + VTRouteSummaryStandIn::describe(route));
}
