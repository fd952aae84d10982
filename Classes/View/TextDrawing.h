// Drawing a text on one line the way screens that draw themselves do: from a
// point, at its natural width, or within a width that cuts what does not fit.
#pragma once

#include <optional>
#include <string>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Geometry.h"
#include "UI/GraphicsContext.h"

struct TextDrawing {
  // The size of the text on one line in the font (zero for an empty text).
  static ui::Size sizeWithFont(const std::string& text, const ui::Font& font);
  // The text on one line with its top left at `point`, nothing cut.
  static void drawAtPoint(ui::GraphicsContext& ctx, const std::string& text, ui::Point point, const ui::Font& font,
                          const ui::Color& color, const std::optional<ui::TextShadow>& shadow = std::nullopt);
  // The text on one line from `point`, at most `width` wide: the rest is cut
  // by the line-break mode (the tail with an ellipsis, or clipped).
  static void drawAtPoint(ui::GraphicsContext& ctx, const std::string& text, ui::Point point, double width,
                          const ui::Font& font, const ui::Color& color, ui::LineBreakMode mode,
                          const std::optional<ui::TextShadow>& shadow = std::nullopt);
};
