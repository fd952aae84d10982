// Japanese text set vertically, as the landscape station strip writes its
// station names: the text cut into glyphs (a flag or any surrogate pair stays
// one glyph; parentheses take their vertical forms, the long-vowel mark
// becomes a bar), laid top to bottom in at most three columns of a greatest
// height, the first column on the right and the block centred on a given x.
// Small kana sit a little up and to the right, as they do in vertical print.
// Only reads its arguments and the process's text metrics, so tiles drawn on
// worker threads may use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "UI/Font.h"
#include "UI/Geometry.h"
#include "UI/GraphicsContext.h"

struct VTVerticalTextLayout {
  // The font the glyphs are drawn in, so emoji keep their colour; characters
  // it lacks come from the fallback fonts.
  static constexpr const char* kDrawingFontName = "AppleColorEmoji";
  static constexpr double kDrawingFontSize = 15;
  static constexpr int kMaxColumns = 3;

  struct Glyph {
    std::string text;  // UTF-8
    ui::Rect rect;     // where it is drawn, centred in this rectangle
  };
  struct Layout {
    int columns = 0;  // columns counted in the given font (0 for an empty text)
    std::vector<Glyph> glyphs;
  };

  // The glyphs of a text (UTF-8), in order, after the vertical replacements.
  static std::vector<std::string> glyphs(std::string_view text);

  // The glyphs placed for a block centred on centreX whose top is at `top`,
  // each column at most maxColumnHeight high. Columns are counted with the
  // given font and the glyphs measured again in the drawing font, so the two
  // may break at different glyphs; the block's width always follows the count.
  static Layout layout(std::string_view text, const ui::Font& font, double centreX, double top,
                       double maxColumnHeight);

  // Draws the layout in white, each glyph clipped to its rectangle.
  static void draw(ui::GraphicsContext& ctx, std::string_view text, const ui::Font& font, double centreX,
                   double top, double maxColumnHeight);
};
