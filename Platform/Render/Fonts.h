// Named fonts on Linux: the system's font names map to installed families
// whose metrics match the faces the screens were measured in (see
// fontChoiceFor), and one pango context serves every measurement so that
// text measured for layout is the text drawn.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "UI/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMap PangoFontMap;

namespace render {

enum class FontWeight { Light, Regular, Bold };

// The installed families (scripts/bootstrap installs them).
// Nimbus Sans has Helvetica's advance widths, so a text measured for a
// Helvetica face takes the same width here.
inline constexpr const char* kLatinFamily = "Nimbus Sans";
// Noto Sans CJK JP has every weight from thin to black, the light one
// included; its kana and kanji are one em wide, as the Hiragino faces'.
inline constexpr const char* kJapaneseFamily = "Noto Sans CJK JP";
inline constexpr const char* kEmojiFamily = "Noto Color Emoji";

// Where a named font goes: a pango family list ("A, B, C": each character
// comes from the first family that has it) and a weight.
struct FontChoice {
  std::string families;
  FontWeight weight = FontWeight::Regular;
  bool operator==(const FontChoice&) const = default;
};

// The installed families and weight for a font name.
FontChoice fontChoiceFor(const std::string& fontName);

// The family pango draws each run of the text in (a run: characters of one
// face), in order; what a test uses to see that the chosen faces, and no
// fallback, draw a text.
struct FaceRun {
  std::string text;
  std::string family;
  bool operator==(const FaceRun&) const = default;
};
std::vector<FaceRun> facesOfText(const std::string& text, const ui::Font& font);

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

 private:
  PangoFonts();
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* measure_ = nullptr;
  std::recursive_mutex mutex_;
};

}  // namespace render
