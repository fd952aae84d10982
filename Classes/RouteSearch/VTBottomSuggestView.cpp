/*
 * Lets touches fall through the bar's own surface, running the stored action as they pass.
 */
#include "RouteSearch/VTBottomSuggestView.h"

VTBottomSuggestView::VTBottomSuggestView(const ui::Rect& frame) : ui::View(frame) {
  layer().setShadowColor(ui::Color::black());
  layer().setShadowOffset(ui::Size(0, 3));
  layer().setShadowOpacity(0.2);
  layer().setShadowRadius(1);
  setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
}

ui::View* VTBottomSuggestView::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* hit = ui::View::hitTest(p, event);
  // A button, or null for a point outside the bar, is returned unchanged.
  if (hit != this) return hit;
  if (selector_) selector_(*this);
  return nullptr;
}
