// The kit's button: a stretchable grey background, the title at the top
// left, bold 18, dark grey with a white shadow. Every type looks the same.
#pragma once

#include <string>

#include "UI/Button.h"

class VTButton : public ui::Button {
 public:
  explicit VTButton(int type = 0);

  void setVtButtonType(int type);
  int vtButtonType() const { return 0; }
  const std::string& defaultImageName() const { return defaultImageName_; }
  const std::string& pressedImageName() const { return pressedImageName_; }

 private:
  std::string defaultImageName_ = "btn_a_01_1.png";
  std::string pressedImageName_ = "btn_a_01_2.png";
  std::string disableImageName_;
};
