#include "Common/AddFormatter.h"

#include <cmath>

#include "Base/DateFormatter.h"

namespace {

// Making a formatter loads its locale's calendar data, many times what a
// reading or writing costs, and lists read or write a date per row: one
// formatter per thread (replies are read on the workers too), its pattern
// switched when another is asked. It follows the device zone by itself.
base::DateFormatter& formatterFor(const std::string& pattern) {
  thread_local base::DateFormatter formatter(pattern, "ja_JP");
  formatter.setPattern(pattern);
  return formatter;
}

}  // namespace

std::optional<base::Date> AddFormatter::dateWithFormat(const std::string& pattern, const std::string& text) {
  return formatterFor(pattern).parse(text);
}

std::string AddFormatter::stringWithFormat(base::Date date, const std::string& pattern) {
  return formatterFor(pattern).format(date);
}

base::DateComponents AddFormatter::componets(base::Date date) { return base::calendar::components(date); }

int AddFormatter::numberOfDaysInMonth(base::Date date) {
  auto c = componets(date);
  return base::calendar::daysInMonth(c.year, c.month);
}

int AddFormatter::numberOfWeekNumberInMonth(base::Date date) {
  auto c = componets(date);
  auto last = base::calendar::dateFrom(c.year, c.month, base::calendar::daysInMonth(c.year, c.month), 12);
  return componets(last).weekOfMonth;
}

base::Date AddFormatter::dateByAddingMonthInterval(base::Date date, double months) {
  auto c = componets(date);
  // Whole months, carried into whole years both ways.
  long m = c.month + static_cast<long>(months);
  long year = c.year;
  if (m > 12) {
    year += m / 12 - (m % 12 == 0 ? 1 : 0);
    m = m % 12 == 0 ? 12 : m % 12;
  } else if (m < 1) {
    year += m / 12 - 1;
    m = m % 12 + 12;
  }
  return base::calendar::dateFrom(static_cast<int>(year), static_cast<int>(m), 1, c.hour, c.minute, c.second);
}

base::Date AddFormatter::dateByAddingDayInterval(base::Date date, double days) {
  return date.addingSeconds(days * 24 * 60 * 60);
}

base::Date AddFormatter::dateByAddingDays(base::Date date, int days) {
  auto c = componets(date);
  const double wholeSeconds = std::floor(date.secondsSince1970());
  return base::calendar::dateFrom(c.year, c.month, c.day + days, c.hour, c.minute, c.second)
      .addingSeconds(date.secondsSince1970() - wholeSeconds);
}

base::Date AddFormatter::dateOfFirstDayInMonth(base::Date date) { return dateByAddingMonthInterval(date, 0); }

base::Date AddFormatter::dateOfLastDayInMonth(base::Date date) {
  return dateByAddingDays(dateOfFirstDayInMonth(date), numberOfDaysInMonth(date) - 1);
}
