/*
 * Checks how TextMeasure cuts text into pieces narrower than a width and how it counts the lines
 * of a wrapped text. Both results depend on the text metrics installed for the process, so each
 * test starts from fixed ones of 10 points a character. Where that is too regular to show a rule,
 * the test swaps in a small metrics class of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "View/TextMeasure.h"

namespace {

class TextMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics_ = std::make_shared<ui::FixedTextMetrics>(10);
    ui::setTextMetrics(metrics_);
  }
  // Kept by the fixture so that a test can still change the advance or the line height after the
  // metrics are installed.
  std::shared_ptr<ui::FixedTextMetrics> metrics_;
  ui::Font font_{"HelveticaNeue", 10};
};

TEST_F(TextMeasureTest, PiecesNarrowerThanWidth) {
  using Pieces = std::vector<std::string>;
  // Three characters take 30 of the 35 points and a fourth would make 40, so each piece holds
  // three.
  EXPECT_EQ(TextMeasure::stringsDevidedByWidth("ABCDEF", 35, font_), (Pieces{"ABC", "DEF"}));
  // A piece exactly as wide as the width does not fit.
  EXPECT_EQ(TextMeasure::stringsDevidedByWidth("ABCDEF", 30, font_), (Pieces{"AB", "CD", "EF"}));
  // The break itself forces the cut, since five characters would fit in 100 points, and it remains
  // at the end of the first piece.
  EXPECT_EQ(TextMeasure::stringsDevidedByWidth("AB\nCD", 100, font_), (Pieces{"AB\n", "CD"}));
  // Two characters take 20 of the 25 points. Counting bytes would split a character, as each is
  // three bytes long in UTF-8.
  EXPECT_EQ(TextMeasure::stringsDevidedByWidth("東京駅", 25, font_), (Pieces{"東京", "駅"}));
}

TEST_F(TextMeasureTest, NothingWhenEmptyOrTooNarrow) {
  EXPECT_FALSE(TextMeasure::stringsDevidedByWidth("", 100, font_).has_value());
  // With a limit of 10 not even one character is narrow enough, and the answer is an empty
  // optional instead of an empty list.
  EXPECT_FALSE(TextMeasure::stringsDevidedByWidth("ABC", 10, font_).has_value());
}

TEST_F(TextMeasureTest, RestThatCannotFitIsDropped) {
  // "X" is wider than the width on its own: the text after "A" gives nothing.
  metrics_->setAdvance(10);
  struct Wide final : ui::TextMetrics {
    double lineWidth(std::string_view text, const ui::Font&) const override {
      double w = 0;
      // Makes "X" five times as wide as the other characters, so that it alone exceeds the limit
      // of 30 used below.
      for (char c : text) w += c == 'X' ? 50 : 10;
      return w;
    }
    double lineHeight(const ui::Font&) const override { return 12; }
  };
  ui::setTextMetrics(std::make_shared<Wide>());
  // The cutting ends at the "X" that fits nowhere: "A" is returned and the "B" behind it is not.
  EXPECT_EQ(TextMeasure::stringsDevidedByWidth("AXB", 30, font_), (std::vector<std::string>{"A"}));
}

TEST_F(TextMeasureTest, LineCountTruncatesPartialLines) {
  metrics_->setFixedLineHeight(10);
  // 100 points of text in a width of 50 fill two lines of 10 points: 20 / 10 = 2.
  EXPECT_EQ(TextMeasure::numberOfLinesWithFont("ABCDEFGHIJ", font_, 50, ui::LineBreakMode::CharWrap), 2);
  EXPECT_EQ(TextMeasure::numberOfLinesWithFont("ABC", font_, 100, ui::LineBreakMode::WordWrap), 1);
  // 29 points of text in 10-point lines counts 2.
  struct Tall final : ui::TextMetrics {
    double lineWidth(std::string_view, const ui::Font&) const override { return 1; }
    double lineHeight(const ui::Font&) const override { return 10; }
    // The height of 29 disagrees with the three lines on purpose: the expected 2 can come only
    // from the height divided by the line height, with the rest dropped.
    ui::TextLayout layout(std::string_view, const ui::Font&, double, double, ui::LineBreakMode, int) const override {
      ui::TextLayout l;
      l.lines = {"a", "b", "c"};
      l.size = ui::Size(1, 29);
      return l;
    }
  };
  ui::setTextMetrics(std::make_shared<Tall>());
  EXPECT_EQ(TextMeasure::numberOfLinesWithFont("abc", font_, 100, ui::LineBreakMode::WordWrap), 2);
}

}  // namespace
