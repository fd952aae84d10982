/*
 * Keeps the view tree and turns changes to it into layout marks, redraw marks and a global change
 * count. Setters announce a change to the animation code before storing the new model value, so
 * the presentation getters can report a value in motion while the model already holds the final
 * one. Adding, moving and removing views go through attach and removeFromSuperview, which call the
 * hooks in a fixed order around the change of superview_. Coordinate conversion and hit testing
 * both build on transformToSuperview, which places a view by centre, bounds and transform.
 */
#include "UI/View.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "UI/AnimationInternal.h"
#include "UI/GestureRecognizer.h"
#include "UI/ViewController.h"
#include "UI/Window.h"

namespace ui {

namespace {
// One counter serves every view. As a local static it exists from the first call on, even one made
// while other statics are being built.
std::atomic<std::uint64_t>& changes() {
  static std::atomic<std::uint64_t> n{0};
  return n;
}
}  // namespace

View::View() : View(Rect()) {}

View::View(const Rect& frame) {
  bounds_ = Rect(0, 0, frame.width(), frame.height());
  center_ = Point(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2);
}

View::~View() {
  // The loop runs over a copy, so animations_ may change under it. Each animation loses its
  // pointer to this view before it is interrupted, as the view is already being destroyed.
  auto list = animations_;
  for (auto& a : list) {
    a->view = nullptr;
    detail::interrupt(a);
  }
  // A subview held elsewhere outlives its parent, and its plain parent pointer would dangle.
  for (auto& s : subviews_) s->superview_ = nullptr;
}

std::uint64_t View::changeCount() { return changes().load(); }
void View::noteChange() { changes().fetch_add(1); }

// --- Geometry ---

Rect View::frame() const {
  // The rectangle is laid about zero so that the transform turns and scales it about the view's
  // centre. The bounds' origin plays no part: scrolling the content does not move the frame.
  Rect local(-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height());
  if (transform_.isIdentity()) return local.offsetBy(center_.x, center_.y);
  return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& f) {
  Rect r = f.standardized();
  setCenter(Point(r.x() + r.width() / 2, r.y() + r.height() / 2));
  // The bounds keep their origin, so a scrolled view stays scrolled. Under a transform only the
  // centre moves and the size given is ignored, because the frame is then no longer the bounds'
  // own size.
  if (transform_.isIdentity()) setBounds(Rect(bounds_.origin, r.size));
}

void View::setBounds(const Rect& b) {
  if (b == bounds_) {
    // Inside an animation block the same value still animates (and completes).
    detail::propertyWillChange(*this, detail::Prop::Bounds, bounds_, b);
    return;
  }
  Size old = bounds_.size;
  detail::propertyWillChange(*this, detail::Prop::Bounds, bounds_, b);
  bounds_ = b;
  noteChange();
  // A change of origin alone, as in scrolling, marks neither layout nor display; it just moves the
  // change count.
  if (old != b.size) boundsSizeDidChange(old);
}

void View::boundsSizeDidChange(Size oldSize) {
  setNeedsLayout();
  setNeedsDisplay();
  // Subviews are resized at once by their masks, ahead of the later layout pass, so layoutSubviews
  // finds them already adjusted and has the last word.
  if (autoresizesSubviews_) resizeSubviews(oldSize);
  if (superview_) superview_->setNeedsLayout();
}

void View::setCenter(Point c) {
  detail::propertyWillChange(*this, detail::Prop::Center, center_, c);
  center_ = c;
  noteChange();
}

void View::setTransform(const AffineTransform& t) {
  detail::propertyWillChange(*this, detail::Prop::Transform, transform_, t);
  transform_ = t;
  noteChange();
}

void View::setAlpha(double a) {
  a = std::clamp(a, 0.0, 1.0);
  detail::propertyWillChange(*this, detail::Prop::Alpha, alpha_, a);
  alpha_ = a;
  noteChange();
}

void View::setHidden(bool h) {
  // No animation is told of this: hiding takes effect at once, even inside an animation block.
  hidden_ = h;
  noteChange();
}

void View::setBackgroundColor(const Color& c) {
  detail::propertyWillChange(*this, detail::Prop::Background, backgroundColor_, c);
  backgroundColor_ = c;
  noteChange();
}

void View::setContentMode(ContentMode m) {
  contentMode_ = m;
  setNeedsDisplay();
}

View* View::viewWithTag(int tag) {
  // The view itself is tested first, and tags start at 0, so asking an untagged view for tag 0
  // returns that view.
  if (tag_ == tag) return this;
  for (auto& s : subviews_) {
    if (View* v = s->viewWithTag(tag)) return v;
  }
  return nullptr;
}

// --- Presentation ---

namespace {
template <typename T>
T presented(const View& v, detail::Prop prop, const T& model) {
  // The cast is there because runningBlockAnimations has no const form; the list is only read. The
  // first animation of the property decides, and T must be the type that property animates, or
  // std::get throws.
  auto& list = const_cast<View&>(v).runningBlockAnimations();
  for (auto& a : list) {
    if (a->prop == prop) return std::get<T>(a->valueAt(detail::nowSeconds()));
  }
  return model;
}
}  // namespace

Point View::presentationCenter() const {
  // An animation on the layer wins over a block animation of the centre.
  if (auto p = layer_.presentationPosition()) return *p;
  return presented(*this, detail::Prop::Center, center_);
}
Rect View::presentationBounds() const { return presented(*this, detail::Prop::Bounds, bounds_); }
AffineTransform View::presentationTransform() const {
  // A layer rotation stands in for the whole transform: any scale or shift in transform_ is left
  // out while it runs.
  if (auto r = layer_.presentationRotation()) return AffineTransform::makeRotation(*r);
  return presented(*this, detail::Prop::Transform, transform_);
}
double View::presentationAlpha() const { return presented(*this, detail::Prop::Alpha, alpha_); }
Color View::presentationBackgroundColor() const {
  return presented(*this, detail::Prop::Background, backgroundColor_);
}
Rect View::presentationFrame() const {
  Rect b = presentationBounds();
  Point c = presentationCenter();
  Rect local(-b.width() / 2, -b.height() / 2, b.width(), b.height());
  return presentationTransform().apply(local).offsetBy(c.x, c.y);
}

// --- Tree ---

Window* View::window() const {
  const View* root = this;
  while (root->superview_) root = root->superview_;
  // A tree whose root is not a Window gives null, which is how a detached view is recognised.
  return dynamic_cast<Window*>(const_cast<View*>(root));
}

void View::attach(std::shared_ptr<View> view, std::size_t index) {
  // Refusing this view and its ancestors keeps the tree free of cycles, which would make the walks
  // up superview_ endless.
  if (!view || view.get() == this || isDescendantOfView(view.get())) return;
  Window* oldWindow = view->window();
  // The old window hears of the departure while the view is still in its tree.
  if (oldWindow && oldWindow != window()) oldWindow->viewWillLeave(*view);
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index was counted with the view still in the list. Moving A in [A, B, C] to index 2
    // erases it first, so 2 becomes 1 and the result is [B, A, C]. A move within one parent calls
    // none of the superview or window hooks.
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    noteChange();
    return;
  }
  view->willMoveToSuperview(this);
  if (view->superview_) {
    View* old = view->superview_;
    // The old parent is told before the list changes, so its hook still finds the view among its
    // subviews.
    old->willRemoveSubview(view.get());
    auto& list = old->subviews_;
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
  }
  view->superview_ = this;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
  Window* newWindow = window();
  // The window hooks run only when the window really changes, and by now superview_ is set, so
  // window() already answers with the new one.
  if (oldWindow != newWindow) view->moveToWindow(oldWindow, newWindow);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  view->setNeedsLayout();
  noteChange();
}

