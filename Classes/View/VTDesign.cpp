/*
 * Gives single bar button items their background images, through one helper that sets the normal
 * and highlighted pictures with the same caps. The functions keep no state, so an item's look is
 * whatever the last call gave it.
 */
#include "View/VTDesign.h"

#include "UI/Image.h"

namespace {

void setBackgrounds(ui::BarButtonItem& item, const char* normal, const char* highlighted) {
  const ui::EdgeInsets caps(5, 10, 5, 10);
  item.setBackgroundImage(ui::Image::imageNamed(normal)->resizableImage(caps), ui::ControlStateNormal);
  item.setBackgroundImage(ui::Image::imageNamed(highlighted)->resizableImage(caps), ui::ControlStateHighlighted);
}

}  // namespace

void VTDesign::setupAppearance(ui::BarButtonItem& item) { setBackgrounds(item, kPlainNormal, kPlainHighlighted); }

void VTDesign::setStyle(ui::BarButtonItem& item, ui::BarButtonItemStyle style) {
  item.setStyle(style);
  if (style == ui::BarButtonItemStyle::Done) {
    setBackgrounds(item, kDoneNormal, kDoneHighlighted);
  } else {
    // The plain images are set here too, because an item that changes from Done to another style
    // would otherwise keep its Done background.
    setBackgrounds(item, kPlainNormal, kPlainHighlighted);
  }
}

std::shared_ptr<ui::BarButtonItem> VTDesign::initWithBarButtonSystemItem(ui::BarButtonSystemItem systemItem,
                                                                         ui::BarButtonItem::Action action) {
  auto item = ui::BarButtonItem::withSystemItem(systemItem, std::move(action));
  // This factory leaves the backgrounds of other system items alone, unlike setStyle.
  if (systemItem == ui::BarButtonSystemItem::Done) setBackgrounds(*item, kDoneNormal, kDoneHighlighted);
  return item;
}
