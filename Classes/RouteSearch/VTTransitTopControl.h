// The search-mode switch of the route-search input's navigation bar: three
// buttons side by side, first train (0), normal "乗り換え" (1) and last train
// (2). It reports a change with the value-changed event, and a touch a little
// outside its edges still reaches the button nearest to it.
#pragma once

#include <memory>

#include "RouteSearch/VTTransitSearchMode.h"
#include "UI/Button.h"
#include "UI/Control.h"

class VTTransitTopControl : public ui::Control {
 public:
  // Points outside the bounds that still count as a touch on the switch.
  static constexpr double kTouchMargin = 8;

  explicit VTTransitTopControl(const ui::Rect& frame);

  int selectedSegmentIndex() const { return selectedSegmentIndex_; }
  // The same value again does nothing; any other value is stored and the
  // value-changed actions run (also for values no button stands for).
  void setSelectedSegmentIndex(int index);
  void changeSelect(ui::Button& button);

  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

  ui::Button& leftButton() const { return *leftButton_; }
  ui::Button& centerButton() const { return *centerButton_; }
  ui::Button& rightButton() const { return *rightButton_; }

 private:
  std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, int tag);

  std::shared_ptr<ui::Button> leftButton_, centerButton_, rightButton_;
  int selectedSegmentIndex_ = -1;
};
