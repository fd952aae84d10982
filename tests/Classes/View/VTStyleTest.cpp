// The style kit: each factory gives the look its comment promises, so a
// screen built from it matches its layout table.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "UI/Image.h"
#include "View/Custom.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

// Builds labels, buttons, a navigation bar and a table cell through VTStyle and reads their
// properties back, without drawing anything. Expected colours and fonts are mostly written with
// VTColor and VTFont, so those checks follow the palette when it changes. The palette test is the
// one that ties most of the colours to plain numbers, and a changed shade has to be changed there
// too.
TEST_F(KitTest, LabelsAreClearWithTheirFontColourAndLines) {
  auto one = VTStyle::label(ui::Rect(90, 17, 178, 18), VTFont::light(15), VTColor::text());
  EXPECT_EQ(one->frame(), ui::Rect(90, 17, 178, 18));
  EXPECT_TRUE(one->backgroundColor().isClear());
  EXPECT_EQ(one->font(), ui::Font("HelveticaNeue-Light", 15));
  EXPECT_EQ(one->textColor(), ui::Color::white(0.2));
  EXPECT_EQ(one->textAlignment(), ui::TextAlignment::Left);
  EXPECT_EQ(one->numberOfLines(), 1);
  auto many = VTStyle::multilineLabel(ui::Rect(0, 0, 100, 50), VTFont::hiraKaku(15), ui::Color::black(),
                                      ui::TextAlignment::Center);
  // Zero means no limit on the lines. It goes together with word wrap, the same pair the wrapping
  // label tests set by hand.
  EXPECT_EQ(many->numberOfLines(), 0);
  EXPECT_EQ(many->lineBreakMode(), ui::LineBreakMode::WordWrap);
  EXPECT_EQ(many->font().fontName(), "HiraKakuProN-W3");
  EXPECT_EQ(many->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(KitTest, PaletteHoldsTheRecurringColours) {
  // Components run from 0 to 255, as fromRGB255 takes them.
  struct Case {
    ui::Color colour;
    double r, g, b;
  } cases[] = {
      {VTColor::systemBlue(), 0, 122, 255},      {VTColor::linkBlue(), 0, 107, 223},
      {VTColor::lightBar(), 247, 247, 247},      {VTColor::lightBarLine(), 175, 175, 175},
      {VTColor::darkBar(), 53, 56, 57},          {VTColor::rowLine(), 205, 205, 205},
      {VTColor::sectionHeader(), 170, 170, 170}, {VTColor::buttonTitle(), 92, 99, 106},
  };
  // A row has no name, so the message prints red and green, which already differ between all rows.
  for (const auto& c : cases) EXPECT_EQ(c.colour, ui::Color::fromRGB255(c.r, c.g, c.b)) << c.r << "," << c.g;
  EXPECT_EQ(VTColor::separator(), ui::Color::white(0.8));
  EXPECT_EQ(VTColor::bubble(), ui::Color::black().withAlpha(0.7));
}

TEST_F(KitTest, ButtonsStretchTheirImagesWithTheCaps) {
  auto plain = VTStyle::imageButton(ui::Rect(0, 20, 50, 30), "btn_a_58_1.png", "btn_a_58_2.png");
  ASSERT_TRUE(plain->backgroundImageForState(ui::ControlStateNormal));
  // A plain image button keeps its image without caps, unlike the text button below.
  EXPECT_FALSE(plain->backgroundImageForState(ui::ControlStateNormal)->isResizable());
  EXPECT_TRUE(plain->backgroundImageForState(ui::ControlStateHighlighted));

  auto text = VTStyle::textButton(ui::Rect(90, 55, 215, 33), "料金");
  ASSERT_TRUE(text->backgroundImageForState(ui::ControlStateNormal));
  // The left and top 16 points of the image keep their size while the rest stretches to fill the
  // 215 by 33 button. One cap is read from each state's image, so both images must have been made
  // resizable.
  EXPECT_EQ(text->backgroundImageForState(ui::ControlStateNormal)->leftCapWidth(), 16);
  EXPECT_EQ(text->backgroundImageForState(ui::ControlStateHighlighted)->topCapHeight(), 16);
  EXPECT_EQ(text->titleLabel().font(), VTFont::light(15));
  EXPECT_EQ(text->titleColorForState(ui::ControlStateNormal), VTColor::buttonTitle());
  EXPECT_EQ(text->titleColorForState(ui::ControlStateHighlighted), ui::Color::white());
}

TEST_F(KitTest, BarsAndPlainCells) {
  auto bar = VTStyle::navigationBar(320, "設定");
  // Only the width is passed in. The factory itself puts the bar at y 20 with a height of 44, so
  // content below it starts at 64.
  EXPECT_EQ(bar->frame(), ui::Rect(0, 20, 320, 44));
  ASSERT_TRUE(bar->topItem());
  EXPECT_EQ(bar->topItem()->title(), "設定");

  ui::TableViewCell cell(ui::TableViewCellStyle::Default, "row");
  // The frame is set before styling because the line's place depends on it: 44 high less a line of
  // 0.5 gives y 43.5.
  cell.setFrame(ui::Rect(0, 0, 320, 44));
  VTStyle::plainCell(cell);
  VTStyle::plainCell(cell);  // a reused cell keeps one line
  ui::View* line = Custom::bottomLine(cell);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->frame(), ui::Rect(0, 43.5, 320, 0.5));
  EXPECT_EQ(line->backgroundColor(), VTColor::rowLine());
  int lines = 0;
  // bottomLine hands back a single view even if a second one had been added, so the subviews are
  // counted by tag. Each match adds 1.
  for (const auto& v : cell.subviews()) lines += v->tag() == Custom::kBottomLineTag;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(cell.textLabel().font(), VTFont::system(18));
  EXPECT_EQ(cell.textLabel().textColor(), VTColor::text());
  EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), VTColor::systemBlue());
  ASSERT_TRUE(cell.backgroundView());
  EXPECT_EQ(cell.backgroundView()->backgroundColor(), ui::Color::white());
}

}  // namespace
