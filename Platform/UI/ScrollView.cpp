/*
 * Moves the content by rewriting the bounds origin: drags, flings, springs, pinches and animated
 * scrolls go through setContentOffset to setBounds, which tells the subclass, the refresh control
 * and then the delegate. A pan drives handlePan, which on release picks a resting place and hands
 * it to beginDeceleration. A pinch drives handlePinch, which springs back inside the limits
 * through startAnimation. Deceleration and animation share one timer and the same from/to fields,
 * so starting either cancels the other. Delegate calls are made synchronously in the middle of
 * these steps, so the order of state changes around them matters.
 */
#include "UI/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "UI/RefreshControl.h"

namespace ui {

namespace {
// Motion is worked out from the time elapsed on this clock, not by counting ticks, so a late tick
// still lands where the content should be by then.
double nowSeconds() { return base::clock().now().secondsSince1970(); }
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kScrollAnimationDuration = 0.3;
// How long the zoom takes to spring back to a limit after a pinch.
constexpr double kZoomBounceDuration = 0.3;
// A finger faster than this (points per millisecond) at release turns the page.
constexpr double kPagingVelocity = 0.3;
// A finger resting longer than this before lifting throws nothing.
constexpr double kVelocityStaleSeconds = 0.1;
// Past an edge the content follows the finger less and less.
double rubberBand(double excess, double dimension) {
  // A view without size has nothing to stretch against, and dividing by it would fail. Otherwise
  // the result nears `dimension` without reaching it: in a view 500 high, 100 points past the edge
  // show as about 49.5, and 1000 points as about 262.
  if (dimension <= 0) return 0;
  double sign = excess < 0 ? -1 : 1;
  double d = std::fabs(excess);
  return sign * (1 - 1 / (d * 0.55 / dimension + 1)) * dimension;
}
}  // namespace

// The scroll view's drag: a pan that also tells the scroll view when a finger
// lands and lifts (a touch stops a decelerating scroll at once). Its movement
// is read in the scroll view's own axes, so a view drawn turned (the landscape
// station strip, or one inside a turned parent) scrolls along the way it
// lies on the screen.
class ScrollView::Pan final : public PanGestureRecognizer {
 public:
  explicit Pan(ScrollView* owner) : owner_(owner) {}
  void touchesBegan(const TouchSet& touches, const Event& e) override {
    PanGestureRecognizer::touchesBegan(touches, e);
    if (!touches.empty()) {
      // Kept in window coordinates, because the scroll view's own coordinates shift under the
      // finger as the offset changes.
      down_ = touches.front()->windowLocation();
      lastMove_ = nowSeconds();
      current_ = touches.front();
    }
    owner_->touchDown();
  }
  void touchesMoved(const TouchSet& touches, const Event& e) override {
    lastMove_ = nowSeconds();
    PanGestureRecognizer::touchesMoved(touches, e);
  }
  void reset() override {
    PanGestureRecognizer::reset();
    // Without a current touch, movedSinceDown() answers zero until the next finger lands.
    current_.reset();
    owner_->touchUp();
  }
  Point movedSinceDown() const {
    if (!current_) return Point();
    // Both points are converted with the bounds of this moment, so the scroll offset cancels out
    // and only the finger's own movement remains.
    return owner_->convertPointFrom(current_->windowLocation(), nullptr) - owner_->convertPointFrom(down_, nullptr);
  }
  const Touch* touch() const { return current_.get(); }
  bool velocityIsStale() const { return nowSeconds() - lastMove_ > kVelocityStaleSeconds; }

 private:
  ScrollView* owner_;
  Point down_;
  double lastMove_ = 0;
  std::shared_ptr<Touch> current_;
};

ScrollView::ScrollView() : ScrollView(Rect()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  auto pan = std::make_shared<Pan>(this);
  pan->addTarget([this](GestureRecognizer& g) { handlePan(g); });
  // As the delegate, the scroll view can turn a gesture down in gestureRecognizerShouldBegin.
  pan->setDelegate(this);
  pan->setCancelsTouchesInView(true);
  // The casts from pan_ back to Pan rely on this being the one place that sets it.
  pan_ = pan;
  addGestureRecognizer(pan);
  pinch_ = std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer& g) { handlePinch(g); });
  pinch_->setDelegate(this);
  addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView() {
  // A screen may keep its refresh control longer than the table it was in.
  if (refreshControl_) refreshControl_->attach(nullptr);
  // Both timers' callbacks capture `this`, so they must be cancelled before the object goes.
  cancelTimer();
  if (indicatorTimer_) base::RunLoop::main().cancel(indicatorTimer_);
  // A view destroyed in mid-drag gets no end of the gesture, which would leave the main run loop
  // in Tracking mode.
  if (dragging_) base::RunLoop::main().setMode(base::RunLoopMode::Default);
}