void View::moveToWindow(Window* oldWindow, Window* newWindow) {
  willMoveToWindow(newWindow);
  // The copy lets a hook add or remove subviews without breaking the loop. A view's will-move
  // comes before those of its subviews and its did-move after theirs.
  auto children = subviews_;
  for (auto& s : children) s->moveToWindow(oldWindow, newWindow);
  didMoveToWindow();
}

void View::addSubview(std::shared_ptr<View> view) { attach(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) { attach(std::move(view), index); }

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
  // An unknown sibling puts the view at the front. A view already in the list may be passed too,
  // since attach corrects the index for its removal.
  attach(std::move(view), it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
  // Here an unknown sibling puts the view at the very back.
  attach(std::move(view), it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin()));
}

namespace {
void stopAnimationsInTree(View& v) {
  v.layer().removeAllAnimations();
  for (auto& s : v.subviews()) stopAnimationsInTree(*s);
}

// The screens of a view about to leave the window that are on screen or
// coming on hear that they disappear, as on the phone, even when the
// container that takes the view out said nothing (it pushed while a modal
// over it was still closing). A screen's begin takes along its children
// inside it; one being destroyed (no longer held) hears nothing more.
void beginDisappearingInTree(View& v, std::vector<std::shared_ptr<ViewController>>& leaving) {
  if (ViewController* vc = v.viewController(); vc && (vc->isAppeared() || vc->isAppearing())) {
    // The pointer taken here keeps the controller alive until its transition is ended. Since a
    // parent controller begins first and takes its children along, those are no longer appeared
    // when the walk reaches their views; they are not listed, and the parent's end finishes them.
    if (auto held = vc->weak_from_this().lock()) {
      held->beginAppearanceTransition(false, false);
      leaving.push_back(std::move(held));
    }
  }
  auto children = v.subviews();
  for (auto& s : children) beginDisappearingInTree(*s, leaving);
}
}  // namespace

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // The parent's list may hold the last reference, and erasing it below would destroy this view in
  // mid-function.
  auto self = shared_from_this();  // keep alive until the notifications are over
  Window* oldWindow = window();
  if (oldWindow) oldWindow->viewWillLeave(*this);
  std::vector<std::shared_ptr<ViewController>> leaving;
  if (oldWindow) beginDisappearingInTree(*this, leaving);
  if (superview_ != parent) {  // a will-disappear took it out already
    // Those that began to disappear must still be ended, or they would stay in transition.
    for (auto& vc : leaving) vc->endAppearanceTransition();
    return;
  }
  stopAnimationsInTree(*this);
  if (Responder* fr = Responder::firstResponder()) {
    // Focus is given up while the view is still in the tree, so the responder chain above it is
    // intact.
    if (auto* v = dynamic_cast<View*>(fr); v && v->isDescendantOfView(this)) v->resignFirstResponder();
  }
  willMoveToSuperview(nullptr);
  parent->willRemoveSubview(this);
  auto& list = parent->subviews_;
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  superview_ = nullptr;
  if (oldWindow) moveToWindow(oldWindow, nullptr);
  didMoveToSuperview();
  parent->setNeedsLayout();
  noteChange();
  // The ends come last, so a did-disappear handler finds the view already out of its parent and
  // window.
  for (auto& vc : leaving) vc->endAppearanceTransition();
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  // The copy keeps the view alive between the erase and the insert. The last subview is the front
  // one, the first that hitTest tries.
  auto v = *it;
  subviews_.erase(it);
  subviews_.push_back(v);
  noteChange();
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  auto v = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), v);
  noteChange();
}

