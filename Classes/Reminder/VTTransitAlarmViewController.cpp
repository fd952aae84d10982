/*
 * Shows the alarm points of a route, keeps their lead times within what the clock still allows,
 * and hands them to VTTransitAlarmManager to be set or cancelled. setRoute builds the points from
 * the legs; once the screen has appeared, decideRouteMode or decideListMode compares them with the
 * registered alarms and may replace them with the stored ones. From then on a repeating timer runs
 * refreshTableView, which applies the lead time rule to each row before the table is redrawn.
 * isDelete_ decides what the bar button does: it cancels while true and sets while false. Changing
 * a lead time turns it to false.
 */
#include "Reminder/VTTransitAlarmViewController.h"

#include <cstdio>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Common/AddFormatter.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTLineEntry.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteEntry.h"
#include "Model/VTTransitAlarmPoint.h"
#include "Model/VTTransitResultArchive.h"
#include "Reminder/VTAlarmTableViewCell.h"
#include "Reminder/VTTransitAlarmManager.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"
#include "View/VTAppShell.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

using Doc = VTRouteDocument;
using Point = VTTransitAlarmPoint;
using MutablePoint = VTMutableTransitAlarmPoint;

constexpr const char* kTitle = "乗換アラーム";
constexpr const char* kSet = "設定";
constexpr const char* kCancelAlarms = "解除";
constexpr const char* kNoAlarm = "鳴らさない";
// Must match the layout getDateString prints, since getAlarm parses that text with this format.
constexpr const char* kDateFormat = "yyyy/MM/dd HH:mm";
// In seconds. Each tick lowers lead times that have just become impossible and updates which rows
// look active.
constexpr double kTimerInterval = 1.0;

constexpr const char* kSetMessage = "アラームをセットしました";
constexpr const char* kDeletedMessage = "アラームを解除しました";
constexpr const char* kOutOfTimeMessage = "指定されたルートはアラーム登録時間外です";
// What kept every alarm from ringing when none could be set.
constexpr const char* kNotPermittedMessage =
    "通知が許可されていないため、アラームをセットできませんでした。\n設定で通知を許可してください。";
constexpr const char* kNoTimeMessage = "時刻を読み取れないため、アラームをセットできませんでした。";
constexpr const char* kPassedMessage = "アラームの時刻を過ぎているため、アラームをセットできませんでした。";
constexpr const char* kPartlySetMessage = "時刻を読み取れない地点を除いてアラームをセットしました";

std::optional<base::Date> baseTime(const base::Value& point, std::size_t row) {
  return VTTransitAlarmManager::baseTime(point, row);
}

// Both the offered choices and the answer of the sheet are looked up here by row, so a button's
// position means the same lead time in both places.
const std::vector<std::string>& choicesOf(std::size_t row) {
  return row == 0 ? VTTransitAlarmViewController::arrivalSetTimeArray()
                  : VTTransitAlarmViewController::transferSetTimeArray();
}

// Gives seconds, the unit addingSeconds takes: "10" becomes 600.
double minutes(const std::string& text) { return static_cast<double>(base::Value(text).intValue()) * 60; }

}  // namespace

void VTTransitAlarmViewController::registerLayouts() {
  ui::Nib::registerViewController(kNibName, [] { return std::make_shared<VTTransitAlarmViewController>(); });
  ui::Storyboard::registerScene(kStoryboardName, kSceneIdentifier,
                                [] { return std::make_shared<VTTransitAlarmViewController>(); });
  ui::Storyboard::setInitialScene(kStoryboardName, kSceneIdentifier);
}

VTTransitAlarmViewController::VTTransitAlarmViewController() { setTitle(kTitle); }

// The timer task holds a bare pointer to this screen, so it must not outlive it. A timer_ of 0
// means no task is running.
VTTransitAlarmViewController::~VTTransitAlarmViewController() {
  if (timer_) base::RunLoop::main().cancel(timer_);
}

