// Text measurement. One TextMetrics serves the whole process: the renderer
// installs its font-backed metrics in the running app; tests install
// FixedTextMetrics so layout arithmetic does not depend on installed fonts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UI/Font.h"
#include "UI/Geometry.h"

namespace ui {

// Numbered as the platform numbers them.
enum class LineBreakMode { WordWrap = 0, CharWrap = 1, Clip = 2, TruncateHead = 3, TruncateTail = 4, TruncateMiddle = 5 };
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// The ellipsis put where a truncated text was cut.
inline constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

struct TextLayout {
  std::vector<std::string> lines;  // what each drawn line shows (truncated lines carry the ellipsis)
  Size size;                       // widest line by the lines' total height
  bool truncated = false;          // text was cut or dropped to fit
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // Width of the text on one line, line breaks included as nothing.
  virtual double lineWidth(std::string_view text, const Font& font) const = 0;
  // Height of one line of the font.
  virtual double lineHeight(const Font& font) const = 0;
  // Distance from a line's top to its baseline.
  virtual double ascender(const Font& font) const { return font.pointSize(); }
  // Where the glyphs of one line put ink, with the line's start at x 0 and
  // its baseline at y 0 (what lies above the baseline has negative y). The
  // whole line box when the metrics know no glyph outlines.
  virtual Rect inkBounds(std::string_view line, const Font& font) const {
    return Rect(0, -ascender(font), lineWidth(line, font), lineHeight(font));
  }

  // Lays the text out within maxWidth (0 or less: unlimited) and maxHeight
  // (0 or less: unlimited), at most maxLines lines (0: any number). Wrapping
  // modes break at spaces (WordWrap; a word longer than the width breaks
  // between characters; CJK characters break anywhere) or between any
  // characters (CharWrap); explicit line breaks always start a line. Text
  // beyond the last allowed line is dropped. Clip and the truncating modes
  // with maxLines 0 keep each paragraph on one line (as plain text drawing
  // does); with maxLines >= 1 they wrap by words like a label, and the last
  // allowed line ends in the ellipsis (tail), starts with it (head), or has it
  // in the middle when text was left out; Clip cuts without it.
  // Metrics with their own layout engine may override this.
  virtual TextLayout layout(std::string_view text, const Font& font, double maxWidth, double maxHeight,
                            LineBreakMode mode, int maxLines = 0) const;

  // Size of the text in the font within the limits (0: unlimited), as screens measure it.
  Size sizeOfText(std::string_view text, const Font& font, Size limit, LineBreakMode mode) const;
  // Number of lines the text takes at the width with a large height limit.
  int numberOfLines(std::string_view text, const Font& font, double width, LineBreakMode mode) const;
  // The text shown on one line of `width`: itself when it fits, otherwise cut
  // with the ellipsis at the tail, head or middle (Clip cuts without ellipsis).
  std::string truncate(std::string_view text, const Font& font, double width, LineBreakMode mode) const;
};

// The process-wide metrics; a FixedTextMetrics until someone installs another.
TextMetrics& textMetrics();
void setTextMetrics(std::shared_ptr<TextMetrics> metrics);

// Every character (UTF-8 code point) the same advance; line height a factor
// of the font size, or a fixed height when set.
class FixedTextMetrics final : public TextMetrics {
 public:
  explicit FixedTextMetrics(double advance = 10, double lineHeightFactor = 1.2)
      : advance_(advance), lineHeightFactor_(lineHeightFactor) {}

  void setAdvance(double advance) { advance_ = advance; }
  double advance() const { return advance_; }
  void setLineHeightFactor(double factor) { lineHeightFactor_ = factor; fixedLineHeight_ = 0; }
  // A positive value makes every font's line this high.
  void setFixedLineHeight(double h) { fixedLineHeight_ = h; }

  double lineWidth(std::string_view text, const Font& font) const override;
  double lineHeight(const Font& font) const override;
  double ascender(const Font& font) const override { return font.pointSize(); }

 private:
  double advance_;
  double lineHeightFactor_;
  double fixedLineHeight_ = 0;
};

// UTF-8 helpers shared by metrics implementations: code point boundaries.
std::vector<std::string_view> splitCodePoints(std::string_view text);

}  // namespace ui
