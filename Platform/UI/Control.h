// Controls: state (highlighted, selected, disabled), touch tracking and
// handlers by event.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "UI/View.h"

namespace ui {

enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1u << 0,
  ControlStateDisabled = 1u << 1,
  ControlStateSelected = 1u << 2,
};

enum ControlEvent : unsigned {
  ControlEventTouchDown = 1u << 0,
  ControlEventTouchDownRepeat = 1u << 1,
  ControlEventTouchDragInside = 1u << 2,
  ControlEventTouchDragOutside = 1u << 3,
  ControlEventTouchUpInside = 1u << 6,
  ControlEventTouchUpOutside = 1u << 7,
  ControlEventTouchCancel = 1u << 8,
  ControlEventValueChanged = 1u << 12,
};

enum class ContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class Control : public View {
 public:
  using Handler = std::function<void(Control& sender)>;
  // An action that also hears the event behind it: its touch, and so where
  // the finger was (`event->allTouches.front()->locationInView(v)`); null
  // when code sent the action.
  using EventHandler = std::function<void(Control& sender, const Event* event)>;
  using View::View;

  // Runs `handler` for each event in the mask; answers an id for removal.
  int addTarget(Handler handler, unsigned events);
  int addEventTarget(EventHandler handler, unsigned events);
  void removeTarget(int id);
  void removeAllTargets();
  // Runs the handlers registered for any event in the mask.
  void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);
  bool hasTargets(unsigned events) const;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; setNeedsLayout(); }
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; setNeedsLayout(); }

  // Extra points around the bounds that still count as a touch on the control.
  EdgeInsets touchMargins() const { return touchMargins_; }
  void setTouchMargins(EdgeInsets m) { touchMargins_ = m; }

  // Tracking hooks (return false to stop tracking).
  virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
  virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
  virtual void endTracking(const Touch& touch, const Event& event) {}
  virtual void cancelTracking(const Event& event) {}

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  bool pointInside(Point p, const Event* event) const override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& g) override;

 protected:
  virtual void stateDidChange() { setNeedsLayout(); setNeedsDisplay(); }

 private:
  bool isInsideForTracking(const Touch& t) const;
  struct Target {
    int id;
    unsigned events;
    EventHandler handler;
  };
  std::vector<Target> targets_;
  int nextId_ = 1;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
  EdgeInsets touchMargins_;
};

}  // namespace ui
