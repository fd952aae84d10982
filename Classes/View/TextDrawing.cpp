/*
 * Measures and draws single lines with the shared text metrics, the natural-width drawing being
 * the width-limited one called with a measured width.
 */
#include "View/TextDrawing.h"

#include "UI/TextMetrics.h"

ui::Size TextDrawing::sizeWithFont(const std::string& text, const ui::Font& font) {
  // Without this an empty text would still report the font's line height.
  if (text.empty()) return ui::Size();
  const ui::TextMetrics& m = ui::textMetrics();
  return ui::Size(m.lineWidth(text, font), m.lineHeight(font));
}

// A text measured 80 points wide is passed on with a width of 81.
void TextDrawing::drawAtPoint(ui::GraphicsContext& ctx, const std::string& text, ui::Point point, const ui::Font& font,
                              const ui::Color& color, const std::optional<ui::TextShadow>& shadow) {
  if (text.empty()) return;
  const ui::Size size = sizeWithFont(text, font);
  // One point of slack: the text's own width must never cut its last character.
  drawAtPoint(ctx, text, point, size.width + 1, font, color, ui::LineBreakMode::Clip, shadow);
}

void TextDrawing::drawAtPoint(ui::GraphicsContext& ctx, const std::string& text, ui::Point point, double width,
                              const ui::Font& font, const ui::Color& color, ui::LineBreakMode mode,
                              const std::optional<ui::TextShadow>& shadow) {
  // With no room at all nothing is drawn, not even an ellipsis.
  if (text.empty() || width <= 0) return;
  ui::TextStyle style;
  style.font = font;
  style.color = color;
  style.lineBreakMode = mode;
  // One line here matches the rectangle below, which is exactly one line high.
  style.numberOfLines = 1;
  style.shadow = shadow;
  ctx.drawText(text, ui::Rect(point.x, point.y, width, ui::textMetrics().lineHeight(font)), style);
}
