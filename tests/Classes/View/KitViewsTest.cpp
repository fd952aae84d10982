// Borders and bottom lines, the cell's line, the section header, the
// button's look and the system-version switch of the navigation bar.
#include <gtest/gtest.h>

#include "Base/SystemInfo.h"
#include "KitTestSupport.h"
#include "UI/Application.h"
#include "View/Custom.h"
#include "View/ScreenImage.h"
#include "View/VTButton.h"
#include "View/VTNavigationBar.h"
#include "View/VTTableSectionView.h"
#include "View/VTTableViewCell.h"
#include "View/border.h"

TEST_F(KitTest, BorderColourGivesABorderOnlyWhereThereWasNone) {
  // A width of 0 becomes 1, since a colour alone would not show, while a width of 3 set earlier is
  // kept.
  struct Case {
    double before, after;
  } cases[] = {{0, 1}, {3, 3}};
  for (const auto& c : cases) {
    ui::View v(ui::Rect(0, 0, 10, 10));
    v.layer().setBorderWidth(c.before);
    border::setBorderColor(v, ui::Color::red());
    EXPECT_EQ(v.layer().borderColor(), ui::Color::red());
    EXPECT_DOUBLE_EQ(v.layer().borderWidth(), c.after);
  }
}

TEST_F(KitTest, BottomLineOfAViewIsItsShadow) {
  ui::View v(ui::Rect(0, 0, 100, 30));
  // A plain view gets no extra subview for its line: a shadow moved down by the line's height
  // shows below the bottom edge.
  border::setBottomBorderColor(v, ui::Color::white(0.8), 0.5);
  EXPECT_EQ(v.layer().shadowColor(), ui::Color::white(0.8));
  EXPECT_EQ(v.layer().shadowOffset(), ui::Size(0, 0.5));
  EXPECT_DOUBLE_EQ(v.layer().shadowOpacity(), 1);
  // The radius is kept this small so that the shadow has a crisp edge and reads as a line, not as
  // a blur.
  EXPECT_DOUBLE_EQ(v.layer().shadowRadius(), 0.1);

  // A line already 2 points high only changes colour.
  v.layer().setShadowOffset(ui::Size(0, 2));
  border::setBottomBorderColor(v, ui::Color::red());
  // No height was passed in this call, so the offset of 2 must survive and not fall back to a
  // default.
  EXPECT_EQ(v.layer().shadowOffset(), ui::Size(0, 2));
  EXPECT_EQ(v.layer().shadowColor(), ui::Color::red());
}

TEST_F(KitTest, CellBottomLineIsOneTaggedSubviewThatFollowsTheBottom) {
  auto countLines = [](ui::View& cell) {
    int n = 0;
    for (const auto& s : cell.subviews()) n += s->tag() == Custom::kBottomLineTag;
    return n;
  };
  // Both kinds of cell run through the same steps, because the line is found by its tag whatever
  // class the cell has.
  for (bool kitCell : {false, true}) {
    SCOPED_TRACE(kitCell ? "kit cell" : "plain cell");
    std::shared_ptr<ui::TableViewCell> cell =
        kitCell ? std::make_shared<VTTableViewCell>() : std::make_shared<ui::TableViewCell>();
    cell->setFrame(ui::Rect(0, 0, 320, 44));
    // Width first: a line without colour; the colour then reuses it.
    border::setBottomBorderWidth(*cell, 0.5);
    ASSERT_EQ(countLines(*cell), 1);
    EXPECT_TRUE(Custom::bottomLine(*cell)->backgroundColor().isClear());
    border::setBottomBorderColor(*cell, ui::Color::fromRGB255(205, 205, 205), 0.5);
    // The repeated call has to recolour the line that is there; a second line would make the count
    // 2.
    border::setBottomBorderColor(*cell, ui::Color::fromRGB255(205, 205, 205), 0.5);
    ASSERT_EQ(countLines(*cell), 1);
    ui::View* line = Custom::bottomLine(*cell);
    // The line's top is the cell's height less its own: 44 - 0.5 = 43.5.
    EXPECT_EQ(line->frame(), ui::Rect(0, 43.5, 320, 0.5));
    EXPECT_EQ(line->backgroundColor(), ui::Color::fromRGB255(205, 205, 205));
    // In a cell the line is a real subview, so the shadow used for other views must stay off.
    EXPECT_FALSE(cell->layer().hasShadow());
    cell->setFrame(ui::Rect(0, 0, 320, 60));
    // The line moves with the cell's new height, from a bottom of 44 to 60, and no layout pass is
    // asked for in between.
    EXPECT_DOUBLE_EQ(line->frame().maxY(), 60);
  }
}

