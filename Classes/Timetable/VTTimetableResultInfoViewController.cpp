/*
 * Shows one departure of a timetable on a wheel, counts down to it, and passes it on to the
 * transit search, the one-train timetable, the alarm sheet, mail, LINE or a report. The wheel's
 * position is the shared state: selectedTrain() turns it into a node of timetable_, and the
 * count-down and most actions start from there. loadView() makes the toolbar and the count-down
 * label, which viewDidLoad() then styles and places among the other views. The timer runs from
 * appearance to disappearance and starts anew whenever the wheel settles on a row.
 */
#include "Timetable/VTTimetableResultInfoViewController.h"

#include <cstdio>

#include "Common/KeyValueString.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTSQLiteManager.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "Reminder/VTMailToManager.h"
#include "Timetable/VTDepartureClock.h"
#include "Timetable/VTDepartureMessageBody.h"
#include "Timetable/VTDeparturePanel.h"
#include "Timetable/VTTimetableAlermViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/Image.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/VTAppShell.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/border.h"

namespace {

using Doc = VTRouteDocument;
using Departure = VTTimetableDeparture;

const ui::Color kPanelLine = ui::Color::fromRGB255(193, 193, 193);
constexpr double kToolbarHeight = 44;
constexpr int kShareTag = 1;

}  // namespace

// ---- A row of the wheel ---------------------------------------------------------------------------

