#include "Render/PangoTextMetrics.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "Render/Fonts.h"

namespace render {

namespace {
constexpr std::size_t kMaxCachedWidths = 20000;
}

std::string PangoTextMetrics::key(std::string_view text, const ui::Font& font) {
  std::string k = font.fontName();
  k += '\x1f';
  k += std::to_string(font.pointSize());
  k += '\x1f';
  k.append(text);
  return k;
}

double PangoTextMetrics::lineWidth(std::string_view text, const ui::Font& font) const {
  if (text.empty()) return 0;
  std::string k = key(text, font);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = widths_.find(k); it != widths_.end()) return it->second;
  }
  // One line: line breaks count as nothing.
  std::string oneLine;
  oneLine.reserve(text.size());
  for (char c : text) {
    if (c != '\n' && c != '\r') oneLine.push_back(c);
  }
  double width = 0;
  {
    PangoFonts& fonts = PangoFonts::shared();
    std::lock_guard<std::recursive_mutex> lock(fonts.mutex());
    PangoLayout* layout = pango_layout_new(fonts.measureContext());
    PangoFontDescription* desc = fonts.createDescription(font);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, oneLine.data(), static_cast<int>(oneLine.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    width = static_cast<double>(logical.width) / PANGO_SCALE;
    pango_font_description_free(desc);
    g_object_unref(layout);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  widths_.emplace(std::move(k), width);
  return width;
}

ui::Rect PangoTextMetrics::inkBounds(std::string_view text, const ui::Font& font) const {
  if (text.empty()) return ui::Rect();
  std::string k = key(text, font);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = inks_.find(k); it != inks_.end()) return it->second;
  }
  ui::Rect ink;
  {
    PangoFonts& fonts = PangoFonts::shared();
    std::lock_guard<std::recursive_mutex> lock(fonts.mutex());
    PangoLayout* layout = pango_layout_new(fonts.measureContext());
    PangoFontDescription* desc = fonts.createDescription(font);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle r;
    pango_layout_get_extents(layout, &r, nullptr);
    double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    ink = ui::Rect(static_cast<double>(r.x) / PANGO_SCALE, static_cast<double>(r.y) / PANGO_SCALE - baseline,
                   static_cast<double>(r.width) / PANGO_SCALE, static_cast<double>(r.height) / PANGO_SCALE);
    pango_font_description_free(desc);
    g_object_unref(layout);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (inks_.size() >= kMaxCachedWidths) inks_.clear();
  inks_.emplace(std::move(k), ink);
  return ink;
}

namespace {

// The ascent and descent of one installed face, in points.
struct FaceExtent {
  double ascent = 0, descent = 0;
};

PangoFont* loadFace(PangoFonts& fonts, const char* family, const ui::Font& font) {
  PangoFontDescription* desc = fonts.createDescription(font);
  pango_font_description_set_family(desc, family);
  PangoFont* face = pango_font_map_load_font(fonts.fontMap(), fonts.measureContext(), desc);
  pango_font_description_free(desc);
  return face;
}

FaceExtent hheaExtent(PangoFont* face) {
  FaceExtent e;
  PangoFontMetrics* pm = pango_font_get_metrics(face, pango_language_from_string("en"));
  e.ascent = static_cast<double>(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
  e.descent = static_cast<double>(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
  pango_font_metrics_unref(pm);
  return e;
}

// Where the CJK face's kana and kanji stand: its ideographic em box (the
// BASE table's top and bottom), which is where the Hiragino faces put their
// ascender and descender; the face's line extent when it has no such table.
FaceExtent ideographicExtent(PangoFont* face) {
  hb_font_t* hb = pango_font_get_hb_font(face);
  const hb_tag_t han = HB_TAG('h', 'a', 'n', 'i');
  hb_position_t bottom = 0;
  if (!hb_ot_layout_get_baseline(hb, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT, HB_DIRECTION_LTR, han,
                                 HB_TAG_NONE, &bottom)) {
    return hheaExtent(face);
  }
  // The top is one em above the bottom when the table names only the bottom.
  hb_position_t top = 0;
  hb_ot_layout_get_baseline_with_fallback(hb, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_TOP_OR_RIGHT, HB_DIRECTION_LTR, han,
                                          HB_TAG_NONE, &top);
  return {static_cast<double>(top) / PANGO_SCALE, static_cast<double>(-bottom) / PANGO_SCALE};
}

}  // namespace

PangoTextMetrics::FontMetrics PangoTextMetrics::metricsFor(const ui::Font& font) const {
  std::string k = key("", font);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = fontMetrics_.find(k); it != fontMetrics_.end()) return it->second;
  }
  FontMetrics m;
  {
    PangoFonts& fonts = PangoFonts::shared();
    std::lock_guard<std::recursive_mutex> lock(fonts.mutex());
    const std::string families = fontChoiceFor(font.fontName()).families;
    PangoFont* cjk = loadFace(fonts, kJapaneseFamily, font);
    FaceExtent ideo = cjk ? ideographicExtent(cjk) : FaceExtent{};
    if (families.starts_with(kLatinFamily)) {
      // A Helvetica name: the Latin face's line, tall enough for the kana
      // and kanji that come from the CJK face, as the phone's Helvetica line
      // holds its Japanese fallback.
      PangoFont* latin = loadFace(fonts, kLatinFamily, font);
      FaceExtent e = latin ? hheaExtent(latin) : FaceExtent{};
      m.ascent = std::max(e.ascent, ideo.ascent);
      m.descent = std::max(e.descent, ideo.descent);
      if (latin) g_object_unref(latin);
    } else if (families.starts_with(kJapaneseFamily) && cjk) {
      // A Hiragino name: the baseline under the em box's top, as Hiragino
      // sets it; the line as tall as the CJK face's, which is within a few
      // hundredths of an em of Hiragino's line with its leading.
      FaceExtent line = hheaExtent(cjk);
      m.ascent = ideo.ascent;
      m.descent = line.ascent + line.descent - ideo.ascent;
    } else {
      PangoFontDescription* desc = fonts.createDescription(font);
      PangoFontMetrics* pm = pango_context_get_metrics(fonts.measureContext(), desc, nullptr);
      m.ascent = static_cast<double>(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
      m.descent = static_cast<double>(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
      pango_font_metrics_unref(pm);
      pango_font_description_free(desc);
    }
    if (cjk) g_object_unref(cjk);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  fontMetrics_.emplace(std::move(k), m);
  return m;
}

double PangoTextMetrics::lineHeight(const ui::Font& font) const {
  FontMetrics m = metricsFor(font);
  return m.ascent + m.descent;
}

double PangoTextMetrics::ascender(const ui::Font& font) const { return metricsFor(font).ascent; }

void PangoTextMetrics::install() { ui::setTextMetrics(std::make_shared<PangoTextMetrics>()); }

}  // namespace render
