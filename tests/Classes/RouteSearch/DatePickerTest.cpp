// The date and time picker opened from the route-search input: how it opens,
// its wheels, the choose-or-clear button, the range rule and what it hands
// back to the input.
#include <gtest/gtest.h>

#include "Common/AddFormatter.h"
#include "RouteSearch/VTSelectDatePickerLabel.h"
#include "RouteSearchTestSupport.h"

namespace {

class DatePicker : public RouteSearchTest {
 protected:
  void SetUp() override {
    RouteSearchTest::SetUp();
    input = &showRoot();
  }
  // Opens the picker from a part of a station button, as a tap does.
  VTSelectDateViewController& open(ui::Button* part) {
    input->pushDateButton(*part);
    advance(0.5);
    auto* picker = dynamic_cast<VTSelectDateViewController*>(root->presentedViewController());
    EXPECT_NE(picker, nullptr);
    return *picker;
  }
  static std::string rowText(VTSelectDateViewController& p, int row, int component) {
    auto* v = p.timePicker()->viewForRow(row, component);
    return v ? v->visibleText() : "";
  }
  static std::string buttonTitle(VTSelectDateViewController& p) { return p.selectButton()->currentTitle(); }
  // The wheels turned by the user: the row comes to rest and the picker hears it.
  static void turn(VTSelectDateViewController& p, int row, int component) {
    p.timePicker()->selectRow(row, component, false);
    p.pickerViewDidSelectRow(*p.timePicker(), row, component);
  }

  VTTransitTopViewController* input = nullptr;
};

}  // namespace

TEST_F(DatePicker, OpensOnNowWithTheWheelsInTheMiddle) {
  VTSelectDateViewController& p = open(input->depButton()->timeButton());
  EXPECT_TRUE(p.isDefault());
  EXPECT_EQ(p.timePicker()->selectedRowInComponent(0), 10 + 24 * 50);
  EXPECT_EQ(p.timePicker()->selectedRowInComponent(1), 0 + 3000);
  EXPECT_EQ(p.timePicker()->selectedRowInComponent(2), 1);
  EXPECT_EQ(rowText(p, 1, 2), "出発");
  EXPECT_EQ(rowText(p, 10 + 1200, 0), "10 時");
  EXPECT_EQ(p.timePicker()->numberOfRowsInComponent(0), 2400);
  EXPECT_EQ(p.timePicker()->numberOfRowsInComponent(1), 6000);
  EXPECT_EQ(buttonTitle(p), "指定する");
  EXPECT_EQ(p.selectButton()->currentTitleColor(), ui::Color::fromRGB255(0, 122, 255));
  EXPECT_EQ(p.timePicker()->frame(), ui::Rect(0, 568 - 162, 320, 162));
  EXPECT_EQ(day(p.calendarView()->selectDate()), "20240501");
}

TEST_F(DatePicker, UnchangedDateOffersToClearIt) {
  input->selectDateTypeMode(at(2024, 5, 3, 18, 20), 0, VTTransitSearchMode::kNormal);
  VTSelectDateViewController& p = open(input->depButton()->timeButton());
  EXPECT_EQ(buttonTitle(p), "解除する");
  EXPECT_EQ(p.selectButton()->currentTitleColor(), ui::Color::red());
  p.pushSelectButton();
  advance(0.5);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_FALSE(input->selectDateValue().has_value());
  EXPECT_EQ(input->selectDateType(), -1);

  // From the arrival side the same date reads as an arrival time to set.
  input->selectDateTypeMode(at(2024, 5, 3, 18, 20), 0, VTTransitSearchMode::kNormal);
  VTSelectDateViewController& q = open(input->arrButton()->timeButton());
  EXPECT_EQ(rowText(q, 2, 2), "到着");
  EXPECT_EQ(q.timePicker()->selectedRowInComponent(2), 2);
  EXPECT_EQ(buttonTitle(q), "指定する");
}