// Used for row 0, the departure. "0" has to stay first, as it stands for the silent choice in the
// sheet, and the rest must rise, because the searches below rely on that order. It must also
// contain the default "10" that getAlarm gives a departure.
const std::vector<std::string>& VTTransitAlarmViewController::arrivalSetTimeArray() {
  static const std::vector<std::string> choices = {"0", "5", "10", "15", "30"};
  return choices;
}

// Used for every row after the first, under the same rules: "0" first, then rising. It holds the
// default "1" that getAlarm gives transfers and the arrival.
const std::vector<std::string>& VTTransitAlarmViewController::transferSetTimeArray() {
  static const std::vector<std::string> choices = {"0", "1", "3", "5", "10"};
  return choices;
}

// ---- Points ------------------------------------------------------------------------------------

std::string VTTransitAlarmViewController::getDateString(const base::Value& date, const base::Value& time) {
  // Zero padding keeps the text in the fixed layout of kDateFormat: year 2024, month 3, day 5,
  // hour 7, minute 9 gives "2024/03/05 07:09". snprintf cuts off whatever would exceed the buffer.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld %02lld:%02lld", static_cast<long long>(Doc::integer(date["year"])),
                static_cast<long long>(Doc::integer(date["month"])), static_cast<long long>(Doc::integer(date["day"])),
                static_cast<long long>(Doc::integer(time["hour"])), static_cast<long long>(Doc::integer(time["min"])));
  return buf;
}

// Which leg is absent decides the kind of point: no leg before makes the departure, no leg after
// makes the arrival, both present make a transfer, and with neither there is no point at all. The
// setters of p write into point, which is what is returned.
base::Value VTTransitAlarmViewController::getAlarm(const base::Value* before, const base::Value* after) {
  if (!before && !after) return base::Value();
  auto moment = [](const base::Value& station) {
    return AddFormatter::dateWithFormat(kDateFormat, getDateString(station["date"], station["time"]));
  };
  base::Value point = base::Value::dictionary();
  const MutablePoint p(point);
  if (!before) {
    const VTLineEntry first(*after);
    p.setType(Point::kTypeDeparture);
    p.setStationName(first.stationFrom().name());
    p.setDepartureTime(moment((*after)[VTLineEntry::kStationFrom]));
    p.setNextLineName(first.lineName());
    p.setSetTime("10");
  } else if (!after) {
    const VTLineEntry last(*before);
    p.setType(Point::kTypeArrival);
    p.setStationName(last.stationTo().name());
    p.setArrivalTime(moment((*before)[VTLineEntry::kStationTo]));
    p.setSetTime("1");
  } else {
    p.setType(Point::kTypeTransfer);
    // A transfer takes its name and arrival from the end of the leg before, and its departure and
    // line from the start of the leg after. The departure does not time this alarm, but
    // possibleChoices needs it as the limit for the next row.
    p.setStationName(VTLineEntry(*before).stationTo().name());
    p.setDepartureTime(moment((*after)[VTLineEntry::kStationFrom]));
    p.setArrivalTime(moment((*before)[VTLineEntry::kStationTo]));
    p.setNextLineName(VTLineEntry(*after).lineName());
    p.setSetTime("1");
  }
  return point;
}

// Walks the legs in pairs. With three legs of which the first two are the same train, it adds the
// departure, nothing between the first two, a transfer before the third, and the arrival: three
// points. A route without legs gives an empty list.
base::Value VTTransitAlarmViewController::getAlarmList(const base::Value& route) {
  base::Value list = base::Value::array();
  const std::vector<const base::Value*> legs = VTRouteEntry(route).lines();
  const base::Value* before = nullptr;
  for (const base::Value* leg : legs) {
    // One train under several line names makes no transfer.
    if (!before || !VTLineEntry(*leg).isSameTrain(*before)) list.append(getAlarm(before, leg));
    // Moves on even when no point was added, so a leg is compared with its direct neighbour and
    // the arrival comes from the last leg.
    before = leg;
  }
  if (before) list.append(getAlarm(before, nullptr));
  return list;
}

void VTTransitAlarmViewController::setRoute(const base::Value* route) {
  route_.reset();
  if (route) route_ = route->clone();
  // Points already present are kept, so setting a route again does not throw away lead times the
  // user has chosen. A null route clears route_ but leaves the points.
  if (points_.empty() && route_) points_ = getAlarmList(*route_);
}

