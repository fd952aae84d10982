/*
 * Sets borders, bottom lines and frames on the view passed in, keeping no state of its own. The
 * three-argument forms call the colour setter and then the width setter. The bottom-line setters
 * first test whether the view is a table cell and hand cells to Custom; other views get a nearly
 * sharp layer shadow shifted downwards.
 */
#include "View/border.h"

#include "UI/TableViewCell.h"
#include "View/Custom.h"

void border::setBorderColor(ui::View& view, const ui::Color& color, double width) {
  // Colour goes first because it turns a zero width into 1. With width 0 this order ends at 0,
  // while the reverse would end at 1.
  setBorderColor(view, color);
  setBorderWidth(view, width);
}

void border::setBorderColor(ui::View& view, const ui::Color& color) {
  view.layer().setBorderColor(color);
  if (view.layer().borderWidth() == 0) view.layer().setBorderWidth(1);
}

void border::setBorderWidth(ui::View& view, double width) { view.layer().setBorderWidth(width); }

void border::setCornerRadius(ui::View& view, double radius) {
  view.layer().setCornerRadius(radius);
  view.setClipsToBounds(false);
}

void border::setBottomBorderColor(ui::View& view, const ui::Color& color, double width) {
  setBottomBorderColor(view, color);
  setBottomBorderWidth(view, width);
}

void border::setBottomBorderColor(ui::View& view, const ui::Color& color) {
  if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) {
    Custom::setBottomBorderColor(*cell, color);
    return;
  }
  ui::Layer& layer = view.layer();
  layer.setShadowColor(color);
  // A height already set is kept, so recolouring a line of width 3 leaves it at 3.
  if (layer.shadowOffset().height == 0) {
    layer.setShadowOffset(ui::Size(0, 1));
    layer.setShadowOpacity(1);
    layer.setShadowRadius(0.1);
  }
}

void border::setBottomBorderWidth(ui::View& view, double width) {
  if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) {
    Custom::setBottomBorderWidth(*cell, width);
    return;
  }
  ui::Layer& layer = view.layer();
  layer.setShadowOffset(ui::Size(0, width));
  layer.setShadowOpacity(1);
  layer.setShadowRadius(0.1);
}

void border::setFrameX(ui::View& view, double x) {
  // The frame is read, changed in one part and written back whole, so the other parts keep their
  // values.
  ui::Rect f = view.frame();
  f.origin.x = x;
  view.setFrame(f);
}
void border::setFrameY(ui::View& view, double y) {
  ui::Rect f = view.frame();
  f.origin.y = y;
  view.setFrame(f);
}
void border::setFrameWidth(ui::View& view, double width) {
  ui::Rect f = view.frame();
  f.size.width = width;
  view.setFrame(f);
}
void border::setFrameHeight(ui::View& view, double height) {
  ui::Rect f = view.frame();
  f.size.height = height;
  view.setFrame(f);
}
void border::setFrameOrigin(ui::View& view, ui::Point origin) {
  ui::Rect f = view.frame();
  f.origin = origin;
  view.setFrame(f);
}
void border::setFrameSize(ui::View& view, ui::Size size) {
  ui::Rect f = view.frame();
  f.size = size;
  view.setFrame(f);
}
