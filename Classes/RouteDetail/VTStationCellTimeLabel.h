// The time of a station row: the time of day in a large font, a small unit
// mark ("発" or "着") after it and a small mark in front of it for an
// estimated time. The row sets the text first and the two marks right after
// it; setting the text asks for one redraw that shows all three.
#pragma once

#include <string>

#include "UI/Font.h"
#include "UI/Label.h"

class VTStationCellTimeLabel : public ui::Label {
 public:
  explicit VTStationCellTimeLabel(const ui::Rect& frame);

  const std::string& estimateText() const { return estimateText_; }
  void setEstimateText(std::string text) { estimateText_ = std::move(text); }
  const std::string& unitText() const { return unitText_; }
  void setUnitText(std::string text) { unitText_ = std::move(text); }
  const ui::Font& unitFont() const { return unitFont_; }
  void setUnitFont(const ui::Font& font) { unitFont_ = font; }

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  // The unit mark is never cut at the label's right edge: with a wide time
  // it runs on past it.
  ui::EdgeInsets drawingOutsets() override { return ui::EdgeInsets(0, 0, 0, unitFont_.pointSize() + 2); }
  std::string visibleText() const override { return estimateText_ + text() + unitText_; }

 private:
  std::string estimateText_;
  std::string unitText_;
  ui::Font unitFont_;
};