// ---- Lead times ----------------------------------------------------------------------------------

std::optional<std::string> VTTransitAlarmViewController::largestPossible(const base::Value& points, std::size_t row,
                                                                         base::Date now) {
  const std::optional<base::Date> base = baseTime(points[row], row);
  if (!base) return std::nullopt;
  const std::vector<std::string>& choices = choicesOf(row);
  // Searches from the largest choice down and stops before index 0, the silent one, which also
  // keeps the unsigned counter from wrapping. For a departure at 10:12 and a time now of 10:00, 30
  // and 15 fail and 10 is returned. The comparison is strict: at a departure of 10:10 the answer
  // would be 5.
  for (std::size_t k = choices.size() - 1; k >= 1; --k) {
    if (now.addingSeconds(minutes(choices[k])) < *base) return choices[k];
  }
  return std::nullopt;
}

std::vector<std::string> VTTransitAlarmViewController::possibleChoices(const base::Value& points, std::size_t row,
                                                                       base::Date now) {
  std::vector<std::string> out;
  const std::optional<base::Date> base = baseTime(points[row], row);
  if (!base) return out;
  // Row 0 has nothing before it. For later rows a missing previous departure makes every choice
  // impossible, so the result is empty.
  const std::optional<base::Date> previousDeparture =
      row == 0 ? std::nullopt : Point(points[row - 1]).departureTime();
  const std::vector<std::string>& choices = choicesOf(row);
  for (std::size_t k = 1; k < choices.size(); ++k) {
    const double lead = minutes(choices[k]);
    bool possible = now.addingSeconds(lead) < *base;
    // A transfer's or the arrival's alarm must ring after the previous departure.
    if (row > 0) possible = possible && previousDeparture && previousDeparture->addingSeconds(lead) < *base;
    // A longer lead fails wherever a shorter one has failed, so the search can stop. The result is
    // thus an unbroken run from choices[1], which lets the sheet's button index serve as the index
    // into the choices. With a previous departure at 10:00, an arrival at 10:04 and an earlier
    // time now, 1 and 3 pass and 5 ends the loop.
    if (!possible) break;
    out.push_back(choices[k]);
  }
  return out;
}

// Only ever shortens a lead time. For a transfer arriving at 10:30 with a lead of 5, at 10:26 the
// largest possible is 3, so the point drops to 3 with a notice. At 10:29:30 nothing fits and it
// falls silently to "0".
void VTTransitAlarmViewController::applyLeadTimeRule(std::size_t row) {
  base::Value& point = points_.child(row);
  const MutablePoint p(point);
  const std::optional<std::string> largest = largestPossible(points_, row, base::clock().now());
  if (!largest) {
    p.setSetTime("0");
    return;
  }
  // After the change the lead equals the largest possible one, so the next timer ticks stay quiet
  // until the limit drops again.
  if (p.leadMinutes() > base::Value(*largest).intValue()) {
    p.setSetTime(*largest);
    showAlert(kAlertLeadTime, "設定時間を過ぎましたので\n" + p.stationName() + "の設定時間を" + *largest + "分前に変更します",
              "OK");
  }
}

bool VTTransitAlarmViewController::isRowActive(std::size_t row) const {
  return largestPossible(points_, row, base::clock().now()).has_value();
}

// ---- Views ---------------------------------------------------------------------------------------

void VTTransitAlarmViewController::loadView() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  auto root = VTStyle::view(screen, ui::Color::white());
  // On these systems the view reaches under the status bar, so the bar gets 20 points more and the
  // table starts at 64 instead of 44.
  const double s = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  bar_ = VTStyle::navigationBar(screen.width(), kTitle, s);
  bar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  // The bar belongs to this screen's view, so the screen outlives its buttons.
  bar_->topItem()->setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](auto&) { cancelButton(); }));
  // Kept in a member because barButton later hands it out for changes of title and state.
  ownButton_ = VTStyle::barButton(kSet, [this](auto&) { setButton(); });
  bar_->topItem()->setRightBarButtonItem(ownButton_);
  root->addSubview(bar_);

  const double top = s + 44;
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, screen.width(), screen.height() - top),
                                               ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setBackgroundColor(ui::Color::fromRGB255(222, 223, 224));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
}

