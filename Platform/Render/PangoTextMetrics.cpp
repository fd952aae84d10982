#include "Render/PangoTextMetrics.h"

#include <pango/pangocairo.h>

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
    PangoFontDescription* desc = fonts.createDescription(font);
    PangoFontMetrics* pm = pango_context_get_metrics(fonts.measureContext(), desc, nullptr);
    m.ascent = static_cast<double>(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
    m.descent = static_cast<double>(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
    pango_font_metrics_unref(pm);
    pango_font_description_free(desc);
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