// --- Offsets ---

void ScrollView::setBounds(const Rect& b) {
  Point old = bounds().origin;
  View::setBounds(b);
  // A change of size alone is not a scroll and is not reported as one.
  if (bounds().origin != old) {
    // A jump made while nothing is moving does not bring up the bars.
    if (dragging_ || decelerating_ || scrollAnimationRunning_) showIndicators();
    contentOffsetDidChange();
    updateRefreshControl();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
  }
}

void ScrollView::setContentSize(Size s) {
  if (s == contentSize_) return;
  contentSize_ = s;
  setNeedsLayout();
  // Content that became shorter than the place it was scrolled to brings
  // the offset back to its new end, so that what it holds is in sight
  // without a drag. A finger, a fling, a spring or a zoom under way goes
  // its own way and comes to rest inside by itself.
  if (dragging_ || decelerating_ || zooming_ || scrollAnimationRunning_) return;
  // Only the far end is enforced here. With no insets and a view 500 high resting at 1500, content
  // cut to 800 gives a maximum of 300, so the offset becomes 300; an offset already below that
  // stays as it is.
  const Point hi = maximumContentOffset();
  const Point at = contentOffset();
  const Point inside(std::min(at.x, hi.x), std::min(at.y, hi.y));
  if (inside != at) setContentOffset(inside);
}

// Does not clamp: rubber banding and springs need offsets outside the resting range, so callers
// that want a valid resting place clamp first.
void ScrollView::setContentOffset(Point p) {
  if (p == contentOffset()) return;
  Rect b = bounds();
  b.origin = p;
  setBounds(b);
}

void ScrollView::setContentOffset(Point p, bool animated) {
  if (!animated) {
    // An animation left running would overwrite this jump at its next tick.
    if (scrollAnimationRunning_) cancelTimer();
    setContentOffset(p);
    return;
  }
  stopScrolling();
  // Nothing to animate, so no scrollViewDidEndScrollingAnimation follows.
  if (p == contentOffset()) return;
  startAnimation(p, kScrollAnimationDuration);
}

void ScrollView::setContentInset(const EdgeInsets& e) {
  if (e == contentInset_) return;
  // Only the limits change here; the offset is not moved to fit them.
  contentInset_ = e;
  setNeedsLayout();
}

// A top inset of 64 makes -64 the resting top, which leaves 64 empty points above the content.
Point ScrollView::minimumContentOffset() const { return Point(-contentInset_.left, -contentInset_.top); }

Point ScrollView::maximumContentOffset() const {
  Point lo = minimumContentOffset();
  double maxX = contentSize_.width + contentInset_.right - bounds().width();
  double maxY = contentSize_.height + contentInset_.bottom - bounds().height();
  // Content 1000 high with a bottom inset of 50 in a view 600 high ends at 450. Content shorter
  // than the view would give a maximum below the minimum, so it is raised to the minimum;
  // std::clamp needs its bounds in that order.
  return Point(std::max(lo.x, maxX), std::max(lo.y, maxY));
}

