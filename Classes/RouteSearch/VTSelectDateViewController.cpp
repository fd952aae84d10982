/*
 * Edits one moment, selectDate_, through a calendar and three wheels. viewWillAppear copies the
 * incoming currentDate_ into it and sets the controls; after that the calendar reports through
 * didChangeDate and the wheels through pickerViewDidSelectRow, and both update selectDate_ and
 * then the button. The button's title decides whether pushSelectButton clears or chooses. In the
 * first-train and last-train modes the hour and minute wheels hold one placeholder row, so the
 * time must then come from selectDate_ and not from them.
 */
#include "RouteSearch/VTSelectDateViewController.h"

#include <cmath>

#include "Base/Calendar.h"
#include "Common/AddFormatter.h"
#include "Common/VTSystemVersion.h"
#include "RouteSearch/VTSelectDatePickerLabel.h"
#include "UI/Image.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

// Rows of the hour and minute wheels in the normal mode: enough to turn
// either way for a long time, each shown modulo 24 or 60.
constexpr int kMinuteRows = 6000;
// A multiple of 24 in the middle of the 2400 hour rows, so adding an hour gives a row that shows
// it: 14 becomes row 1214, and 1214 % 24 = 14.
constexpr int kMiddleHourRowBase = 24 * 50;
// Likewise a multiple of 60: minute 35 becomes row 3035.
constexpr int kMiddleMinuteRowBase = 3000;
constexpr const char* kTypeWords[] = {"始発", "出発", "到着", "終電"};
constexpr const char* kNoTime = "----";

// The seconds of the given day are kept; only hour and minute are replaced.
base::Date withTime(base::Date day, int hour, int minute) {
  const auto c = base::calendar::components(day);
  return base::calendar::dateFrom(c.year, c.month, c.day, hour, minute, c.second);
}

}  // namespace

VTSelectDateViewController::VTSelectDateViewController() = default;

bool VTSelectDateViewController::isSelectDate() const {
  // The fraction is cut off before the comparison, so 31,622,400.7 seconds still passes, for past
  // and future dates alike.
  const double seconds = std::trunc(selectDate_.timeIntervalSince(base::Date::now()));
  return std::fabs(seconds) <= kSelectableSeconds;
}

void VTSelectDateViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

  navigationBar_ = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, 320, ui::NavigationBar::kHeight));
  // A dark bar under the white title on every system.
  navigationBar_->setBarTintColor(VTColor::darkBar());
  auto item = std::make_shared<ui::NavigationItem>("日時指定");
  cancelButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, 30));
  cancelButton_->setTitle("閉じる");
  cancelButton_->titleLabel().setFont(VTFont::light(15));
  cancelButton_->setTitleColor(ui::Color::white());
  cancelButton_->addTarget([this](ui::Control&) { pushCloseButton(); }, ui::ControlEventTouchUpInside);
  selectButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 70, 30));
  selectButton_->titleLabel().setFont(VTFont::light(15));
  selectButton_->addTarget([this](ui::Control&) { pushSelectButton(); }, ui::ControlEventTouchUpInside);
  item->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(cancelButton_));
  item->setRightBarButtonItem(ui::BarButtonItem::withCustomView(selectButton_));
  navigationBar_->setItems({item});
  root->addSubview(navigationBar_);

  // The height of 270 is provisional: createViewDate fits it to the number of weeks when the
  // screen appears.
  calendarView_ = std::make_shared<VTSelectCalendarView>(ui::Rect(0, 64, 320, 270));
  root->addSubview(calendarView_);

  timePicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
  // The rows are drawn light on the screen's dark backdrop.
  timePicker_->setBackgroundColor(ui::Color::clear());
  root->addSubview(timePicker_);
  setView(root);
}

void VTSelectDateViewController::viewDidLoad() {
  ui::View& root = *view();
  root.setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_a_02")));
  ui::Rect f = timePicker_->frame();
  f.size.height = kWheelHeight;
  // On a root 480 high the wheels start at 480 - 162 = 318; the flexible top margin then keeps
  // them at the bottom edge.
  f.origin.y = root.bounds().height() - kWheelHeight;
  timePicker_->setFrame(f);
  timePicker_->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  timePicker_->setDataSource(this);
  timePicker_->setDelegate(this);
  navigationBar_->backgroundGray(true);
  ui::TitleTextAttributes title;
  title.font = VTFont::light(20);
  title.color = ui::Color::white();
  title.shadowColor = ui::Color::clear();
  title.shadowOffset = ui::Size(0, 0);
  navigationBar_->setTitleTextAttributes(title);
  calendarView_->setDelegate(this);
}

