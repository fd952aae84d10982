// The bottom line of a plain table cell: a thin subview tagged 10101 along
// the cell's bottom edge that stays there when the cell's height changes.
// One line per cell: later calls move and recolour the same subview.
#pragma once

#include "UI/Color.h"
#include "UI/TableViewCell.h"

struct Custom {
  static constexpr int kBottomLineTag = 10101;
  static void setBottomBorderColor(ui::TableViewCell& cell, const ui::Color& color);
  static void setBottomBorderWidth(ui::TableViewCell& cell, double width);
  // The line, when the cell has one.
  static ui::View* bottomLine(ui::TableViewCell& cell);
};
