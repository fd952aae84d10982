// Text helpers: yen amounts with thousands separators, and measuring text
// (lines taken at a width, pieces that each fit a width).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UI/Font.h"
#include "UI/TextMetrics.h"

struct Money {
  // The text's leading integer with the locale's grouping ("1234567" -> "1,234,567").
  static std::string moneyValue(const std::string& text);
  // Lines the text takes in the font at the width (height limit 99999).
  static int numberOfLinesWithFont(const std::string& text, const ui::Font& font, double width,
                                   ui::LineBreakMode lineBraekMode);
  // The text cut into pieces narrower than the width: the first line, cut
  // from its end until it fits, then the pieces of the rest. Nothing for an
  // empty text or when the first piece cannot hold even one character.
  static std::optional<std::vector<std::string>> stringsDevidedByWidth(const std::string& text, double width,
                                                                       const ui::Font& font);
};