VTTimetableInfoPickerCell::VTTimetableInfoPickerCell(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  timeLabel_ = VTStyle::label(ui::Rect(0, 22, 320, 52), ui::Font("HelveticaNeue-Bold", 46),
                              VTDeparturePanel::textColor(), ui::TextAlignment::Center);
  kindLabel_ = std::make_shared<VTLabel>(ui::Rect(40, 80, 240, 20));
  sttoLabel_ = std::make_shared<VTLabel>(ui::Rect(40, 104, 240, 24));
  kindLabel_->setFont(ui::Font::boldSystemFont(15));
  sttoLabel_->setFont(ui::Font::boldSystemFont(19));
  // The two labels share colour, alignment and background; only their fonts differ, set above.
  for (const auto& label : {kindLabel_, sttoLabel_}) {
    label->setTextColor(VTDeparturePanel::textColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
  }
  addSubview(timeLabel_);
  addSubview(kindLabel_);
  addSubview(sttoLabel_);
}

void VTTimetableInfoPickerCell::registerLayout() {
  ui::Nib::registerViews(kNibName, [](ui::Responder*) -> std::vector<std::shared_ptr<ui::View>> {
    // The height is the same constant the screen reports as the wheel's row height, so cell and
    // row stay equal when it changes.
    return {std::make_shared<VTTimetableInfoPickerCell>(
        ui::Rect(0, 0, 320, VTTimetableResultInfoViewController::kRowHeight))};
  });
}

// ---- The screen ------------------------------------------------------------------------------------

VTTimetableResultInfoViewController::VTTimetableResultInfoViewController() {
  setNibName(kNibName);
  setTitle(kTitle);
}

VTTimetableResultInfoViewController::~VTTimetableResultInfoViewController() {
  // The timer's callback holds a bare this, so it must be cancelled before the object goes.
  stopTimer();
  // The sheet lives in the tab container's view and may outlast the screen.
  if (auto sheet = shareSheet_.lock(); sheet && sheet->delegate() == this) sheet->setDelegate(nullptr);
  // The wheel was given this screen as data source and delegate. It is held by a shared pointer
  // and can outlive the screen while someone else holds it, so both links are cut.
  if (pickerView_) {
    pickerView_->setDataSource(nullptr);
    pickerView_->setDelegate(nullptr);
  }
}

// Gives the departures the wheel shows, in the reply's order; a wheel row is an index into this
// list. The pointers lead into timetable_ and hold only until it is replaced or changed, so the
// list is built again on each call instead of being stored.
std::vector<const base::Value*> VTTimetableResultInfoViewController::trains() const {
  std::vector<const base::Value*> out;
  for (const base::Value* train : Doc::nodes(timetable_["timetableDataList"]["timetableData"])) {
    // A train at no time of the day would count down and be handed over at a made-up time.
    if (Departure::isServiceDayTime(*train)) out.push_back(train);
  }
  return out;
}

// Turns an index into the reply's full list into a wheel row by counting the kept trains before
// it. With four trains of which the second has no valid time, index 3 passes trains 0, 1 and 2,
// counts two of them and gives row 2. An index at a dropped train gives the row of the next kept
// one; a negative index gives 0, and one past the end gives the number of rows.
int VTTimetableResultInfoViewController::rowForIndex(int index) const {
  const auto all = Doc::nodes(timetable_["timetableDataList"]["timetableData"]);
  int row = 0;
  for (std::size_t i = 0; i < all.size() && static_cast<int>(i) < index; ++i) {
    if (Departure::isServiceDayTime(*all[i])) ++row;
  }
  return row;
}

const base::Value& VTTimetableResultInfoViewController::selectedTrain() const {
  // Until viewDidLoad() has made the wheel, the index handed in stands for the choice; afterwards
  // the wheel alone decides.
  const int row = pickerView_ ? pickerView_->selectedRowInComponent(0) : rowForIndex(selectIndex_);
  const auto all = trains();
  // An empty list or a row outside it yields the absent value, which callers test with isAbsent()
  // before they use a time.
  if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return base::Value::absent();
  return *all[static_cast<std::size_t>(row)];
}

// The day type as the reply words it. It is shown in the panel, given to the clock, and compared
// with the clock's Saturday and holiday labels to choose the DW parameter, so it must stay the raw
// text.
std::string VTTimetableResultInfoViewController::dayLabel() const { return Doc::text(info()["weekPattern"]); }

std::string VTTimetableResultInfoViewController::directionName() const {
  return Doc::text(info()["direction"]["directionName"]);
}

void VTTimetableResultInfoViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, ui::Screen::mainScreen().bounds().height() - 113));
  // Made here with a provisional frame; viewDidLoad() moves it into the count-down panel. The
  // dashes stay until the first tick of the timer writes a reading.
  countDownLabel_ = VTStyle::label(ui::Rect(0, 0, 120, 30), ui::Font("HelveticaNeue-Bold", 26),
                                   ui::Color::darkGray(), ui::TextAlignment::Left);
  countDownLabel_->setBackgroundColor(ui::Color::clear());
  countDownLabel_->setText("--:--:--");

  const double h = root->bounds().height();
  toolBarView_ = std::make_shared<ui::View>(ui::Rect(0, h - kToolbarHeight, 320, kToolbarHeight));
  // The button handlers are bound through a weak pointer, so the buttons do not own the screen
  // that owns them.
  base::WeakPtr<VTTimetableResultInfoViewController> weak = weakFactory_.weakPtr();
  auto share = VTStyle::imageButton(ui::Rect(8, 5, 64, 34), "btn_tl_01_1", "btn_tl_01_2");
  // pushToolBarButton() ignores senders without this tag, so the share button would do nothing if
  // it were left out.
  share->setTag(kShareTag);
  share->addTarget(base::bindWeak(weak, [this](ui::Control& sender) { pushToolBarButton(sender); }),
                   ui::ControlEventTouchUpInside);
  auto alarm = VTStyle::imageButton(ui::Rect(80, 5, 64, 34), "btn_tl_04_1", "btn_tl_04_2");
  alarm->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushAlertButton(); }), ui::ControlEventTouchUpInside);
  auto report = VTStyle::textButton(ui::Rect(248, 5, 64, 34), "報告");
  report->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushSendReport(); }), ui::ControlEventTouchUpInside);
  for (const auto& b : {share, alarm, report}) toolBarView_->addSubview(b);
  root->addSubview(toolBarView_);
  setView(root);
}

void VTTimetableResultInfoViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));
  ui::View& root = *view();
  root.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root.setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));

  // The revision line.
  revisionDateLabel_ = VTStyle::label(ui::Rect(0, 0, 320, 22), ui::Font::systemFont(9),
                                      ui::Color::fromRGB255(82, 88, 95), ui::TextAlignment::Center);
  revisionDateLabel_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("oth_a_20")));
  revisionDateLabel_->setShadowOffset(ui::Size(0, 0));
  const base::Value& revision = info()["revisionDate"];
  // Without a revision date the label gets no text. With 2031, 4 and 1 it reads "2031年 4月 1日 現在":
  // the year is padded to four digits, month and day are not padded.
  if (revision.isPresent()) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d年 %d月 %d日 現在", static_cast<int>(Doc::integer(revision["year"])),
                  static_cast<int>(Doc::integer(revision["month"])), static_cast<int>(Doc::integer(revision["day"])));
    revisionDateLabel_->setText(text);
  }
  root.addSubview(revisionDateLabel_);

  // The header panel.
  auto panel = panel_.build(ui::Rect(0, 22, 320, 93), kPanelLine,
                            Doc::text(info()["line"]["lineName"]) + " " + directionName(),
                            Doc::text(info()["station"]["stationName"]), dayLabel());
  border::setBottomBorderColor(*panel, kPanelLine, 0.5);
  root.addSubview(panel);

  // The wheel of the day type's trains.
  pickerView_ = std::make_shared<ui::PickerView>(ui::Rect(0, 115, 320, 162));
  pickerView_->setBackgroundColor(ui::Color::clear());
  pickerView_->setShowsSelectionIndicator(false);
  // Source and delegate are set before selectRow(), because the wheel learns its number of rows
  // from this screen.
  pickerView_->setDataSource(this);
  pickerView_->setDelegate(this);
  root.addSubview(pickerView_);
  // selectIndex_ counts in the reply's full list while the wheel leaves out trains without a valid
  // time, hence the conversion. From here on selectedTrain() follows the wheel, so this call
  // carries the opening choice over.
  pickerView_->selectRow(rowForIndex(selectIndex_), 0, false);

  // The count-down panel over the wheel's foot.
  auto countPanel = VTStyle::imageView(ui::Rect(0, pickerView_->frame().y() + 138, 320, 125), "oth_a_22");
  // An image view takes no touches by default, and then the two buttons inside it would get none
  // either.
  countPanel->setUserInteractionEnabled(true);
  auto caption =
      VTStyle::label(ui::Rect(53, 32, 80, 15), ui::Font::boldSystemFont(13), VTDeparturePanel::textColor());
  caption->setBackgroundColor(ui::Color::clear());
  caption->setText("出発時刻まで");
  countPanel->addSubview(caption);
  countDownLabel_->setFrame(ui::Rect(132, 20, 120, 30));
  countPanel->addSubview(countDownLabel_);
  base::WeakPtr<VTTimetableResultInfoViewController> weak = weakFactory_.weakPtr();
  // Shared look of the panel's two buttons; they differ in frame, title, images and shadow colour.
  auto panelButton = [](const ui::Rect& frame, const char* title, const char* normal, const char* highlighted,
                        const ui::Color& shadow) {
    auto button = VTStyle::imageButton(frame, normal, highlighted, 10, 10);
    button->setTitle(title);
    button->titleLabel().setFont(ui::Font::boldSystemFont(14));
    button->setTitleColor(ui::Color::white());
    button->setTitleShadowColor(shadow);
    button->titleLabel().setShadowOffset(ui::Size(0, 0));
    return button;
  };
  auto transit = panelButton(ui::Rect(16, 67, 140, 39), "乗換案内", "btn_a_47_1", "btn_a_47_2", ui::Color::white());
  transit->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushMoveTransitButton(); }),
                     ui::ControlEventTouchUpInside);
  auto oneTrain = panelButton(ui::Rect(164, 67, 140, 39), "一列車時刻表", "btn_a_46_1", "btn_a_46_2", ui::Color::black());
  oneTrain->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushTrainTimeTableButton(); }),
                      ui::ControlEventTouchUpInside);
  countPanel->addSubview(transit);
  countPanel->addSubview(oneTrain);
  root.addSubview(countPanel);

  // An image tiled as a pattern colour fills the bar at whatever width the flexible mask below
  // gives it.
  toolBarView_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_tl_01")));
  // The flexible top margin keeps the bar at the bottom edge when the root view is resized from
  // the height assumed in loadView().
  toolBarView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  // The bar was added in loadView(), before the views above, and would otherwise lie beneath them
  // where they overlap.
  root.bringSubviewToFront(toolBarView_.get());
  navigationItem().setTitle(kTitle);
}

void VTTimetableResultInfoViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // Also runs on the way back from a pushed screen, since viewDidDisappear() stopped the timer
  // when this one was covered.
  refreshTimer();
}

void VTTimetableResultInfoViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  stopTimer();
}

// ---- The wheel ------------------------------------------------------------------------------------------

int VTTimetableResultInfoViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

int VTTimetableResultInfoViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, int) {
  // Counts the filtered list, the same one that rows are looked up in, so row numbers and count
  // agree.
  return static_cast<int>(trains().size());
}

double VTTimetableResultInfoViewController::pickerViewRowHeightForComponent(ui::PickerView&, int) {
  return kRowHeight;
}

