/*
 * Keeps a stack of child view controllers and shows the last one under a navigation bar. The child
 * list is the stack itself; a push, pop or replacement changes it first, then the bar's items,
 * then runs one shared transition that swaps the views and sends the closing callbacks. Until the
 * view is loaded only the child list changes, and loading builds the bar from it. A transition can
 * be overtaken by another before it ends, so a serial number and the pair of moving screens decide
 * what each ending may clean up.
 */
#include "UI/NavigationController.h"

#include <algorithm>

#include "UI/Window.h"

namespace ui {

namespace {
constexpr double kStatusBarHeight = 20;
}

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  // transition() needs a shared_ptr owner, which does not exist during construction;
  // setViewControllers() goes that far only once the view is loaded.
  if (root) setViewControllers({std::move(root)}, false);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root, std::shared_ptr<NavigationBar> bar)
    : NavigationController(std::move(root)) {
  // Kept as given until loadView(), which sets its frame, delegate and items.
  bar_ = std::move(bar);
}

NavigationController::~NavigationController() {
  // The bar is shared and may outlive this controller, while its delegate is a plain pointer.
  if (bar_) bar_->setDelegate(nullptr);
}

void NavigationController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setBackgroundColor(Color::white());
  const Rect barFrame(0, kStatusBarHeight, v->bounds().width(), NavigationBar::kHeight);
  if (bar_) {
    bar_->setFrame(barFrame);
  } else {
    bar_ = std::make_shared<NavigationBar>(barFrame);
  }
  bar_->setAutoresizingMask(AutoresizingFlexibleWidth);
  bar_->setDelegate(this);
  std::vector<std::shared_ptr<NavigationItem>> items;
  // Takes in the screens pushed before the view was loaded, which the bar has not been told of.
  for (auto& vc : childViewControllers()) items.push_back(vc->sharedNavigationItem());
  bar_->setItems(items);
  v->addSubview(bar_);
  bar_->setHidden(barHidden_);
  // Must come before contentFrame() below, which reads view().
  setView(v);
  if (auto* top = topViewController()) {
    top->view()->setFrame(contentFrame());
    view()->insertSubviewBelow(top->sharedView(), bar_.get());
  }
}

// The area below the status bar and navigation bar, or the whole view when the bar is hidden. A
// view of 320 by 480 gives y 64 and height 416; one shorter than 64 gives height 0.
Rect NavigationController::contentFrame() const {
  Rect b = const_cast<NavigationController*>(this)->view()->bounds();
  if (barHidden_) return b;
  double top = kStatusBarHeight + NavigationBar::kHeight;
  return Rect(0, top, b.width(), std::max(0.0, b.height() - top));
}

void NavigationController::viewWillLayoutSubviews() {
  // During a slide the frames belong to the animation, and setting the final one here would cut it
  // short.
  if (auto* top = topViewController(); top && top->isViewLoaded() && !transitioning_) {
    top->view()->setFrame(contentFrame());
  }
}

ViewController* NavigationController::topViewController() const {
  auto& c = childViewControllers();
  return c.empty() ? nullptr : c.back().get();
}

ViewController* NavigationController::visibleViewController() const {
  ViewController* top = topViewController();
  // Looks one level up only: a screen presented by the presented one is not followed.
  if (top && top->presentedViewController()) return top->presentedViewController();
  return top;
}

unsigned NavigationController::supportedInterfaceOrientations() const {
  auto* top = topViewController();
  return top ? top->supportedInterfaceOrientations() : InterfaceOrientationMaskPortrait;
}

void NavigationController::navigationBarDidTapBack(NavigationBar&) { popViewController(true); }

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  // Stored before the frames are worked out, as contentFrame() depends on it. If the view is not
  // loaded yet, loadView() applies it.
  barHidden_ = hidden;
  if (!isViewLoaded()) return;
  bar_->setHidden(hidden);
  if (auto* top = topViewController(); top && top->isViewLoaded()) {
    if (animated) {
      View::animate(0.2, [&] { top->view()->setFrame(contentFrame()); });
    } else {
      top->view()->setFrame(contentFrame());
    }
  }
}

