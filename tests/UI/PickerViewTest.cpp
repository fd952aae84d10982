/*
 * Turns the wheels of a ui::PickerView and a ui::DatePicker by touch and by code, and checks the
 * row at rest, what is reported and which views are made. Wheels is both data source and delegate:
 * it answers from fields a test can change and records each reported selection. Pickers made by
 * makePicker lie at y 300 and are 200 points high with rows of 40, so their middle is at window y
 * 400 and five rows fit. Data set before makePicker is used from the first layout, while later
 * changes need a reload.
 */
#include "UI/PickerView.h"

#include <gtest/gtest.h>

#include "Base/Calendar.h"
#include "UI/DatePicker.h"
#include "WidgetHarness.h"

namespace {

using ui::PickerView;
using ui::Point;
using ui::Rect;

struct Wheels : ui::PickerViewDataSource, ui::PickerViewDelegate {
  // One entry per wheel, holding its number of rows: {10, 20} gives two wheels.
  std::vector<int> rows = {5000};
  std::vector<std::pair<int, int>> selections;  // (row, component)
  bool customViews = false;
  int viewsMade = 0, viewsReused = 0;
  std::string prefix = "row ";
  double width = 0;

  int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(rows.size()); }
  int pickerViewNumberOfRowsInComponent(PickerView&, int c) override { return rows[c]; }
  std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int) override {
    return prefix + std::to_string(row);
  }
  // Counts new and recycled views apart. The tag is set on both, since a recycled view still
  // carries the row it showed last.
  std::shared_ptr<ui::View> pickerViewViewForRow(PickerView&, int row, int, std::shared_ptr<ui::View> reuse) override {
    if (!customViews) return nullptr;
    if (reuse) {
      ++viewsReused;
    } else {
      reuse = std::make_shared<ui::View>();
      ++viewsMade;
    }
    reuse->setTag(row);
    return reuse;
  }
  double pickerViewRowHeightForComponent(PickerView&, int) override { return 40; }
  double pickerViewWidthForComponent(PickerView&, int) override { return width; }
  void pickerViewDidSelectRow(PickerView&, int row, int c) override { selections.emplace_back(row, c); }
};

class PickerViewTest : public widgets_test::WidgetTest {
 protected:
  std::shared_ptr<PickerView> makePicker() {
    auto p = std::make_shared<PickerView>(Rect(0, 300, 320, 200));
    p->setDataSource(&wheels);
    p->setDelegate(&wheels);
    window->addSubview(p);
    p->layoutIfNeeded();
    return p;
  }
  // Gives an empty string when the row has no view, as happens for rows out of sight.
  static std::string titleOf(PickerView& p, int row, int c = 0) {
    auto* v = p.viewForRow(row, c);
    return v ? v->visibleText() : "";
  }
  Wheels wheels;
};

TEST_F(PickerViewTest, ASpinComesToRestOnARowAndReportsIt) {
  auto picker = makePicker();
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(titleOf(*picker, 0), "row 0");

  // The finger covers 150 points, less than four rows, so a row past 10 can be reached only by the
  // wheel's own momentum. The rows it passes are not reported, just the one where it stops.
  drag(Point(160, 480), Point(160, 330), 0.1);  // a quick flick up the wheel
  advance(5);

  ASSERT_EQ(wheels.selections.size(), 1u);
  int row = wheels.selections[0].first;
  EXPECT_GT(row, 10);
  EXPECT_EQ(picker->selectedRowInComponent(0), row);
  ui::ScrollView* wheel = picker->wheel(0);
  // Centred exactly: the row's middle is the wheel's middle.
  EXPECT_DOUBLE_EQ(wheel->contentOffset().y + 100, row * 40 + 20.0);
  EXPECT_EQ(titleOf(*picker, row), "row " + std::to_string(row));
  EXPECT_LE(wheel->subviews().size(), 8u);  // only rows in sight have views
}

TEST_F(PickerViewTest, ASlowDragSnapsToTheNearestRow) {
  auto picker = makePicker();
  drag(Point(160, 400), Point(160, 345), 1.0, 10, false);  // 55 points: between rows 1 and 2
  // Holding still before the finger lifts lets the speed die away, so the wheel snaps from where
  // it is: 55 points are 1.375 rows, nearest to row 1.
  advance(0.5);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 345));
  advance(2);
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(wheels.selections, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(PickerViewTest, CodeSelectsSilentlyAndReloadsRetitle) {
  auto picker = makePicker();
  picker->selectRow(4321, 0, false);
  EXPECT_EQ(picker->selectedRowInComponent(0), 4321);
  EXPECT_EQ(titleOf(*picker, 4321), "row 4321");
  // With 5000 rows the index is held to 4999. Selections made by code aren't reported, animated or
  // not, so the list stays empty.
  picker->selectRow(100000, 0, true);  // past the end: the last row
  advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(0), 4999);
  EXPECT_TRUE(wheels.selections.empty());

  wheels.prefix = "new ";
  wheels.rows = {10};
  // The selected row 4999 no longer exists among 10 rows, so it is held to the last, 9, and its
  // title is asked for again.
  picker->reloadComponent(0);
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
  EXPECT_EQ(picker->selectedRowInComponent(0), 9);
  EXPECT_EQ(titleOf(*picker, 9), "new 9");
}

