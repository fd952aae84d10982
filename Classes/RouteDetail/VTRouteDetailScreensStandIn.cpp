/*
 * Shows a title and a body text on a plain screen, filled in before the presenter puts it up
 * animated.
 */
#include "RouteDetail/VTRouteDetailScreensStandIn.h"

#include <memory>

#include "RouteSearch/VTPlainScreenStandIn.h"

void VTRouteDetailScreensStandIn::present(ui::ViewController& presenter, const std::string& title,
                                          const std::string& body) {
  auto screen = std::make_shared<VTPlainScreenStandIn>(title);
  screen->setBodyText(body);
  presenter.presentViewController(screen, true);
}
