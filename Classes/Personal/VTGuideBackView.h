// The background of a guide: touches that land on the background itself go
// to its transfer view (the pages' scroll view), so the pages scroll from
// beside their 260-point strip too.
#pragma once

#include "UI/ImageView.h"

class VTGuideBackView : public ui::ImageView {
 public:
  using ui::ImageView::ImageView;

  ui::View* transferView() const { return transferView_; }
  // Not owned: a view above this one in the same screen.
  void setTransferView(ui::View* view) { transferView_ = view; }

  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

 private:
  ui::View* transferView_ = nullptr;
};