TEST_F(PickerViewTest, TappingARowTurnsTheWheelToIt) {
  auto picker = makePicker();
  // The middle row reaches 20 points below the centre and the next one from 20 to 60, so 45 hits
  // row 1. Unlike selectRow, a tap is reported.
  tap(Point(160, 300 + 100 + 45));  // the row below the middle one
  advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(wheels.selections, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(PickerViewTest, CustomRowViewsAreReused) {
  wheels.customViews = true;
  auto picker = makePicker();
  // 100 jumps of three rows each bring new rows into sight. The views must come from those that
  // left it, so a handful serve them all.
  for (int r = 0; r < 300; r += 3) picker->selectRow(r, 0, false);
  EXPECT_LE(wheels.viewsMade, 8);
  EXPECT_GT(wheels.viewsReused, 100);
  EXPECT_EQ(picker->viewForRow(297, 0)->tag(), 297);
}

TEST_F(PickerViewTest, ComponentWidthsAndTheSelectionIndicator) {
  wheels.rows = {10, 20};
  wheels.width = 100;
  auto picker = makePicker();
  // Two wheels of 100 leave 120 of the 320 points, split evenly: the first starts at 60 and the
  // second at 160.
  EXPECT_EQ(picker->wheel(0)->frame(), Rect(60, 0, 100, 200));
  EXPECT_EQ(picker->wheel(1)->frame(), Rect(160, 0, 100, 200));
  EXPECT_EQ(picker->rowSizeForComponent(1), ui::Size(100, 40));

  ui::RecordingGraphicsContext ctx;
  picker->drawRect(ctx, picker->bounds());
  EXPECT_EQ(ctx.count("fillRect"), 2);  // the two lines around the middle row
  picker->setShowsSelectionIndicator(false);
  ctx.clear();
  picker->drawRect(ctx, picker->bounds());
  EXPECT_EQ(ctx.count("fillRect"), 0);
}

class DatePickerTest : public widgets_test::WidgetTest {};

TEST_F(DatePickerTest, WheelsShowTheDateAndATurnChangesIt) {
  auto dp = std::make_shared<ui::DatePicker>(Rect(0, 300, 320, 216));
  window->addSubview(dp);
  dp->setDatePickerMode(ui::DatePickerMode::Date);
  dp->setDate(base::calendar::dateFrom(2025, 1, 31, 8, 30));
  dp->layoutIfNeeded();
  PickerView& p = dp->pickerView();
  // The wheels are year, month and day, with rows counted from zero: the year wheel starts at
  // 1970, January is row 0 and the 31st is row 30.
  EXPECT_EQ(p.selectedRowInComponent(0), 2025 - 1970);
  EXPECT_EQ(p.selectedRowInComponent(1), 0);
  EXPECT_EQ(p.selectedRowInComponent(2), 30);
  EXPECT_EQ(p.viewForRow(0, 1)->visibleText(), "1月");

  int changes = 0;
  dp->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventValueChanged);
  // Turn the month wheel one row: 31 February does not exist, so the 28th.
  Point wheelMid = p.wheel(1)->convertPoint(p.wheel(1)->bounds().center(), nullptr);
  tap(Point(wheelMid.x, wheelMid.y + 33));
  advance(1);
  // One turn gives one event, even though the day is corrected along with the month. The time of
  // day is kept.
  EXPECT_EQ(changes, 1);
  auto c = base::calendar::components(dp->date());
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 28);
  EXPECT_EQ(c.hour, 8);
  EXPECT_EQ(p.selectedRowInComponent(2), 27);
}

TEST_F(DatePickerTest, LimitsAndMinuteSteps) {
  auto dp = std::make_shared<ui::DatePicker>(Rect(0, 300, 320, 216));
  window->addSubview(dp);
  dp->setMinuteInterval(5);
  base::Date now = base::calendar::dateFrom(2025, 6, 10, 9, 7);
  dp->setMinimumDate(base::calendar::dateFrom(2025, 6, 1));
  dp->setMaximumDate(base::calendar::dateFrom(2025, 6, 30, 23, 59));
  dp->setDate(now);
  dp->layoutIfNeeded();
  PickerView& p = dp->pickerView();
  // Minutes go down to a multiple of the interval: 9:07 becomes 9:05, and the minute wheel has 60
  // / 5 = 12 rows.
  EXPECT_EQ(base::calendar::components(dp->date()).minute, 5);
  EXPECT_EQ(p.numberOfRowsInComponent(0), 30);  // June only
  EXPECT_EQ(p.numberOfRowsInComponent(2), 12);
  EXPECT_EQ(p.selectedRowInComponent(0), 9);
  EXPECT_EQ(p.viewForRow(9, 0)->visibleText(), "6月10日(火)");

  dp->setDate(base::calendar::dateFrom(2025, 8, 1));
  // A date past the maximum is first held to 23:59 on 30 June and then brought down to the step,
  // 23:55. Rounding up would pass the limit.
  EXPECT_EQ(dp->date(), base::calendar::dateFrom(2025, 6, 30, 23, 55));
}

}  // namespace
