/*
 * Routes touches, pinches and motion to the views, gesture recognisers and responders of a window,
 * and manages its root screen, its overlays and which window is key. Began in sendTouch hit-tests
 * once and fixes the view and recognisers for the whole sequence; later phases reuse that state
 * through deliver until Ended or Cancelled clears it. When views leave the tree in mid-sequence,
 * viewWillLeave takes them out of that same state. Handlers may re-enter the window, so state is
 * copied or cleared before they are called.
 */
#include "UI/Window.h"

#include <algorithm>
#include <cmath>

#include "Base/RunLoop.h"
#include "UI/Application.h"
#include "UI/GestureRecognizer.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

namespace ui {

namespace {
// Returned by reference so callers can assign it. The pointer owns nothing; the window's
// destructor clears it.
Window*& keyWindowSlot() {
  static Window* w = nullptr;
  return w;
}
// Seconds from the lift of one touch to the start of the next. A touch lifted at 10.0 and followed
// at 10.3 raises the tap count; one at 10.4 starts again at 1.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;
}  // namespace

Window* currentKeyWindow() { return keyWindowSlot(); }

// Holds raw pointers: the constructor adds a window and the destructor erases it, so an entry
// lasts exactly as long as its window.
std::vector<Window*>& liveWindows() {
  static std::vector<Window*> w;
  return w;
}

Window::Window() : Window(Screen::mainScreen().bounds()) {}

Window::Window(const Rect& frame) : View(frame) { liveWindows().push_back(this); }

// Recognisers are shared and may outlive the window, while their willRecognize hooks capture it,
// so the hooks go first.
Window::~Window() {
  for (auto& g : gestures_) g->willRecognize = nullptr;
  if (keyWindowSlot() == this) keyWindowSlot() = nullptr;
  std::erase(liveWindows(), this);
}

// The old controller goes through its whole disappearance before root_ changes. Setting the same
// controller again does nothing, and null leaves the window without a root. Appearance calls are
// sent only while the window is visible; otherwise makeKeyAndVisible sends them later.
void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
  if (root_ == vc) return;
  if (root_) {
    if (visible_) root_->beginAppearanceTransition(false, false);
    if (root_->isViewLoaded()) root_->view()->removeFromSuperview();
    if (visible_) root_->endAppearanceTransition();
  }
  root_ = std::move(vc);
  if (!root_) return;
  View* v = root_->view();
  v->setFrame(bounds());
  v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  if (visible_) root_->beginAppearanceTransition(true, false);
  // Index 0 keeps the root beneath presented screens and overlays already in the window. Layout
  // runs before the transition ends, so the controller hears of that end with its view laid out.
  insertSubview(root_->sharedView(), 0);
  layoutIfNeeded();
  if (visible_) root_->endAppearanceTransition();
}

// A window already visible only becomes key, so the root does not get its appearance calls a
// second time.
void Window::makeKeyAndVisible() {
  keyWindowSlot() = this;
  if (visible_) return;
  visible_ = true;
  setHidden(false);
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    layoutIfNeeded();
    root_->endAppearanceTransition();
  }
}

bool Window::isKeyWindow() const { return keyWindowSlot() == this; }

// Recorded before it is added, so that didAddSubview recognises it as an overlay and leaves the
// order alone. The list holds weak references and does not keep the view alive.
void Window::addOverlayView(std::shared_ptr<View> view) {
  if (!view) return;
  overlays_.push_back(view);
  addSubview(std::move(view));
}

bool Window::isOverlay(const View* view) const {
  return std::any_of(overlays_.begin(), overlays_.end(), [&](const auto& w) { return w.lock().get() == view; });
}

void Window::addPresentedView(std::shared_ptr<View> view) { addSubview(std::move(view)); }

void Window::didAddSubview(View* subview) {
  if (isOverlay(subview)) return;
  // Whatever else arrives goes under the overlays, which keep their own order.
  std::erase_if(overlays_, [](const auto& w) { return w.expired(); });
  // Raising them in list order keeps that order: with overlays A and B and a new view N, the
  // subviews go from A B N to B N A to N A B.
  for (auto& w : overlays_) {
    if (auto v = w.lock(); v && v->superview() == this) bringSubviewToFront(v.get());
  }
}

