/*
 * Draws and measures a text in a single style. Setters store a value and ask for a redraw. Drawing
 * runs from drawRect through drawTextInRect to textStyle, which works out the font and colour
 * afresh each time, so they follow the current bounds and state. Measuring and placing go through
 * the same shared text metrics.
 */
#include "UI/Label.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

Label::Label() : Label(Rect()) {}

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  setNeedsDisplay();
}
void Label::setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
void Label::setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
void Label::setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; setNeedsDisplay(); }
void Label::setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
void Label::setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
void Label::setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
void Label::setNumberOfLines(int n) { numberOfLines_ = std::max(0, n); setNeedsDisplay(); }
void Label::setLineBreakMode(LineBreakMode m) { lineBreakMode_ = m; setNeedsDisplay(); }
void Label::setShadowColor(std::optional<Color> c) { shadowColor_ = c; setNeedsDisplay(); }
void Label::setShadowOffset(Size s) { shadowOffset_ = s; setNeedsDisplay(); }
void Label::setAdjustsFontSizeToFitWidth(bool b) { adjustsFontSizeToFitWidth_ = b; setNeedsDisplay(); }
void Label::setMinimumScaleFactor(double f) { minimumScaleFactor_ = std::clamp(f, 0.0, 1.0); setNeedsDisplay(); }

Color Label::currentTextColor() const {
  // Disabled wins over highlighted, and the fade multiplies the colour's own alpha: 0.5 becomes
  // 0.22.
  if (!enabled_) return textColor_.withAlpha(textColor_.a * 0.44);
  if (highlighted_ && highlightedTextColor_) return *highlightedTextColor_;
  return textColor_;
}

Font Label::fittedFont() const {
  // Shrinking applies only to labels set to exactly one line; 0 lines doesn't count.
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || text_.empty()) return font_;
  const TextMetrics& m = textMetrics();
  double width = bounds().width();
  double w = m.lineWidth(text_, font_);
  if (w <= width || w <= 0) return font_;
  // A factor of 0 makes the floor the full size, so the text doesn't shrink at all.
  double minSize = font_.pointSize() * (minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 1.0);
  // Shrink in half-point steps until it fits or reaches the floor.
  double size = font_.pointSize();
  // The small tolerance lets a step land exactly on the floor despite rounding. With size 17 and
  // factor 0.9 the floor is 15.3: the tries are 16.5, 16 and 15.5, and 15.5 is kept even if the
  // text is still too wide.
  while (size - 0.5 >= minSize - 1e-9) {
    size -= 0.5;
    if (m.lineWidth(text_, font_.withSize(size)) <= width) break;
  }
  return font_.withSize(std::max(size, minSize));
}

namespace {
// 0 lines means no limit, so it becomes a count no text reaches; half of INT_MAX leaves room for
// adding to it without overflow.
int layoutLines(int numberOfLines) { return numberOfLines == 0 ? INT_MAX / 2 : numberOfLines; }
}  // namespace

Rect Label::textRectForBounds(const Rect& b, int lines) const {
  // The font is fitted to the label's own bounds and line count, not to the arguments.
  Font f = fittedFont();
  TextLayout l = textMetrics().layout(text_, f, b.width(), b.height(), lineBreakMode_, layoutLines(lines));
  // The block is clipped to the given bounds, so centring never yields an origin outside them.
  double h = std::min(l.size.height, b.height());
  double x = b.x();
  double w = std::min(l.size.width, b.width());
  switch (alignment_) {
    case TextAlignment::Center: x = b.x() + (b.width() - w) / 2; break;
    case TextAlignment::Right: x = b.maxX() - w; break;
    case TextAlignment::Left: break;
  }
  return Rect(x, b.y() + (b.height() - h) / 2, w, h);
}

TextStyle Label::textStyle() const {
  TextStyle s;
  s.font = fittedFont();
  s.color = currentTextColor();
  s.alignment = alignment_;
  s.lineBreakMode = lineBreakMode_;
  s.numberOfLines = numberOfLines_;
  s.verticallyCentered = true;
  // A fully transparent shadow colour counts as no shadow.
  if (shadowColor_ && shadowColor_->a > 0) s.shadow = TextShadow{*shadowColor_, shadowOffset_, 0};
  return s;
}

EdgeInsets Label::drawingOutsets() {
  if (text_.empty() || bounds().isEmpty()) return EdgeInsets();
  const Font f = fittedFont();
  // A 17-point font with a line height of 20 in a label 10 high gives 5 + 4.25 = 9.25 above and
  // below.
  const double over = std::max(0.0, textMetrics().lineHeight(f) - bounds().height()) / 2 + f.pointSize() / 4;
  return EdgeInsets(over, 0, over, 0);
}

Size Label::sizeThatFits(Size size) const {
  if (text_.empty()) return Size(0, 0);
  // A one-line label is as wide as its text, whatever width is offered.
  double maxW = size.width > 0 && numberOfLines_ != 1 ? size.width : 0;
  // Measures with the unshrunk font, because the fitted one depends on the current bounds, which
  // the caller may be about to change.
  TextLayout l = textMetrics().layout(text_, font_, maxW, 0, lineBreakMode_, layoutLines(numberOfLines_));
  // Rounds up to whole points so the text isn't cut; the tiny subtraction keeps rounding noise
  // just above 40 from becoming 41.
  return Size(std::ceil(l.size.width - 1e-9), std::ceil(l.size.height - 1e-9));
}

void Label::drawRect(GraphicsContext& ctx, const Rect&) { drawTextInRect(ctx, bounds()); }

void Label::drawTextInRect(GraphicsContext& ctx, const Rect& rect) {
  if (text_.empty()) return;
  ctx.drawText(text_, rect, textStyle());
}

}  // namespace ui
