// The month calendar: the grid arithmetic of a month, the neighbouring grids,
// the touch columns, turning the month and what the delegate hears.
#include <gtest/gtest.h>

#include "Common/AddFormatter.h"
#include "RouteSearch/VTSelectCalendarView.h"
#include "RouteSearchTestSupport.h"
#include "UI/GraphicsContext.h"

namespace {

struct Reports : VTSelectCalendarViewDelegate {
  std::vector<std::string> days;
  void didChangeDate(base::Date date) override {
    days.push_back(AddFormatter::stringWithFormat(date, "yyyyMMdd HHmm"));
  }
};

class MonthCalendar : public RouteSearchTest {
 protected:
  void SetUp() override {
    RouteSearchTest::SetUp();
    calendar = std::make_shared<VTSelectCalendarView>(ui::Rect(0, 64, 320, 270));
    window->addSubview(calendar);
    calendar->setDelegate(&reports);
  }
  // Taps a cell of the grid shown (column, row) through the window.
  void tapCell(int column, int row) {
    const ui::Point p(column == 0 ? 22 : 46 * column + 20, 34 * row + 17);
    driver.tap(calendar->currentView()->convertPoint(p, nullptr));
  }

  std::shared_ptr<VTSelectCalendarView> calendar;
  Reports reports;
};

}  // namespace