// The application has one bar, so only the visible key window may use it, and it is fitted to that
// window's width on request.
View* Window::statusBarView() {
  if (!visible_ || !isKeyWindow()) return nullptr;
  StatusBar& bar = Application::shared().statusBar();
  const Rect strip(0, 0, bounds().width(), StatusBar::kHeight);
  if (bar.frame() != strip) bar.setFrame(strip);
  return &bar;
}

ScrollView* Window::scrollViewForStatusBarTap() {
  auto shown = [](const View& v) { return !v.isHidden() && v.alpha() >= 0.01; };
  // The front screen: the topmost shown view a controller owns (a presented
  // screen over the root), not the overlays above it.
  View* front = this;
  // Walks backwards because later subviews lie in front. If no view qualifies, the search covers
  // the whole window.
  for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
    View* v = it->get();
    if (isOverlay(v) || !shown(*v) || !v->viewController()) continue;
    front = v;
    break;
  }
  std::vector<ScrollView*> found;
  std::function<void(View&)> walk = [&](View& v) {
    for (const auto& sub : v.subviews()) {
      if (!shown(*sub)) continue;
      auto* scroll = dynamic_cast<ScrollView*>(sub.get());
      // Compared in window coordinates, so a list scrolled or placed outside the window does not
      // count.
      if (scroll && scroll->scrollsToTop() && scroll->convertRect(scroll->bounds(), nullptr).intersects(bounds())) {
        found.push_back(scroll);
      }
      walk(*sub);
    }
  };
  walk(*front);
  // With two or more candidates the tap is ambiguous, so none is chosen.
  return found.size() == 1 ? found.front() : nullptr;
}

bool Window::tapStatusBar() {
  ScrollView* scroll = scrollViewForStatusBarTap();
  return scroll && scroll->scrollToTop();
}

