/*
 * Pins a label to the header's bottom edge: in a header 40 points high it starts at y 17.
 */
#include "View/VTTableViewHeader.h"

VTTableViewHeader::VTTableViewHeader(const ui::Rect& frame) : ui::View(frame) {
  const ui::Rect b = bounds();
  textLabel_ = std::make_shared<ui::Label>(ui::Rect(10, b.height() - kLabelHeight, b.width() - 20, kLabelHeight));
  textLabel_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  addSubview(textLabel_);
}
