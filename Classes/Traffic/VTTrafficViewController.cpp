/*
 * Puts the storyboard's initial view controller inside the tab's root view, resized along with it
 * and with a shadow along its left edge. viewDidLoad adds it as a child controller and keeps no
 * other pointer; navigation() looks it up again as the first child, and
 * popToRootViewControllerAnimated works through that.
 */
#include "Traffic/VTTrafficViewController.h"

#include "Common/VTResumeKey.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

VTTrafficViewController::VTTrafficViewController() : VTTabRootViewController("運行情報", VTResumeKey::kTrafficTop) {}

void VTTrafficViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  setView(root);
}

void VTTrafficViewController::viewDidLoad() {
  auto storyboard = ui::Storyboard::storyboardWithName(VTTrafficStoryboard::kName);
  auto stack = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
  if (!stack) return;
  stack->view()->setFrame(view()->bounds());
  stack->view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  ui::Layer& layer = stack->view()->layer();
  layer.setShadowColor(ui::Color::black());
  layer.setShadowOffset(ui::Size(-1, 0));
  layer.setShadowOpacity(1);
  addChildViewController(stack);
  view()->addSubview(stack->sharedView());
  stack->didMoveToParentViewController(this);
}

void VTTrafficViewController::popToRootViewControllerAnimated(bool animated) {
  if (auto* nav = navigation()) nav->popToRootViewController(animated);
}

ui::NavigationController* VTTrafficViewController::navigation() const {
  // Null also when the storyboard gave no controller or the first child is not a navigation
  // controller; popping then does nothing.
  return childViewControllers().empty() ? nullptr
                                        : dynamic_cast<ui::NavigationController*>(childViewControllers().front().get());
}
