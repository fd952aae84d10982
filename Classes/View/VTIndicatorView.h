// A small dark panel with a spinning indicator and a message under it, for
// work the user waits on. Its content comes from the layout file
// "VTIndicatorView" (registered by registerLayout), loaded with the view as
// its owner; the view takes the content's size and rounds its corners.
#pragma once

#include <memory>

#include "UI/Controls.h"
#include "UI/Label.h"
#include "UI/View.h"

class VTIndicatorView : public ui::View {
 public:
  static constexpr const char* kNibName = "VTIndicatorView";
  static constexpr double kCornerRadius = 4;

  // The view takes the frame of the file's panel; place it afterwards.
  explicit VTIndicatorView(const ui::Rect& frame);
  // The layout file: a 120 x 100 panel, black at 0.7, with the indicator
  // and a one-line white message.
  static void registerLayout();

  void awakeFromNib() override {}

  ui::View* contentView() const { return contentView_.get(); }
  ui::ActivityIndicatorView* indicatorView() const { return indicatorView_.get(); }
  ui::Label* messageLabel() const { return messageLabel_.get(); }

 private:
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
  std::shared_ptr<ui::Label> messageLabel_;
};
