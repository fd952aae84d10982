// Font mapping, pango metrics and text drawing.
#include <gtest/gtest.h>

#include <thread>

#include "Canvas.h"
#include "Render/Fonts.h"
#include "Render/PangoTextMetrics.h"
#include "UI/Label.h"
#include "UI/TextFit.h"

namespace render {
void PrintTo(const FaceRun& run, std::ostream* os) { *os << "\"" << run.text << "\" in " << run.family; }
}  // namespace render

namespace {

using render::FontChoice;
using render::FontWeight;

TEST(FontMapping, NamedFontsGoToInstalledFamiliesAndWeights) {
  struct Case {
    const char* name;
    FontChoice expected;
  };
  const std::string helvetica = "Nimbus Sans, Noto Sans CJK JP";
  const std::string japanese = "Noto Sans CJK JP";
  const Case cases[] = {
      {"HelveticaNeue", {helvetica, FontWeight::Regular}},
      {"HelveticaNeue-Light", {helvetica, FontWeight::Light}},
      {"HelveticaNeue-Bold", {helvetica, FontWeight::Bold}},
      {"Helvetica-Bold", {helvetica, FontWeight::Bold}},
      {"Helvetica", {helvetica, FontWeight::Regular}},
      {"HiraKakuProN-W3", {japanese, FontWeight::Regular}},
      {"HiraKakuProN-W6", {japanese, FontWeight::Bold}},
      {"AppleColorEmoji", {"Noto Color Emoji, Noto Sans CJK JP", FontWeight::Regular}},
      {"SomethingElse-W6", {helvetica, FontWeight::Bold}},
      {"", {helvetica, FontWeight::Regular}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::fontChoiceFor(c.name), c.expected) << c.name;
  // The system fonts are named fonts too.
  EXPECT_EQ(render::fontChoiceFor(ui::Font::systemFont(14).fontName()).weight, FontWeight::Regular);
  EXPECT_EQ(render::fontChoiceFor(ui::Font::boldSystemFont(14).fontName()).weight, FontWeight::Bold);
}

// Pango draws each character in the face the name maps to: no other
// installed family stands in for Latin letters, digits, kana or emoji, on
// the main thread as on the tile workers.
std::vector<render::FaceRun> expectedFaces(const std::string& fontName) {
  const std::string emoji = "\xF0\x9F\x9A\x83";
  // The Hiragino names draw Latin in the CJK family's own Latin, as Hiragino has its own.
  if (fontName.starts_with("HiraKaku")) return {{"JR 23:59 山手線 ", "Noto Sans CJK JP"}, {emoji, "Noto Color Emoji"}};
  return {{"JR 23:59 ", "Nimbus Sans"}, {"山手線 ", "Noto Sans CJK JP"}, {emoji, "Noto Color Emoji"}};
}

TEST(FontMapping, EachCharacterIsDrawnInTheMappedFace) {
  const std::string text = "JR 23:59 山手線 \xF0\x9F\x9A\x83";  // ends in a railway car emoji
  for (const char* name : {"HelveticaNeue", "HelveticaNeue-Light", "HelveticaNeue-Bold", "HiraKakuProN-W3",
                           "HiraKakuProN-W6"}) {
    ui::Font font(name, 15);
    EXPECT_EQ(render::facesOfText(text, font), expectedFaces(name)) << name;
    std::vector<render::FaceRun> onWorker;
    std::thread([&] { onWorker = render::facesOfText(text, font); }).join();
    EXPECT_EQ(onWorker, expectedFaces(name)) << name << " on another thread";
  }
}

class PangoMetricsTest : public ::testing::Test {
 protected:
  render::PangoTextMetrics metrics;
  ui::Font w3 = ui::Font("HiraKakuProN-W3", 20);
};

TEST_F(PangoMetricsTest, WidthsGrowWithTextAndJapaneseIsFullWidth) {
  EXPECT_EQ(metrics.lineWidth("", w3), 0);
  double two = metrics.lineWidth("東京", w3);
  double three = metrics.lineWidth("東京駅", w3);
  // Japanese glyphs of the CJK family are one em wide.
  EXPECT_NEAR(two, 40, 2);
  EXPECT_NEAR(three - two, 20, 1);
  EXPECT_NEAR(metrics.lineWidth("東京", w3.withSize(10)), two / 2, 1);
  // Line breaks count as nothing on one line.
  EXPECT_DOUBLE_EQ(metrics.lineWidth("東\n京", w3), two);
  // Bold Latin text is wider than regular.
  ui::Font regular("HelveticaNeue", 17), bold("HelveticaNeue-Bold", 17);
  EXPECT_GT(metrics.lineWidth("Shinjuku Station", bold), metrics.lineWidth("Shinjuku Station", regular));
}

// The Helvetica names measure as Helvetica does: digits 556 and the colon
// 278 thousandths of an em, in every weight, so "23:59" in the light face
// at 23 points is 57.5 points wide and fits the timetable's 60-point label.
TEST_F(PangoMetricsTest, HelveticaNamesTakeHelveticaWidths) {
  for (const char* name : {"HelveticaNeue-Light", "HelveticaNeue", "Helvetica"}) {
    EXPECT_NEAR(metrics.lineWidth("23:59", ui::Font(name, 23)), (4 * 0.556 + 0.278) * 23, 0.05) << name;
    EXPECT_NEAR(metrics.lineWidth("0123456789", ui::Font(name, 10)), 55.6, 0.05) << name;
  }
  // Kana and kanji in a Helvetica name come from the CJK family: one em each.
  EXPECT_NEAR(metrics.lineWidth("山手線", ui::Font("HelveticaNeue-Light", 15)), 45, 0.05);
}

TEST_F(PangoMetricsTest, LineHeightFollowsTheFontSize) {
  double h14 = metrics.lineHeight(ui::Font::systemFont(14));
  double h28 = metrics.lineHeight(ui::Font::systemFont(28));
  EXPECT_GT(h14, 14);
  EXPECT_LT(h14, 14 * 1.6);
  EXPECT_NEAR(h28, 2 * h14, 0.5);
  EXPECT_GT(metrics.ascender(ui::Font::systemFont(14)), 0);
  EXPECT_LT(metrics.ascender(ui::Font::systemFont(14)), h14);
}

TEST_F(PangoMetricsTest, WrapsTruncatesAndCountsLines) {
  const std::string text = "東京 新宿 渋谷 池袋 上野 品川";
  ui::Font font = ui::Font::systemFont(14);
  double full = metrics.lineWidth(text, font);
  EXPECT_EQ(metrics.numberOfLines(text, font, full + 1, ui::LineBreakMode::WordWrap), 1);
  int lines = metrics.numberOfLines(text, font, 70, ui::LineBreakMode::WordWrap);
  EXPECT_GE(lines, 3);
  ui::Size size = metrics.sizeOfText(text, font, ui::Size(70, 0), ui::LineBreakMode::WordWrap);
  EXPECT_LE(size.width, 70);
  EXPECT_NEAR(size.height, lines * metrics.lineHeight(font), 0.01);

  // Characters break anywhere: a text without spaces still wraps by width.
  EXPECT_GE(metrics.numberOfLines("東京都新宿区西新宿二丁目", font, 50, ui::LineBreakMode::CharWrap), 3);

  for (auto mode : {ui::LineBreakMode::TruncateTail, ui::LineBreakMode::TruncateHead,
                    ui::LineBreakMode::TruncateMiddle}) {
    std::string cut = metrics.truncate(text, font, 80, mode);
    EXPECT_LE(metrics.lineWidth(cut, font), 80) << static_cast<int>(mode);
    EXPECT_NE(cut.find(ui::kEllipsis), std::string::npos) << static_cast<int>(mode);
  }
  EXPECT_EQ(metrics.truncate(text, font, 80, ui::LineBreakMode::TruncateTail).rfind("東京", 0), 0u);
  EXPECT_EQ(metrics.truncate(text, font, full + 1, ui::LineBreakMode::TruncateTail), text);
}

struct TextDrawing : ::testing::Test {
  void SetUp() override { render::PangoTextMetrics::install(); }
  rendertest::Canvas canvas{200, 100};
  ui::TextStyle style() {
    ui::TextStyle s;
    s.font = ui::Font("HiraKakuProN-W6", 16);
    s.color = ui::Color::black();
    return s;
  }
};

TEST_F(TextDrawing, TextLandsInsideItsRectByAlignment) {
  ui::Rect rect(20, 20, 160, 30);
  ui::TextStyle s = style();
  s.alignment = ui::TextAlignment::Right;
  canvas.ctx().drawText("新宿", rect, s);
  ui::Rect ink = canvas.ink();
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(rect.insetBy(-0.5, -0.5).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width();
  EXPECT_GT(ink.minX(), rect.midX());  // right-aligned
  EXPECT_NEAR(ink.maxX(), rect.maxX(), 3);
}

TEST_F(TextDrawing, LongTextIsCutToTheRectAndWrapsWhenAsked) {
  ui::Rect rect(10, 10, 80, 60);
  ui::TextStyle s = style();
  const std::string text = "東京 新宿 渋谷 池袋 上野 品川 大崎";
  canvas.ctx().drawText(text, rect, s);  // one line, tail truncated
  ui::Rect oneLine = canvas.ink();
  EXPECT_LE(oneLine.maxX(), rect.maxX() + 0.5);
  EXPECT_LT(oneLine.height(), 20);

  rendertest::Canvas wrapped(200, 100);
  s.numberOfLines = 0;
  s.lineBreakMode = ui::LineBreakMode::WordWrap;
  wrapped.ctx().drawText(text, rect, s);
  ui::Rect many = wrapped.ink();
  // As many lines as fit in 60 points: two of this font.
  EXPECT_GT(many.height(), ui::textMetrics().lineHeight(s.font) + 8);
  EXPECT_TRUE(rect.insetBy(-0.5, -0.5).contains(many));
}

TEST_F(TextDrawing, ShadowIsDrawnAtItsOffsetBehindTheText) {
  ui::TextStyle s = style();
  s.color = ui::Color(0, 0, 1);
  s.shadow = ui::TextShadow{ui::Color(1, 0, 0), ui::Size(0, 6), 0};
  canvas.ctx().drawText("東京", ui::Rect(20, 20, 100, 40), s);
  auto red = [](rendertest::Rgba c) { return c.a > 200 && c.r > 200 && c.g < 80 && c.b < 80; };
  auto blue = [](rendertest::Rgba c) { return c.a > 200 && c.b > 200 && c.r < 80 && c.g < 80; };
  ui::Rect shadow = canvas.ink(red), text = canvas.ink(blue);
  ASSERT_FALSE(shadow.isEmpty());
  ASSERT_FALSE(text.isEmpty());
  EXPECT_NEAR(shadow.maxY() - text.maxY(), 6, 1);
}

TEST_F(TextDrawing, VerticalTextRunsOneGlyphPerLineDownTheRect) {
  ui::TextStyle s = style();
  ui::Rect rect(80, 5, 40, 90);
  canvas.ctx().drawVerticalText("東京駅前", rect, s);
  ui::Rect ink = canvas.ink();
  ASSERT_FALSE(ink.isEmpty());
  double lh = ui::textMetrics().lineHeight(s.font);
  // Four glyphs would need 4 lines; only as many as fit in 90 points are drawn.
  int fit = static_cast<int>(90 / lh);
  EXPECT_GT(ink.height(), (fit - 1) * lh);
  EXPECT_LE(ink.maxY(), rect.maxY() + 0.5);
  EXPECT_LT(ink.width(), 20);               // one glyph wide
  EXPECT_NEAR(ink.midX(), rect.midX(), 2);  // centred in the column
}

}  // namespace

// Texts the screens were measured for, checked with the running metrics: a
// line name in the route page's 15-point-high label ("JR" read "IR" when
// the Latin face's J hung below the baseline and the label cut it off), the
// latest departure in the timetable's 60-point time label, and a name with
// an emoji.
TEST(TextFitWithInstalledFaces, MeasuredTextsShowWhole) {
  render::PangoTextMetrics::install();
  struct Case {
    const char* text;
    ui::Rect frame;
    const char* font;
    double size;
  };
  const Case cases[] = {
      {"JR山手線", ui::Rect(90, 17, 200, 15), "HelveticaNeue-Light", 15},
      {"JR京浜東北線", ui::Rect(90, 22, 200, 15), "HelveticaNeue-Light", 15},
      {"23:59", ui::Rect(10, 0, 60, 40), "HelveticaNeue-Light", 23},
      {"たびびと\xF0\x9F\x9A\x83", ui::Rect(10, 0, 200, 20), "HelveticaNeue", 15},
  };
  for (const Case& c : cases) {
    ui::View root(ui::Rect(0, 0, 320, 100));
    auto label = std::make_shared<ui::Label>(c.frame);
    label->setFont(ui::Font(c.font, c.size));
    label->setText(c.text);
    root.addSubview(label);
    std::string found;
    for (const ui::TextFitIssue& issue : ui::checkTextFit(root)) found += ui::describe(issue) + "; ";
    EXPECT_EQ(found, "") << c.text;
  }
}

// Text drawn at a point sits on the baseline the phone's faces give it: the
// route header draws its numbers in "HelveticaNeue-Light" 23 at y -4 of a
// view 23 high, and its red advice in "HiraKakuProN-W6" 10 at y 38 of a view
// 49 high; both show whole (a comma's tail and the advice's foot were cut
// while the lines took the CJK face's tall ascent).
TEST(TextFitWithInstalledFaces, TextDrawnAtAPointSitsOnThePhoneFacesBaseline) {
  render::PangoTextMetrics::install();
  class DrawsAt : public ui::View {
   public:
    DrawsAt(const ui::Rect& frame, ui::Point at, std::string text, ui::Font font)
        : View(frame), at_(at), text_(std::move(text)), font_(std::move(font)) {}
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect&) override {
      ui::TextStyle s;
      s.font = font_;
      ctx.drawText(text_, ui::Rect(at_.x, at_.y, 0, 0), s);
    }

   private:
    ui::Point at_;
    std::string text_;
    ui::Font font_;
  };
  struct Case {
    const char* text;
    ui::Rect frame;
    ui::Point at;
    ui::Font font;
  };
  const Case cases[] = {
      {"2,670", ui::Rect(0, 6, 320, 23), ui::Point(120, -4), ui::Font("HelveticaNeue-Light", 23)},
      {"乗換", ui::Rect(0, 6, 320, 23), ui::Point(200, 5), ui::Font("HelveticaNeue-Light", 13)},
      {"切符を利用した方がお得です", ui::Rect(0, 6, 320, 49), ui::Point(20, 38), ui::Font("HiraKakuProN-W6", 10)},
  };
  for (const Case& c : cases) {
    ui::View root(ui::Rect(0, 0, 320, 100));
    root.addSubview(std::make_shared<DrawsAt>(c.frame, c.at, c.text, c.font));
    std::string found;
    for (const ui::TextFitIssue& issue : ui::checkTextFit(root)) found += ui::describe(issue) + "; ";
    EXPECT_EQ(found, "") << c.text;
  }
  // Kana and kanji stand in the CJK face's em box: 0.88 of an em above the
  // baseline, as in the Hiragino faces.
  EXPECT_NEAR(ui::textMetrics().ascender(ui::Font("HiraKakuProN-W6", 10)), 8.8, 0.01);
  EXPECT_NEAR(ui::textMetrics().ascender(ui::Font("HelveticaNeue-Light", 10)), 8.8, 0.01);
}
