// A section header 320 x 23 points: a translucent bar image with a white
// bold title on the left and a detail text on the right.
#pragma once

#include <memory>
#include <string>

#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

class VTTableSectionView : public ui::View {
 public:
  explicit VTTableSectionView(const std::string& title);
  void setDetailLabel(const std::string& text);

  ui::ImageView& imageView() { return *imageView_; }
  ui::Label& titleLabel() { return *titleLabel_; }
  ui::Label& detailLabel() { return *detailLabel_; }

 private:
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> detailLabel_;
};
