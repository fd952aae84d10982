/*
 * Groups the integer that leadingInteger finds, by the Japanese locale's rules.
 */
#include "Common/Money.h"

#include "Base/Text.h"
#include "Base/Value.h"

std::string Money::moneyValue(const std::string& text) {
  return base::text::formatGrouped(base::leadingInteger(text), "ja_JP");
}