bool View::isDescendantOfView(const View* view) const {
  for (const View* v = this; v; v = v->superview_) {
    // A view counts as its own descendant; null matches nothing.
    if (v == view) return true;
  }
  return false;
}

// --- Layout ---

void View::setNeedsLayout() { needsLayout_ = true; }

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // The mark is cleared before the layout runs, so a setNeedsLayout made during it survives for
    // the next pass.
    needsLayout_ = false;
    if (controller_) controller_->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller_) controller_->viewDidLayoutSubviews();
  }
  auto children = subviews_;
  // Subviews are visited even when this view was not marked, because setNeedsLayout marks one view
  // and none of its ancestors.
  for (auto& s : children) s->layoutIfNeeded();
}

void View::sizeToFit() {
  Size s = sizeThatFits(bounds_.size);
  Rect f = frame();
  // Without a transform the top left corner stays put and the view grows right and down, whereas
  // setBounds grows it about its centre.
  setFrame(Rect(f.origin, s));
}

void View::resizeSubviews(Size oldSize) {
  auto children = subviews_;
  // bounds_ already holds the new size here, which is why the old one has to be passed in.
  for (auto& s : children) s->autoresize(oldSize, bounds_.size);
}

void View::autoresize(Size oldParent, Size newParent) {
  unsigned m = autoresizingMask_;
  if (m == AutoresizingNone) return;
  Rect f = frame();
  // Each flexible part of an axis takes a share of the change in proportion to its size.
  auto axis = [](double pos, double len, double oldTotal, double newTotal, bool flexStart, bool flexLen,
                 bool flexEnd, double& outPos, double& outLen) {
    // Take a parent going from 100 to 190 and a view at 10, 60 long, with flexible length and end.
    // The end is 30, sum is 90 and delta 90, so the length gains 60 and the end 30: 10 + 120 + 60
    // = 190.
    double delta = newTotal - oldTotal;
    double start = pos, end = oldTotal - pos - len;
    double sum = (flexStart ? start : 0) + (flexLen ? len : 0) + (flexEnd ? end : 0);
    int count = int(flexStart) + int(flexLen) + int(flexEnd);
    auto share = [&](bool flex, double part) {
      if (!flex) return 0.0;
      // When the flexible parts add up to nothing there is no proportion to go by, so they share
      // the change equally; this also avoids dividing by zero.
      return sum > 0 ? delta * part / sum : delta / count;
    };
    outPos = pos + share(flexStart, start);
    outLen = len + share(flexLen, len);
  };
  double x = f.x(), w = f.width(), y = f.y(), h = f.height();
  axis(f.x(), f.width(), oldParent.width, newParent.width, m & AutoresizingFlexibleLeftMargin,
       m & AutoresizingFlexibleWidth, m & AutoresizingFlexibleRightMargin, x, w);
  axis(f.y(), f.height(), oldParent.height, newParent.height, m & AutoresizingFlexibleTopMargin,
       m & AutoresizingFlexibleHeight, m & AutoresizingFlexibleBottomMargin, y, h);
  // A shrinking parent can ask for a negative length: 50 long and 80 less gives -30, which becomes
  // 0.
  Rect nf(x, y, std::max(0.0, w), std::max(0.0, h));
  if (nf != f) setFrame(nf);
}

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  noteChange();
}

