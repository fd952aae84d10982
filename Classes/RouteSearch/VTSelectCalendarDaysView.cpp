/*
 * Lays a month out in seven columns, draws each cell and turns touches into a selected day.
 * setCurrentDate() works out the first day of the grid, and dateAt() counts on from it for both
 * drawing and touches. A touch ends in setSelectPoint(), which stores the day, reports it to the
 * parent calendar and asks for a month turn if the day belongs to a neighbouring month.
 */
#include "RouteSearch/VTSelectCalendarDaysView.h"

#include <cmath>
#include <string>

#include "Common/AddFormatter.h"
#include "RouteSearch/VTSelectCalendarView.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/TextMetrics.h"
#include "View/VTStyle.h"

namespace {

// Comparing days as text leaves the time of day out, so two moments on the same date count as
// equal.
std::string dayKey(base::Date d) { return AddFormatter::stringWithFormat(d, "yyyyMMdd"); }
std::string monthKey(base::Date d) { return AddFormatter::stringWithFormat(d, "yyyyMM"); }

}  // namespace

VTSelectCalendarDaysView::VTSelectCalendarDaysView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
}

void VTSelectCalendarDaysView::refreshDate(base::Date date) {
  setClipsToBounds(true);
  setUserInteractionEnabled(true);
  setCurrentDate(date);
  setSelectDate(date);
  // Today is read only here, so the mark for today stays on that date until the next refresh.
  today_ = base::Date::now();
  setNeedsDisplay();
}

void VTSelectCalendarDaysView::setCurrentDate(base::Date date) {
  currentDate_ = date;
  ui::Rect f = frame();
  f.size.height = kRowHeight * AddFormatter::numberOfWeekNumberInMonth(date);
  setFrame(f);
  const base::Date first = AddFormatter::dateOfFirstDayInMonth(date);
  // Weekdays count from 1 for Sunday. A month that begins on a Wednesday (4) starts its grid 3
  // days earlier, on the Sunday before.
  startDate_ = AddFormatter::dateByAddingDays(first, -(AddFormatter::componets(first).weekday - 1));
  setNeedsDisplay();
}

void VTSelectCalendarDaysView::setSelectDate(std::optional<base::Date> date) {
  selectDate_ = date;
  setNeedsDisplay();
}

int VTSelectCalendarDaysView::numberOfRows() const { return AddFormatter::numberOfWeekNumberInMonth(currentDate_); }

base::Date VTSelectCalendarDaysView::dateAt(int column, int row) const {
  return AddFormatter::dateByAddingDays(startDate_, column + 7 * row);
}

// Works in whole points: 45 gives column 0, 46 gives column 1 and 92 gives column 2. A negative x
// gives column 0.
int VTSelectCalendarDaysView::columnAt(double x) {
  const long whole = static_cast<long>(x);
  if (static_cast<long>(x - kFirstColumnWidth) < 1) return 0;
  return static_cast<int>(whole / static_cast<long>(kColumnWidth));
}

// Division truncates toward zero, so 33 gives row 0 and 34 gives row 1, while a point less than
// one row above the grid still gives row 0.
int VTSelectCalendarDaysView::rowAt(double y) {
  return static_cast<int>(static_cast<long>(y) / static_cast<long>(kRowHeight));
}

void VTSelectCalendarDaysView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const std::string selectedMonth = selectDate_ ? monthKey(*selectDate_) : std::string();
  const std::string selectedDay = selectDate_ ? dayKey(*selectDate_) : std::string();
  const std::string todayKey = dayKey(today_);
  const ui::Font font = VTFont::light(19);
  const double textHeight = ui::textMetrics().lineHeight(font);
  const int rows = numberOfRows();
  for (int r = 0; r < rows; ++r) {
    double x = 0;
    const double y = kRowHeight * r;
    for (int c = 0; c < 7; ++c) {
      const base::Date day = dateAt(c, r);
      const std::string key = dayKey(day);
      // The month that counts is that of the selected day, not of currentDate_. With no selection,
      // every day is drawn grey in state 1.
      const bool ofMonth = selectDate_ && monthKey(day) == selectedMonth;
      const bool isToday = key == todayKey;
      const bool isSelected = key == selectedDay;
      int state = 1;
      // The combined case has to be tested first, since a day that is both today and selected
      // would also satisfy either of the later tests.
      if (ofMonth && isToday && isSelected) {
        state = 2;
      } else if (ofMonth && isSelected) {
        state = 3;
      } else if (ofMonth && isToday) {
        state = 4;
      }
      const std::string name = std::string(c == 0 ? "btn_a_43_" : "btn_a_44_") + std::to_string(state) + ".png";
      auto image = ui::Image::imageNamed(name);
      // The image's own width moves x along. The fallback widths keep the columns in place if an
      // image is missing: 44 + 6 * 46 = 320.
      const double w = image ? image->size().width : (c == 0 ? kFirstColumnWidth : kColumnWidth);
      if (image) ctx.drawImage(*image, ui::Point(x, y));
      ui::TextStyle style;
      style.font = font;
      style.color = ofMonth ? ui::Color::white() : ui::Color::fromRGB255(106, 108, 110);
      style.alignment = ui::TextAlignment::Center;
      style.lineBreakMode = ui::LineBreakMode::Clip;
      ctx.drawText(AddFormatter::stringWithFormat(day, "d"), ui::Rect(x, y + 17 - textHeight / 2, w, textHeight),
                   style);
      x += w;
    }
  }
}

void VTSelectCalendarDaysView::setSelectPoint(ui::Point p) {
  const int c = columnAt(p.x);
  const int r = rowAt(p.y);
  if (selectDate_) {
    const auto parts = AddFormatter::componets(*selectDate_);
    // Stops a finger moving within one cell from reporting the same day again and again. A
    // selected Wednesday in the second week matches column 3, row 1.
    if (parts.weekday - 1 == c && parts.weekOfMonth - 1 == r) return;
  }
  const base::Date day = dateAt(c, r);
  setSelectDate(day);
  if (!parentView_) return;
  parentView_->changeSelectDay(day);
  const std::string month = monthKey(day);
  // Shifting currentDate_ by a month handles the turn of the year, so January follows December. A
  // day of the shown month matches neither test.
  if (month == monthKey(AddFormatter::dateByAddingMonthInterval(currentDate_, -1))) {
    parentView_->showPrevMonth();
  } else if (month == monthKey(AddFormatter::dateByAddingMonthInterval(currentDate_, 1))) {
    parentView_->showNextMonth();
  }
}

void VTSelectCalendarDaysView::touchAt(const ui::TouchSet& touches) {
  if (touches.empty()) return;
  // Touches count only while the panel holding the grids takes them (not during a turn).
  if (superview() && !superview()->isUserInteractionEnabled()) return;
  // Only the first touch counts when several fingers are down.
  setSelectPoint(touches.front()->locationInView(this));
}

void VTSelectCalendarDaysView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) { touchAt(touches); }
void VTSelectCalendarDaysView::touchesMoved(const ui::TouchSet& touches, const ui::Event&) { touchAt(touches); }
void VTSelectCalendarDaysView::touchesEnded(const ui::TouchSet& touches, const ui::Event&) { touchAt(touches); }
