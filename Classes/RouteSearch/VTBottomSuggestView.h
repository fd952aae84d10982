// The suggestion bar of the route result: a transparent layer over the
// result screen holding one button per suggested other way of travelling.
// A touch on the layer itself (not on a button) tells the result screen and
// goes on to the views beneath, so the bar never blocks the page under it.
#pragma once

#include <functional>

#include "UI/View.h"

class VTBottomSuggestView : public ui::View {
 public:
  using Action = std::function<void(VTBottomSuggestView& bar)>;

  explicit VTBottomSuggestView(const ui::Rect& frame);

  // The target's action, bound by the caller (the bar does not keep the target alive).
  void setTarget(Action action) { selector_ = std::move(action); }
  const Action& selector() const { return selector_; }
  void setSelector(Action action) { selector_ = std::move(action); }

  // A hit on the bar outside its buttons sends the action and answers no view.
  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

 private:
  Action selector_;
};
