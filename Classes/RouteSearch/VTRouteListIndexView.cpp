/*
 * Draws a vertical time scale that starts at sDate_ and stretches with the zoom. drawRect walks
 * the minutes near the area to draw and takes the ten-minute labels from mark, which keeps them in
 * marks_. Those labels depend on the start alone, so setSDate clears them and setZoomScale leaves
 * them. Without a start date nothing is drawn.
 */
#include "RouteSearch/VTRouteListIndexView.h"

#include <algorithm>
#include <cmath>

#include "Common/AddFormatter.h"
#include "RouteSearch/VTRoundedRectPath.h"
#include "UI/GraphicsContext.h"
#include "View/VTStyle.h"

namespace {



}  // namespace

VTRouteListIndexView::VTRouteListIndexView(const ui::Rect& frame) : ui::View(frame) {}

void VTRouteListIndexView::setSDate(std::optional<base::Date> start) {
  sDate_ = start;
  marks_.clear();
  setNeedsDisplay();
}

void VTRouteListIndexView::setZoomScale(double scale) {
  zoomScale_ = scale;
  setNeedsDisplay();
}

// Entry k is the start plus k times ten minutes, so gaps are filled in order up to n. sDate_ must
// be set, and the reference holds only until marks_ grows or is cleared.
const VTRouteListIndexView::Mark& VTRouteListIndexView::mark(std::size_t n) {
  // Formatted once per mark: the strip is redrawn at every frame of a scroll.
  while (marks_.size() <= n) {
    const base::Date t = sDate_->addingSeconds(600.0 * static_cast<double>(marks_.size()));
    marks_.push_back({AddFormatter::stringWithFormat(t, "HH"), AddFormatter::stringWithFormat(t, "HH:mm"),
                      AddFormatter::componets(t).minute});
  }
  return marks_[n];
}

void VTRouteListIndexView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  if (!sDate_) return;
  const double width = bounds().width();
  const double height = bounds().height();
  // A zoom of 0 would break the division below and keep y from advancing in the loop.
  const double z = zoomScale_ > 0 ? zoomScale_ : 1;
  // Every minute g (in tenths of the axis: 10 points) whose tick falls in the
  // strip and near the area asked for; labels reach 10 points either side.
  const double from = std::max(0.0, std::floor((rect.minY() - kTopOffset - 20) / z / 10) * 10);
  ctx.setLineWidth(1);
  for (double g = from;; g += 10) {
    const double y = z * g + kTopOffset;
    if (y >= height || y > rect.maxY() + 20) break;
    // g moves in whole steps of 10, which a double holds exactly, so comparing the remainder with
    // 0 is reliable.
    const bool tenMinutes = std::fmod(g, 100) == 0;
    if (!tenMinutes) {
      ctx.setStrokeColor(ui::Color::lightGray());
      ctx.beginPath();
      ctx.moveTo(ui::Point(std::fmod(g, 50) == 0 ? width - 10 : width - 5, y));
      ctx.lineTo(ui::Point(width, y));
      ctx.strokePath();
      continue;
    }
    ctx.setStrokeColor(ui::Color::white(0.5));
    ctx.beginPath();
    ctx.moveTo(ui::Point(width - 10, y));
    ctx.lineTo(ui::Point(width, y));
    ctx.strokePath();
    const Mark& m = mark(static_cast<std::size_t>(g / 100));
    // Goes by the clock, not by the distance from the start: from 08:20, the first hour label is
    // mark 4, 09:00.
    if (m.minute == 0) {
      ctx.drawText(m.hour, ui::Rect(0, y - 10, 33, 18),
                   VTRouteListTextStyle(VTFont::light(16), VTColor::text(), ui::TextAlignment::Right,
                                 ui::LineBreakMode::Clip));
    } else {
      // At zoom 0.5 this gives 0.5 for the half hours and 0.25 for the others; above zoom 1 it is
      // capped at 1 below.
      const double alpha = m.minute == 30 ? z : z * z;
      ctx.drawText(m.time, ui::Rect(0, y - 7, 33, 18),
                   VTRouteListTextStyle(VTFont::light(10), VTColor::text().withAlpha(std::min(1.0, alpha)),
                                 ui::TextAlignment::Right, ui::LineBreakMode::Clip));
    }
  }
}
