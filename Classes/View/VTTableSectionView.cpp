#include "View/VTTableSectionView.h"

VTTableSectionView::VTTableSectionView(const std::string& title) : ui::View(ui::Rect(0, 0, 320, 23)) {
  imageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 23));
  imageView_->setImage(ui::Image::imageNamed("oth_a_17.png"));
  imageView_->setAlpha(0.8);
  addSubview(imageView_);

  auto makeLabel = [](const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::boldSystemFont(14));
    return label;
  };
  titleLabel_ = makeLabel(ui::Rect(12, 0, 185, 23));
  titleLabel_->setText(title);
  addSubview(titleLabel_);
  detailLabel_ = makeLabel(ui::Rect(200, 0, 105, 23));
  detailLabel_->setTextAlignment(ui::TextAlignment::Right);
  addSubview(detailLabel_);
}

void VTTableSectionView::setDetailLabel(const std::string& text) { detailLabel_->setText(text); }
