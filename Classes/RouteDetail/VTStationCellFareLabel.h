// The fare of a station row: the amount (already grouped by thousands) with
// a smaller "円" after it, both against the right edge. It takes no touches,
// so a tap falls through to the row.
#pragma once

#include <string>

#include "UI/View.h"

class VTStationCellFareLabel : public ui::View {
 public:
  explicit VTStationCellFareLabel(const ui::Rect& frame);

  const std::string& text() const { return text_; }
  void setText(const std::string& text);

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  std::string visibleText() const override { return text_.empty() ? "" : text_ + "円"; }

 private:
  std::string text_;
};
