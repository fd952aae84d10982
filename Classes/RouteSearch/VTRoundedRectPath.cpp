/*
 * Fills and, if asked, outlines a rounded rectangle, and packs text settings into one style value.
 */
#include "RouteSearch/VTRoundedRectPath.h"

namespace {

// Starts halfway up the left edge, clear of the corners. Each arc call also draws the straight
// piece leading up to its arc, so no line calls are needed, and closePath joins the last arc to
// the start.
void addPath(ui::GraphicsContext& ctx, const ui::Rect& r, double radius) {
  const double minX = r.minX(), maxX = r.maxX(), minY = r.minY(), maxY = r.maxY();
  const double midX = r.midX(), midY = r.midY();
  ctx.beginPath();
  ctx.moveTo(ui::Point(minX, midY));
  ctx.addArcToPoint(ui::Point(minX, minY), ui::Point(midX, minY), radius);
  ctx.addArcToPoint(ui::Point(maxX, minY), ui::Point(maxX, midY), radius);
  ctx.addArcToPoint(ui::Point(maxX, maxY), ui::Point(midX, maxY), radius);
  ctx.addArcToPoint(ui::Point(minX, maxY), ui::Point(minX, midY), radius);
  ctx.closePath();
}

}  // namespace

void VTRoundedRectPath(ui::GraphicsContext& ctx, const ui::Rect& rect, double radius, double lineWidth) {
  addPath(ctx, rect, radius);
  ctx.fillPath();
  if (lineWidth <= 0) return;
  // Filling used the path up: lay it again for the outline.
  addPath(ctx, rect, radius);
  ctx.setLineWidth(lineWidth);
  ctx.strokePath();
}

ui::TextStyle VTRouteListTextStyle(const ui::Font& font, const ui::Color& color, ui::TextAlignment alignment,
                                   ui::LineBreakMode mode) {
  ui::TextStyle s;
  s.font = font;
  s.color = color;
  s.alignment = alignment;
  s.lineBreakMode = mode;
  return s;
}