void VTTransitAlarmViewController::viewDidLoad() {
  // Route mode keeps what loadView has built. bar_ and tableView_ used below exist only because
  // loadView ran first.
  if (!isListMode()) return;
  // List mode: the stack's bar with "解除"; the registered alarms are for cancelling.
  bar_->setHidden(true);
  tableView_->setFrame(view()->bounds());
  navigationItem().setTitle(kTitle);
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle(kCancelAlarms, ui::BarButtonItemStyle::Done, [this](auto&) { alarmSetButton(); }));
  // The list holds alarms already registered, so the button starts out cancelling.
  isDelete_ = true;
}

void VTTransitAlarmViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Applies the lead time rule before the screen is seen. decideRouteMode relies on it too, as it
  // reads the arrival's lead time afterwards.
  refreshTableView();
}

void VTTransitAlarmViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // Stops a timer left from an earlier appearance; overwriting its id would leave a second one
  // running that nobody could cancel.
  if (timer_) base::RunLoop::main().cancel(timer_);
  // Cancelled when the screen disappears and in its destructor.
  timer_ = base::RunLoop::main().scheduleRepeating(kTimerInterval, [this] { refreshTableView(); });
  if (isListMode()) {
    decideListMode();
  } else {
    decideRouteMode();
  }
}

void VTTransitAlarmViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  if (timer_) base::RunLoop::main().cancel(timer_);
  // Reset so that the destructor and the next appearance do not cancel an id that is already gone.
  timer_ = 0;
}

void VTTransitAlarmViewController::refreshTableView() {
  // The rule runs before the reload so that the cells show the corrected lead times. The table may
  // not exist yet, when the view has not been loaded.
  for (std::size_t row = 0; row < points_.size(); ++row) applyLeadTimeRule(row);
  if (tableView_) tableView_->reloadData();
}

ui::BarButtonItem* VTTransitAlarmViewController::barButton() const {
  if (isListMode()) return const_cast<VTTransitAlarmViewController*>(this)->navigationItem().rightBarButtonItem().get();
  return ownButton_.get();
}

// For the cancel title: the button is always enabled, as cancelling does not depend on the lead
// times shown.
void VTTransitAlarmViewController::showBarButton(const std::string& title) {
  if (ui::BarButtonItem* button = barButton()) {
    button->setTitle(title);
    button->setEnabled(true);
  }
}

// Setting makes sense only if at least one point rings, so the button is disabled when every lead
// time is "0".
void VTTransitAlarmViewController::showSetButtonState() {
  bool anyRings = false;
  for (const auto& point : points_.items()) anyRings = anyRings || Point(point).setTime() != "0";
  if (ui::BarButtonItem* button = barButton()) {
    button->setTitle(kSet);
    button->setEnabled(anyRings);
  }
}

void VTTransitAlarmViewController::showAlert(AlertType type, const std::string& message, const std::string& cancel,
                                             std::vector<std::string> others) {
  auto alert = ui::AlertView::make("", message, this, cancel, std::move(others));
  // The tag is how clickedButtonAtIndex knows which question is being answered.
  alert->setTag(type);
  alert->show();
}

// ---- Modes ---------------------------------------------------------------------------------------

void VTTransitAlarmViewController::showRegistered() {
  isDelete_ = true;
  // The screen's own points are replaced by the stored ones, so the rows show the lead times the
  // alarms were really set with.
  points_ = VTTransitAlarmManager::sharedManager().getAlarm();
  showBarButton(kCancelAlarms);
  refreshTableView();
}

