#include "Render/Fonts.h"

#include <pango/pangocairo.h>

#include <cstring>
#include <initializer_list>

namespace render {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string families(std::initializer_list<const char*> names) {
  std::string list;
  for (const char* n : names) {
    if (!list.empty()) list += ", ";
    list += n;
  }
  return list;
}

}  // namespace

FontChoice fontChoiceFor(const std::string& name) {
  // The Helvetica names: Latin letters and digits from the Helvetica-metric
  // family, Japanese from the CJK family (as the phone falls back to its
  // Japanese face). Nimbus Sans has no light weight: a light name takes its
  // regular widths, which are the light face's widths too, and the CJK
  // family's real light weight for Japanese.
  // Emoji come from fontconfig's fallback, which gives emoji the colour
  // family. Naming that family in the list would make pango draw digits in
  // it too: the colour family has digits (for keycaps), and pango takes an
  // emoji family for them when it is asked for by name.
  const std::string helvetica = families({kLatinFamily, kJapaneseFamily});
  // The Hiragino names: the CJK family for everything it has (its Latin is
  // its own, as Hiragino's is).
  const std::string japanese = kJapaneseFamily;

  if (name == "HiraKakuProN-W3") return {japanese, FontWeight::Regular};
  if (name == "HiraKakuProN-W6") return {japanese, FontWeight::Bold};
  // The emoji name: everything the colour family has, digits included, as
  // the phone's emoji face has them; the rest from the CJK family.
  if (name == "AppleColorEmoji") return {families({kEmojiFamily, kJapaneseFamily}), FontWeight::Regular};
  bool light = endsWith(name, "-Light") || endsWith(name, "-Thin") || endsWith(name, "-UltraLight") ||
               endsWith(name, "-W1") || endsWith(name, "-W2");
  bool bold = endsWith(name, "-Bold") || endsWith(name, "-Medium") || endsWith(name, "-CondensedBold") ||
              endsWith(name, "-W6") || endsWith(name, "-W7") || endsWith(name, "-W8") || endsWith(name, "-Heavy") ||
              endsWith(name, "-Black");
  if (name.starts_with("HiraKaku") || name.starts_with("Hiragino")) {
    return {japanese, light ? FontWeight::Light : bold ? FontWeight::Bold : FontWeight::Regular};
  }
  // Helvetica and any other name (the system fonts are Helvetica names).
  return {helvetica, light ? FontWeight::Light : bold ? FontWeight::Bold : FontWeight::Regular};
}

std::vector<FaceRun> facesOfText(const std::string& text, const ui::Font& font) {
  std::vector<FaceRun> runs;
  PangoFonts& fonts = PangoFonts::shared();
  std::lock_guard<std::recursive_mutex> lock(fonts.mutex());
  PangoLayout* layout = pango_layout_new(fonts.measureContext());
  PangoFontDescription* desc = fonts.createDescription(font);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run) continue;
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    std::string family = pango_font_description_get_family(used) ? pango_font_description_get_family(used) : "";
    pango_font_description_free(used);
    std::string piece = text.substr(static_cast<std::size_t>(run->item->offset),
                                    static_cast<std::size_t>(run->item->length));
    if (!runs.empty() && runs.back().family == family) {
      runs.back().text += piece;
    } else {
      runs.push_back({piece, family});
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  pango_font_description_free(desc);
  g_object_unref(layout);
  return runs;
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
}

PangoFontDescription* PangoFonts::createDescription(const ui::Font& font) {
  FontChoice choice = fontChoiceFor(font.fontName());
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
