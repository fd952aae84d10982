/*
 * Draws the horizontal lines that cross the area a drawing call asks for, stepping through
 * multiples of 50 points.
 */
#include "RouteSearch/VTRouteListTimeView.h"

#include <cmath>

#include "UI/GraphicsContext.h"

VTRouteListTimeView::VTRouteListTimeView(const ui::Rect& frame) : ui::View(frame) {
  layer().setTileSize(ui::Size(kTileSize, kTileSize));
}

void VTRouteListTimeView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  const double width = bounds().width();
  const double height = bounds().height();
  // Only the lines in or next to the area asked for (each draws one point below its y).
  const double first = std::max(0.0, std::floor((rect.minY() - 2) / 50) * 50);
  ctx.setLineWidth(1);
  // For an area starting at 1280, the first line is floor(1278 / 50) * 50 = 1250.
  for (double y = first; y < height && y <= rect.maxY() + 1; y += 50) {
    ctx.setStrokeColor(ui::Color::white());
    ctx.beginPath();
    ctx.moveTo(ui::Point(0, y + 1));
    ctx.lineTo(ui::Point(width, y + 1));
    ctx.strokePath();
    // The remainder is exactly 0 or 50, so 0, 100 and 200 take the first colour and 50 and 150 the
    // light grey.
    ctx.setStrokeColor(std::fmod(y, 100) == 0 ? ui::Color::white(0.5) : ui::Color::lightGray());
    ctx.beginPath();
    ctx.moveTo(ui::Point(0, y));
    ctx.lineTo(ui::Point(width, y));
    ctx.strokePath();
  }
}
