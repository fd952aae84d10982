/*
 * Starts a refresh when a scroll view is dragged down far enough, and holds the content lowered
 * until endRefreshing(). Scroll events feed the pull distance, which fills the ring and, past the
 * trigger, sends ValueChanged once per refresh. The extra top inset is added when the drag ends,
 * or at once when refreshing begins in code with no drag under way.
 */
#include "UI/RefreshControl.h"

#include <algorithm>
#include <cmath>

#include "UI/GraphicsContext.h"
#include "UI/ScrollView.h"

namespace ui {

RefreshControl::RefreshControl() : Control(Rect(0, -kHeight, 320, kHeight)) {}

void RefreshControl::attach(ScrollView* sv) {
  scrollView_ = sv;
  insetShown_ = false;
  if (sv) {
    setFrame(Rect(0, -kHeight, sv->bounds().width(), kHeight));
    setAutoresizingMask(AutoresizingFlexibleWidth);
  }
}

void RefreshControl::beginRefreshing() {
  if (refreshing_) return;
  refreshing_ = true;
  if (scrollView_ && !scrollView_->isDragging()) showInset(true);
  setNeedsDisplay();
}

void RefreshControl::endRefreshing() {
  if (!refreshing_) return;
  refreshing_ = false;
  showInset(false);
  setNeedsDisplay();
}

void RefreshControl::showInset(bool show) {
  // insetShown_ pairs each addition of kHeight with one removal, so repeated calls cannot make the
  // inset drift.
  if (!scrollView_ || show == insetShown_) return;
  insetShown_ = show;
  EdgeInsets e = scrollView_->contentInset();
  e.top += show ? kHeight : -kHeight;
  scrollView_->setContentInset(e);
  // Back at rest with the control hidden again: return the content to the top.
  if (!show && !scrollView_->isDragging() && scrollView_->contentOffset().y < -e.top) {
    scrollView_->setContentOffset(Point(scrollView_->contentOffset().x, -e.top), true);
  }
}

void RefreshControl::scrollViewDidScroll(ScrollView& sv) {
  // While shown, kHeight is already part of the inset; adding it back measures the pull from the
  // content's normal top.
  double restingTop = -sv.contentInset().top + (insetShown_ ? kHeight : 0);
  double pull = restingTop - sv.contentOffset().y;
  pulled_ = std::clamp(pull / kTriggerDistance, 0.0, 1.0);
  setNeedsDisplay();
  if (sv.isDragging() && !refreshing_ && pull >= kTriggerDistance && isEnabled()) {
    // Set before the action goes out, so a handler may call endRefreshing() at once.
    refreshing_ = true;
    sendActionsForControlEvents(ControlEventValueChanged);
  }
}

void RefreshControl::scrollViewWillEndDragging(ScrollView&) {
  if (refreshing_) showInset(true);
}

void RefreshControl::drawRect(GraphicsContext& ctx, const Rect&) {
  // A ring of spokes, filled in as the content is pulled; all of them while refreshing.
  double fraction = refreshing_ ? 1 : pulled_;
  // Half a pull gives 6 of the 12 spokes.
  int spokes = static_cast<int>(std::round(12 * fraction));
  if (spokes == 0) return;
  Point c(bounds().midX(), bounds().midY());
  ctx.save();
  ctx.setStrokeColor(tint_);
  ctx.setLineWidth(2);
  ctx.setLineCap(LineCap::Round);
  for (int i = 0; i < spokes; ++i) {
    // Starts at the top and steps 30 degrees a spoke.
    double a = -kPi / 2 + i * kPi / 6;
    ctx.beginPath();
    ctx.moveTo(Point(c.x + 5 * std::cos(a), c.y + 5 * std::sin(a)));
    ctx.lineTo(Point(c.x + 10 * std::cos(a), c.y + 10 * std::sin(a)));
    ctx.strokePath();
  }
  ctx.restore();
}

}  // namespace ui
