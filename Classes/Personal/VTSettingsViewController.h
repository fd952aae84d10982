// The root of the settings tab: it holds the settings' navigation stack,
// whose first screen is the settings menu, as its only child.
#pragma once

#include "UI/NavigationController.h"
#include "View/VTTabRootViewController.h"

class VTSettingsViewController : public VTTabRootViewController {
 public:
  VTSettingsViewController();

  void loadView() override;
  void viewDidLoad() override;
  // The menu writes the resume value when it comes on screen.
  void viewDidAppear(bool) override {}
  // Back to the menu.
  void popToRootViewControllerAnimated(bool animated) override;

  // The navigation stack of the settings (null before the view loads).
  ui::NavigationController* settingsNavigationController() const;
};