bool NavigationController::isMoving(const ViewController* vc) const {
  // The null test matters: with no move under way both weak pointers give null, which would match
  // a null argument.
  return vc && (movingFrom_.lock().get() == vc || movingTo_.lock().get() == vc);
}

// Brings in the view of to, slides it if asked, and leaves the rest to finish, which runs at once
// or when the animation ends. The child list and the bar must already be in their new state, since
// finish reads the top screen from the list. removed holds the screens already taken off the
// stack.
void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool push, bool animated, std::vector<std::shared_ptr<ViewController>> removed) {
  View* container = view();
  bool onScreen = isAppeared();
  // A slide needs two different screens and a container on screen; otherwise the change is
  // immediate.
  animated = animated && onScreen && from && to && from != to;
  // Marks this move as the newest. If a push gets 1 and a pop starts before it ends and gets 2,
  // the push's ending sees 1 against 2 and leaves the shared state to the pop.
  const unsigned long serial = ++transitionSerial_;
  movingFrom_ = animated ? from : nullptr;
  movingTo_ = animated ? to : nullptr;
  if (to) {
    to->view()->setFrame(contentFrame());
    if (delegate_) delegate_->willShowViewController(*this, *to, animated);
  }
  if (onScreen && from != to) {
    if (from) from->beginAppearanceTransition(false, animated);
    if (to) to->beginAppearanceTransition(true, animated);
  }
  if (to && to->view()->superview() != container) container->insertSubviewBelow(to->sharedView(), bar_.get());
  // Settles pending layout before the starting frames of the slide are set below.
  container->layoutIfNeeded();

  // Holds the controller alive until the animation has ended.
  auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  auto finish = [self, from, to, onScreen, animated, removed, push, serial](bool) {
    // A move that a later push or pop took over (a screen that closes itself
    // while it is still being pushed) ends only what the later one does not
    // move: the later one's end puts its two screens in place.
    const bool latest = serial == self->transitionSerial_;
    if (latest) {
      self->transitioning_ = false;
      self->movingFrom_.reset();
      self->movingTo_.reset();
    }
    // Of the screens this move touched and those under the top, only the
    // top's view (and those still moving) stays in the container.
    std::vector<std::shared_ptr<ViewController>> touched = self->childViewControllers();
    touched.insert(touched.end(), removed.begin(), removed.end());
    if (from) touched.push_back(from);
    if (to) touched.push_back(to);
    ViewController* top = self->topViewController();
    for (auto& vc : touched) {
      // The loaded test comes before view() below, so that no view is created just to be removed.
      if (vc.get() == top || self->isMoving(vc.get()) || !vc->isViewLoaded()) continue;
      View* v = vc->view();
      if (v->superview() != self->view()) continue;
      v->removeFromSuperview();
      v->setTransform(AffineTransform());
    }
    // An older move must not do this, since the top may be sliding in a newer one.
    if (latest && to && to.get() == top) to->view()->setFrame(self->contentFrame());
    if (onScreen && from != to) {
      // A screen that a newer move is still using gets its end call from that move, not from this
      // one.
      if (from && !self->isMoving(from.get())) from->endAppearanceTransition();
      if (to && !self->isMoving(to.get())) to->endAppearanceTransition();
    }
    for (auto& r : removed) r->didMoveToParentViewController(nullptr);
    // The screen may have been popped before its push ended; its parent is then no longer this
    // controller, and it must not be told that it has arrived.
    if (push && to && to->parentViewController() == self.get()) to->didMoveToParentViewController(self.get());
    if (latest && to && self->delegate_) self->delegate_->didShowViewController(*self, *to, animated);
  };
  if (!animated) {
    // As the newest move, this also clears the flag left by a slide it took over.
    finish(true);
    return;
  }
  transitioning_ = true;
  double w = container->bounds().width();
  Rect target = contentFrame();
  if (push) {
    // In a container 320 wide the new screen slides from x 320 to 0 while the old one moves a
    // third as far, to about -107.
    to->view()->setFrame(target.offsetBy(w, 0));
    View::animate(kNavigationTransitionDuration, 0, AnimationOptionCurveEaseInOut, [&] {
      to->view()->setFrame(target);
      from->view()->setFrame(target.offsetBy(-w / 3, 0));
    }, finish);
  } else {
    // On a pop the returning view lies under the leaving one, which slides off to the right and
    // uncovers it.
    container->insertSubviewBelow(to->sharedView(), from->view());
    to->view()->setFrame(target.offsetBy(-w / 3, 0));
    View::animate(kNavigationTransitionDuration, 0, AnimationOptionCurveEaseInOut, [&] {
      to->view()->setFrame(target);
      from->view()->setFrame(target.offsetBy(w, 0));
    }, finish);
  }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
  if (!vc || vc->parentViewController() == this) return;
  // Read before the new child is added, as the list then ends with that child.
  auto from = childViewControllers().empty() ? nullptr : childViewControllers().back();
  addChildViewController(vc);  // willMove(this) runs here; didMove at the end of the transition
  if (!isViewLoaded()) {
    // With no view there is no transition to send this call; loadView() will pick the screen up
    // from the child list.
    vc->didMoveToParentViewController(this);
    return;
  }
  bar_->pushNavigationItem(vc->sharedNavigationItem(), animated);
  transition(from, vc, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  auto& c = childViewControllers();
  // The root screen cannot be popped.
  if (c.size() < 2) return nullptr;
  auto removed = popToViewController(c[c.size() - 2].get(), animated);
  return removed.empty() ? nullptr : removed.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  auto& c = childViewControllers();
  if (c.empty()) return {};
  return popToViewController(c.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target,
                                                                                        bool animated) {
  // A copy, because removing the children below changes the controller's own list.
  auto c = childViewControllers();
  auto it = std::find_if(c.begin(), c.end(), [&](const auto& v) { return v.get() == target; });
  // Nothing to do when the target is not in the stack or is already on top.
  if (it == c.end() || it + 1 == c.end()) return {};
  // With A, B, C, D and target B this holds C and D, from is D and to is B. The caller gets them
  // in the same order, lowest first.
  std::vector<std::shared_ptr<ViewController>> removed(it + 1, c.end());
  auto from = c.back();
  auto to = *it;
  for (auto& r : removed) {
    r->willMoveToParentViewController(nullptr);
    // Keep the top screen's view until the transition is over.
    auto keep = r;
    r->removeFromParentViewControllerSilently();
  }
  if (isViewLoaded()) {
    // One bar item per removed screen keeps the two stacks the same length.
    for (std::size_t i = 0; i < removed.size(); ++i) bar_->popNavigationItem(animated);
    transition(from, to, false, animated, removed);
  } else {
    for (auto& r : removed) r->didMoveToParentViewController(nullptr);
  }
  return removed;
}

// Screens in both the old and the new list stay children and get no parent callbacks; only those
// that leave or arrive do.
void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
  auto old = childViewControllers();
  auto from = old.empty() ? nullptr : old.back();
  std::vector<std::shared_ptr<ViewController>> removed;
  for (auto& o : old) {
    if (std::find(vcs.begin(), vcs.end(), o) == vcs.end()) {
      o->willMoveToParentViewController(nullptr);
      o->removeFromParentViewControllerSilently();
      removed.push_back(o);
    }
  }
  for (auto& v : vcs) {
    if (v->parentViewController() != this) {
      addChildViewController(v);
      v->didMoveToParentViewController(this);
    }
  }
  // New children were added after the kept ones, so the order is set here: from A, B to C, A the
  // loops leave A, C and this makes it C, A.
  reorderChildren(vcs);
  auto to = vcs.empty() ? nullptr : vcs.back();
  if (!isViewLoaded()) {
    for (auto& r : removed) r->didMoveToParentViewController(nullptr);
    return;
  }
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (auto& v : vcs) items.push_back(v->sharedNavigationItem());
  bar_->setItems(items, animated);
  // push is false because the new children were already told of their parent in the loop above,
  // and finish must not tell the top one again.
  transition(from, to, false, false, removed);
}

}  // namespace ui
