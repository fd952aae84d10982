/*
 * Registers factories for the route-search screens under their storyboard and nib names, so that
 * other code can create them by name. Each entry is guarded by a lookup, so a repeated call leaves
 * existing registrations alone. The factories build a new screen on each request and nothing is
 * created at registration. registerLayouts has to run before a lookup by name can succeed;
 * pushDateButton, for one, builds its picker directly when the lookup fails.
 */
#include "RouteSearch/VTTransitStoryboard.h"

#include "RouteSearch/VTMyDataTransitViewController.h"
#include "RouteSearch/VTSelectDateViewController.h"
#include "RouteSearch/VTTransitNotficationController.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"

void VTTransitStoryboard::registerLayouts() {
  if (!ui::Storyboard::storyboardWithName(VTTransitTopViewController::kStoryboardName)) {
    ui::Storyboard::registerScene(VTTransitTopViewController::kStoryboardName,
                                  VTTransitTopViewController::kSceneIdentifier,
                                  [] { return std::make_shared<VTTransitTopViewController>(); });
  }
  if (!ui::Nib::hasViewController(VTSelectDateViewController::kNibName)) {
    ui::Nib::registerViewController(VTSelectDateViewController::kNibName,
                                    [] { return std::make_shared<VTSelectDateViewController>(); });
  }
  if (!ui::Nib::hasViewController(VTTransitNotficationController::kNibName)) {
    ui::Nib::registerViewController(VTTransitNotficationController::kNibName,
                                    [] { return std::make_shared<VTTransitNotficationController>(); });
  }
  if (!ui::Nib::hasViewController(VTMyDataTransitViewController::kNibName)) {
    ui::Nib::registerViewController(VTMyDataTransitViewController::kNibName,
                                    [] { return std::make_shared<VTMyDataTransitViewController>(); });
  }
}