void VTSelectDateViewController::viewWillAppear(bool) {
  // Has to be read before the next line fills in the present time, or a picker opened without a
  // date could not be told from one opened with it.
  isDefault_ = !currentDate_.has_value();
  if (!currentDate_) currentDate_ = base::Date::now();
  selectDate_ = *currentDate_;

  // The row counts depend on mode_, so they are renewed before rows are selected.
  timePicker_->reloadAllComponents();
  if (mode_ == VTTransitSearchMode::kFirstTrain) {
    timePicker_->selectRow(0, kTypeComponent, false);
  } else if (mode_ == VTTransitSearchMode::kLastTrain) {
    timePicker_->selectRow(3, kTypeComponent, false);
  } else {
    const auto c = base::calendar::components(selectDate_);
    timePicker_->selectRow(c.hour + kMiddleHourRowBase, kHourComponent, false);
    timePicker_->selectRow(c.minute + kMiddleMinuteRowBase, kMinuteComponent, false);
    // Type 0 is row 1, "出発"; any other type is row 2, "到着".
    timePicker_->selectRow(selectType_ != 0 ? 2 : 1, kTypeComponent, false);
  }
  calendarView_->createViewDate(*currentDate_);
  calendarView_->setDelegate(this);

  if (!isDefault_ && selectType_ == currentType_) {
    setButtonLook(ButtonStyle::Clear);
  } else {
    setButtonLook(isSelectDate() ? ButtonStyle::Set : ButtonStyle::OutOfRange);
  }
}

// The title is more than a look, as pushSelectButton tests it. OutOfRange keeps the choosing
// title, so that a push still reaches the range check and its toast.
void VTSelectDateViewController::setButtonLook(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Clear:
      selectButton_->setTitle(kClearTitle);
      selectButton_->setTitleColor(ui::Color::red());
      break;
    case ButtonStyle::Set:
      selectButton_->setTitle(kSetTitle);
      selectButton_->setTitleColor(VTColor::systemBlue());
      break;
    case ButtonStyle::OutOfRange:
      selectButton_->setTitle(kSetTitle);
      selectButton_->setTitleColor(ui::Color::white(0.4));
      break;
  }
}

void VTSelectDateViewController::refreshButtonLook() {
  // Comparing text down to the minute leaves seconds out: 09:30:10 and 09:30:45 count as the same
  // time.
  const char* pattern = "yyyyMMdd HHmm";
  // isDefault_ keeps a picker opened without a date from offering to clear one. Turning everything
  // back to the opening values brings the clearing title back.
  const bool unchanged =
      !isDefault_ && currentDate_ &&
      AddFormatter::stringWithFormat(*currentDate_, pattern) == AddFormatter::stringWithFormat(selectDate_, pattern) &&
      selectType_ == currentType_ && mode_ == currentMode_;
  if (unchanged) {
    setButtonLook(ButtonStyle::Clear);
  } else {
    setButtonLook(isSelectDate() ? ButtonStyle::Set : ButtonStyle::OutOfRange);
  }
}

// Meaningful only in the normal mode; the single placeholder row of the other modes would read as
// hour 0.
int VTSelectDateViewController::wheelHour() const {
  return timePicker_->selectedRowInComponent(kHourComponent) % maxHour_;
}

int VTSelectDateViewController::wheelMinute() const {
  return timePicker_->selectedRowInComponent(kMinuteComponent) % 60;
}

base::Date VTSelectDateViewController::dateFromWheels() const {
  return withTime(calendarView_->selectDate(), wheelHour(), wheelMinute());
}

int VTSelectDateViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) {
  if (component == kTypeComponent) return 4;
  // One row for the placeholder, so there is nothing to turn.
  if (mode_ != VTTransitSearchMode::kNormal) return 1;
  return component == kHourComponent ? maxHour_ * 100 : kMinuteRows;
}

double VTSelectDateViewController::pickerViewWidthForComponent(ui::PickerView&, int component) {
  return component == kTypeComponent ? 110 : 90;
}