void Window::sendTouch(TouchPhase phase, Point p) {
  double now = base::clock().now().secondsSince1970();
  if (phase == TouchPhase::Began) {
    if (touch_) sendTouch(TouchPhase::Cancelled, touch_->windowLocation());
    // The status bar, while shown, takes the touches on it: a tap there
    // scrolls the front list to the top and reaches nothing below.
    View* bar = statusBarView();
    // Latched for the whole sequence: no Touch is created, and later phases take the status bar
    // branch even if the finger moves off the bar.
    statusBarTouch_ = bar && !Application::shared().isStatusBarHidden() && bar->frame().contains(p);
    if (statusBarTouch_) return;
    layoutIfNeeded();
    View* hit = hitTest(p, nullptr);
    // While a modal view is set, a touch outside it creates no sequence, and its later phases are
    // dropped for want of touch_.
    if (modalView_ && hit && !hit->isDescendantOfView(modalView_)) hit = nullptr;
    if (!hit) return;
    touch_ = std::make_shared<Touch>();
    touch_->setView(hit);
    touch_->setWindow(this);
    touch_->setInitialLocation(p);
    touch_->setTimestamp(now);
    // A negative lastTapTime_ means no touch has ended yet. Distance is measured from where the
    // last one lifted: 15 across and 10 down is about 18 and counts, 15 and 15 is about 21 and
    // does not.
    bool again = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                 std::hypot(p.x - lastTapPoint_.x, p.y - lastTapPoint_.y) <= kMultiTapDistance;
    touch_->setTapCount(again ? lastTapCount_ + 1 : 1);
    touchView_ = hit;
    touchViewRef_ = hit->weak_from_this();
    viewCancelled_ = false;
    gestures_.clear();
    // Collected from the hit view outwards, so inner recognisers come first in gestures_ and hear
    // each event first.
    for (View* v = hit; v; v = v->superview()) {
      for (auto& g : v->gestureRecognizers()) {
        if (!g->isEnabled()) continue;
        if (g->delegate() && !g->delegate()->shouldReceiveTouch(*g, *touch_)) continue;
        g->reset();
        gestures_.push_back(g);
      }
    }
    for (auto& g : gestures_) {
      GestureRecognizer* self = g.get();
      // Decides whether g may recognise. The refusals come before any side effect, so a refused
      // recogniser leaves its rivals and the view untouched. Once allowed, it fails the rivals
      // still at Possible, unless either delegate permits both together.
      g->willRecognize = [this, self](GestureRecognizer& me) {
        auto simultaneous = [&](GestureRecognizer& other) {
          return (me.delegate() && me.delegate()->shouldRecognizeSimultaneouslyWithGestureRecognizer(me, other)) ||
                 (other.delegate() && other.delegate()->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, me));
        };
        // A control keeps its own taps from the recognisers of the views around it.
        if (auto locked = touchViewRef_.lock()) {
          if (!locked->gestureRecognizerShouldBegin(me)) return false;
        }
        for (auto& o : gestures_) {
          if (o.get() == self) continue;
          if (o->hasRecognized() && !simultaneous(*o)) return false;
        }
        for (auto& o : gestures_) {
          if (o.get() == self || o->hasRecognized()) continue;
          if (o->state() == GestureRecognizerState::Possible && !simultaneous(*o)) {
            o->setState(GestureRecognizerState::Failed);
          }
        }
        // viewCancelled_ ensures the view is cancelled once and, as deliver tests it after the
        // recognisers, that the event that caused recognition does not reach the view as well.
        if (me.cancelsTouchesInView() && !viewCancelled_) {
          viewCancelled_ = true;
          if (auto v = touchViewRef_.lock()) {
            touch_->setPhase(TouchPhase::Cancelled);
            Event e{EventType::Touches, EventSubtype::None, touch_->timestamp(), {touch_}};
            v->touchesCancelled({touch_}, e);
          }
        }
        return true;
      };
    }
  } else if (statusBarTouch_) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
      statusBarTouch_ = false;
      View* bar = statusBarView();
      // The lift must also be on the bar; sliding off it or a Cancelled phase scrolls nothing.
      if (phase == TouchPhase::Ended && bar && bar->frame().contains(p)) tapStatusBar();
    }
    return;
  } else {
    if (!touch_) return;
    touch_->moveTo(p);
    touch_->setTimestamp(now);
  }
  touch_->setPhase(phase);
  Event event{EventType::Touches, EventSubtype::None, now, {touch_}};
  deliver(phase, event);

  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    // touch_ is tested again because a handler run by deliver may already have ended the sequence.
    if (phase == TouchPhase::Ended && touch_) {
      lastTapTime_ = now;
      lastTapPoint_ = p;
      lastTapCount_ = touch_->tapCount();
    }
    for (auto& g : gestures_) {
      g->willRecognize = nullptr;
      g->reset();
    }
    gestures_.clear();
    touch_.reset();
    touchView_ = nullptr;
    touchViewRef_.reset();
  }
  layoutIfNeeded();
}

void Window::viewWillLeave(View& leaving) {
  auto inTree = [&](const View* v) { return v && (v == &leaving || v->isDescendantOfView(&leaving)); };
  if (pinch_ && inTree(pinch_->view())) {
    // Moved out first, so pinch_ is already empty if pinchEnded leads back into the window.
    auto pinch = std::move(pinch_);
    pinch->pinchEnded(true);
    pinch->reset();
  }
  if (!touch_) return;
  // The sequence goes on for the views that stay; only these hear it end.
  // Everything is taken out of the sequence before anyone hears of it, as
  // what they do on hearing it may take more views out.
  std::vector<std::shared_ptr<GestureRecognizer>> cancelled;
  std::erase_if(gestures_, [&](const auto& g) {
    if (!inTree(g->view())) return false;
    cancelled.push_back(g);
    return true;
  });
  auto view = touchViewRef_.lock();
  const bool viewLeaves = view && inTree(view.get());
  if (cancelled.empty() && !viewLeaves) return;

  // Keeps the Touch alive should a handler end the sequence. Its phase is saved too and put back
  // at the end, since the remaining recognisers share the object.
  auto touch = touch_;
  const TouchPhase phase = touch->phase();
  // Worked out before viewCancelled_ is set below; a view already cancelled by a recogniser is not
  // told twice.
  const bool tellView = viewLeaves && !viewCancelled_;
  if (viewLeaves) {
    viewCancelled_ = true;
    touchView_ = nullptr;
    touchViewRef_.reset();
  }
  touch->setPhase(TouchPhase::Cancelled);
  const Event event{EventType::Touches, EventSubtype::None, base::clock().now().secondsSince1970(), {touch}};
  for (auto& g : cancelled) {
    g->willRecognize = nullptr;
    if (g->isActive()) g->touchesCancelled(event.allTouches, event);
    g->reset();
  }
  if (tellView) view->touchesCancelled(event.allTouches, event);
  touch->setPhase(phase);
}

