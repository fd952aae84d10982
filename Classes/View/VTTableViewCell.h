// The kit's base table cell: white background with a grey bottom line, a
// blue selected background, light text.
#pragma once

#include <string>

#include "UI/TableViewCell.h"

class VTTableViewCell : public ui::TableViewCell {
 public:
  explicit VTTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = "");

  void initialization();
  double bottomBorderWidth() const { return bottomBorderWidth_; }
  // The cell's own bottom line (the tagged subview plain cells use as well).
  void setBottomBorderColor(const ui::Color& color);
  void setBottomBorderWidth(double width);
  void layoutSubviews() override;

 private:
  double bottomBorderWidth_ = 0.5;
};
