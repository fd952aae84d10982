// The grid behind the route timeline: a line every five minutes (50 points),
// stronger every ten, each with a white line below it. Drawn in tiles.
#pragma once

#include "UI/View.h"

class VTRouteListTimeView : public ui::View {
 public:
  static constexpr double kTileSize = 1280;
  explicit VTRouteListTimeView(const ui::Rect& frame);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
};
