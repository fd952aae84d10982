// The date and time picker of the route-search input: a month calendar for
// the day, a wheel of hour, minute and type ("始発", "出発", "到着", "終電"),
// a close button and a button that chooses the date, or clears the input's
// date when nothing was changed. Dates more than 366 days from now are
// refused with a toast.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "RouteSearch/VTSelectCalendarView.h"
#include "RouteSearch/VTTransitSearchMode.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/PickerView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTSelectDateDelegate {
 public:
  virtual ~VTSelectDateDelegate() = default;
  virtual void selectDateTypeSearching(std::optional<base::Date> date, int type, bool searching) = 0;
  virtual void selectDate(std::optional<base::Date> date, int type) = 0;
  virtual void selectDateTypeMode(std::optional<base::Date> date, int type, int mode) = 0;
  virtual void deleteDateType(int type) = 0;
};

class VTSelectDateViewController : public ui::ViewController,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public VTSelectCalendarViewDelegate {
 public:
  static constexpr const char* kNibName = "VTSelectDateViewController";
  static constexpr int kHourComponent = 0;
  static constexpr int kMinuteComponent = 1;
  static constexpr int kTypeComponent = 2;
  // Seconds either way from now that a chosen date may lie (366 days).
  static constexpr double kSelectableSeconds = 31'622'400;
  static constexpr double kWheelHeight = 162;
  static constexpr const char* kSetTitle = "指定する";
  static constexpr const char* kClearTitle = "解除する";
  static constexpr const char* kOutOfRangeMessage = "日付の指定は1年以内です";
  static constexpr const char* kClearHintMessage = "日時指定ボタンを長押しすると解除できます";

  VTSelectDateViewController();

  std::optional<base::Date> currentDate() const { return currentDate_; }
  void setCurrentDate(std::optional<base::Date> d) { currentDate_ = d; }
  int currentType() const { return currentType_; }
  void setCurrentType(int t) { currentType_ = t; }
  int currentMode() const { return currentMode_; }
  void setCurrentMode(int m) { currentMode_ = m; }
  int selectType() const { return selectType_; }
  void setSelectType(int t) { selectType_ = t; }
  int mode() const { return mode_; }
  void setMode(int m) { mode_ = m; }
  VTSelectDateDelegate* delegate() const { return delegate_; }
  void setDelegate(VTSelectDateDelegate* d) { delegate_ = d; }
  base::Date selectDate() const { return selectDate_; }
  bool isDefault() const { return isDefault_; }
  int maxHour() const { return maxHour_; }

  // Whether the date being edited lies within 366 days of now.
  bool isSelectDate() const;

  VTSelectCalendarView* calendarView() const { return calendarView_.get(); }
  ui::PickerView* timePicker() const { return timePicker_.get(); }
  ui::Button* selectButton() const { return selectButton_.get(); }
  ui::Button* cancelButton() const { return cancelButton_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }

  void pushCloseButton();
  void pushSelectButton();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
  std::shared_ptr<ui::View> pickerViewViewForRow(ui::PickerView& pickerView, int row, int component,
                                                 std::shared_ptr<ui::View> reusingView) override;
  double pickerViewWidthForComponent(ui::PickerView& pickerView, int component) override;
  void pickerViewDidSelectRow(ui::PickerView& pickerView, int row, int component) override;

  void didChangeDate(base::Date date) override;

 private:
  enum class ButtonStyle { Set, Clear, OutOfRange };
  void setButtonLook(ButtonStyle style);
  // The look after any change: "解除する" only while everything is as the picker opened.
  void refreshButtonLook();
  // The day the calendar selected at the hour and minute the wheels show.
  base::Date dateFromWheels() const;
  int wheelHour() const;
  int wheelMinute() const;

  std::optional<base::Date> currentDate_;
  int currentType_ = 0;
  int currentMode_ = 1;
  base::Date selectDate_;
  int selectType_ = 0;
  int mode_ = 1;
  bool isDefault_ = false;
  int maxHour_ = 24;
  VTSelectDateDelegate* delegate_ = nullptr;

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<VTSelectCalendarView> calendarView_;
  std::shared_ptr<ui::PickerView> timePicker_;
  std::shared_ptr<ui::Button> cancelButton_, selectButton_;
};
