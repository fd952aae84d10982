/*
 * Answers both questions from the shared text metrics: line counts come from dividing a wrapped
 * height by the line height, pieces from shortening each line until it fits.
 */
#include "View/TextMeasure.h"

#include "Base/Text.h"

int TextMeasure::numberOfLinesWithFont(const std::string& text, const ui::Font& font, double width,
                                       ui::LineBreakMode lineBraekMode) {
  const auto& metrics = ui::textMetrics();
  double lineHeight = metrics.lineHeight(font);
  if (lineHeight <= 0) return 0;
  ui::Size size = metrics.sizeOfText(text, font, ui::Size(width, 99999), lineBraekMode);
  // A height of 60 with lines of 20 gives 3; any fraction is dropped.
  return static_cast<int>(size.height / lineHeight);
}

std::optional<std::vector<std::string>> TextMeasure::stringsDevidedByWidth(const std::string& text, double width,
                                                                           const ui::Font& font) {
  const auto& metrics = ui::textMetrics();
  std::vector<std::string> pieces;
  std::string rest = text;
  // Iterative form of "first piece, then the pieces of the rest".
  while (!rest.empty()) {
    auto newline = rest.find('\n');
    // The newline stays with its piece, so the next round starts after it.
    std::string candidate = newline == std::string::npos ? rest : rest.substr(0, newline + 1);
    // The comparison is strict: at 10 points per character and a width of 30, "abcd" becomes "ab"
    // and "cd", since "abc" measures exactly 30.
    while (!candidate.empty() && !(metrics.lineWidth(candidate, font) < width)) {
      candidate = base::text::dropLastUtf16Unit(candidate);
    }
    // Not even one character fits, so going on would loop forever; pieces already cut are still
    // returned.
    if (candidate.empty()) break;
    pieces.push_back(candidate);
    rest = rest.substr(candidate.size());
  }
  if (pieces.empty()) return std::nullopt;
  return pieces;
}
