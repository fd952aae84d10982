/*
 * Redirects a hit only when it is this view itself; other results pass through.
 */
#include "Personal/VTGuideBackView.h"

ui::View* VTGuideBackView::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* found = ui::ImageView::hitTest(p, event);
  if (found == this && transferView_) return transferView_;
  return found;
}