std::shared_ptr<ui::View> VTTimetableResultInfoViewController::pickerViewViewForRow(ui::PickerView&, int row, int,
                                                                                    std::shared_ptr<ui::View> reusing) {
  // The wheel may offer an old view for reuse. If there is none, or it is of another type, the
  // cast gives null and a new cell is made from the registered layout.
  auto cell = std::dynamic_pointer_cast<VTTimetableInfoPickerCell>(reusing);
  if (!cell) {
    cell = ui::Nib::firstViewNamed<VTTimetableInfoPickerCell>(VTTimetableInfoPickerCell::kNibName, this);
    cell->setBackgroundColor(ui::Color::clear());
  }
  const auto all = trains();
  // A row outside the list returns the cell without filling it, so a reused cell keeps its earlier
  // texts.
  if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return cell;
  const base::Value& train = *all[static_cast<std::size_t>(row)];
  // The texts are set on each call, because a reused cell still carries those of another train.
  cell->timeLabel()->setText(Departure::wheelTime(train));
  cell->kindLabel()->setText(Departure::kind(train));
  cell->kindLabel()->setIsAnimation(true);
  cell->sttoLabel()->setText(Departure::boundFor(train, info()));
  cell->sttoLabel()->setIsAnimation(true);
  return cell;
}

// The wheel has settled on another train, so the departure time is worked out again and the timer
// restarted.
void VTTimetableResultInfoViewController::pickerViewDidSelectRow(ui::PickerView&, int, int) { refreshTimer(); }

// ---- The count-down ----------------------------------------------------------------------------------------

void VTTimetableResultInfoViewController::refreshTimer() {
  const base::Value& train = selectedTrain();
  // Comes before the test for an absent train, so that an empty wheel leaves no timer running, and
  // before scheduling, so that two timers never run side by side.
  stopTimer();
  if (train.isAbsent()) return;
  // Worked out once per choice and kept; the ticks only compare it with the current time.
  departureSecond_ = VTDepartureClock::departureSecond(Departure::hour(train), Departure::minute(train));
  // The label's next text comes with the first tick. Cancelled when the
  // screen disappears and in its destructor.
  timer_ = base::RunLoop::main().scheduleRepeating(kTimerInterval, [this] { refreshCountDown(); });
}

void VTTimetableResultInfoViewController::stopTimer() {
  if (timer_) base::RunLoop::main().cancel(timer_);
  // Zero means that no timer is running, which makes a second call, such as the destructor's after
  // viewDidDisappear(), do nothing.
  timer_ = 0;
}

void VTTimetableResultInfoViewController::refreshCountDown() {
  const base::Value& gen = info()["genDate"];
  // Stays empty when the reply has no generation date, so the clock can tell a missing date from a
  // real one.
  std::optional<std::string> genDate;
  if (gen.isPresent()) {
    char text[32];
    // Year, month and day are padded and joined without separators: 2031, 4 and 1 become
    // "20310401".
    std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(Doc::integer(gen["year"])),
                  static_cast<int>(Doc::integer(gen["month"])), static_cast<int>(Doc::integer(gen["day"])));
    genDate = text;
  }
  const auto reading = VTDepartureClock::countDown(base::Date::now(), departureSecond_, genDate, dayLabel(),
                                                   VTSQLiteManager::sharedManager());
  // Text and colour come from the same reading, so they change together at each tick.
  countDownLabel_->setText(reading.text);
  countDownLabel_->setTextColor(reading.color);
}

// ---- Actions -------------------------------------------------------------------------------------------------

void VTTimetableResultInfoViewController::pushMoveTransitButton() {
  const base::Value& train = selectedTrain();
  if (train.isAbsent()) return;
  const std::int64_t station = Doc::attr(info()["station"], "code").intValue();
  // The wheel knows only a time of day and the timetable a day type. The clock combines both with
  // the current moment and the database into the date to hand over.
  const auto date = VTDepartureClock::handOverDate(base::Date::now(), dayLabel(), Departure::hour(train),
                                                   Departure::minute(train), VTSQLiteManager::sharedManager());
  // Without a running app shell there is nobody to take the search, and the tap does nothing.
  if (VTAppShell* shell = VTAppShell::current()) shell->sendTransitFromStationCode(station, date);
}

