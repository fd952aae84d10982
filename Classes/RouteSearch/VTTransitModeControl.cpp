/*
 * Lays out two picture-and-dot pairs and keeps their highlights in step with the current page. The
 * end of a touch picks a page from its x position and goes through setCurrentMode before the
 * value-changed actions are sent, so a target that reads currentMode sees the new page. Calling
 * setCurrentMode directly sends no actions.
 */
#include "RouteSearch/VTTransitModeControl.h"

#include "UI/Image.h"

VTTransitModeControl::VTTransitModeControl(const ui::Rect& frame) : ui::Control(frame) {
  pictView1_ = makeImage(ui::Rect(22, 0, 24, 16), "btn_a_49_1.png", "btn_a_49_2.png");
  pictView2_ = makeImage(ui::Rect(46, 0, 24, 16), "btn_a_78_1.png", "btn_a_78_2.png");
  dotView1_ = makeImage(ui::Rect(30, 18, 8, 8), "btn_a_14_1.png", "btn_a_14_2.png");
  dotView2_ = makeImage(ui::Rect(54, 18, 8, 8), "btn_a_14_1.png", "btn_a_14_2.png");
  // Must match currentMode_'s initial kInputPage, because setCurrentMode(0) would return early and
  // leave this pair unlit.
  pictView1_->setHighlighted(true);
  dotView1_->setHighlighted(true);
}

std::shared_ptr<ui::ImageView> VTTransitModeControl::makeImage(const ui::Rect& frame, const char* normal,
                                                               const char* highlighted) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::imageNamed(normal));
  view->setHighlightedImage(ui::Image::imageNamed(highlighted));
  view->setUserInteractionEnabled(false);
  addSubview(view);
  return view;
}

void VTTransitModeControl::setCurrentMode(int mode) {
  if (mode == currentMode_) return;
  currentMode_ = mode;
  if (mode != kInputPage && mode != kSettingPage) return;
  const bool first = mode == kInputPage;
  pictView1_->setHighlighted(first);
  dotView1_->setHighlighted(first);
  pictView2_->setHighlighted(!first);
  dotView2_->setHighlighted(!first);
}

void VTTransitModeControl::touchesEnded(const ui::TouchSet& touches, const ui::Event&) {
  if (touches.empty()) return;
  // With the boundary at 40, an x of 39 gives the input page and 40 the settings page.
  const int page = touches.front()->locationInView(this).x < kPageBoundary ? kInputPage : kSettingPage;
  if (page == currentMode_) return;
  setCurrentMode(page);
  if (hasTargets(ui::ControlEventValueChanged)) sendActionsForControlEvents(ui::ControlEventValueChanged);
}