TEST_F(KitTest, KitCellLook) {
  VTTableViewCell cell(ui::TableViewCellStyle::Subtitle);
  EXPECT_DOUBLE_EQ(cell.bottomBorderWidth(), 0.5);
  EXPECT_EQ(cell.backgroundView()->backgroundColor(), ui::Color::white());
  // The background is a plain view and not a cell, so its own bottom line is the shadow form, half
  // a point down.
  EXPECT_EQ(cell.backgroundView()->layer().shadowOffset(), ui::Size(0, 0.5));
  EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), ui::Color::fromRGB255(0, 122, 255));
  EXPECT_EQ(cell.textLabel().font().fontName(), "HelveticaNeue-Light");
  // The detail label is there because the cell was made with the Subtitle style; the check guards
  // the line after it.
  ASSERT_NE(cell.detailTextLabel(), nullptr);
  EXPECT_EQ(cell.detailTextLabel()->font().fontName(), "HelveticaNeue-Light");
}

TEST_F(KitTest, SectionHeaderLayout) {
  VTTableSectionView header("東京");
  ASSERT_EQ(header.subviews().size(), 3u);
  EXPECT_EQ(header.frame(), ui::Rect(0, 0, 320, 23));
  // The columns leave a gap: the title ends at 12 + 185 = 197 and the detail starts at 200, to end
  // at 305, 15 points short of the right edge.
  EXPECT_EQ(header.titleLabel().frame(), ui::Rect(12, 0, 185, 23));
  EXPECT_EQ(header.titleLabel().text(), "東京");
  EXPECT_EQ(header.detailLabel().frame(), ui::Rect(200, 0, 105, 23));
  EXPECT_EQ(header.detailLabel().textAlignment(), ui::TextAlignment::Right);
  EXPECT_DOUBLE_EQ(header.imageView().alpha(), 0.8);
  header.setDetailLabel("3件");
  EXPECT_EQ(header.detailLabel().text(), "3件");
}

TEST_F(KitTest, NavigationBarLookDependsOnTheSystemVersion) {
  // The switch lies between 7.0 and 7.0.3: 7.0 itself is still treated like 6.1.3, so comparing
  // the major number alone would be wrong.
  struct Case {
    const char* version;
    bool flatLookMissing;
  } cases[] = {{"6.1.3", true}, {"7.0", true}, {"7.0.3", false}, {"9.0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Set before the bar is built, since the bar picks its look while it is constructed.
    base::system::setVersion(c.version);
    VTNavigationBar bar;
    EXPECT_EQ(bar.backgroundImage() != nullptr, c.flatLookMissing);
    EXPECT_EQ(bar.clipsToBounds(), c.flatLookMissing);
    EXPECT_EQ(bar.barPosition(), ui::BarPosition::TopAttached);
    // The image is cleared first so that one found afterwards can only have come from
    // backgroundGray, which must add none on the later systems.
    bar.setBackgroundImage(nullptr);
    bar.backgroundGray(true);
    EXPECT_EQ(bar.backgroundImage() != nullptr, c.flatLookMissing);
  }
}

TEST_F(KitTest, EveryButtonTypeLooksTheSame) {
  VTButton button(2);
  // The type given to the constructor, 2, is not reported back: the button answers 0.
  EXPECT_EQ(button.vtButtonType(), 0);
  EXPECT_EQ(button.contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Left);
  EXPECT_EQ(button.contentVerticalAlignment(), ui::ContentVerticalAlignment::Top);
  EXPECT_EQ(button.titleEdgeInsets(), ui::EdgeInsets(16, 16, 16, 16));
  EXPECT_EQ(button.titleColorForState(ui::ControlStateHighlighted), ui::Color::white(0.8));
  ASSERT_NE(button.backgroundImageForState(ui::ControlStateNormal), nullptr);
  EXPECT_DOUBLE_EQ(button.backgroundImageForState(ui::ControlStateNormal)->leftCapWidth(), 7);
}

TEST_F(KitTest, FrameSettersReplaceOnePart) {
  ui::View v(ui::Rect(1, 2, 3, 4));
  // Each setter changes one part and keeps the others: x goes from 1 to 10 and the height from 4
  // to 40, while y = 2 and the width of 3 stay.
  border::setFrameX(v, 10);
  border::setFrameHeight(v, 40);
  EXPECT_EQ(v.frame(), ui::Rect(10, 2, 3, 40));
  border::setFrameOrigin(v, ui::Point(5, 6));
  border::setFrameSize(v, ui::Size(7, 8));
  EXPECT_EQ(v.frame(), ui::Rect(5, 6, 7, 8));
}
