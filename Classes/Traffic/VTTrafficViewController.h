// The root of the service-status tab: it holds the tab's navigation stack
// (the first screen of the storyboard "VTTraffic", the top screen at its
// root) at its full size, and takes it back to the top screen when the tab
// is selected again.
#pragma once

#include <memory>

#include "UI/NavigationController.h"
#include "View/VTTabRootViewController.h"

class VTTrafficViewController : public VTTabRootViewController {
 public:
  VTTrafficViewController();

  void loadView() override;
  void viewDidLoad() override;
  void popToRootViewControllerAnimated(bool animated) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  // The tab's navigation stack (null before the view loads).
  ui::NavigationController* navigation() const;
};
