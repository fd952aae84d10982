/*
 * Checks how text is broken into lines, cut and measured, first through the text metrics directly
 * and then through Label, which sizes and draws its text with them. The base fixture installs
 * metrics with a fixed advance, so each expected width is a character count times ten and no real
 * font is involved. The shared table covers the line break modes; later tests add height limits,
 * other metrics, alignment and shrinking.
 */
#include <gtest/gtest.h>

#include <climits>

#include "UI/Label.h"
#include "UI/TextMetrics.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class TextLayoutTest : public uitest::UITest {};

// Font size 10: lines are 12 points high, characters 10 points wide.
const Font kFont = Font::systemFont(10);

struct LayoutCase {
  const char* name;
  const char* text;
  // 0 sets no limit: "hello world" then stays on one line, 110 points wide.
  double width;
  LineBreakMode mode;
  // 0 allows any number of lines.
  int maxLines;
  std::vector<std::string> lines;
  // Spaces at the end of a line stay in its string but do not count in the width: "hello " over
  // "world" measures 50, not 60.
  Size size;
};

}  // namespace

// A width of 60 holds six characters, so tail truncation keeps five and the ellipsis, and the
// middle mode splits those five into three and two. Line-start rules can pull characters down: at
// width 40 "東京です" would fit, but the full stop would then open the next line, so "す" moves down
// with it. In the small kana case the break goes back to before "ち", since neither "ょ" nor "っ" may
// start a line.
TEST_F(TextLayoutTest, WrapsAndTruncatesByMode) {
  const std::string e = kEllipsis;
  const LayoutCase cases[] = {
      {"one line, no limit", "hello world", 0, LineBreakMode::WordWrap, 0, {"hello world"}, Size(110, 12)},
      {"word wrap keeps words whole", "hello world", 60, LineBreakMode::WordWrap, 0, {"hello ", "world"}, Size(50, 24)},
      {"a word longer than the width breaks", "abcdefgh", 30, LineBreakMode::WordWrap, 0, {"abc", "def", "gh"}, Size(30, 36)},
      {"char wrap ignores words", "ab cdef", 40, LineBreakMode::CharWrap, 0, {"ab c", "def"}, Size(40, 24)},
      {"explicit breaks start lines", "ab\ncd", 0, LineBreakMode::WordWrap, 0, {"ab", "cd"}, Size(20, 24)},
      {"CJK breaks between any characters", "東京都新宿区", 30, LineBreakMode::WordWrap, 0, {"東京都", "新宿区"}, Size(30, 24)},
      {"latin then CJK", "go 東京", 40, LineBreakMode::WordWrap, 0, {"go 東", "京"}, Size(40, 24)},
      {"a full stop never starts a line", "東京です。", 40, LineBreakMode::WordWrap, 0, {"東京で", "す。"}, Size(30, 24)},
      {"a small kana never starts a line", "あちょっと", 30, LineBreakMode::WordWrap, 0, {"あ", "ちょっ", "と"}, Size(30, 36)},
      {"an opening bracket never ends a line", "駅「東京」", 20, LineBreakMode::WordWrap, 0, {"駅", "「東", "京」"}, Size(20, 36)},
      {"tail", "hello world", 60, LineBreakMode::TruncateTail, 1, {"hello" + e}, Size(60, 12)},
      {"head", "hello world", 60, LineBreakMode::TruncateHead, 1, {e + "world"}, Size(60, 12)},
      {"middle", "hello world", 60, LineBreakMode::TruncateMiddle, 1, {"hel" + e + "ld"}, Size(60, 12)},
      {"clip", "hello world", 60, LineBreakMode::Clip, 1, {"hello "}, Size(50, 12)},
      {"fits: nothing cut", "hello", 60, LineBreakMode::TruncateTail, 1, {"hello"}, Size(50, 12)},
      {"two lines, the last truncated", "aaa bbb ccc ddd", 40, LineBreakMode::TruncateTail, 2, {"aaa ", "bbb" + e}, Size(40, 24)},
      {"word wrap drops lines beyond the limit", "aaa bbb ccc", 40, LineBreakMode::WordWrap, 2, {"aaa ", "bbb "}, Size(30, 24)},
      {"empty", "", 100, LineBreakMode::WordWrap, 0, {}, Size(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 0 after the width is the height limit, switched off here so that only the width and
    // maxLines cut the text.
    auto l = textMetrics().layout(c.text, kFont, c.width, 0, c.mode, c.maxLines);
    EXPECT_EQ(l.lines, c.lines);
    EXPECT_EQ(l.size, c.size);
  }
}

TEST_F(TextLayoutTest, HeightLimitAndLineCount) {
  const TextMetrics& m = textMetrics();
  // 30 points hold two 12-point lines.
  auto l = m.layout("aa bb cc dd", kFont, 20, 30, LineBreakMode::WordWrap, 0);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_TRUE(l.truncated);
  // Two characters fill the 20 points and the space after them hangs over, so each pair gets its
  // own line.
  EXPECT_EQ(m.numberOfLines("aa bb cc dd", kFont, 20, LineBreakMode::WordWrap), 4);
  EXPECT_EQ(m.numberOfLines("aa bb cc dd", kFont, 0, LineBreakMode::WordWrap), 1);
  // Plain text drawing with a truncating mode keeps each paragraph on one line.
  EXPECT_EQ(m.numberOfLines("aa bb\ncc", kFont, 20, LineBreakMode::TruncateTail), 2);
  EXPECT_EQ(m.sizeOfText("hello world", kFont, Size(60, 0), LineBreakMode::WordWrap), Size(50, 24));
  EXPECT_EQ(m.truncate("abcdef", kFont, 100, LineBreakMode::TruncateTail), "abcdef");
}

TEST_F(TextLayoutTest, FixedMetricsAreConfigurable) {
  FixedTextMetrics m(7, 1.5);
  // Three characters at 7 points each; the line height below is font size 10 times 1.5.
  EXPECT_EQ(m.lineWidth("abc", kFont), 21);
  EXPECT_EQ(m.lineWidth("東京", kFont), 14);  // code points, not bytes
  EXPECT_EQ(m.lineHeight(kFont), 15);
  m.setFixedLineHeight(20);
  // A fixed height overrides the factor, which would give 30 x 1.5 = 45.
  EXPECT_EQ(m.lineHeight(Font::systemFont(30)), 20);
}

TEST_F(TextLayoutTest, LabelSizesItsText) {
  Label label(Rect(0, 0, 60, 100));
  label.setFont(kFont);
  label.setText("hello world");
  // One line: as wide as the text whatever the width offered.
  EXPECT_EQ(label.sizeThatFits(Size(60, 0)), Size(110, 12));
  label.setNumberOfLines(0);
  label.setLineBreakMode(LineBreakMode::WordWrap);
  EXPECT_EQ(label.sizeThatFits(Size(60, 0)), Size(50, 24));
  // Fits to the label's present width of 60, which wraps the text into two lines, and keeps the
  // origin.
  label.sizeToFit();
  EXPECT_EQ(label.frame(), Rect(0, 0, 50, 24));
  label.setText("");
  EXPECT_EQ(label.sizeThatFits(Size(60, 0)), Size(0, 0));
}

TEST_F(TextLayoutTest, LabelDrawsCentredTextInItsStyle) {
  Label label(Rect(0, 0, 100, 40));
  label.setFont(kFont);
  label.setText("abc");
  label.setTextAlignment(TextAlignment::Center);
  label.setTextColor(Color::red());
  label.setHighlightedTextColor(Color::white());
  label.setShadowColor(Color::white());
  label.setShadowOffset(Size(0, 1));
  // Centred both ways: (100 - 30) / 2 = 35 across and (40 - 12) / 2 = 14 down.
  EXPECT_EQ(label.textRectForBounds(label.bounds(), 1), Rect(35, 14, 30, 12));
  RecordingGraphicsContext ctx;
  label.drawRect(ctx, label.bounds());
  ASSERT_EQ(ctx.texts().size(), 1u);
  EXPECT_EQ(ctx.texts()[0].style.color, Color::red());
  // An ASSERT, because the next check dereferences the optional.
  ASSERT_TRUE(ctx.texts()[0].style.shadow.has_value());
  EXPECT_EQ(ctx.texts()[0].style.shadow->offset, Size(0, 1));
  label.setHighlighted(true);
  EXPECT_EQ(label.currentTextColor(), Color::white());
}

// The advance does not depend on the font size here, so ten characters never fit into 50 points
// and the search goes down to its floor, 20 x 0.5 = 10. With "abc", 30 points wide, the full size
// returns: fitting starts from the font that was set, not from the last shrunken one.
TEST_F(TextLayoutTest, ShrinksOneLineTextToTheMinimumScale) {
  Label label(Rect(0, 0, 50, 20));
  label.setFont(Font::systemFont(20));
  label.setText("abcdefghij");  // 100 wide at any size with fixed advances
  EXPECT_EQ(label.fittedFont().pointSize(), 20);
  label.setAdjustsFontSizeToFitWidth(true);
  label.setMinimumScaleFactor(0.5);
  EXPECT_EQ(label.fittedFont().pointSize(), 10);
  label.setText("abc");
  EXPECT_EQ(label.fittedFont().pointSize(), 20);
}
