// Yen amounts: the leading integer of a text with thousands separators.
// (Measuring text, the other half of the string helpers, needs fonts and
// lives with the views: View/TextMeasure.h.)
#pragma once

#include <string>

struct Money {
  // The text's leading integer with the locale's grouping ("1234567" -> "1,234,567").
  static std::string moneyValue(const std::string& text);
};
