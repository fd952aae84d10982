/*
 * Stacks a bar image and two labels at fixed frames; the detail stays empty until setDetailLabel
 * is called.
 */
#include "View/VTTableSectionView.h"

#include "View/VTStyle.h"

VTTableSectionView::VTTableSectionView(const std::string& title) : ui::View(ui::Rect(0, 0, 320, 23)) {
  imageView_ = VTStyle::imageView(ui::Rect(0, 0, 320, 23), "oth_a_17.png");
  // Fades the image alone; the labels are its siblings, so their text stays opaque.
  imageView_->setAlpha(0.8);
  addSubview(imageView_);
  titleLabel_ = VTStyle::label(ui::Rect(12, 0, 185, 23), VTFont::bold(14), ui::Color::white());
  titleLabel_->setText(title);
  addSubview(titleLabel_);
  // Ends at 305, 15 points from the right edge, and starts 3 points after the title's frame.
  detailLabel_ = VTStyle::label(ui::Rect(200, 0, 105, 23), VTFont::bold(14), ui::Color::white(), ui::TextAlignment::Right);
  addSubview(detailLabel_);
}

void VTTableSectionView::setDetailLabel(const std::string& text) { detailLabel_->setText(text); }