void VTTransitAlarmViewController::decideListMode() {
  VTTransitAlarmManager& manager = VTTransitAlarmManager::sharedManager();
  // Without a list the manager answers either that nothing is registered or kOtherRoute, so this
  // one comparison settles it.
  if (manager.checkRegistered(nullptr) == VTTransitAlarmManager::kNotRegistered) {
    showAlert(kAlertNoAlarm, "登録されているアラームはありません。", "OK");
    return;
  }
  // Loaded only once, so lead times changed by the user survive when the screen appears again.
  if (points_.empty()) points_ = manager.getAlarm();
  refreshTableView();
}

void VTTransitAlarmViewController::decideRouteMode() {
  switch (VTTransitAlarmManager::sharedManager().checkRegistered(&points_)) {
    case VTTransitAlarmManager::kSameRoute:
      showRegistered();
      break;
    case VTTransitAlarmManager::kOtherRoute: {
      // The overwrite question has been answered already; the state the user chose is left as it
      // is.
      if (isDeleteFlagSet_) break;
      // The arrival is the last point, so its "0" after the lead time rule means that even the
      // shortest lead no longer fits. Replacing the registered alarms is then not offered; they
      // are shown instead, with a notice.
      const bool arrivalRings = !points_.empty() && Point(points_[points_.size() - 1]).setTime() != "0";
      if (arrivalRings) {
        showAlert(kAlertOverwrite, "乗換アラームがセットされています。\n新しいルートで上書きしますか？", "いいえ", {"はい"});
      } else {
        showRegistered();
        VTToast::sharedManager().showToast(kOutOfTimeMessage, 1.0);
      }
      break;
    }
    default:
      isDelete_ = false;
      showSetButtonState();
      break;
  }
}

// ---- Rows ----------------------------------------------------------------------------------------

double VTTransitAlarmViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const bool edge = indexPath.row == 0 || indexPath.row + 1 == static_cast<int>(points_.size());
  return edge ? 57 : 55;
}

std::shared_ptr<ui::View> VTTransitAlarmViewController::tableViewViewForHeaderInSection(ui::TableView&, int) {
  return VTStyle::view(ui::Rect(0, 0, 320, 12), ui::Color::clear());
}

std::shared_ptr<ui::TableViewCell> VTTransitAlarmViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const std::size_t row = static_cast<std::size_t>(indexPath.row);
  // The identifier follows the position, so a recycled cell goes back to the same kind of row:
  // first, last or between. A single row counts as the first.
  const char* identifier = row == 0 ? "Cell1" : row + 1 == points_.size() ? "Cell3" : "Cell2";
  auto cell = std::dynamic_pointer_cast<VTAlarmTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VTAlarmTableViewCell>(ui::TableViewCellStyle::Default, identifier);
  cell->setSelection(isRowActive(row));
  cell->setAlarmView(points_[row]);
  return cell;
}

void VTTransitAlarmViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  const std::size_t row = static_cast<std::size_t>(indexPath.row);
  if (row >= points_.size()) return;
  // The silent choice comes first to match "0" at index 0 of the choices.
  std::vector<std::string> titles = {kNoAlarm};
  for (const std::string& c : possibleChoices(points_, row, base::clock().now())) titles.push_back(c + "分前");
  // Remembered for the answer: indexes from this count on are not lead times.
  buttonCount_ = static_cast<int>(titles.size());
  // Only the silent choice is left, so there is nothing to choose and no sheet is shown.
  if (buttonCount_ == 1) return;
  auto sheet = ui::ActionSheet::make("アラーム時刻", this, "閉じる", "", std::move(titles));
  // The tag carries the row to clickedButtonAtIndex.
  sheet->setTag(static_cast<int>(row));
  ui::View* over = view();
  // In list mode the sheet covers the tab bar too.
  if (isListMode()) {
    if (VTAppShell* shell = VTAppShell::current(); shell && shell->tabContainerView()) {
      over = shell->tabContainerView();
    }
  }
  sheet->showInView(over);
}

void VTTransitAlarmViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  const std::size_t row = static_cast<std::size_t>(sheet.tag());
  // The row is checked again because points_ may have been replaced while the sheet was open.
  if (buttonIndex >= 0 && buttonIndex < buttonCount_ && row < points_.size()) {
    const std::string& lead = choicesOf(row)[static_cast<std::size_t>(buttonIndex)];
    const MutablePoint p(points_.child(row));
    // A changed lead time differs from what is registered, so the button turns from cancelling to
    // setting. Choosing the same value again leaves it as it was.
    if (p.setTime() != lead) isDelete_ = false;
    p.setSetTime(lead);
  }
  if (!isDelete_) showSetButtonState();
  refreshTableView();
}

