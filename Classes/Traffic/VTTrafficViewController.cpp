#include "Traffic/VTTrafficViewController.h"

#include "Application/VTResumeKey.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"

VTTrafficViewController::VTTrafficViewController() : VTTabRootViewController("運行情報", VTResumeKey::kTrafficTop) {}

void VTTrafficViewController::viewDidAppear(bool animated) {
  VTTabRootViewController::viewDidAppear(animated);
  // STAND-IN for the service-status top screen, until it lands: the tab's guide, the first time.
  VTGuideViewController::presentGuideIfNeeded(*this, VTGuideFunction::kTraffic);
}
