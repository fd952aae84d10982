#include "Render/Fonts.h"

#include <pango/pangocairo.h>

#include <cstring>

namespace render {

namespace {

constexpr const char* kJapanese = "Noto Sans CJK JP";
constexpr const char* kLatinSans = "DejaVu Sans";

bool endsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

FontChoice fontChoiceFor(const std::string& name, const std::string& emojiFamily) {
  const std::string japaneseFirst = std::string(kJapanese) + ", " + kLatinSans;
  // The light face comes from the Latin family, which has a thin weight; the
  // Japanese family is installed in regular and bold only.
  const std::string latinFirst = std::string(kLatinSans) + ", " + kJapanese;

  if (name == "HiraKakuProN-W3") return {kJapanese, FontWeight::Regular};
  if (name == "HiraKakuProN-W6") return {kJapanese, FontWeight::Bold};
  if (name == "AppleColorEmoji") {
    if (emojiFamily.empty()) return {japaneseFirst, FontWeight::Regular};
    return {emojiFamily + ", " + japaneseFirst, FontWeight::Regular};
  }
  if (name.starts_with("Helvetica")) {
    if (endsWith(name, "-Light") || endsWith(name, "-Thin") || endsWith(name, "-UltraLight")) {
      return {latinFirst, FontWeight::Light};
    }
    if (endsWith(name, "-Bold") || endsWith(name, "-Medium") || endsWith(name, "-CondensedBold")) {
      return {japaneseFirst, FontWeight::Bold};
    }
    return {japaneseFirst, FontWeight::Regular};
  }
  // Any other name: the Japanese sans, bold when the name says so.
  bool bold = endsWith(name, "-Bold") || endsWith(name, "-W6") || endsWith(name, "-W7") ||
              endsWith(name, "-W8") || endsWith(name, "-Heavy") || endsWith(name, "-Black");
  bool light = endsWith(name, "-Light") || endsWith(name, "-W1") || endsWith(name, "-W2");
  if (light) return {latinFirst, FontWeight::Light};
  return {japaneseFirst, bold ? FontWeight::Bold : FontWeight::Regular};
}

PangoFonts& PangoFonts::shared() {
  static PangoFonts* fonts = new PangoFonts();  // lives for the process
  return *fonts;
}

PangoFonts::PangoFonts() {
  fontMap_ = pango_cairo_font_map_new();
  measure_ = pango_font_map_create_context(fontMap_);
  pango_cairo_context_set_resolution(measure_, 72.0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(measure_, options);
  cairo_font_options_destroy(options);
  pango_context_set_language(measure_, pango_language_from_string("ja"));
  pango_context_set_round_glyph_positions(measure_, FALSE);

  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(fontMap_, &families, &count);
  for (int i = 0; i < count; ++i) {
    const char* family = pango_font_family_get_name(families[i]);
    if (family && std::strstr(family, "Emoji")) {
      emojiFamily_ = family;
      break;
    }
  }
  g_free(families);
}

PangoFontDescription* PangoFonts::createDescription(const ui::Font& font) {
  FontChoice choice = fontChoiceFor(font.fontName(), emojiFamily_);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, choice.families.c_str());
  pango_font_description_set_weight(desc, choice.weight == FontWeight::Bold    ? PANGO_WEIGHT_BOLD
                                          : choice.weight == FontWeight::Light ? PANGO_WEIGHT_LIGHT
                                                                               : PANGO_WEIGHT_NORMAL);
  double size = font.pointSize() > 0 ? font.pointSize() : 1;
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  return desc;
}

}  // namespace render
