// The bottom sheet: its geometry for a number of rows, the radio marks, and
// which touches tell the delegate.
#include <gtest/gtest.h>

#include <vector>

#include "KitTestSupport.h"
#include "UI/EventDriver.h"
#include "UI/ImageView.h"
#include "View/VTActionSheet.h"

namespace {

struct Recorder : VTActionSheetDelegate {
  std::vector<int> indexes;
  // The sheet's place in the call is always null by its type, so a delegate learns the row's index
  // and not which sheet sent it.
  void actionSheet(std::nullptr_t, int buttonIndex) override { indexes.push_back(buttonIndex); }
};

// Titles carry the row's index from 0, while the button of that row has the tag index + 1: "料金1"
// is index 1 and tag 2.
base::Value rows(int n) {
  base::Value list = base::Value::array();
  for (int i = 0; i < n; ++i) {
    list.append(base::Value::dictionary({{"title", "料金" + std::to_string(i)}, {"subtitle", "100円"}}));
  }
  return list;
}

class ActionSheetTest : public KitTest {
 protected:
  // The default of -1 leaves the sheet without a choice. A choice is made before show, and the
  // clock then runs past the slide so that frames are final.
  std::shared_ptr<VTActionSheet> showSheet(int n, int selected = -1) {
    auto sheet = VTActionSheet::make("料金表示の変更", recorder, rows(n));
    if (selected >= 0) sheet->setSelectIndex(selected);
    sheet->show();
    advance(0.3);
    return sheet;
  }
  // Tag 0 is the close button and the rows start at 1. The type check passes over subviews that
  // have the tag but are no buttons.
  ui::Button* row(VTActionSheet& sheet, int tag) {
    for (const auto& s : sheet.contentView()->subviews()) {
      if (s->tag() == tag && dynamic_cast<ui::Button*>(s.get())) return static_cast<ui::Button*>(s.get());
    }
    return nullptr;
  }
  std::string mark(VTActionSheet& sheet, int tag) {
    auto* image = static_cast<ui::ImageView*>(row(sheet, tag)->viewWithTag(VTActionSheet::kRadioTag));
    return image->image()->name();
  }
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

}  // namespace

TEST_F(ActionSheetTest, PanelAndRowsAreLaidOutByTheNumberOfRows) {
  // Each row adds 55 points: the panel is 114 + 55 x rows high, 279 for three, and the close
  // button stands at 50 + 55 x rows, 215 for three.
  struct Case {
    int rows;
    double panelHeight;
    std::vector<double> rowYs;
    double closeY;
  } cases[] = {{3, 279, {44, 99, 154}, 215}, {0, 114, {}, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    auto sheet = showSheet(c.rows);
    EXPECT_EQ(sheet->superview(), window.get());
    EXPECT_EQ(sheet->frame(), window->bounds());
    ui::View* panel = sheet->contentView();
    EXPECT_EQ(panel->frame(), ui::Rect(0, 568 - c.panelHeight, 320, c.panelHeight));
    for (int i = 0; i < c.rows; ++i) EXPECT_DOUBLE_EQ(row(*sheet, i + 1)->frame().y(), c.rowYs[static_cast<std::size_t>(i)]);
    EXPECT_DOUBLE_EQ(row(*sheet, 0)->frame().y(), c.closeY);
    EXPECT_EQ(row(*sheet, 0)->currentTitle(), "閉じる");
    EXPECT_EQ(sheet->backgroundColor(), ui::Color::black().withAlpha(0.5));
    // Taken out by hand so that the next case does not open over this sheet.
    sheet->removeFromSuperview();
  }
}

TEST_F(ActionSheetTest, SelectionBeforeShowMarksThatRow) {
  auto sheet = showSheet(3, 2);
  EXPECT_EQ(mark(*sheet, 1), "btn_a_34_3");
  EXPECT_EQ(mark(*sheet, 3), "btn_a_34_1");
  // On a sheet already shown, a new choice must redraw both rows: the old one loses its mark and
  // the new one gains it.
  sheet->setSelectIndex(0);
  EXPECT_EQ(mark(*sheet, 1), "btn_a_34_1");
  EXPECT_EQ(mark(*sheet, 3), "btn_a_34_3");
}

TEST_F(ActionSheetTest, TouchingARowTellsTheDelegateAndClosesTheSheet) {
  auto sheet = showSheet(3, 1);
  ui::EventDriver driver(window.get());
  ASSERT_TRUE(driver.tapOnText("料金1"));  // the row already marked still tells
  // The delegate has been told by the time the tap returns, before the sheet has slid away.
  EXPECT_EQ(recorder->indexes, (std::vector<int>{1}));
  EXPECT_EQ(mark(*sheet, 2), "btn_a_34_1");
  advance(0.3);
  EXPECT_EQ(sheet->superview(), nullptr);
}

TEST_F(ActionSheetTest, CloseButtonAndAVanishedDelegateTellNobody) {
  auto sheet = showSheet(2);
  ui::EventDriver driver(window.get());
  ASSERT_TRUE(driver.tapOnText("閉じる"));
  advance(0.3);
  // The close button has a tag like the rows, but its touch must not be reported as an index.
  EXPECT_TRUE(recorder->indexes.empty());
  EXPECT_EQ(sheet->superview(), nullptr);

  auto second = showSheet(2);
  // Lets go of the delegate while the sheet is open. The touch must still set the choice and close
  // the sheet with nobody to tell.
  recorder.reset();
  ASSERT_TRUE(driver.tapOnText("料金1"));
  EXPECT_EQ(second->selectIndex(), 1);
  advance(0.3);
  EXPECT_EQ(second->superview(), nullptr);
}
