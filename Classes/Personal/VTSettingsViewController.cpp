/*
 * Hosts the settings storyboard's navigation stack as a child that fills the tab's view. Loading
 * the view instantiates the stack and attaches it; after that, going back to the menu is passed on
 * to the stack, which is found again through the list of children rather than kept in a field.
 */
#include "Personal/VTSettingsViewController.h"

#include "Base/Check.h"
#include "Common/VTResumeKey.h"
#include "Personal/VTSettingsStoryboard.h"
#include "UI/Storyboard.h"

VTSettingsViewController::VTSettingsViewController() : VTTabRootViewController("設定", VTResumeKey::kSettingTop) {}

void VTSettingsViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  setView(root);
}

void VTSettingsViewController::viewDidLoad() {
  auto storyboard = ui::Storyboard::storyboardWithName(VTSettingsStoryboard::kName);
  VT_CHECK(storyboard) << "the settings' layouts are registered at launch";
  auto navigation = storyboard->instantiateInitialViewController();
  VT_CHECK(navigation) << "the settings storyboard has its first screen";
  ui::View& content = *navigation->view();
  content.setFrame(view()->bounds());
  content.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  content.layer().setShadowColor(ui::Color::black());
  // The shadow falls one point to the left, along the stack's leading edge.
  content.layer().setShadowOffset(ui::Size(-1, 0));
  content.layer().setShadowOpacity(1);
  // Containment order matters: the child is added first, then its view, and only then is it told
  // that the move is complete.
  addChildViewController(navigation);
  view()->addSubview(navigation->sharedView());
  navigation->didMoveToParentViewController(this);
}

void VTSettingsViewController::popToRootViewControllerAnimated(bool animated) {
  // Before the view loads there is no stack, and the call does nothing.
  if (ui::NavigationController* navigation = settingsNavigationController()) {
    navigation->popToRootViewController(animated);
  }
}

ui::NavigationController* VTSettingsViewController::settingsNavigationController() const {
  // front() on an empty list is undefined, hence the check. The stack must stay the first child
  // for this lookup to find it.
  if (childViewControllers().empty()) return nullptr;
  return dynamic_cast<ui::NavigationController*>(childViewControllers().front().get());
}
