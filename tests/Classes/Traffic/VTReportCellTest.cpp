// The report row cell: its parts where the row shows them, in its content
// view, and a selection that changes nothing.
#include <gtest/gtest.h>

#include "Traffic/VTReportCell.h"
#include "UI/Font.h"

// Sets up one cell of 320 by 120 and checks its labels and image views against fixed frames, then
// that selecting it leaves it unselected. The parts that run to the right edge add up to the
// cell's width, 5 + 315 and 68 + 252, while the four status views all sit at the origin.
TEST(ReportCellTest, PartsSitInTheContentViewAndSelectingChangesNothing) {
  VTReportCell cell("Report");
  cell.setFrame(ui::Rect(0, 0, 320, 120));
  EXPECT_EQ(cell.reuseIdentifier(), "Report");
  struct Part {
    ui::View* view;
    ui::Rect frame;
  } parts[] = {{cell.commentLabel(), {5, 8, 315, 30}},      {cell.iconImageView(), {5, 46, 55, 53}},
               {cell.directionLabel(), {68, 46, 252, 33}},  {cell.timeLabel(), {68, 79, 252, 33}},
               {cell.statusLabel1(), {0, 0, 80, 33}},       {cell.statusLabel2(), {0, 0, 80, 33}},
               {cell.statusImageView1(), {0, 0, 48, 27}},   {cell.statusImageView2(), {0, 0, 48, 27}}};
  for (const Part& p : parts) {
    ASSERT_NE(p.view, nullptr);
    EXPECT_EQ(p.view->superview(), &cell.contentView());
    EXPECT_EQ(p.view->frame(), p.frame);
  }
  for (ui::Label* label : {cell.commentLabel(), cell.directionLabel(), cell.timeLabel(), cell.statusLabel1(),
                           cell.statusLabel2()}) {
    EXPECT_EQ(label->font(), ui::Font::systemFont(14));
  }
  EXPECT_EQ(cell.commentLabel()->numberOfLines(), 0);
  EXPECT_EQ(cell.commentLabel()->textColor(), ui::Color::darkGray());
  EXPECT_EQ(cell.timeLabel()->textColor(), ui::Color::darkGray());

  cell.setSelected(true, false);
  cell.setSelected(true, true);
  EXPECT_FALSE(cell.isSelected());
  // Either state is enough, hidden or not placed in a view, since both keep the background from
  // being seen; the view itself has to exist.
  EXPECT_TRUE(cell.selectedBackgroundView()->isHidden() || cell.selectedBackgroundView()->superview() == nullptr);
}