// ---- Alerts and actions ------------------------------------------------------------------------

void VTTransitAlarmViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const bool yes = buttonIndex == alert.firstOtherButtonIndex();
  switch (alert.tag()) {
    case kAlertOverwrite:
      if (isDeleteFlagSet_) return;
      // Set for either answer, so the question comes only once in the life of this screen, even if
      // it appears again.
      isDeleteFlagSet_ = true;
      if (yes) {
        isDelete_ = false;
        showSetButtonState();
        refreshTableView();
      } else {
        // Declining the overwrite shows the alarms that remain registered, ready to be cancelled.
        showRegistered();
      }
      break;
    case kAlertCancel:
      if (yes) deleteAlarm();
      break;
    case kAlertNoAlarm:
      // Without registered alarms the list has nothing to show, so the screen leaves once the
      // message is dismissed.
      close();
      break;
    default:
      break;
  }
}

void VTTransitAlarmViewController::setButton() {
  if (isDelete_) {
    showAlert(kAlertCancel, "アラームを解除しますか？", "いいえ", {"はい"});
    return;
  }
  setAlarm();
}

// Dismisses directly, without the choice close makes: this button sits on the screen's own bar,
// which is hidden in list mode.
void VTTransitAlarmViewController::cancelButton() { dismissViewController(true); }

void VTTransitAlarmViewController::setAlarm() {
  const auto result = VTTransitAlarmManager::sharedManager().setAlarm(points_);
  // Only alarms that will ring are reported as set; otherwise say why none will.
  if (result.scheduled == 0) {
    // The reasons go from the broadest to the narrowest. A refused permission stops every alarm,
    // whatever its time; a missing time comes next; what remains is that the times have passed. If
    // one point is unreadable and the others are past, the missing time is reported.
    const char* why = !result.permitted ? kNotPermittedMessage : result.unreadable > 0 ? kNoTimeMessage : kPassedMessage;
    showAlert(kAlertNotSet, why, "OK");
    // The screen stays open so that the user can change the lead times and try again.
    return;
  }
  VTToast::sharedManager().showToast(result.unreadable > 0 ? kPartlySetMessage : kSetMessage, 1.0);
  // Done before closing: the result, its params and condition are borrowed pointers, which the
  // result screen keeps only while this screen is shown.
  saveAlarmResult();
  close();
}

void VTTransitAlarmViewController::deleteAlarm() {
  VTTransitAlarmManager::sharedManager().deleteAlarm();
  VTToast::sharedManager().showToast(kDeletedMessage, 1.0);
  close();
}

void VTTransitAlarmViewController::saveAlarmResult() {
  // List mode has no result: the archive of the registered route stays.
  if (!result_ || result_->isAbsent()) return;
  // Every value there is goes in, so a missing one does not drop the others.
  base::Value archive = base::Value::dictionary();
  archive.set(VTTransitResultArchive::kResult, result_->clone());
  if (params_ && params_->isPresent()) archive.set(VTTransitResultArchive::kParams, params_->clone());
  if (condition_ && condition_->isPresent()) archive.set(VTTransitResultArchive::kCondition, condition_->clone());
  archive.set(VTTransitResultArchive::kRouteId, routeId_);
  archive.set(VTTransitResultArchive::kSubRouteId, subRouteId_);
  // The directory is created first so that writeFile has a place to write to.
  base::files::createDirectories(base::Paths::documents());
  base::archive::writeFile(base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kAlarmResultFile),
                           archive);
}

// A pushed screen has to be popped from its stack and a presented one dismissed, so the way out
// mirrors the way in.
void VTTransitAlarmViewController::close() {
  if (ui::NavigationController* stack = navigationController()) {
    stack->popViewController(true);
  } else {
    dismissViewController(true);
  }
}
