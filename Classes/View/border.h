// Borders, a bottom line and frame setters for any view. The bottom line is
// the layer's shadow for ordinary views; table cells draw their own line as
// a thin tagged subview instead (see Custom.h), because a cell's shadow is
// covered by its neighbours.
#pragma once

#include "UI/Color.h"
#include "UI/Geometry.h"
#include "UI/View.h"

struct border {
  static void setBorderColor(ui::View& view, const ui::Color& color, double width);
  // A view without a border gets a 1-point one.
  static void setBorderColor(ui::View& view, const ui::Color& color);
  static void setBorderWidth(ui::View& view, double width);
  // The view does not clip its content to the rounded corners.
  static void setCornerRadius(ui::View& view, double radius);
  // Colour, then width, each through the view's own kind of line.
  static void setBottomBorderColor(ui::View& view, const ui::Color& color, double width);
  static void setBottomBorderColor(ui::View& view, const ui::Color& color);
  static void setBottomBorderWidth(ui::View& view, double width);
  static void setFrameX(ui::View& view, double x);
  static void setFrameY(ui::View& view, double y);
  static void setFrameWidth(ui::View& view, double width);
  static void setFrameHeight(ui::View& view, double height);
  static void setFrameOrigin(ui::View& view, ui::Point origin);
  static void setFrameSize(ui::View& view, ui::Size size);
};
