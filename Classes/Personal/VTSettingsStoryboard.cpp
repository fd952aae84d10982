/*
 * Binds the string ids of the settings storyboard to the view controller classes that build its
 * scenes, and a set of nib names to the classes behind them. The scenes are reached through a
 * storyboard instance, by id or by segue, while the nibs are opened by name alone. Nothing is
 * built here, but registration has to come before the first lookup, since the settings tab root
 * checks that the storyboard exists.
 */
#include "Personal/VTSettingsStoryboard.h"

#include "Personal/VTAboutViewController.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTAccountTopViewController.h"
#include "Personal/VTFeedbackViewController.h"
#include "Personal/VTGuideTopViewController.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTInfoDetailViewController.h"
#include "Personal/VTInformationViewController.h"
#include "Personal/VTSettingCommuterViewController.h"
#include "Personal/VTSettingEtcViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Personal/VTSettingsTopViewController.h"
#include "Personal/VTSupportViewController.h"
#include "Personal/VTTroubleReportViewController.h"
#include "View/VTLayoutRegistry.h"

void VTSettingsStoryboard::registerLayouts() {
  const VTLayoutRegistry board(kName);
  // The navigation scene wraps the menu and is also the initial scene, so instantiating the
  // storyboard's first controller yields the stack with the menu in it.
  board.navigation(kNavigation, kTop);
  board.initialScene(kNavigation);
  board.scene<VTSettingsTopViewController>(kTop);
  board.scene<VTSettingTransitViewController>(kTransitSetting);
  // The menu performs this segue for its route-search row and sets the title in prepareForSegue;
  // its other storyboard rows are pushed by scene id.
  board.segue(kTop, kToSettingSegue, kTransitSetting);
  board.scene<VTSettingEtcViewController>(kEtcSetting);
  board.scene<VTSettingCommuterViewController>(kCommuterSetting);
  board.scene<VTAccountTopViewController>(kAccountTop);
  board.scene<VTAccountDetailViewController>(kAccountDetail);
  board.segue(kAccountTop, kToAccountDetailSegue, kAccountDetail);
  board.scene<VTGuideTopViewController>(kGuide);
  board.scene<VTInformationViewController>(kInformation);
  board.scene<VTInfoDetailViewController>(kInfoDetail);
  board.scene<VTAboutViewController>(kAbout);

  VTLayoutRegistry::nib<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
  VTLayoutRegistry::nib<VTGuideViewController>(VTGuideViewController::kNibName);
  VTLayoutRegistry::nib<VTTroubleReportViewController>(VTTroubleReportViewController::kNibName);
  VTLayoutRegistry::nib<VTSupportViewController>(VTSupportViewController::kNibName);

  // These two classes are also scenes above, so each can be opened from the storyboard or by nib
  // name.
  VTLayoutRegistry::nib<VTSettingTransitViewController>(VTSettingTransitViewController::kNibName);
  VTLayoutRegistry::nib<VTSettingCommuterViewController>(VTSettingCommuterViewController::kNibName, true);
}
