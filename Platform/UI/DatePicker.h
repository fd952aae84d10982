// A date picker made of picker wheels: year, month and day; hour and minute;
// or day, hour and minute, in the device time zone with Japanese titles.
// Turning a wheel sends ValueChanged; dates outside the limits roll back to
// the nearest limit first.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "UI/Control.h"
#include "UI/PickerView.h"

namespace ui {

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2 };

class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
 public:
  DatePicker();
  explicit DatePicker(const Rect& frame);
  ~DatePicker() override;

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode m);
  base::Date date() const { return date_; }
  void setDate(base::Date d) { setDate(d, false); }
  void setDate(base::Date d, bool animated);
  const std::optional<base::Date>& minimumDate() const { return minimum_; }
  void setMinimumDate(std::optional<base::Date> d);
  const std::optional<base::Date>& maximumDate() const { return maximum_; }
  void setMaximumDate(std::optional<base::Date> d);
  // Minutes step by this (a divisor of 60); the date's minute is rounded down to it.
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int m);

  PickerView& pickerView() { return *picker_; }
  void layoutSubviews() override;

 private:
  enum class Field { Year, Month, Day, DayOfRange, Hour, Minute };
  std::vector<Field> fields() const;
  int numberOfComponentsInPickerView(PickerView&) override;
  int pickerViewNumberOfRowsInComponent(PickerView&, int component) override;
  std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int component) override;
  double pickerViewWidthForComponent(PickerView&, int component) override;
  void pickerViewDidSelectRow(PickerView&, int row, int component) override;
  base::Date clamp(base::Date d) const;
  void rebuildDayRange();
  void showDate(bool animated);
  base::Date dateFromWheels() const;

  std::shared_ptr<PickerView> picker_;
  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  base::Date date_;
  std::optional<base::Date> minimum_, maximum_;
  int minuteInterval_ = 1;
  base::Date dayBase_;
  int dayCount_ = 0;
};

}  // namespace ui