TEST_F(DatePicker, WheelsAndTypes) {
  input->selectDateTypeMode(at(2024, 5, 3, 18, 20), 0, VTTransitSearchMode::kNormal);
  VTSelectDateViewController& p = open(input->depButton()->timeButton());
  // The minute wheel past 59 shows 0 and leaves the hour.
  turn(p, 59 + 3000, 1);
  turn(p, 60 + 3000, 1);
  EXPECT_EQ(p.timePicker()->selectedRowInComponent(1), 3000);
  EXPECT_EQ(AddFormatter::stringWithFormat(p.selectDate(), "yyyyMMdd HHmm"), "20240503 1800");
  turn(p, 7 + 1200, 0);
  EXPECT_EQ(AddFormatter::stringWithFormat(p.selectDate(), "yyyyMMdd HHmm"), "20240503 0700");
  EXPECT_EQ(buttonTitle(p), "指定する");

  // "始発": single "----" rows; "出発" again brings the time of the date back.
  turn(p, 0, 2);
  EXPECT_EQ(p.mode(), VTTransitSearchMode::kFirstTrain);
  EXPECT_EQ(p.timePicker()->numberOfRowsInComponent(0), 1);
  EXPECT_EQ(rowText(p, 0, 0), "----");
  EXPECT_EQ(rowText(p, 0, 1), "----");
  turn(p, 1, 2);
  EXPECT_EQ(p.mode(), VTTransitSearchMode::kNormal);
  EXPECT_EQ(p.selectType(), 0);
  EXPECT_EQ(p.timePicker()->selectedRowInComponent(0), 7);
  EXPECT_EQ(rowText(p, 7, 0), "7 時");

  // Back to the opening values: the button offers to clear again.
  turn(p, 18, 0);
  turn(p, 20, 1);
  EXPECT_EQ(buttonTitle(p), "解除する");

  // "終電" with a new day: the input gets last-train mode and the day.
  turn(p, 3, 2);
  p.didChangeDate(at(2024, 5, 10, 0, 0));
  p.pushSelectButton();
  advance(0.5);
  EXPECT_EQ(toastText(), "日時指定ボタンを長押しすると解除できます");
  EXPECT_EQ(input->searchMode(), VTTransitSearchMode::kLastTrain);
  EXPECT_EQ(AddFormatter::stringWithFormat(*input->selectDateValue(), "yyyyMMdd HHmm"), "20240510 1820");
  EXPECT_EQ(input->depButton()->dateLabel()->text(), "2024 年 05 月 10 日 終電");
}

TEST_F(DatePicker, DatesWithin366DaysOnly) {
  VTSelectDateViewController& p = open(input->depButton()->timeButton());
  // 367 days ahead: grey, refused with a toast, the picker stays.
  p.didChangeDate(AddFormatter::dateByAddingDays(base::Date::now(), 367));
  EXPECT_EQ(p.selectButton()->currentTitleColor(), ui::Color::white(0.4));
  p.calendarView()->createViewDate(AddFormatter::dateByAddingDays(base::Date::now(), 367));
  p.pushSelectButton();
  advance(0.5);
  EXPECT_EQ(toastText(), "日付の指定は1年以内です");
  EXPECT_EQ(root->presentedViewController(), &p);
  EXPECT_FALSE(input->selectDateValue().has_value());

  // Exactly 366 days ahead at the current time is accepted.
  const base::Date limit = base::Date::now().addingSeconds(366 * 86400.0);
  p.calendarView()->createViewDate(limit);
  p.didChangeDate(limit);
  EXPECT_EQ(p.selectButton()->currentTitleColor(), ui::Color::fromRGB255(0, 122, 255));
  p.pushSelectButton();
  advance(0.5);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(input->selectDateValue(), limit);
}

TEST_F(DatePicker, RowLabelsCentreStringAndUnit) {
  VTSelectDatePickerLabel label(ui::Rect(0, 0, 90, 32));
  label.setString("12");
  label.setUnit(" 時");
  label.setStringFont(ui::Font("HelveticaNeue-Light", 23));
  label.setUnitFont(ui::Font("HelveticaNeue-Light", 14));
  ui::RecordingGraphicsContext ctx;
  label.drawRect(ctx, label.bounds());
  // Fixed metrics: 10 points a character; 23-point lines are 27.6 high.
  ASSERT_EQ(ctx.texts().size(), 2u) << "no embossing on the flat look";
  EXPECT_DOUBLE_EQ(ctx.texts()[0].rect.x(), 45 - 40 / 2);
  EXPECT_DOUBLE_EQ(ctx.texts()[0].rect.y(), 16 - 13.8);
  EXPECT_DOUBLE_EQ(ctx.texts()[1].rect.x(), 25 + 20);
  EXPECT_DOUBLE_EQ(ctx.texts()[1].rect.y(), 16 - 13.8 + 8);
}
