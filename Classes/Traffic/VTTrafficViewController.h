// The root of the service-status tab.
#pragma once

#include "Application/VTTabRootViewController.h"

class VTTrafficViewController : public VTTabRootViewController {
 public:
  VTTrafficViewController();
  void viewDidAppear(bool animated) override;
};
