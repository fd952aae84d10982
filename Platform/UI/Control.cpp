/*
 * Turns touches into highlight changes, tracking hooks and actions for registered handlers. A
 * touch that begins, moves or ends is judged by the first one in its set; the flags and highlight
 * are updated before the action goes out, so handlers read the new state. The state setters call
 * stateDidChange only on a real change, and state() folds their flags into one mask.
 */
#include "UI/Control.h"

#include "UI/GestureRecognizer.h"

namespace ui {

namespace {
// A finger that slides off a control still counts as inside within this margin.
constexpr double kTrackingSlop = 70;
}  // namespace

int Control::addTarget(Handler handler, unsigned events) {
  // The wrapper drops the event, so both kinds of handler share one list and one series of ids.
  return addEventTarget([h = std::move(handler)](Control& sender, const Event*) { h(sender); }, events);
}

int Control::addEventTarget(EventHandler handler, unsigned events) {
  int id = nextId_++;
  targets_.push_back({id, events, std::move(handler)});
  return id;
}

void Control::removeTarget(int id) {
  std::erase_if(targets_, [id](const Target& t) { return t.id == id; });
}

void Control::removeAllTargets() { targets_.clear(); }

bool Control::hasTargets(unsigned events) const {
  for (const auto& t : targets_) {
    if (t.events & events) return true;
  }
  return false;
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
  auto self = weak_from_this().lock();  // a handler may remove this control
  // Matching handlers are copied out first, because one that adds or removes targets would
  // invalidate a loop over targets_. A handler removed by an earlier one still runs this time.
  std::vector<EventHandler> run;
  for (const auto& t : targets_) {
    if (t.events & events) run.push_back(t.handler);
  }
  for (auto& h : run) h(*this, event);
}

void Control::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Cleared directly, so that a single stateDidChange covers both flags.
  if (!e) highlighted_ = false;
  stateDidChange();
}

void Control::setSelected(bool s) {
  if (selected_ == s) return;
  selected_ = s;
  stateDidChange();
}

void Control::setHighlighted(bool h) {
  if (highlighted_ == h) return;
  highlighted_ = h;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned s = ControlStateNormal;
  if (highlighted_) s |= ControlStateHighlighted;
  if (!enabled_) s |= ControlStateDisabled;
  if (selected_) s |= ControlStateSelected;
  return s;
}

bool Control::pointInside(Point p, const Event*) const {
  Rect b = bounds();
  Rect r(b.x() - touchMargins_.left, b.y() - touchMargins_.top, b.width() + touchMargins_.left + touchMargins_.right,
         b.height() + touchMargins_.top + touchMargins_.bottom);
  return r.contains(p);
}

bool Control::isInsideForTracking(const Touch& t) const {
  return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(t.locationInView(this));
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& g) {
  // A single tap on the control is the control's; its superviews' tap recognisers yield.
  if (auto* tap = dynamic_cast<TapGestureRecognizer*>(&g)) {
    // Double taps, recognisers on the control itself and controls with no touch-up-inside handler
    // pass.
    if (tap->view() != this && tap->numberOfTapsRequired() == 1 && hasTargets(ControlEventTouchUpInside)) return false;
  }
  return true;
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
  if (!enabled_ || touches.empty()) return;
  const Touch& t = *touches.front();
  tracking_ = beginTracking(t, event);
  touchInside_ = true;
  setHighlighted(true);
  unsigned events = ControlEventTouchDown;
  if (t.tapCount() > 1) events |= ControlEventTouchDownRepeat;
  sendActionsForControlEvents(events, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
  if (!enabled_ || touches.empty()) return;
  const Touch& t = *touches.front();
  // Once the hook returns false it isn't asked again during this touch, but highlighting and drag
  // events go on.
  if (tracking_) tracking_ = continueTracking(t, event);
  bool inside = isInsideForTracking(t);
  touchInside_ = inside;
  setHighlighted(inside);
  sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
  if (touches.empty()) return;
  const Touch& t = *touches.front();
  bool inside = isInsideForTracking(t);
  touchInside_ = inside;
  // The hook runs before the touch-up action, so a value changed there is already in place for
  // those handlers.
  if (tracking_) endTracking(t, event);
  tracking_ = false;
  setHighlighted(false);
  // A control disabled mid-touch still ends tracking and loses its highlight, but sends no
  // touch-up.
  if (!enabled_) return;
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside, &event);
}

void Control::touchesCancelled(const TouchSet&, const Event& event) {
  if (tracking_) cancelTracking(event);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEventTouchCancel, &event);
}

}  // namespace ui