TEST_F(MonthCalendar, GridArithmeticOfMonths) {
  struct Case {
    const char* what;
    base::Date date;
    int rows;
    const char* start;    // the Sunday of the first cell
    double prevY, nextY;  // where the neighbouring grids lie
    double height;        // of the whole calendar
  } cases[] = {
      // February 2015 begins on a Sunday and ends on a Saturday: no shared weeks.
      {"February 2015", at(2015, 2, 10, 9, 0), 4, "20150201", 0 - 34 * 5, 34 * 4, 66 + 4 * 34},
      {"August 2015, six weeks", at(2015, 8, 17, 9, 0), 6, "20150726", 34 - 34 * 5, 34 * 6 - 34, 270},
      {"September 2015", at(2015, 9, 1, 9, 0), 5, "20150830", 34 - 34 * 6, 34 * 5 - 34, 66 + 5 * 34},
      {"May 2024", at(2024, 5, 1, 10, 0), 5, "20240428", 34 - 34 * 5, 34 * 5 - 34, 66 + 5 * 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calendar->createViewDate(c.date);
    VTSelectCalendarDaysView& grid = *calendar->currentView();
    EXPECT_EQ(grid.numberOfRows(), c.rows);
    EXPECT_EQ(grid.frame().height(), 34 * c.rows);
    EXPECT_EQ(day(grid.startDate()), c.start);
    EXPECT_EQ(calendar->prevView()->frame().y(), c.prevY);
    EXPECT_EQ(calendar->nextView()->frame().y(), c.nextY);
    EXPECT_EQ(calendar->frame().height(), c.height);
    EXPECT_EQ(calendar->daysPanel()->subviews().back().get(), &grid) << "the month shown lies above its neighbours";
    // The neighbours hold the 1st of their month and select nothing.
    EXPECT_EQ(AddFormatter::componets(calendar->nextView()->currentDate()).day, 1);
    EXPECT_FALSE(calendar->prevView()->selectDate().has_value());
  }
}

TEST_F(MonthCalendar, CellsAreCalendarDaysAcrossDaylightSaving) {
  // November 2024 in New York: the clocks go back on Sunday the 3rd, a day of 25 hours.
  base::TimeZone::setDeviceId("America/New_York");
  calendar->createViewDate(at(2024, 11, 20, 0, 30));
  VTSelectCalendarDaysView& grid = *calendar->currentView();
  std::string days;
  for (int r = 0; r < grid.numberOfRows(); ++r) {
    for (int c = 0; c < 7; ++c) days += AddFormatter::stringWithFormat(grid.dateAt(c, r), "d") + " ";
  }
  EXPECT_EQ(days, "27 28 29 30 31 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 ");
  EXPECT_EQ(AddFormatter::componets(grid.dateAt(0, 1)).hour, 0) << "each cell at the time of day of the first";
}

TEST_F(MonthCalendar, TouchColumnsAndRows) {
  struct Case {
    double x;
    int column;
  } cases[] = {{0, 0}, {44.5, 0}, {45, 0}, {46, 1}, {91.9, 1}, {92, 2}, {319, 6}};
  for (const auto& c : cases) EXPECT_EQ(VTSelectCalendarDaysView::columnAt(c.x), c.column) << c.x;
  EXPECT_EQ(VTSelectCalendarDaysView::rowAt(33.9), 0);
  EXPECT_EQ(VTSelectCalendarDaysView::rowAt(34), 1);
}

TEST_F(MonthCalendar, DrawingMarksTodayAndTheSelectionOnlyInTheMonth) {
  calendar->createViewDate(at(2024, 5, 17, 10, 0));  // today is 1 May 2024
  ui::RecordingGraphicsContext ctx;
  calendar->currentView()->drawRect(ctx, calendar->currentView()->bounds());
  ASSERT_EQ(ctx.images().size(), 35u);
  EXPECT_EQ(ctx.images()[0].name, "btn_a_43_1.png") << "28 April, grey";
  EXPECT_EQ(ctx.images()[3].name, "btn_a_44_4.png") << "1 May, today";
  EXPECT_EQ(ctx.images()[19].name, "btn_a_44_3.png") << "17 May, selected";
  EXPECT_EQ(ctx.images()[1].rect.x(), 44) << "the first column is 44 wide";
  EXPECT_EQ(ctx.texts()[0].style.color, ui::Color::fromRGB255(106, 108, 110));
  EXPECT_EQ(ctx.texts()[3].style.color, ui::Color::white());

  // A neighbour selects nothing: every day grey on the plain cell, today included.
  ctx.clear();
  calendar->prevView()->drawRect(ctx, calendar->prevView()->bounds());
  for (const auto& image : ctx.images()) EXPECT_TRUE(image.name.ends_with("_1.png")) << image.name;
  for (const auto& text : ctx.texts()) EXPECT_EQ(text.style.color, ui::Color::fromRGB255(106, 108, 110));

  // Today selected.
  calendar->createViewDate(at(2024, 5, 1, 10, 0));
  ctx.clear();
  calendar->currentView()->drawRect(ctx, calendar->currentView()->bounds());
  EXPECT_EQ(ctx.images()[3].name, "btn_a_44_2.png");
}

TEST_F(MonthCalendar, TouchingDaysReportsEachNewDayOnce) {
  calendar->createViewDate(at(2024, 5, 17, 10, 40));
  tapCell(5, 2);  // Friday 17 May, already selected
  EXPECT_TRUE(reports.days.empty());
  tapCell(2, 3);  // Tuesday 21 May
  EXPECT_EQ(reports.days, std::vector<std::string>{"20240521 1040"});
  EXPECT_EQ(day(calendar->selectDate()), "20240521");

  // Dragging a finger across a row reports each day it passes once.
  reports.days.clear();
  const ui::Point from = calendar->currentView()->convertPoint(ui::Point(46 * 2 + 20, 34 * 3 + 17), nullptr);
  driver.drag(from, ui::Point(from.x + 92, from.y), 0.3, 10);
  EXPECT_EQ(reports.days, (std::vector<std::string>{"20240522 1040", "20240523 1040"}));
}

TEST_F(MonthCalendar, TurningTheMonth) {
  calendar->createViewDate(at(2015, 8, 17, 9, 0));
  EXPECT_EQ(calendar->frame().height(), 270);
  // The right arrow with the 17th selected selects the 1st of September and reports it.
  driver.tap(calendar->headerView()
                 ->rightButton()
                 ->convertRect(calendar->headerView()->rightButton()->bounds(), nullptr)
                 .center());
  driver.tap(calendar->headerView()
                 ->rightButton()
                 ->convertRect(calendar->headerView()->rightButton()->bounds(), nullptr)
                 .center());
  EXPECT_EQ(reports.days, std::vector<std::string>{"20150901 0900"}) << "two quick taps turn once";
  advance(0.15);
  EXPECT_GT(calendar->presentationFrame().height(), 236);
  EXPECT_LT(calendar->presentationFrame().height(), 270);
  advance(0.2);
  EXPECT_EQ(calendar->frame().height(), 66 + 5 * 34);
  EXPECT_EQ(day(calendar->currentView()->currentDate()), "20150901");
  EXPECT_EQ(day(*calendar->currentView()->selectDate()), "20150901");
  EXPECT_EQ(day(calendar->nextView()->currentDate()), "20151001");
  EXPECT_EQ(AddFormatter::stringWithFormat(calendar->prevView()->currentDate(), "yyyyMM"), "201508");
  EXPECT_EQ(calendar->daysPanel()->bounds().y(), 0);
  EXPECT_TRUE(calendar->daysPanel()->isUserInteractionEnabled());

  // A grey day of the next month (the 3rd of October in the last row) is
  // reported once and turns the month with it still selected.
  reports.days.clear();
  tapCell(6, 4);
  EXPECT_EQ(reports.days, std::vector<std::string>{"20151003 0900"});
  advance(0.3);
  EXPECT_EQ(day(calendar->currentView()->currentDate()), "20151001");
  EXPECT_EQ(day(*calendar->currentView()->selectDate()), "20151003");
  EXPECT_EQ(calendar->headerView()->currentDate(), calendar->currentDate());

  // Back with the left arrow: the 1st of September.
  reports.days.clear();
  driver.tap(calendar->headerView()
                 ->leftButton()
                 ->convertRect(calendar->headerView()->leftButton()->bounds(), nullptr)
                 .center());
  advance(0.3);
  EXPECT_EQ(reports.days, std::vector<std::string>{"20150901 0900"});
  EXPECT_EQ(day(calendar->currentView()->currentDate()), "20150901");
}
