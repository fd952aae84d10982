// The departure or the arrival button of the route-search input: the station
// name at the top left, a date line under it, and on the right edge a time
// part and a date part that the input shows or hides by search mode.
#pragma once

#include <memory>

#include "UI/Button.h"
#include "UI/Label.h"

class VTSelectStationButton : public ui::Button {
 public:
  explicit VTSelectStationButton(const ui::Rect& frame);

  ui::Button* timeButton() const { return timeButton_.get(); }
  ui::Button* dateButton() const { return dateButton_.get(); }
  ui::Label* dateLabel() const { return dateLabel_.get(); }

  // While the button is touched its two parts show selected and the date
  // line disappears.
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  std::shared_ptr<ui::Button> makePart(const char* normal, const char* highlighted, const char* selected);
  void showTouched(bool touched);

  std::shared_ptr<ui::Button> timeButton_, dateButton_;
  std::shared_ptr<ui::Label> dateLabel_;
};
