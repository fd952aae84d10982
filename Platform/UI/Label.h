// A label: text in a font and colour, laid out by the process text metrics.
#pragma once

#include <optional>
#include <string>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/GraphicsContext.h"
#include "UI/TextMetrics.h"
#include "UI/View.h"

namespace ui {

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);

  const std::string& text() const { return text_; }
  // A label without text draws nothing; absent and empty are the same.
  virtual void setText(const std::string& text);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c);
  const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> c);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  TextAlignment textAlignment() const { return alignment_; }
  virtual void setTextAlignment(TextAlignment a);
  // 0: as many lines as fit.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode m);
  const std::optional<Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> c);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool b);
  // The smallest fraction of the font size a one-line text may shrink to.
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double f);

  // The colour the text is drawn in now (highlighted, disabled or normal).
  Color currentTextColor() const;
  // The font a one-line text is drawn in after shrinking to fit the width.
  Font fittedFont() const;
  // Where the text block sits within `bounds` for `numberOfLines` (centred vertically).
  virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
  // The text style drawing uses.
  TextStyle textStyle() const;

  Size sizeThatFits(Size size) const override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  // Draws the text within `rect`; subclasses shrink the rect for insets.
  virtual void drawTextInRect(GraphicsContext& ctx, const Rect& rect);
  std::string visibleText() const override { return text_; }
  // The text's ink may stand past the label's top and bottom: a line
  // centred in a label shorter than its line box overhangs both, and kana
  // and emoji stand taller than a Latin line. The phone's labels draw that
  // ink whole unless they clip to their bounds, and so do these: by half
  // the line's excess over the height and a quarter of the size beyond, on
  // each side. Not sideways: a line is fitted to the width, and a label
  // that slides its text leans on the side edges.
  EdgeInsets drawingOutsets() override;

 private:
  std::string text_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  TextAlignment alignment_ = TextAlignment::Left;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  std::optional<Color> shadowColor_;
  Size shadowOffset_ = Size(0, -1);
  bool adjustsFontSizeToFitWidth_ = false;
  double minimumScaleFactor_ = 0;
};

}  // namespace ui
