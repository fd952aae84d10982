// A button of the kit that carries a subtitle beside its title and a
// selected flag, for a sheet row that shows its choice; it adds nothing to a
// button's drawing (its background images and title are the button's own).
#pragma once

#include <string>

#include "UI/Button.h"

class VTActionSheetButton : public ui::Button {
 public:
  using ui::Button::Button;

  const std::string& subTitle() const { return subTitle_; }
  void setSubTitle(std::string text) { subTitle_ = std::move(text); }
  // The selected flag is the control's own (isSelected / setSelected), so a
  // selected row shows the button's selected-state images and title.

 private:
  std::string subTitle_;
};
