/*
 * Keeps one date and a set of picker wheels in step. The mode gives an ordered list of fields, and
 * a wheel's component number is an index into that list for row counts, titles, widths and both
 * conversions. Setters change date_ and then let showDate turn the wheels; a turn by the user goes
 * the other way, through dateFromWheels and clamp, before the targets are told. Rows of the day
 * wheel count from dayBase_, so the range must be rebuilt before those rows are reloaded or
 * selected.
 */
#include "UI/DatePicker.h"

#include <algorithm>
#include <cmath>

#include "Base/Calendar.h"

namespace ui {

namespace {
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2100;
// Without limits the day wheel reaches this far either side of the date.
constexpr int kDaysAround = 1000;
// Sunday comes first, at index 0; the title code shifts the weekday number to match.
const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

// Rounding absorbs clock changes: 23 hours is 0.96 of a day and 25 hours is 1.04, and both become
// 1. Truncating would turn the short day into 0.
int daysBetween(base::Date from, base::Date to) {
  // Whole calendar days between two starts of day (a day may be 23 or 25 hours).
  return static_cast<int>(std::lround((base::calendar::startOfDay(to).secondsSince1970() -
                                       base::calendar::startOfDay(from).secondsSince1970()) / 86400.0));
}
// Counts in calendar days, not in seconds, so a clock change cannot shift the result. The day
// number may leave the month, such as 25 + 10 = 35, and dateFrom has to carry it over. The time of
// day is not passed on.
base::Date addDays(base::Date start, int days) {
  auto c = base::calendar::components(start);
  return base::calendar::dateFrom(c.year, c.month, c.day + days);
}
}  // namespace

DatePicker::DatePicker() : DatePicker(Rect(0, 0, 320, PickerView::kDefaultHeight)) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(base::Date::now()) {
  picker_ = std::make_shared<PickerView>(bounds());
  picker_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  picker_->setDataSource(this);
  picker_->setDelegate(this);
  addSubview(picker_);
  // The order matters: the range is built around date_, which the initializer list has set, and
  // showDate needs dayBase_ to find the day's row.
  rebuildDayRange();
  showDate(false);
}

DatePicker::~DatePicker() {
  // The wheels are held by a shared pointer and may outlive this object, so their pointers back to
  // it are cleared.
  picker_->setDataSource(nullptr);
  picker_->setDelegate(nullptr);
}

std::vector<DatePicker::Field> DatePicker::fields() const {
  switch (mode_) {
    case DatePickerMode::Time: return {Field::Hour, Field::Minute};
    case DatePickerMode::Date: return {Field::Year, Field::Month, Field::Day};
    case DatePickerMode::DateAndTime: return {Field::DayOfRange, Field::Hour, Field::Minute};
  }
  return {};
}

void DatePicker::setDatePickerMode(DatePickerMode m) {
  // The mode changes before the reload because the callbacks answer from fields(), which reads it.
  // The date itself is kept.
  mode_ = m;
  picker_->reloadAllComponents();
  showDate(false);
}

base::Date DatePicker::clamp(base::Date d) const {
  if (minimum_ && d < *minimum_) d = *minimum_;
  // The maximum is applied last, so it wins if the limits are crossed: a minimum on the 10th and a
  // maximum on the 5th give the 5th.
  if (maximum_ && d > *maximum_) d = *maximum_;
  return d;
}

void DatePicker::setDate(base::Date d, bool animated) {
  auto c = base::calendar::components(clamp(d));
  // Rounds the minute down to a wheel row: with an interval of 15, 47 - 47 % 15 = 45. Seconds are
  // dropped as well.
  d = base::calendar::dateFrom(c.year, c.month, c.day, c.hour, c.minute - c.minute % minuteInterval_);
  date_ = d;
  if (mode_ == DatePickerMode::DateAndTime) {
    int day = daysBetween(dayBase_, date_);
    // The date lies off the day wheel, so a new range is built. Any side without a limit is
    // measured from date_, which is why date_ is assigned first. Component 0 is the day wheel in
    // this mode.
    if (day < 0 || day >= dayCount_) {
      rebuildDayRange();
      picker_->reloadComponent(0);
    }
  }
  showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<base::Date> d) {
  minimum_ = d;
  rebuildDayRange();
  picker_->reloadAllComponents();
  date_ = clamp(date_);
  showDate(false);
}

void DatePicker::setMaximumDate(std::optional<base::Date> d) {
  maximum_ = d;
  rebuildDayRange();
  picker_->reloadAllComponents();
  date_ = clamp(date_);
  showDate(false);
}

void DatePicker::setMinuteInterval(int m) {
  // Only divisors of 60 up to 30 are accepted, so the rows fill the hour evenly: 15 gives 0, 15,
  // 30 and 45. A value such as 7 is ignored and the old interval stays.
  if (m < 1 || m > 30 || 60 % m != 0) return;
  minuteInterval_ = m;
  picker_->reloadAllComponents();
  // Going through setDate rounds the present minute to the new interval: 10:47 becomes 10:30 when
  // the interval is 30.
  setDate(date_, false);
}

void DatePicker::rebuildDayRange() {
  base::Date from = minimum_ ? *minimum_ : addDays(date_, -kDaysAround);
  base::Date to = maximum_ ? *maximum_ : addDays(date_, kDaysAround);
  dayBase_ = base::calendar::startOfDay(from);
  // Both end days have a row, hence the added 1: without limits that is 1000 + 1000 + 1 = 2001
  // rows. The lower bound of 1 keeps a row when the maximum is before the minimum.
  dayCount_ = std::max(1, daysBetween(dayBase_, to) + 1);
}

// The reverse of dateFromWheels. Each row offset here must match the one there, or a turned wheel
// would jump to another value: the year 2024 is row 54 in both.
void DatePicker::showDate(bool animated) {
  auto c = base::calendar::components(date_);
  auto fs = fields();
  for (int i = 0; i < static_cast<int>(fs.size()); ++i) {
    int row = 0;
    switch (fs[i]) {
      case Field::Year: row = c.year - kFirstYear; break;
      case Field::Month: row = c.month - 1; break;
      case Field::Day: row = c.day - 1; break;
      case Field::DayOfRange: row = daysBetween(dayBase_, date_); break;
      case Field::Hour: row = c.hour; break;
      case Field::Minute: row = c.minute / minuteInterval_; break;
    }
    picker_->selectRow(row, i, animated);
  }
}

base::Date DatePicker::dateFromWheels() const {
  // Starts from the current date so that parts without a wheel survive: in Time mode the year,
  // month and day stay as they were.
  auto c = base::calendar::components(date_);
  auto fs = fields();
  for (int i = 0; i < static_cast<int>(fs.size()); ++i) {
    int row = picker_->selectedRowInComponent(i);
    switch (fs[i]) {
      case Field::Year: c.year = kFirstYear + row; break;
      case Field::Month: c.month = row + 1; break;
      case Field::Day: c.day = row + 1; break;
      case Field::DayOfRange: {
        auto d = base::calendar::components(addDays(dayBase_, row));
        c.year = d.year;
        c.month = d.month;
        c.day = d.day;
        break;
      }
      case Field::Hour: c.hour = row; break;
      case Field::Minute: c.minute = row * minuteInterval_; break;
    }
  }
  // 31 on a 30-day month is the month's last day, not the 1st of the next.
  c.day = std::min(c.day, base::calendar::daysInMonth(c.year, c.month));
  return base::calendar::dateFrom(c.year, c.month, c.day, c.hour, c.minute);
}

int DatePicker::numberOfComponentsInPickerView(PickerView&) { return static_cast<int>(fields().size()); }

int DatePicker::pickerViewNumberOfRowsInComponent(PickerView&, int component) {
  // The component indexes the list unchecked, so it must be below the number of components
  // reported above.
  switch (fields()[component]) {
    case Field::Year: return kLastYear - kFirstYear + 1;
    case Field::Month: return 12;
    // The row count is the same for every month; dateFromWheels trims a day that the chosen month
    // lacks.
    case Field::Day: return 31;
    case Field::DayOfRange: return dayCount_;
    case Field::Hour: return 24;
    case Field::Minute: return 60 / minuteInterval_;
  }
  return 0;
}

std::optional<std::string> DatePicker::pickerViewTitleForRow(PickerView&, int row, int component) {
  char buf[64];
  switch (fields()[component]) {
    case Field::Year: return std::to_string(kFirstYear + row) + "年";
    case Field::Month: return std::to_string(row + 1) + "月";
    case Field::Day: return std::to_string(row + 1) + "日";
    case Field::DayOfRange: {
      auto d = base::calendar::components(addDays(dayBase_, row));
      // Adding 6 modulo 7 turns weekday 1 into index 0 (Sunday) and weekday 7 into index 6
      // (Saturday).
      return std::to_string(d.month) + "月" + std::to_string(d.day) + "日(" + kWeekdays[(d.weekday + 6) % 7] + ")";
    }
    case Field::Hour: return std::to_string(row);
    case Field::Minute:
      std::snprintf(buf, sizeof buf, "%02d", row * minuteInterval_);
      return std::string(buf);
  }
  return std::nullopt;
}

double DatePicker::pickerViewWidthForComponent(PickerView&, int component) {
  // In Date mode the widths add up to 250 and in DateAndTime mode to 270, so both fit the default
  // width of 320.
  switch (fields()[component]) {
    case Field::DayOfRange: return 150;
    case Field::Year: return 110;
    case Field::Month:
    case Field::Day: return 70;
    case Field::Hour:
    case Field::Minute: return 60;
  }
  return 0;
}

void DatePicker::pickerViewDidSelectRow(PickerView&, int, int) {
  base::Date wanted = dateFromWheels();
  base::Date allowed = clamp(wanted);
  // Stored before the other two steps because showDate reads date_, and targets that ask for the
  // date during the event must get the new one.
  date_ = allowed;
  // Wheels turned past a limit (or onto a day the month lacks) roll back.
  showDate(true);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::layoutSubviews() { picker_->setFrame(bounds()); }

}  // namespace ui
