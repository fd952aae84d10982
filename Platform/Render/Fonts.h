// Named fonts on Linux: the system's font names map to installed families
// (Noto Sans CJK JP for Japanese), and one pango context serves every
// measurement so that text measured for layout is the text drawn.
#pragma once

#include <mutex>
#include <string>

#include "UI/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMap PangoFontMap;

namespace render {

enum class FontWeight { Light, Regular, Bold };

// Where a named font goes: a pango family list ("A, B") and a weight.
struct FontChoice {
  std::string families;
  FontWeight weight = FontWeight::Regular;
  bool operator==(const FontChoice&) const = default;
};

// The installed family for a font name. `emojiFamily` is the colour-emoji
// family when one is installed (empty otherwise).
FontChoice fontChoiceFor(const std::string& fontName, const std::string& emojiFamily);

// Shared pango state: the font map, a measuring context (72 dpi, so a font
// size in points is a size in user units; unhinted metrics, so widths do not
// depend on the drawing scale) and the lock that guards them.
class PangoFonts {
 public:
  static PangoFonts& shared();

  PangoFontMap* fontMap() const { return fontMap_; }
  PangoContext* measureContext() const { return measure_; }
  std::recursive_mutex& mutex() { return mutex_; }
  // A new description for the font; free it with pango_font_description_free.
  PangoFontDescription* createDescription(const ui::Font& font);
  // The installed colour-emoji family, or empty.
  const std::string& emojiFamily() const { return emojiFamily_; }

 private:
  PangoFonts();
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* measure_ = nullptr;
  std::string emojiFamily_;
  std::recursive_mutex mutex_;
};

}  // namespace render
