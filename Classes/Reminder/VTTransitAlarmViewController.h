// VTTransitAlarmViewController: the transfer alarms of a route, one row per
// alarm point (departure, each transfer, arrival) with its station, time and
// lead time. A tap offers the lead times still possible; the bar button sets
// the alarms, or cancels the registered ones.
//
// Route mode: presented by the route result with the route shown; it has its
// own bar with "閉じる" and the set button, and setting also archives the
// whole result in "AlarmResult.dat", from which a delivered alarm reopens
// the route. List mode: pushed from the settings (the first screen of the
// storyboard "VTTransitAlarmView") without a route; it shows the registered
// alarms under the stack's bar. The screen tells the modes apart by whether
// it sits on a navigation stack.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/AlertView.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTTransitAlarmViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate,
                                     public ui::ActionSheetDelegate {
 public:
  static constexpr const char* kNibName = "VTTransitAlarmViewController";
  static constexpr const char* kStoryboardName = "VTTransitAlarmView";
  static constexpr const char* kSceneIdentifier = "VTTransitAlarmViewController";

  // The kinds of the screen's alerts; each alert answers by its own kind.
  enum AlertType { kAlertOverwrite = 0, kAlertCancel = 1, kAlertLeadTime = 2, kAlertNoAlarm = 3, kAlertNotSet = 4 };

  // The layout-file name and the storyboard's first screen.
  static void registerLayouts();

  VTTransitAlarmViewController();
  ~VTTransitAlarmViewController() override;

  // Keeps a copy of the route and, when the screen has no points yet,
  // builds them from it.
  void setRoute(const base::Value* route);
  // The route result's own values, archived with the alarms; the result
  // screen keeps them while this screen is shown.
  void setResult(const base::Value* result) { result_ = result; }
  void setParams(const base::Value* params) { params_ = params; }
  void setCondition(const base::Value* condition) { condition_ = condition; }
  void setRouteId(std::int64_t id) { routeId_ = id; }
  void setSubRouteId(std::int64_t id) { subRouteId_ = id; }

  // The points of a route: the departure, a transfer wherever the train
  // changes (consecutive legs of one group id make none), the arrival.
  static base::Value getAlarmList(const base::Value& route);
  // One point from the leg before and the leg after (either may be absent).
  static base::Value getAlarm(const base::Value* before, const base::Value* after);
  // "yyyy/MM/dd HH:mm" of a station's date and time nodes.
  static std::string getDateString(const base::Value& date, const base::Value& time);

  // Lead-time choices of the departure, and of transfers and the arrival.
  static const std::vector<std::string>& arrivalSetTimeArray();
  static const std::vector<std::string>& transferSetTimeArray();
  // The choices a tap on row `row` offers at `now`, after "鳴らさない": the
  // rising lead times that are still possible, up to the first that is not.
  static std::vector<std::string> possibleChoices(const base::Value& points, std::size_t row, base::Date now);
  // The largest lead time of the row still possible at `now` (none: no
  // alarm can ring any more).
  static std::optional<std::string> largestPossible(const base::Value& points, std::size_t row, base::Date now);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void refreshTableView();
  // The bar actions: set the alarms, or in cancel mode ask to cancel them.
  void setButton();
  void alarmSetButton() { setButton(); }
  void cancelButton();

  const base::Value* route() const { return route_ ? &*route_ : nullptr; }
  const base::Value* result() const { return result_; }
  const base::Value* params() const { return params_; }
  const base::Value* condition() const { return condition_; }
  std::int64_t routeId() const { return routeId_; }
  std::int64_t subRouteId() const { return subRouteId_; }
  const base::Value& norikaeAlarmArray() const { return points_; }
  bool isDelete() const { return isDelete_; }
  bool isListMode() const { return navigationController() != nullptr; }
  ui::TableView* tableView() const { return tableView_.get(); }
  // The bar button of the mode: the stack's right button, or the screen's own.
  ui::BarButtonItem* barButton() const;

  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(points_.size()); }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 12; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 private:
  // Lowers lead times that can no longer ring (with the notice, or silently
  // to "0" when none can).
  void applyLeadTimeRule(std::size_t row);
  bool isRowActive(std::size_t row) const;
  void showBarButton(const std::string& title);
  void showSetButtonState();
  void showAlert(AlertType type, const std::string& message, const std::string& cancel,
                 std::vector<std::string> others = {});
  void decideRouteMode();
  void decideListMode();
  void showRegistered();
  void setAlarm();
  void deleteAlarm();
  void saveAlarmResult();
  void close();

  std::optional<base::Value> route_;
  const base::Value* result_ = nullptr;
  const base::Value* params_ = nullptr;
  const base::Value* condition_ = nullptr;
  std::int64_t routeId_ = 0;
  std::int64_t subRouteId_ = 0;
  base::Value points_ = base::Value::array();
  bool isDelete_ = false;
  bool isDeleteFlagSet_ = false;
  int buttonCount_ = 0;
  base::RunLoop::TaskId timer_ = 0;

  std::shared_ptr<VTNavigationBar> bar_;
  std::shared_ptr<ui::BarButtonItem> ownButton_;
  std::shared_ptr<ui::TableView> tableView_;
  base::WeakPtrFactory<VTTransitAlarmViewController> weakFactory_{this};
};