std::shared_ptr<ui::View> VTSelectDateViewController::pickerViewViewForRow(ui::PickerView& pickerView, int row,
                                                                           int component,
                                                                           std::shared_ptr<ui::View> reusingView) {
  // The cast gives null for a missing view as well as for one of another type, and a new label is
  // made in both cases. A reused label may still carry old contents, so texts, fonts and colour
  // are set anew below.
  auto label = std::dynamic_pointer_cast<VTSelectDatePickerLabel>(reusingView);
  if (!label) {
    const ui::Size size = pickerView.rowSizeForComponent(component);
    label = std::make_shared<VTSelectDatePickerLabel>(ui::Rect(0, 0, size.width, size.height));
    label->setBackgroundColor(ui::Color::clear());
  }
  label->setStringColor(VTSystemVersion::isAbove("7.0") ? ui::Color::white() : ui::Color::white(0.2));
  if (component == kTypeComponent) {
    label->setString(row >= 0 && row < 4 ? kTypeWords[row] : kNoTime);
    label->setUnit("");
    label->setStringFont(VTFont::light(18));
    label->setUnitFont(VTFont::hiraKakuBold(15));
  } else {
    if (mode_ != VTTransitSearchMode::kNormal) {
      label->setString(kNoTime);
      label->setUnit("");
    } else if (component == kHourComponent) {
      label->setString(std::to_string(row % maxHour_));
      label->setUnit(" 時");
    } else {
      label->setString(std::to_string(row % 60));
      label->setUnit(" 分");
    }
    label->setStringFont(VTFont::light(23));
    label->setUnitFont(VTFont::light(14));
  }
  label->setNeedsDisplay();
  return label;
}

void VTSelectDateViewController::pickerViewDidSelectRow(ui::PickerView& pickerView, int row, int component) {
  // Landing on a placeholder row must not overwrite the time kept in selectDate_.
  if (component != kTypeComponent && mode_ != VTTransitSearchMode::kNormal) return;
  if (component == kTypeComponent) {
    if (row == 1 || row == 2) {
      // Rows 1 and 2 are types 0 and 1.
      selectType_ = row - 1;
      mode_ = VTTransitSearchMode::kNormal;
      // mode_ is already normal here, so the reload brings back the full row counts that the
      // selectRow calls below need.
      pickerView.reloadComponent(kHourComponent);
      pickerView.reloadComponent(kMinuteComponent);
      // The wheels lost their position while they showed placeholders; selectDate_ still has the
      // time.
      const auto c = base::calendar::components(selectDate_);
      pickerView.selectRow(c.hour, kHourComponent, false);
      pickerView.selectRow(c.minute, kMinuteComponent, false);
    } else {
      selectType_ = 0;
      mode_ = row == 3 ? VTTransitSearchMode::kLastTrain : VTTransitSearchMode::kFirstTrain;
      pickerView.reloadComponent(kHourComponent);
      pickerView.reloadComponent(kMinuteComponent);
    }
  } else if (component == kMinuteComponent) {
    // Jumps back to the middle without a visible change, so the wheel does not run out of rows:
    // row 3095 shows 35 and becomes 3035.
    pickerView.selectRow(row % 60 + kMiddleMinuteRowBase, kMinuteComponent, false);
    const auto c = base::calendar::components(selectDate_);
    selectDate_ = withTime(selectDate_, c.hour, row % 60);
  } else {
    // Same jump for hours: row 1225 shows 1 and becomes 1201.
    pickerView.selectRow(row % maxHour_ + kMiddleHourRowBase, kHourComponent, false);
    selectDate_ = dateFromWheels();
  }
  refreshButtonLook();
}

void VTSelectDateViewController::didChangeDate(base::Date date) {
  if (mode_ == VTTransitSearchMode::kNormal) {
    selectDate_ = withTime(date, wheelHour(), wheelMinute());
  } else {
    // The wheels show no time in these modes, so the new day takes over the hour and minute edited
    // before.
    const auto c = base::calendar::components(selectDate_);
    selectDate_ = withTime(date, c.hour, c.minute);
  }
  refreshButtonLook();
}

void VTSelectDateViewController::pushCloseButton() { dismissViewController(true); }

void VTSelectDateViewController::pushSelectButton() {
  if (!delegate_) {
    dismissViewController(true);
    return;
  }
  // Clearing comes before the range check, so a date that has moved out of range can still be
  // removed.
  if (selectButton_->titleForState(ui::ControlStateNormal) == kClearTitle) {
    delegate_->deleteDateType(VTTransitDateType::kCleared);
    dismissViewController(true);
    return;
  }
  // Takes what the controls show at the moment of the push. The other modes skip this, since their
  // placeholder rows would turn the time into 0:00.
  if (mode_ == VTTransitSearchMode::kNormal) selectDate_ = dateFromWheels();
  if (!isSelectDate()) {
    VTToast::sharedManager().showToast(kOutOfRangeMessage, 2.0);
    // Leaves the screen open so that another date can be picked.
    return;
  }
  delegate_->selectDateTypeMode(selectDate_, selectType_, mode_);
  VTToast::sharedManager().showToast(kClearHintMessage, 2.0);
  dismissViewController(true);
}
