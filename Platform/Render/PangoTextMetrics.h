// Text metrics from the installed fonts through pango: the metrics the
// running application and the renderer share.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "UI/TextMetrics.h"

namespace render {

class PangoTextMetrics final : public ui::TextMetrics {
 public:
  PangoTextMetrics() = default;

  double lineWidth(std::string_view text, const ui::Font& font) const override;
  double lineHeight(const ui::Font& font) const override;
  double ascender(const ui::Font& font) const override;
  // The glyph outlines' extent as pango draws the line.
  ui::Rect inkBounds(std::string_view line, const ui::Font& font) const override;

  // Installs a PangoTextMetrics as the process-wide metrics.
  static void install();

 private:
  struct FontMetrics {
    double ascent = 0, descent = 0;
  };
  FontMetrics metricsFor(const ui::Font& font) const;
  static std::string key(std::string_view text, const ui::Font& font);

  // Layout measures the same strings many times while it searches for
  // breaks; widths are cached per font and text.
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, double> widths_;
  mutable std::unordered_map<std::string, FontMetrics> fontMetrics_;
  mutable std::unordered_map<std::string, ui::Rect> inks_;
};

}  // namespace render
