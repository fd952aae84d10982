// A scroll view: a window onto content larger than itself. The content offset
// is the bounds origin, so subviews scroll by being placed in content
// coordinates. A finger drag moves the content (with rubber banding past the
// edges); on release the content decelerates exponentially, snaps to a page
// or springs back, each step driven by run-loop timers on base::clock().
#pragma once

#include <memory>

#include "Base/RunLoop.h"
#include "UI/GestureRecognizer.h"
#include "UI/View.h"

namespace ui {

class ScrollView;
class RefreshControl;

// Called in this order for a fling: WillBeginDragging, DidScroll..., WillEndDragging,
// DidEndDragging(true), WillBeginDecelerating, DidScroll..., DidEndDecelerating.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView& scrollView) {}
  virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
  // `velocity` in points per millisecond; the delegate may move the target.
  virtual void scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point* targetContentOffset) {}
  virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
  virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
  // After an animated setContentOffset / scrollRectToVisible / scroll to a row.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
  virtual View* viewForZoomingInScrollView(ScrollView& scrollView) { return nullptr; }
  virtual void scrollViewDidZoom(ScrollView& scrollView) {}
  virtual void scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
};

enum class ScrollViewKeyboardDismissMode { None = 0, OnDrag = 1, Interactive = 2 };

// Fractions of the remaining distance kept per millisecond.
inline constexpr double kScrollViewDecelerationRateNormal = 0.998;
inline constexpr double kScrollViewDecelerationRateFast = 0.99;

class ScrollView : public View, private GestureRecognizerDelegate {
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);
  ~ScrollView() override;

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }

  Size contentSize() const { return contentSize_; }
  // Zero in one axis means the content does not scroll that way.
  void setContentSize(Size s);
  Point contentOffset() const { return bounds().origin; }
  // Moves the content; tells the delegate scrollViewDidScroll only when the
  // offset actually changes (views kept in step by their delegates do not echo).
  void setContentOffset(Point p);
  void setContentOffset(Point p, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets& e);
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(const EdgeInsets& e) { indicatorInsets_ = e; }
  // Scrolls the least distance that shows the rect (content coordinates).
  void scrollRectToVisible(const Rect& rect, bool animated);
  // The status bar tap: to the top when scrollsToTop and the delegate agrees.
  bool scrollToTop();

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool b);
  // Content touches are never held back here; the flag is kept for screens that set it.
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool b) { delaysContentTouches_ = b; }
  // Whether a drag that starts on a control takes the touch from it.
  bool canCancelContentTouches() const { return pan_->cancelsTouchesInView(); }
  void setCanCancelContentTouches(bool b) { pan_->setCancelsTouchesInView(b); }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool b) { pagingEnabled_ = b; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool b) { showsHorizontalIndicator_ = b; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool b) { showsVerticalIndicator_ = b; }
  // The bars showing where the visible part is; on screen while the content
  // moves and a moment after (null while hidden).
  View* horizontalScrollIndicator() const { return hIndicator_.get(); }
  View* verticalScrollIndicator() const { return vIndicator_.get(); }
  void flashScrollIndicators();
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool b) { scrollsToTop_ = b; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double r) { decelerationRate_ = r; }
  ScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(ScrollViewKeyboardDismissMode m) { keyboardDismissMode_ = m; }

  // --- Zoom: scales the delegate's viewForZoomingInScrollView about the content origin ---
  // A pinch zooms about the point between the fingers; past the limits it
  // follows ever more slowly when bouncesZoom, and springs back to the limit
  // when the fingers lift.
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale);
  void setZoomScale(double scale, bool animated);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double s) { minimumZoomScale_ = s; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double s) { maximumZoomScale_ = s; }
  bool isZooming() const { return zooming_; }
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool b) { bouncesZoom_ = b; }

  // --- State ---
  // A finger is down on the scroll view (it may not have moved yet).
  bool isTracking() const { return tracking_; }
  // The content follows a finger.
  bool isDragging() const { return dragging_; }
  // Moving on after the finger lifted (decelerating, snapping or springing back).
  bool isDecelerating() const { return decelerating_; }
  // An animated setContentOffset is under way.
  bool isScrollAnimating() const { return animationTimer_ != 0 && !decelerating_; }

  PanGestureRecognizer& panGestureRecognizer() { return *pan_; }
  PinchGestureRecognizer& pinchGestureRecognizer() { return *pinch_; }

  // The smallest and largest offsets the content rests at.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

  RefreshControl* refreshControl() const { return refreshControl_; }

  void setBounds(const Rect& b) override;
  void didAddSubview(View* subview) override;
  void willRemoveSubview(View* subview) override;

 protected:
  // Subclasses hear every offset change (before the delegate) and drag phases.
  virtual void contentOffsetDidChange() {}
  virtual void didBeginDragging() {}
  virtual void didEndDragging() {}
  // Whether a drag may begin from this touch (a table refuses in a reorder control).
  virtual bool shouldBeginDragFromTouch(const Touch& touch) { return true; }
  void stopScrolling();

 private:
  class Pan;
  friend class Pan;
  friend class RefreshControl;

  bool gestureRecognizerShouldBegin(GestureRecognizer& g) override;
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& g, GestureRecognizer& other) override {
    return false;
  }
  void handlePan(GestureRecognizer& g);
  void touchDown();
  void touchUp();
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  Point clampedOffset(Point p) const;
  // Where the offset may rest with content of that size.
  Point clampedOffset(Point p, Size content) const;
  View* zoomView();
  // Sets the zoom as it is, past the limits too.
  void applyZoomScale(double scale);
  double rubberBandedZoom(double scale) const;
  void handlePinch(GestureRecognizer& g);
  Point rubberBandedOffset(Point p) const;
  Point pageTarget(Point velocityPerMs) const;
  void beginDeceleration(Point target, double rate);
  void decelerationStep();
  void finishDeceleration();
  void startAnimation(Point target, double duration);
  void animationStep();
  void cancelTimer();
  void updateRefreshControl();
  void showIndicators();
  void hideIndicatorsLater();

  ScrollViewDelegate* delegate_ = nullptr;
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  bool scrollEnabled_ = true;
  bool delaysContentTouches_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  bool scrollsToTop_ = true;
  double decelerationRate_ = kScrollViewDecelerationRateNormal;
  ScrollViewKeyboardDismissMode keyboardDismissMode_ = ScrollViewKeyboardDismissMode::None;
  double zoomScale_ = 1;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  bool zooming_ = false;
  bool bouncesZoom_ = true;

  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  Point dragStartOffset_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  double pinchStartScale_ = 1;
  // The point of the zoomed view under the fingers, in its own coordinates.
  Point pinchAnchor_;

  // Deceleration and animated scrolls: one timer at a time.
  base::RunLoop::TaskId animationTimer_ = 0;
  Point animFrom_, animTo_;
  double animStart_ = 0, animDuration_ = 0, animRate_ = 0, animLast_ = 0;
  bool scrollAnimationRunning_ = false;
  bool zoomAnimation_ = false;
  double zoomFrom_ = 1, zoomTo_ = 1;

  RefreshControl* refreshControl_ = nullptr;
  std::shared_ptr<View> hIndicator_, vIndicator_;
  base::RunLoop::TaskId indicatorTimer_ = 0;
};

}  // namespace ui
