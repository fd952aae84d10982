/*
 * Checks how Money groups the digits of an amount, cuts text into pieces that fit a width and
 * counts lines. The measuring calls read metrics that are set for the whole process, so the
 * fixture installs fixed ones of 10 points a character, which lets widths be worked out by hand.
 * Tests that need uneven widths or a given layout height put their own metrics in place of these
 * before they measure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "View/Money.h"

namespace {

// Only the leading whole number counts: blanks before it are skipped and reading stops at the
// first other character, so "12.9" gives 12 and text without a number gives 0.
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

class MoneyMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics_ = std::make_shared<ui::FixedTextMetrics>(10);
    ui::setTextMetrics(metrics_);
  }
  std::shared_ptr<ui::FixedTextMetrics> metrics_;
  ui::Font font_{"HelveticaNeue", 10};
};

TEST_F(MoneyMeasure, PiecesNarrowerThanWidth) {
  using Pieces = std::vector<std::string>;
  // "ABC" measures 30, below 35, while "ABCD" would measure 40, so the cut falls after three
  // characters.
  EXPECT_EQ(Money::stringsDevidedByWidth("ABCDEF", 35, font_), (Pieces{"ABC", "DEF"}));
  // A piece exactly as wide as the width does not fit.
  EXPECT_EQ(Money::stringsDevidedByWidth("ABCDEF", 30, font_), (Pieces{"AB", "CD", "EF"}));
  // A line break ends its piece and stays in it, although the whole text would fit in 100.
  EXPECT_EQ(Money::stringsDevidedByWidth("AB\nCD", 100, font_), (Pieces{"AB\n", "CD"}));
  // Cuts fall between characters and not bytes: each of these takes three bytes in UTF-8 but
  // counts as one advance of 10.
  EXPECT_EQ(Money::stringsDevidedByWidth("東京駅", 25, font_), (Pieces{"東京", "駅"}));
}

TEST_F(MoneyMeasure, NothingWhenEmptyOrTooNarrow) {
  EXPECT_FALSE(Money::stringsDevidedByWidth("", 100, font_).has_value());
  // One character is exactly as wide as the limit and so does not fit. The result is then no list
  // at all, not an empty one.
  EXPECT_FALSE(Money::stringsDevidedByWidth("ABC", 10, font_).has_value());
}

TEST_F(MoneyMeasure, RestThatCannotFitIsDropped) {
  // "X" is wider than the width on its own: the text after "A" gives nothing.
  metrics_->setAdvance(10);
  struct Wide final : ui::TextMetrics {
    double lineWidth(std::string_view text, const ui::Font&) const override {
      double w = 0;
      for (char c : text) w += c == 'X' ? 50 : 10;
      return w;
    }
    double lineHeight(const ui::Font&) const override { return 12; }
  };
  ui::setTextMetrics(std::make_shared<Wide>());
  // "AX" measures 60 and "X" alone 50, both over 30. The piece already cut is kept, and "B" is
  // lost with the "X" before it.
  EXPECT_EQ(Money::stringsDevidedByWidth("AXB", 30, font_), (std::vector<std::string>{"A"}));
}

TEST_F(MoneyMeasure, LineCountTruncatesPartialLines) {
  metrics_->setFixedLineHeight(10);
  // Ten characters measure 100 points, which makes two lines of 50.
  EXPECT_EQ(Money::numberOfLinesWithFont("ABCDEFGHIJ", font_, 50, ui::LineBreakMode::CharWrap), 2);
  EXPECT_EQ(Money::numberOfLinesWithFont("ABC", font_, 100, ui::LineBreakMode::WordWrap), 1);
  // 29 points of text in 10-point lines counts 2.
  struct Tall final : ui::TextMetrics {
    double lineWidth(std::string_view, const ui::Font&) const override { return 1; }
    double lineHeight(const ui::Font&) const override { return 10; }
    // Reports three lines but a height of 29, so the test can tell which of the two is used: 29 /
    // 10 cut to a whole number gives 2.
    ui::TextLayout layout(std::string_view, const ui::Font&, double, double, ui::LineBreakMode, int) const override {
      ui::TextLayout l;
      l.lines = {"a", "b", "c"};
      l.size = ui::Size(1, 29);
      return l;
    }
  };
  ui::setTextMetrics(std::make_shared<Tall>());
  EXPECT_EQ(Money::numberOfLinesWithFont("abc", font_, 100, ui::LineBreakMode::WordWrap), 2);
}

}  // namespace
