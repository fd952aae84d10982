/*
 * Hosts the report storyboard's first screen as a child filling this view. The child is created
 * once and kept in initial_, so what an opener sets on it beforehand is still there when
 * viewDidLoad embeds it.
 */
#include "Traffic/VTReportViewController.h"

#include "Traffic/VTTrafficStoryboard.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

void VTReportViewController::loadView() {
  setView(VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white()));
}

ui::ViewController* VTReportViewController::initialViewController() {
  // A failed load leaves initial_ null, so the next call tries again.
  if (!initial_) {
    auto storyboard = ui::Storyboard::storyboardWithName(VTTrafficStoryboard::kReportName);
    if (storyboard) initial_ = storyboard->instantiateInitialViewController();
  }
  return initial_.get();
}

void VTReportViewController::viewDidLoad() {
  // Without a child the screen stays an empty white view.
  if (!initialViewController()) return;
  ui::View& hosted = *initial_->view();
  hosted.setFrame(view()->bounds());
  hosted.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  hosted.layer().setShadowColor(ui::Color::black());
  hosted.layer().setShadowOffset(ui::Size(-1, 0));
  hosted.layer().setShadowOpacity(1);
  addChildViewController(initial_);
  view()->addSubview(initial_->sharedView());
}

void VTReportViewController::popToRootViewControllerAnimated(bool animated) {
  const auto& children = childViewControllers();
  // Before viewDidLoad has added the child there is no stack to pop, and the call does nothing.
  if (children.empty()) return;
  if (auto* stack = dynamic_cast<ui::NavigationController*>(children.front().get())) {
    stack->popToRootViewController(animated);
  }
}
