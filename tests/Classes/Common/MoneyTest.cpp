/*
 * Checks that Money::moneyValue keeps only the leading whole number of a text and groups it in
 * threes, giving "0" when there is none.
 */
#include <gtest/gtest.h>

#include "Common/Money.h"

namespace {

TEST(Money, MoneyValueGroupsLeadingInteger) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1234567", "1,234,567"}, {"290", "290"},  {"-5000", "-5,000"},
      {"12.9", "12"},           {"abc", "0"},    {"", "0"},
      {"  1200円", "1,200"},
  };
  for (const auto& c : cases) EXPECT_EQ(Money::moneyValue(c.text), c.expected) << c.text;
}

}  // namespace
