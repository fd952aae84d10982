// How a control or bar shows a title: font, colour and text shadow, each
// unset to keep the control's own.
#pragma once

#include <optional>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Geometry.h"

namespace ui {

struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> color;
  std::optional<Color> shadowColor;
  std::optional<Size> shadowOffset;
};

}  // namespace ui