Point ScrollView::clampedOffset(Point p) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  return Point(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

// Takes the size as a parameter so that handlePinch can find the resting offset for a zoom that
// contentSize_ does not reflect yet.
Point ScrollView::clampedOffset(Point p, Size content) const {
  Point lo = minimumContentOffset();
  Point hi(std::max(lo.x, content.width + contentInset_.right - bounds().width()),
           std::max(lo.y, content.height + contentInset_.bottom - bounds().height()));
  return Point(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

Point ScrollView::rubberBandedOffset(Point p) const {
  // Inside the limits the excess is zero and the offset passes through unchanged.
  Point c = clampedOffset(p);
  return Point(c.x + rubberBand(p.x - c.x, bounds().width()), c.y + rubberBand(p.y - c.y, bounds().height()));
}

bool ScrollView::canScrollHorizontally() const {
  // Content that exactly fits does not scroll. The always-bounce flag counts only while bouncing
  // is on.
  return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() ||
         (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
  return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() ||
         (bounces_ && alwaysBounceVertical_);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Point o = contentOffset();
  Size s = bounds().size;
  // The far edge is handled before the near one, so a rect larger than the view ends with its top
  // left in sight. In a view 400 high at offset 0, a rect from 500 to 1100 first gives 700, then
  // 500.
  if (rect.maxX() > o.x + s.width) o.x = rect.maxX() - s.width;
  if (rect.minX() < o.x) o.x = rect.minX();
  if (rect.maxY() > o.y + s.height) o.y = rect.maxY() - s.height;
  if (rect.minY() < o.y) o.y = rect.minY();
  setContentOffset(clampedOffset(o), animated);
}

bool ScrollView::scrollToTop() {
  if (!scrollsToTop_) return false;
  if (delegate_ && !delegate_->scrollViewShouldScrollToTop(*this)) return false;
  // Only the vertical offset changes; a sideways position is kept.
  Point top(contentOffset().x, -contentInset_.top);
  if (top != contentOffset()) {
    stopScrolling();
    startAnimation(top, kScrollAnimationDuration);
  }
  if (delegate_) delegate_->scrollViewDidScrollToTop(*this);
  return true;
}

void ScrollView::setScrollEnabled(bool b) {
  scrollEnabled_ = b;
  pan_->setEnabled(b);
}

// --- Zoom ---

View* ScrollView::zoomView() { return delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr; }

void ScrollView::setZoomScale(double scale) {
  // If the maximum is set below the minimum, the minimum wins, which also keeps the bounds of
  // std::clamp in order.
  applyZoomScale(std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_)));
}

void ScrollView::applyZoomScale(double scale) {
  View* v = zoomView();
  if (!v || scale <= 0) return;
  // An unchanged scale sends no scrollViewDidZoom.
  if (scale == zoomScale_) return;
  zoomScale_ = scale;
  // The transform does not alter the bounds, so this is the unscaled size at any zoom.
  Rect b = v->bounds();
  v->setTransform(AffineTransform::makeScale(scale, scale));
  // The centre goes to half the scaled size so that the view's top left stays at the content
  // origin. A view of 320 by 480 at scale 2 gets its centre at (320, 480) and a content size of
  // 640 by 960.
  v->setCenter(Point(b.width() * scale / 2, b.height() * scale / 2));
  setContentSize(Size(b.width() * scale, b.height() * scale));
  if (delegate_) delegate_->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
  if (!animated) {
    setZoomScale(scale);
    if (View* v = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr) {
      if (delegate_) delegate_->scrollViewDidEndZooming(*this, v, zoomScale_);
    }
    return;
  }
  stopScrolling();
  if (!delegate_ || !delegate_->viewForZoomingInScrollView(*this)) return;
  zoomFrom_ = zoomScale_;
  zoomTo_ = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (zoomTo_ == zoomFrom_) return;
  startAnimation(contentOffset(), kScrollAnimationDuration);
  // Set after startAnimation, because the cancelTimer call inside it clears both flags.
  zoomAnimation_ = true;
  zooming_ = true;
}

double ScrollView::rubberBandedZoom(double scale) const {
  // With limits 1 and 2, fingers asking for 16 get 2 * 8^(1/3) = 4, and fingers asking for 0.125
  // get 0.5. At a limit the ratio is 1, so the zoom does not jump there.
  const double hi = std::max(minimumZoomScale_, maximumZoomScale_), lo = minimumZoomScale_;
  if (!bouncesZoom_) return std::clamp(scale, lo, hi);
  // Past a limit the zoom goes a third as far as the fingers, in ratio.
  if (scale > hi) return hi * std::pow(scale / hi, 1.0 / 3);
  if (scale < lo) return lo * std::pow(scale / lo, 1.0 / 3);
  return scale;
}

void ScrollView::handlePinch(GestureRecognizer& g) {
  auto& pinch = static_cast<PinchGestureRecognizer&>(g);
  View* v = zoomView();
  if (!v) return;
  // Where the fingers are, from the scroll view's top left.
  const Point fingers = pinch.locationInView(this) - contentOffset();
  switch (g.state()) {
    case GestureRecognizerState::Began:
      stopScrolling();
      // Has to follow stopScrolling, which clears it. While it is set, setContentSize leaves the
      // offset alone, so the pinch places the content itself.
      zooming_ = true;
      pinchStartScale_ = zoomScale_;
      // Stored in the zoomed view's own coordinates, which stay the same at any scale.
      pinchAnchor_ = v->convertPointFrom(pinch.locationInView(this), this);
      break;
    case GestureRecognizerState::Changed: {
      // The point under the fingers stays under them.
      const double scale = rubberBandedZoom(pinchStartScale_ * pinch.scale());
      applyZoomScale(scale);
      // An anchor at x 100, scaled by 2, lies at 200 in the content; with the fingers 50 from the
      // left edge the offset becomes 150. Near the edges the clamp wins over the anchor.
      setContentOffset(clampedOffset(Point(pinchAnchor_.x * scale - fingers.x, pinchAnchor_.y * scale - fingers.y)));
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      const double target = std::clamp(zoomScale_, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
      // contentSize_ still belongs to the scale the fingers left, so the limits are worked out
      // from the size at the target scale.
      const Size content(v->bounds().width() * target, v->bounds().height() * target);
      const Point rest =
          clampedOffset(Point(pinchAnchor_.x * target - fingers.x, pinchAnchor_.y * target - fingers.y), content);
      if (target != zoomScale_ || rest != contentOffset()) {
        // Back inside the limits, springing.
        zoomFrom_ = zoomScale_;
        zoomTo_ = target;
        startAnimation(rest, kZoomBounceDuration);
        // As in setZoomScale, these flags must be set after startAnimation has cleared them. The
        // end of the zoom is then reported by animationStep.
        zoomAnimation_ = true;
        zooming_ = true;
      } else {
        // Already at rest, so no animation follows and the end is reported here.
        zooming_ = false;
        if (delegate_) delegate_->scrollViewDidEndZooming(*this, v, zoomScale_);
      }
      break;
    }
    default:
      break;
  }
}

// --- Touches and dragging ---

void ScrollView::touchDown() {
  tracking_ = true;
  // A finger on moving content stops it where it is.
  if (decelerating_ || scrollAnimationRunning_) stopScrolling();
}

void ScrollView::touchUp() { tracking_ = false; }

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& g) {
  // Both limits start at 1, so a pinch does nothing until a range is set and the delegate supplies
  // a view to zoom.
  if (&g == pinch_.get()) return maximumZoomScale_ > minimumZoomScale_ && zoomView() != nullptr;
  if (&g != pan_.get() || !scrollEnabled_) return true;
  auto* pan = static_cast<Pan*>(pan_.get());
  if (pan->touch() && !shouldBeginDragFromTouch(*pan->touch())) return false;
  // A scroll view that cannot move the way the finger goes leaves the drag to
  // the views around it (a horizontal strip inside a vertical list).
  Point d = pan->movedSinceDown();
  // An exact diagonal counts as vertical.
  bool horizontal = std::fabs(d.x) > std::fabs(d.y);
  if (horizontal && !canScrollHorizontally()) return false;
  if (!horizontal && !canScrollVertically()) return false;
  return true;
}

void ScrollView::handlePan(GestureRecognizer& g) {
  auto& pan = static_cast<Pan&>(g);
  switch (g.state()) {
    case GestureRecognizerState::Began: {
      stopScrolling();
      dragging_ = true;
      // Read after stopScrolling, whose delegate call may move the content.
      dragStartOffset_ = contentOffset();
      base::RunLoop::main().setMode(base::RunLoopMode::Tracking);
      if (keyboardDismissMode_ != ScrollViewKeyboardDismissMode::None) {
        if (Responder* r = Responder::firstResponder()) r->resignFirstResponder();
      }
      if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
      didBeginDragging();
      break;
    }
    case GestureRecognizerState::Changed: {
      // The content follows the finger from where it landed, slop included.
      Point t = pan.movedSinceDown();
      Point raw = dragStartOffset_;
      // Worked out from the start of the drag each time, not added to the last offset, so the
      // rubber band is applied once to the whole distance. The sign is reversed because a finger
      // moving down lowers the offset: from 0, pulling 100 down in a view 500 high gives -100,
      // shown as about -49.5.
      if (canScrollHorizontally()) raw.x -= t.x;
      if (canScrollVertically()) raw.y -= t.y;
      setContentOffset(bounces_ ? rubberBandedOffset(raw) : clampedOffset(raw));
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      if (!dragging_) break;
      dragging_ = false;
      base::RunLoop::main().setMode(base::RunLoopMode::Default);
      Point v;  // content velocity, points per millisecond
      // A cancelled drag, or a finger that rested before lifting, leaves the velocity at zero.
      if (g.state() == GestureRecognizerState::Ended && !pan.velocityIsStale()) {
        Point finger = pan.velocityInView(this);
        // Turned from the finger's points per second into the content's points per millisecond:
        // -1500 becomes 1.5.
        if (canScrollHorizontally()) v.x = -finger.x / 1000;
        if (canScrollVertically()) v.y = -finger.y / 1000;
      }
      // Told before the offset and limits are read below, since the control may change the top
      // inset and with it the place the content springs back to.
      if (refreshControl_) refreshControl_->scrollViewWillEndDragging(*this);
      Point offset = contentOffset();
      bool outside = clampedOffset(offset) != offset;
      Point target;
      if (pagingEnabled_) {
        target = pageTarget(v);
      } else if (outside) {
        // Past an edge the velocity is ignored and the content springs to the nearest limit.
        target = clampedOffset(offset);
      } else {
        // The sum of a speed that shrinks by the rate each millisecond. At 0.998 this is 499, so a
        // release at 1.5 travels about 748 points. The rate must stay below 1.
        double k = decelerationRate_ / (1 - decelerationRate_);
        target = clampedOffset(Point(offset.x + v.x * k, offset.y + v.y * k));
      }
      if (delegate_) delegate_->scrollViewWillEndDragging(*this, v, &target);
      // Clamped again because the delegate may have written a target outside the limits.
      target = clampedOffset(target);
      // Less than half a point is not worth a timer. The offset is then set at once, before the
      // delegate hears that the drag ended without deceleration.
      bool decelerate = std::fabs(target.x - offset.x) >= 0.5 || std::fabs(target.y - offset.y) >= 0.5;
      if (!decelerate) setContentOffset(target);
      if (delegate_) delegate_->scrollViewDidEndDragging(*this, decelerate);
      didEndDragging();
      if (decelerate) {
        if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
        // Page turns and springs use the fast rate so that they settle quickly.
        double rate = (pagingEnabled_ || outside) ? kScrollViewDecelerationRateFast : decelerationRate_;
        beginDeceleration(target, rate);
      }
      break;
    }
    default:
      break;
  }
}

Point ScrollView::pageTarget(Point v) const {
  Size page = bounds().size;
  auto axis = [](double offset, double start, double velocity, double pageSize, double content) {
    // A page without size cannot be divided by, so the offset stays.
    if (pageSize <= 0) return offset;
    double pos = offset / pageSize;
    double startPage = std::round(start / pageSize);
    double p;
    if (velocity > kPagingVelocity) {
      // A quick release goes to the next boundary in its direction even if the drag was short.
      // With pages of 320, a drag from 320 to 400 stands at 1.25 and goes on to page 2 at 640; a
      // slow release there rounds back to page 1.
      p = std::floor(pos) + 1;
    } else if (velocity < -kPagingVelocity) {
      p = std::ceil(pos) - 1;
    } else {
      p = std::round(pos);
    }
    // One page per fling, whatever the speed.
    p = std::clamp(p, startPage - 1, startPage + 1);
    // A partly filled last page counts: content 1000 wide in pages of 320 has last page 3, at 960.
    // The clamp at the end of pageTarget then brings that to 680, where the content ends.
    double lastPage = std::max(0.0, std::ceil(content / pageSize) - 1);
    return std::clamp(p, 0.0, lastPage) * pageSize;
  };
  Point o = contentOffset();
  Point t(axis(o.x, dragStartOffset_.x, v.x, page.width, contentSize_.width),
          axis(o.y, dragStartOffset_.y, v.y, page.height, contentSize_.height));
  // An axis that cannot scroll keeps its offset instead of snapping to a page.
  if (!canScrollHorizontally()) t.x = o.x;
  if (!canScrollVertically()) t.y = o.y;
  return clampedOffset(t);
}

// --- Deceleration and animation (one timer) ---

void ScrollView::beginDeceleration(Point target, double rate) {
  cancelTimer();
  // Set after cancelTimer and cleared by finishDeceleration or stopScrolling, which also send the
  // matching end to the delegate.
  decelerating_ = true;
  animFrom_ = contentOffset();
  animTo_ = target;
  animRate_ = rate;
  animStart_ = nowSeconds();
  animationTimer_ =
      base::RunLoop::main().scheduleRepeating(kFrameInterval, [this] { decelerationStep(); }, base::TimerModes::Common);
}

void ScrollView::decelerationStep() {
  double ms = (nowSeconds() - animStart_) * 1000;
  // The share of the distance still to go. After 100 ms about 82% is left at a rate of 0.998, and
  // about 37% at 0.99. An unclamped fling thus starts off at about the speed the finger had.
  double keep = std::pow(animRate_, ms);
  Point rem((animFrom_.x - animTo_.x) * keep, (animFrom_.y - animTo_.y) * keep);
  // The curve never quite reaches its target, so the last half point is covered in one step that
  // lands on it exactly.
  if (std::fabs(rem.x) < 0.5 && std::fabs(rem.y) < 0.5) {
    setContentOffset(animTo_);
    finishDeceleration();
    return;
  }
  setContentOffset(Point(animTo_.x + rem.x, animTo_.y + rem.y));
}

void ScrollView::finishDeceleration() {
  // The timer and the flag are cleared before the delegate is told, so it may start a new scroll
  // from the callback.
  cancelTimer();
  decelerating_ = false;
  if (delegate_) delegate_->scrollViewDidEndDecelerating(*this);
}

void ScrollView::startAnimation(Point target, double duration) {
  cancelTimer();
  // Set after cancelTimer, which clears it.
  scrollAnimationRunning_ = true;
  animFrom_ = contentOffset();
  animTo_ = target;
  animStart_ = nowSeconds();
  animDuration_ = duration;
  animationTimer_ =
      base::RunLoop::main().scheduleRepeating(kFrameInterval, [this] { animationStep(); }, base::TimerModes::Common);
}

void ScrollView::animationStep() {
  // Without a duration the first tick completes the move.
  double t = animDuration_ > 0 ? std::min(1.0, (nowSeconds() - animStart_) / animDuration_) : 1;
  // Halfway through the time, 1 - 0.5^3 = 0.875 of the distance is done.
  double e = 1 - std::pow(1 - t, 3);  // ease out
  // The last step uses the target scale itself, free of rounding. The zoom goes before the offset
  // so that the content size is up to date when the offset moves.
  if (zoomAnimation_) applyZoomScale(t < 1 ? zoomFrom_ + (zoomTo_ - zoomFrom_) * e : zoomTo_);
  setContentOffset(Point(animFrom_.x + (animTo_.x - animFrom_.x) * e, animFrom_.y + (animTo_.y - animFrom_.y) * e));
  if (t < 1) return;
  // Read before cancelTimer clears it. The timer stops before the delegate is told, so a scroll
  // begun in the callback is not cancelled here.
  bool zoom = zoomAnimation_;
  cancelTimer();
  if (zoom) {
    if (View* v = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr) {
      delegate_->scrollViewDidEndZooming(*this, v, zoomScale_);
    }
  } else if (delegate_) {
    delegate_->scrollViewDidEndScrollingAnimation(*this);
  }
}

// Clears the animation and zoom flags but leaves decelerating_ to the caller, and tells the
// delegate nothing.
void ScrollView::cancelTimer() {
  if (animationTimer_) base::RunLoop::main().cancel(animationTimer_);
  animationTimer_ = 0;
  scrollAnimationRunning_ = false;
  zoomAnimation_ = false;
  zooming_ = false;
}

void ScrollView::stopScrolling() {
  // Remembered because the flag is cleared before the delegate is called, which then sees a view
  // at rest.
  bool wasDecelerating = decelerating_;
  cancelTimer();
  decelerating_ = false;
  // Every "will begin decelerating" is answered by a "did end".
  if (wasDecelerating && delegate_) delegate_->scrollViewDidEndDecelerating(*this);
}

// --- Indicators ---

void ScrollView::showIndicators() {
  Rect b = bounds();
  EdgeInsets in = indicatorInsets_;
  constexpr double kThickness = 2.5, kMargin = 2.5, kMinLength = 7;
  auto place = [&](std::shared_ptr<View>& bar, bool wanted, bool vertical) {
    double content = vertical ? contentSize_.height + contentInset_.top + contentInset_.bottom
                              : contentSize_.width + contentInset_.left + contentInset_.right;
    double visible = vertical ? b.height() : b.width();
    // Content that fits, insets included, needs no bar, and one left from before is taken away.
    if (!wanted || content <= visible) {
      if (bar) bar->removeFromSuperview();
      bar.reset();
      return;
    }
    if (!bar) {
      bar = std::make_shared<View>();
      bar->setBackgroundColor(Color::black().withAlpha(0.35));
      bar->layer().setCornerRadius(kThickness / 2);
      bar->setUserInteractionEnabled(false);
    }
    // The bars are subviews in content coordinates and would scroll away with the content, so each
    // offset change during a motion places them again from the current bounds.
    if (bar->superview() != this) addSubview(bar);
    bringSubviewToFront(bar.get());
    double track = visible - (vertical ? in.top + in.bottom : in.left + in.right) - 2 * kMargin - kThickness;
    double offset = vertical ? b.y() + contentInset_.top : b.x() + contentInset_.left;
    // With 500 of 2000 points visible and no insets, the track is 492.5 and the bar about 123
    // long. At offset 750 the progress is 0.5, which puts the bar in the middle of the track.
    double length = std::max(kMinLength, track * visible / content);
    // Clamped so that the bar stays within its track while the content is pulled past an edge.
    double progress = std::clamp(offset / std::max(1.0, content - visible), 0.0, 1.0);
    double along = kMargin + (track - length) * progress;
    if (vertical) {
      bar->setFrame(Rect(b.maxX() - kThickness - kMargin - in.right, b.y() + in.top + along, kThickness, length));
    } else {
      bar->setFrame(Rect(b.x() + in.left + along, b.maxY() - kThickness - kMargin - in.bottom, length, kThickness));
    }
    bar->setAlpha(1);
  };
  place(vIndicator_, showsVerticalIndicator_, true);
  place(hIndicator_, showsHorizontalIndicator_, false);
  hideIndicatorsLater();
}

void ScrollView::hideIndicatorsLater() {
  // Each call restarts the countdown, so the bars stay until half a second after the last
  // movement.
  if (indicatorTimer_) base::RunLoop::main().cancel(indicatorTimer_);
  indicatorTimer_ = base::RunLoop::main().callAfter(0.5, [this] {
    indicatorTimer_ = 0;
    // A finger holding the content still causes no offset changes, so the wait is renewed until
    // the motion is over.
    if (dragging_ || decelerating_ || scrollAnimationRunning_) {
      hideIndicatorsLater();
      return;
    }
    for (auto* bar : {&vIndicator_, &hIndicator_}) {
      if (*bar) (*bar)->removeFromSuperview();
      // Dropping the pointer makes the indicator accessors answer null while hidden;
      // showIndicators builds a new bar when needed.
      bar->reset();
    }
  });
}

void ScrollView::flashScrollIndicators() { showIndicators(); }

// --- Refresh control ---

void ScrollView::didAddSubview(View* subview) {
  // Adding a refresh control as a subview is enough to put it to work. The pointer kept here does
  // not own it.
  if (auto* rc = dynamic_cast<RefreshControl*>(subview)) {
    refreshControl_ = rc;
    rc->attach(this);
  }
}

void ScrollView::willRemoveSubview(View* subview) {
  if (subview == refreshControl_) {
    // Detached while the pointer is still set, which is then cleared so that it cannot outlive the
    // control.
    refreshControl_->attach(nullptr);
    refreshControl_ = nullptr;
  }
}

void ScrollView::updateRefreshControl() {
  if (refreshControl_) refreshControl_->scrollViewDidScroll(*this);
}

}  // namespace ui
