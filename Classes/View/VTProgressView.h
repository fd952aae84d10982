// One spinning indicator for the whole app, laid over the middle of a view
// while the user waits, and taken away again.
#pragma once

#include <memory>

#include "UI/Controls.h"
#include "UI/View.h"

class VTProgressView {
 public:
  static constexpr double kIndicatorSize = 50;

  static VTProgressView& sharedManager();
  VTProgressView();
  ~VTProgressView();

  // Centres the indicator in the view, adds it there and starts it.
  void showIndicatorTargetView(ui::View& view);
  // Takes the indicator off its view and stops it.
  void removeIndicator();

  // A dark dialog backing, made with the indicator but never shown.
  ui::View* dialogView() const { return dialogView_.get(); }
  ui::ActivityIndicatorView* indicator() const { return indicator_.get(); }

 private:
  std::shared_ptr<ui::View> dialogView_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};
