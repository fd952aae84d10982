// The root of the settings tab.
#pragma once

#include "Application/VTTabRootViewController.h"

class VTSettingsViewController : public VTTabRootViewController {
 public:
  VTSettingsViewController();
};
