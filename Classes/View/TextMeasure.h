// Measuring text in a font: lines taken at a width, pieces that each fit a
// width (long station names are drawn piece by piece).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UI/Font.h"
#include "UI/TextMetrics.h"

struct TextMeasure {
  // Lines the text takes in the font at the width (height limit 99999).
  static int numberOfLinesWithFont(const std::string& text, const ui::Font& font, double width,
                                   ui::LineBreakMode lineBraekMode);
  // The text cut into pieces narrower than the width: the first line, cut
  // from its end until it fits, then the pieces of the rest. Nothing for an
  // empty text or when the first piece cannot hold even one character.
  static std::optional<std::vector<std::string>> stringsDevidedByWidth(const std::string& text, double width,
                                                                       const ui::Font& font);
};
