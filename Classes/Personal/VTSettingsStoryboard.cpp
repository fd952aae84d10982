#include "Personal/VTSettingsStoryboard.h"

#include "Personal/VTAboutViewController.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTAccountTopViewController.h"
#include "Personal/VTFeedbackViewController.h"
#include "Personal/VTGuideTopViewController.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTInfoDetailViewController.h"
#include "Personal/VTInformationViewController.h"
#include "Personal/VTMyDataBusTimeTableViewController.h"
#include "Personal/VTMyDataTimeTableViewController.h"
#include "Personal/VTSettingCommuterViewController.h"
#include "Personal/VTSettingEtcViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Personal/VTSettingsTopViewController.h"
#include "Personal/VTSupportViewController.h"
#include "Personal/VTTroubleReportViewController.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"

namespace {

template <class T, class... Args>
void scene(const char* sceneId, Args... args) {
  ui::Storyboard::registerScene(VTSettingsStoryboard::kName, sceneId,
                                [=] { return std::make_shared<T>(args...); });
}

template <class T, class... Args>
void nib(const char* name, Args... args) {
  ui::Nib::registerViewController(name, [=] { return std::make_shared<T>(args...); });
}

}  // namespace

void VTSettingsStoryboard::registerLayouts() {
  ui::Storyboard::registerScene(kName, kNavigation, [] {
    auto top = ui::Storyboard::storyboardWithName(kName)->instantiateViewControllerWithIdentifier(kTop);
    return std::make_shared<ui::NavigationController>(top);
  });
  ui::Storyboard::setInitialScene(kName, kNavigation);
  scene<VTSettingsTopViewController>(kTop);
  scene<VTSettingTransitViewController>(kTransitSetting);
  ui::Storyboard::registerSegue(kName, kTop, kToSettingSegue, {kTransitSetting});
  scene<VTSettingEtcViewController>(kEtcSetting);
  scene<VTSettingCommuterViewController>(kCommuterSetting);
  scene<VTAccountTopViewController>(kAccountTop);
  scene<VTAccountDetailViewController>(kAccountDetail);
  ui::Storyboard::registerSegue(kName, kAccountTop, kToAccountDetailSegue, {kAccountDetail});
  scene<VTGuideTopViewController>(kGuide);
  scene<VTInformationViewController>(kInformation);
  scene<VTInfoDetailViewController>(kInfoDetail);
  scene<VTAboutViewController>(kAbout);

  nib<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
  nib<VTGuideViewController>(VTGuideViewController::kNibName);
  nib<VTTroubleReportViewController>(VTTroubleReportViewController::kNibName);
  nib<VTSupportViewController>(VTSupportViewController::kNibName);
  nib<VTMyDataTimeTableViewController>(VTMyDataTimeTableViewController::kNibName);
  nib<VTMyDataBusTimeTableViewController>(VTMyDataBusTimeTableViewController::kNibName);

  nib<VTSettingTransitViewController>(VTSettingTransitViewController::kNibName);
  nib<VTSettingCommuterViewController>(VTSettingCommuterViewController::kNibName, true);
}
