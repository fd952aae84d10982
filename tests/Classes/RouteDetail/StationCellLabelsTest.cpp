// The three self-drawn labels of a station row, drawn into a recording
// context with fixed-advance metrics (10 points a character, lines 1.2 x the
// font size).
#include <gtest/gtest.h>

#include "RouteDetail/VTStationCellFareLabel.h"
#include "RouteDetail/VTStationCellNameLabel.h"
#include "RouteDetail/VTStationCellTimeLabel.h"
#include "RouteDetailTestSupport.h"
#include "UI/GraphicsContext.h"

namespace {

using rd::RouteDetailTest;
using Texts = std::vector<ui::RecordingGraphicsContext::TextCall>;

void expectAt(const ui::RecordingGraphicsContext::TextCall& call, double x, double y) {
  EXPECT_DOUBLE_EQ(call.rect.x(), x) << call.text;
  EXPECT_NEAR(call.rect.y(), y, 1e-9) << call.text;
}

Texts draw(ui::View& view) {
  ui::RecordingGraphicsContext ctx;
  view.drawRect(ctx, view.bounds());
  return ctx.texts();
}

using StationCellLabels = RouteDetailTest;

TEST_F(StationCellLabels, TimeWithEstimateAndUnitMarks) {
  // Bounds 68 x 18; "09:05" in 18 points is 50 x 21.6, so y = 9 - 10.8.
  VTStationCellTimeLabel label(ui::Rect(0, 21, 68, 18));
  label.setTextColor(ui::Color::white());
  for (const char* estimate : {"#", ""}) {
    SCOPED_TRACE(estimate);
    label.setText("09:05");
    label.setEstimateText(estimate);
    label.setUnitText("発");
    const Texts texts = draw(label);
    const double y = 9 - 10.8;
    std::size_t i = 0;
    if (*estimate) {
      ASSERT_EQ(texts.size(), 3u);
      EXPECT_EQ(texts[0].text, "#");
      expectAt(texts[0], 2, y + 8);
      EXPECT_EQ(texts[0].style.font, ui::Font("HelveticaNeue-Light", 10));
      i = 1;
    } else {
      ASSERT_EQ(texts.size(), 2u);
    }
    EXPECT_EQ(texts[i].text, "09:05");
    expectAt(texts[i], 8, y);
    EXPECT_EQ(texts[i].style.font, ui::Font("HelveticaNeue-Light", 18));
    EXPECT_EQ(texts[i].style.color, ui::Color::white());
    // The unit 2 points after the time, 8 points lower than its top.
    EXPECT_EQ(texts[i + 1].text, "発");
    expectAt(texts[i + 1], 8 + 50 + 2, y + 8);
  }
}

TEST_F(StationCellLabels, FareEndsWhereYenBegins) {
  VTStationCellFareLabel label(ui::Rect(245, 5, 63, 22));
  EXPECT_TRUE(draw(label).empty());
  label.setText("1,240");
  const Texts texts = draw(label);
  ASSERT_EQ(texts.size(), 2u);
  // "円" 10 x 12 at the right edge, 2 points lower than centred; the amount
  // 50 x 16.8 ends where it begins.
  EXPECT_EQ(texts[0].text, "円");
  EXPECT_EQ(texts[0].rect, ui::Rect(53, 11 - 6 + 2, 10, 12));
  EXPECT_EQ(texts[1].text, "1,240");
  EXPECT_EQ(texts[1].rect.origin, ui::Point(53 - 50, 11 - 8.4));
  EXPECT_EQ(texts[1].rect.maxX(), texts[0].rect.minX());
  EXPECT_EQ(texts[1].style.color, ui::Color::white(0.4));
  EXPECT_FALSE(label.isUserInteractionEnabled());
}

TEST_F(StationCellLabels, NameFitsOneOrTwoLines) {
  struct Case {
    const char* name;
    int pattern;
    std::vector<std::pair<std::string, double>> lines;  // text, y
    double size;
  } cases[] = {
      // 165 wide: up to 16 characters of 10 points fit one line.
      {"東京", 1, {{"東京", 30 - 13.2}}, 22},
      // The fixed metrics do not scale with the font: a name that does not
      // fit at 22 does not fit at 18 either, so it takes two lines at 16.
      {"羽田空港第1・第2ターミナル駅前停留所", 3, {{"羽田空港第1・第2ターミナル駅前", 30 - 19.2 + 3}, {"停留所", 30}}, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VTStationCellNameLabel label(ui::Rect(83, 0, 165, 60));
    label.setFont(ui::Font("HelveticaNeue-Light", 22));
    label.setTextColor(ui::Color::red());  // drawn grey 0.2 whatever it holds
    label.setText(c.name);
    EXPECT_EQ(label.checkDrawPattern(), c.pattern);
    const Texts texts = draw(label);
    ASSERT_EQ(texts.size(), c.lines.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].text, c.lines[i].first);
      EXPECT_DOUBLE_EQ(texts[i].rect.y(), c.lines[i].second);
      EXPECT_EQ(texts[i].rect.x(), 0);
      EXPECT_EQ(texts[i].style.font.pointSize(), c.size);
      EXPECT_EQ(texts[i].style.color, ui::Color::white(0.2));
      EXPECT_EQ(texts[i].style.lineBreakMode, ui::LineBreakMode::TruncateTail);
    }
  }
}

TEST_F(StationCellLabels, NameAtEighteenFitsOneLineDrawnAtSixteen) {
  // Metrics whose advance grows with the font: 0.5 x the size a character.
  class Proportional final : public ui::TextMetrics {
   public:
    double lineWidth(std::string_view text, const ui::Font& font) const override {
      return 0.5 * font.pointSize() * static_cast<double>(ui::splitCodePoints(text).size());
    }
    double lineHeight(const ui::Font& font) const override { return font.pointSize(); }
  };
  ui::setTextMetrics(std::make_shared<Proportional>());
  VTStationCellNameLabel label(ui::Rect(83, 0, 165, 60));
  label.setFont(ui::Font("HelveticaNeue-Light", 22));
  // 17 characters: 187 wide at 22, 153 at 18.
  label.setText("あいうえおかきくけこさしすせそたち");
  EXPECT_EQ(label.checkDrawPattern(), 2);
  const Texts texts = draw(label);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].style.font.pointSize(), 16);
  EXPECT_DOUBLE_EQ(texts[0].rect.y(), 30 - 8);
  label.setText("");
  EXPECT_TRUE(draw(label).empty());
}

}  // namespace