void Window::deliver(TouchPhase phase, const Event& event) {
  auto touches = event.allTouches;
  auto gestures = gestures_;  // a recogniser's action may end the sequence
  for (auto& g : gestures) {
    if (!g->isActive()) continue;
    switch (phase) {
      case TouchPhase::Began: g->touchesBegan(touches, event); break;
      case TouchPhase::Moved: g->touchesMoved(touches, event); break;
      case TouchPhase::Ended: g->touchesEnded(touches, event); break;
      case TouchPhase::Cancelled: g->touchesCancelled(touches, event); break;
      case TouchPhase::Stationary: break;
    }
  }
  if (viewCancelled_) return;
  // Locked only after the recognisers have run, as their actions may remove the view; the local
  // reference then keeps it alive through its own handler.
  auto view = touchViewRef_.lock();
  if (!view) return;
  switch (phase) {
    case TouchPhase::Began: view->touchesBegan(touches, event); break;
    case TouchPhase::Moved: view->touchesMoved(touches, event); break;
    case TouchPhase::Ended: view->touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: view->touchesCancelled(touches, event); break;
    case TouchPhase::Stationary: break;
  }
}

void Window::sendPinch(TouchPhase phase, Point centre, double scale) {
  if (phase == TouchPhase::Began) {
    if (pinch_) sendPinch(TouchPhase::Cancelled, centre, scale);
    layoutIfNeeded();
    View* hit = hitTest(centre, nullptr);
    if (modalView_ && hit && !hit->isDescendantOfView(modalView_)) hit = nullptr;
    // Climbs from the hit view and stops at the first recogniser that reaches Began; one that
    // declines is reset and the search goes on.
    for (View* v = hit; v && !pinch_; v = v->superview()) {
      auto recognizers = v->gestureRecognizers();
      for (auto& g : recognizers) {
        auto pinch = std::dynamic_pointer_cast<PinchGestureRecognizer>(g);
        if (!pinch || !pinch->isEnabled()) continue;
        pinch->reset();
        pinch->pinchBegan(centre, this);
        if (pinch->state() == GestureRecognizerState::Began) {
          pinch_ = pinch;
          break;
        }
        pinch->reset();
      }
    }
  } else if (pinch_) {
    auto pinch = pinch_;
    if (phase == TouchPhase::Moved) {
      pinch->pinchChanged(scale);
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
      // Released before the handler runs, so that a new pinch or a leaving view there does not end
      // this one twice.
      pinch_.reset();
      pinch->pinchEnded(phase == TouchPhase::Cancelled);
      pinch->reset();
    }
  }
  layoutIfNeeded();
}

void Window::sendMotion(EventSubtype motion) {
  Event e{EventType::Motion, motion, base::clock().now().secondsSince1970(), {}};
  Responder* target = Responder::firstResponder();
  // Without a first responder the motion goes to the last controller in the root's chain of
  // presentations: if the root presents A and A presents B, B gets it. A window without a root
  // takes it itself.
  if (!target) {
    ViewController* top = root_.get();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    target = top;
  }
  if (!target) target = this;
  target->motionBegan(motion, e);
  target->motionEnded(motion, e);
  layoutIfNeeded();
}

}  // namespace ui
