/*
 * Lays out a station button from its own title, a date label and two image parts that share one
 * strip at the right edge. The touch overrides call the base class first and then switch the label
 * and both parts together through showTouched.
 */
#include "RouteSearch/VTSelectStationButton.h"

#include "UI/Font.h"
#include "UI/Image.h"
#include "View/VTStyle.h"
#include "View/border.h"

VTSelectStationButton::VTSelectStationButton(const ui::Rect& frame) : ui::Button(frame) {
  setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
  // The right inset of 44 keeps the title off the 40 wide parts: at a width of 320 it ends at 276
  // and they begin at 280.
  setTitleEdgeInsets(ui::EdgeInsets(11, 16, 11, 44));
  titleLabel().setFont(ui::Font::boldSystemFont(18));
  setBackgroundImage(ui::Image::imageWithColor(ui::Color::white()));

  timeButton_ = makePart("btn_a_07_1.png", "btn_a_07_2.png", "btn_a_07_4.png");
  dateButton_ = makePart("btn_a_08_1.png", "btn_a_08_2.png", "btn_a_08_4.png");
  // Both parts have the same frame, so the date part starts transparent and the time part is seen.
  dateButton_->setAlpha(0);

  dateLabel_ = std::make_shared<ui::Label>(ui::Rect(16, 37, 230, 14));
  dateLabel_->setFont(ui::Font::boldSystemFont(14));
  dateLabel_->setBackgroundColor(ui::Color::clear());
  dateLabel_->setTextColor(ui::Color::fromRGB255(136, 136, 136));
  // This clear colour is what makes the date line vanish when showTouched highlights the label.
  dateLabel_->setHighlightedTextColor(ui::Color::clear());
  dateLabel_->setShadowColor(std::nullopt);
  dateLabel_->setUserInteractionEnabled(false);
  addSubview(dateLabel_);

  border::setBottomBorderColor(*this, VTColor::separator(), 0.5);
}

std::shared_ptr<ui::Button> VTSelectStationButton::makePart(const char* normal, const char* highlighted,
                                                            const char* selected) {
  const ui::Rect b = bounds();
  auto part = std::make_shared<ui::Button>(ui::Rect(b.width() - 40, 0, 40, b.height()));
  part->setImage(ui::Image::imageNamed(normal));
  part->setImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
  part->setImage(ui::Image::imageNamed(selected), ui::ControlStateSelected);
  // The frame is computed once from the bounds at construction; the mask keeps the part at the
  // right edge and at full height after a resize.
  part->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleLeftMargin);
  addSubview(part);
  return part;
}

void VTSelectStationButton::showTouched(bool touched) {
  timeButton_->setSelected(touched);
  dateButton_->setSelected(touched);
  dateLabel_->setHighlighted(touched);
}

void VTSelectStationButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  ui::Button::touchesBegan(touches, event);
  showTouched(true);
}

void VTSelectStationButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  ui::Button::touchesEnded(touches, event);
  showTouched(false);
}

void VTSelectStationButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
  ui::Button::touchesCancelled(touches, event);
  // A cancelled touch does not reach touchesEnded, so without this the date line would stay
  // hidden.
  showTouched(false);
}
