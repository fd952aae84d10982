// The station name of a station row, fitted into the row: one line in the
// label's font when it fits, else one line at 16 points when the name fits
// at 18, else two lines at 16 points (what does not fit the second line is
// cut at its tail). Always drawn in grey 0.2.
#pragma once

#include <string>

#include "View/VTLabel.h"

class VTStationCellNameLabel : public VTLabel {
 public:
  explicit VTStationCellNameLabel(const ui::Rect& frame) : VTLabel(frame) {}

  void setText(const std::string& text) override;
  // 1: one line in the label's font; 2: one line at 18 (drawn at 16);
  // 3: two lines at 16.
  int checkDrawPattern() const;

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
};