// Builds the request of the one-train screen from this screen's own parameters, then overwrites
// the four keys that depend on the chosen train. Callers make sure first that a train is selected,
// as its hour and minute are read without a test.
base::Value VTTimetableResultInfoViewController::oneTrainParams() const {
  const base::Value& train = selectedTrain();
  // Works on a clone, so that setting the keys below leaves params_ as it was; the report form
  // still sends that one. If params_ is no dictionary, an empty one is the base.
  base::Value params = params_.isDictionary() ? params_.clone() : base::Value::dictionary();
  const std::string label = dayLabel();
  // Saturday gives "1", holiday "2", and any other label, an empty one included, "0".
  const char* dw = label == VTDepartureClock::kSaturday ? "1" : label == VTDepartureClock::kHoliday ? "2" : "0";
  char time[16];
  // Two digits each without a colon: 7 and 5 give "0705".
  std::snprintf(time, sizeof time, "%02d%02d", Departure::hour(train), Departure::minute(train));
  // A value the reply lacks removes its key.
  const base::Value& key = train["trainTimetableKey"][Doc::kText];
  const base::Value& code = Doc::attr(info()["station"], "code");
  // Removing the key matters because the base is a copy: a TX already in params_ would otherwise
  // be sent along with a different train.
  params.set("TX", key.isPresent() ? base::Value(key.text()) : base::Value());
  params.set("SF", code.isPresent() ? base::Value(code.text()) : base::Value());
  params.set("DW", dw);
  params.set("TM", std::string(time));
  return params;
}

void VTTimetableResultInfoViewController::pushTrainTimeTableButton() {
  ui::NavigationController* navigation = navigationController();
  // Tested before the screen is made, since oneTrainParams() relies on a selected train.
  if (!navigation || selectedTrain().isAbsent()) return;
  auto screen =
      ui::Nib::instantiateViewController<VTTimetableTrainViewController>(VTTimetableTrainViewController::kNibName);
  screen->setParams(oneTrainParams());
  // The new screen gets a clone of the node, so what it holds does not depend on this screen's
  // timetable_.
  screen->setSelectStation(selectedTrain().clone());
  navigation->pushViewController(screen, true);
}

void VTTimetableResultInfoViewController::pushToolBarButton(ui::Control& sender) {
  if (sender.tag() != kShareTag) return;
  VTAppShell* shell = VTAppShell::current();
  ui::View* tabs = shell ? shell->tabContainerView() : nullptr;
  if (!tabs) return;
  auto sheet = ui::ActionSheet::make("連携", this, "閉じる", "", {"メールで送る", "LINEで送る"});
  sheet->setTag(1);
  // Kept weakly, as the sheet belongs to the view it is shown in; the destructor uses this to take
  // itself off as the delegate.
  shareSheet_ = sheet;
  sheet->showInView(tabs);
}

void VTTimetableResultInfoViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // The closing button reports here too and is sorted out first. The other indexes follow the
  // order of the titles given in pushToolBarButton(): 0 is mail, 1 is LINE.
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  if (buttonIndex == 0) sendMail();
  if (buttonIndex == 1) sendLine();
}

void VTTimetableResultInfoViewController::sendMail() {
  const base::Value& train = selectedTrain();
  VTMailToManager::sharedManager().sendMailTo(
      *this, VTDepartureMessageBody::subject(train),
      VTDepartureMessageBody::body(train, panel_.stationLabel()->text(), Doc::text(info()["line"]["lineName"]),
                                   directionName(), panel_.weekLabel()->text(), revisionDateLabel_->text()));
}

void VTTimetableResultInfoViewController::sendLine() {
  const base::Value& train = selectedTrain();
  VTMailToManager::sharedManager().sendLineTo(
      this,
      VTDepartureMessageBody::body(train, panel_.stationLabel()->text(), Doc::text(info()["line"]["lineName"]),
                                   directionName(), panel_.weekLabel()->text(), revisionDateLabel_->text()));
}

void VTTimetableResultInfoViewController::pushAlertButton() {
  auto sheet =
      ui::Nib::instantiateViewController<VTTimetableAlermViewController>(VTTimetableAlermViewController::kNibName);
  // The sheet gets the whole timetable rather than one train, together with an index that counts
  // in the reply's unfiltered list, not in wheel rows.
  sheet->setTimetable(timetable_);
  sheet->setSelectIndex(selectIndex_);
  presentViewController(sheet, true);
}

void VTTimetableResultInfoViewController::pushSendReport() {
  auto form = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
  if (!form) return;
  // The report carries this timetable's own request parameters, flattened to a key-value string,
  // and not the train chosen on the wheel.
  form->setPkey(keyValueString(params_));
  form->setFunction(VTFeedbackRequest::kTimetable);
  presentViewController(form, true);
}