// --- Coordinates ---

AffineTransform View::transformToSuperview(bool presentation) const {
  Rect b = presentation ? presentationBounds() : bounds_;
  Point c = presentation ? presentationCenter() : center_;
  const AffineTransform t = presentation ? presentationTransform() : transform_;
  // The steps apply from left to right: the bounds' middle goes to zero, the transform acts about
  // it, then it lands on the centre. With bounds (0, 100, 320, 400) and centre (160, 200), the
  // point (0, 100) goes to (-160, -200) and then to (0, 0), so content scrolled by 100 shows at
  // the top.
  return AffineTransform::makeTranslation(-b.x() - b.width() / 2, -b.y() - b.height() / 2)
      .concat(t)
      .concat(AffineTransform::makeTranslation(c.x, c.y));
}

AffineTransform View::transformToWindow(bool presentation) const {
  AffineTransform t;
  // The walk stops at the root without applying the root's own placement, so the result is in the
  // root's coordinates. For a view outside a window these are those of its topmost ancestor.
  for (const View* v = this; v->superview_; v = v->superview_) t = t.concat(v->transformToSuperview(presentation));
  return t;
}

Point View::convertPoint(Point p, const View* to) const {
  Point w = transformToWindow(false).apply(p);
  // Points go through the root's coordinates, so both views should be in the same tree for the
  // result to mean something.
  return to ? to->transformToWindow(false).invert().apply(w) : w;
}

Point View::convertPointFrom(Point p, const View* from) const {
  Point w = from ? from->transformToWindow(false).apply(p) : p;
  return transformToWindow(false).invert().apply(w);
}

Rect View::convertRect(const Rect& r, const View* to) const {
  AffineTransform t = transformToWindow(false);
  if (to) t = t.concat(to->transformToWindow(false).invert());
  return t.apply(r);
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
  AffineTransform t = from ? from->transformToWindow(false) : AffineTransform();
  t = t.concat(transformToWindow(false).invert());
  return t.apply(r);
}

// --- Touches ---

bool View::pointInside(Point p, const Event*) const { return bounds_.contains(p); }

View* View::hitTest(Point p, const Event* event) {
  // The model values count here, not the presented ones: a view fading in from 0 to 1 takes
  // touches from the start of its animation.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  // A point outside ends the search, so a subview that sticks out of its parent gets no touches
  // there unless pointInside is overridden.
  if (!pointInside(p, event)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* s = it->get();
    Point q = s->transformToSuperview(false).invert().apply(p);
    if (View* hit = s->hitTest(q, event)) return hit;
  }
  return this;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> g) {
  if (!g) return;
  // A recogniser belongs to one view at a time. The parameter g keeps it alive while the old view
  // drops it.
  if (g->view() && g->view() != this) g->view()->removeGestureRecognizer(g.get());
  g->setView(this);
  gestures_.push_back(std::move(g));
}

// Its view pointer is cleared before the erase, which may destroy it.
void View::removeGestureRecognizer(const GestureRecognizer* g) {
  auto it = std::find_if(gestures_.begin(), gestures_.end(), [&](const auto& x) { return x.get() == g; });
  if (it == gestures_.end()) return;
  (*it)->setView(nullptr);
  gestures_.erase(it);
}

Responder* View::nextResponder() const {
  // The controller sits between its view and the superview in the chain: its own nextResponder
  // carries on from the view's superview.
  if (controller_) return controller_;
  return superview_;
}

Screen& Screen::mainScreen() {
  // The one screen is made on first use and shared; changes to its bounds or scale are seen by
  // every later caller.
  static Screen s;
  return s;
}

}  // namespace ui
