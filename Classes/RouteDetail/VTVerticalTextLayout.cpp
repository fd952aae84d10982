/*
 * Cuts a text into glyphs and stacks them in columns from right to left. layout goes through the
 * list from glyphs twice: the caller's font settles how many columns and glyphs there are, then
 * the drawing font settles where each glyph stands. draw paints just the rectangles that layout
 * returns, and nothing is carried from one call to the next.
 */
#include "RouteDetail/VTVerticalTextLayout.h"

#include "Base/Text.h"
#include "UI/TextMetrics.h"

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// The second halves of the 26 regional indicators, A to Z. The flag of Japan, J and P, is D83C
// DDEF D83C DDF5.
bool isRegionalIndicatorLow(char16_t u) { return u >= 0xDDE6 && u <= 0xDDFF; }

constexpr char16_t kRegionalIndicatorHigh = 0xD83C;
constexpr char16_t kEnclosingKeycap = 0x20E3;

// The vertical form a character takes, or itself.
char16_t verticalForm(char16_t u) {
  switch (u) {
    case u'(':
    case u'（':
      return 0xFE35;
    case u')':
    case u'）':
      return 0xFE36;
    case u'ー':
      return u'|';
    default:
      return u;
  }
}

// Small kana, set a little up and to the right of the column's centre.
bool isSmallKana(std::string_view glyph) {
  static const std::u16string kSmall = u"ぁぃぅぇぉっゃゅょァィゥェォャュョヶ";
  const std::u16string units = base::text::toUtf16(glyph);
  return !units.empty() && kSmall.find(units.front()) != std::u16string::npos;
}

double glyphHeight(const std::string& glyph, const ui::Font& font) {
  return ui::textMetrics().sizeOfText(glyph, font, ui::Size(), ui::LineBreakMode::Clip).height;
}

}  // namespace

std::vector<std::string> VTVerticalTextLayout::glyphs(std::string_view text) {
  const std::u16string s = base::text::toUtf16(text);
  const std::size_t n = s.size();
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < n) {
    const char16_t u = s[i];
    // Must come before the surrogate test, since D83C is itself a high surrogate and the flag
    // would be split into two letters. An indicator without a partner falls through and stays a
    // glyph of its own.
    if (u == kRegionalIndicatorHigh && i + 3 < n && isRegionalIndicatorLow(s[i + 1]) &&
        s[i + 2] == kRegionalIndicatorHigh && isRegionalIndicatorLow(s[i + 3])) {
      // Two regional indicators: one flag.
      out.push_back(base::text::fromUtf16(std::u16string_view(s).substr(i, 4)));
      i += 4;
    } else if (isHighSurrogate(u)) {
      // A pair, whole; a high surrogate that ends the text is dropped.
      if (i + 1 < n) out.push_back(base::text::fromUtf16(std::u16string_view(s).substr(i, 2)));
      i += 2;
    } else if (u == kEnclosingKeycap || isLowSurrogate(u)) {
      // Dropped: a keycap mark leaves the digit before it plain, and a low surrogate met here has
      // no high one, as pairs are stepped over whole.
      ++i;
    } else {
      const char16_t v = verticalForm(u);
      out.push_back(base::text::fromUtf16(std::u16string_view(&v, 1)));
      ++i;
    }
  }
  return out;
}

VTVerticalTextLayout::Layout VTVerticalTextLayout::layout(std::string_view text, const ui::Font& font,
                                                          double centreX, double top, double maxColumnHeight) {
  Layout result;
  const std::vector<std::string> all = glyphs(text);
  if (all.empty()) return result;

  // Columns counted in the given font; what does not fit in the last one is left out.
  std::size_t kept = 0;
  int columns = 1;
  double used = 0;
  for (const std::string& g : all) {
    const double h = glyphHeight(g, font);
    // With a height of 50 and glyphs of 20, a column takes two, so of seven glyphs six are kept in
    // three columns.
    if (used + h > maxColumnHeight) {
      if (columns == kMaxColumns) break;
      ++columns;
      used = 0;
    }
    used += h;
    ++kept;
  }
  result.columns = columns;

  // Placed as measured in the drawing font.
  const ui::Font drawing(kDrawingFontName, kDrawingFontSize);
  const double pointSize = font.pointSize();
  int column = 1;
  used = 0;
  for (std::size_t k = 0; k < kept; ++k) {
    const std::string& g = all[k];
    const double h = glyphHeight(g, drawing);
    // Taller drawing glyphs fill the columns sooner: at 30 each, only three of those six are
    // placed.
    if (used + h > maxColumnHeight) {
      if (column == kMaxColumns) break;
      ++column;
      used = 0;
    }
    // With centre 100, point size 12 and two columns, the first column starts at 100 and the
    // second at 88, so the block spans 88 to 112.
    ui::Rect rect(centreX + pointSize * columns / 2 - pointSize * column, top + used, pointSize, h);
    if (isSmallKana(g)) {
      // Only the rectangle moves, by 1.5 for point size 12; `used` is untouched, so the next glyph
      // keeps its place.
      rect.origin.x += pointSize / 8;
      rect.origin.y -= h / 8;
    }
    result.glyphs.push_back({g, rect});
    used += h;
  }
  return result;
}

void VTVerticalTextLayout::draw(ui::GraphicsContext& ctx, std::string_view text, const ui::Font& font,
                                double centreX, double top, double maxColumnHeight) {
  ui::TextStyle style;
  style.font = ui::Font(kDrawingFontName, kDrawingFontSize);
  style.color = ui::Color::white();
  style.alignment = ui::TextAlignment::Center;
  style.lineBreakMode = ui::LineBreakMode::Clip;
  for (const Glyph& g : layout(text, font, centreX, top, maxColumnHeight).glyphs) {
    // Clips add up within a graphics state; without the restore the next glyph would be cut by
    // this one's rectangle.
    ctx.save();
    ctx.clipToRect(g.rect);
    ctx.drawText(g.text, g.rect, style);
    ctx.restore();
  }
}
