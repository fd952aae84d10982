// The station timetable list of one line and direction (bus: one route and
// direction at a bus stop): a header with the direction, the revision date
// and the weekday / Saturday / holiday control, a tool strip (share, save,
// and on the train tab the filter), one section per hour with an index down
// the right edge, and a banner row at the end. It asks the gateway ("300",
// bus "500") unless it was opened with a stored reply, records every drawn
// reply in the history and the last-result file, and scrolls to the next
// departure of the service day.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Timetable/VTStationTimetableDocument.h"
#include "Timetable/VTTimetableKind.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "View/VTDfpAdView.h"

class VTTimetableResultListViewController : public ui::ViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public ui::ActionSheetDelegate,
                                            public VTNetworkManagerDelegate,
                                            public VTDfpAdViewDelegate {
 public:
  static constexpr const char* kDetailSegue = "ToResultInfo";
  static constexpr const char* kFilterNibName = "VTTimetableFilterViewController";
  static constexpr const char* kNoBody = "取得できませんでした。";
  static constexpr const char* kRefused = "検索できませんでした。端末の日付が正しく設定されているかを確認してください。";
  static constexpr const char* kNoTrain = "列車が見つかりませんでした。";
  static constexpr const char* kNoBus = "運行するバスはありません";
  static constexpr const char* kNoBusRoute = "運行経路をサポートしておりません";
  static constexpr const char* kShareTitle = "連携";
  static constexpr const char* kShareMail = "メールで送る";
  static constexpr const char* kShareClose = "閉じる";
  static constexpr const char* kUnmarkedBus = "無印";
  static constexpr int kShareTag = 1;
  static constexpr int kSaveTag = 2;
  static constexpr double kHeaderBandHeight = 55;
  static constexpr double kToolBarHeight = 34;
  static constexpr double kBannerHeight = 50;
  static constexpr double kBannerRowHeight = 250;
  static constexpr double kRowHeight = 44;
  static constexpr double kSectionHeaderHeight = 23;

  VTTimetableResultListViewController() : VTTimetableResultListViewController(VTTimetableKind::train()) {}

  // Set by the screen that opens the list, before its view loads: the
  // request pairs, and for a stored timetable its reply (drawn without a request).
  void setParams(base::Value params) { params_ = std::move(params); }
  void setResult(base::Value result) { result_ = std::move(result); }
  const base::Value& params() const { return params_; }
  const base::Value& result() const { return result_; }

  // The completed request pairs (today is the default date).
  base::Value makeEngineParameter(const base::Value& params) const;
  // Completes the pairs, keeps them as the list's and queues the request.
  void veloraEngineRequest(const base::Value& params);
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // Shows the held reply, then records it (history, saved match, last-result file).
  void drawTimetable();
  // Rebuilds the three day types from the reply with the current filter.
  void loadTimetable();
  // Selects today's day type on the service day (the calendar when no timetable names it).
  void defualtWeek();
  // Scrolls to the first departure at or after now on the service day, else to the top.
  void defualtScrollPosition();
  void saveLastResult();
  void pushReloadButton();
  void pushToolBarButton(int tag);
  void pushFilterOpen();
  void changeWeekSegment();

  const VTDayTimetable* currentTimetable() const;
  const base::Value* currentDirectionWeek() const;
  int selectedSegment() const;

  // The filter (train only; the bus list keeps it empty).
  const VTTimetableFilter& filter() const { return filter_; }
  void setFilteringBoundFor(std::set<std::string> excluded) { filter_.boundFor = std::move(excluded); }
  void setFilteringKindName(std::set<std::string> excluded) { filter_.kindName = std::move(excluded); }
  void setFilteringNoFirstTrain(bool on) { filter_.noFirstTrain = on; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  void adViewDidLoad(VTDfpAdView& banner) override;
  void adViewDidStoped(VTDfpAdView& banner) override;
  using VTDfpAdViewDelegate::adView;

  // The texts of a departure row: the time, the upper line (train: kind;
  // bus: destination) and the lower line (train: destination; bus: signs).
  struct RowTexts {
    std::string time, upper, lower;
    bool firstTrain = false;
  };
  RowTexts rowTexts(const VTDayTimetable::Departure& departure) const;
  // The text of the message row of the selected day ("" for none).
  std::string messageText() const;

  ui::TableView* tableView() const { return tableView_.get(); }
  ui::SegmentedControl* segmentedControl() const { return segmentedControl_.get(); }
  ui::Label* stationLabel() const { return stationLabel_.get(); }
  ui::Label* lineLabel() const { return lineLabel_.get(); }
  ui::Label* directionLabel() const { return directionLabel_.get(); }
  ui::Label* revisionDateLabel() const { return revisionDateLabel_.get(); }
  ui::View* headerView() const { return headerView_.get(); }
  ui::View* toolBarView() const { return toolBarView_.get(); }
  ui::Button* toolbarButton(int index) const;
  VTDfpAdView* adView() const { return adView_.get(); }
  VTDfpAdView* footerAdView() const { return footerAdView_.get(); }
  bool isBookmarked() const { return isBookmarked_; }
  const VTTimetableKind& kind() const { return kind_; }

 protected:
  explicit VTTimetableResultListViewController(const VTTimetableKind& kind);

 private:
  // Shows a failure and leaves the stack.
  void fail(const std::string& message, double duration);
  void showDayLabels(const std::optional<VTDayType>& type);
  void recordShown();
  base::Value targeting() const;
  std::shared_ptr<VTDfpAdView> makeBanner(const char* unitPath, const ui::Rect& frame);
  std::shared_ptr<ui::TableViewCell> departureCell(ui::TableView& tableView, const VTDayTimetable::Departure& d);
  // The three day types' segments of the control, or none while none is selected.
  std::optional<VTDayType> selectedDay() const;
  bool hasGroups() const;

  const VTTimetableKind& kind_;
  base::Value params_ = base::Value::dictionary();
  base::Value result_;
  VTStationTimetableDocument document_;
  VTTimetableFilter filter_;
  bool isBookmarked_ = false;

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SegmentedControl> segmentedControl_;
  std::shared_ptr<ui::View> headerView_;
  std::shared_ptr<ui::View> toolBarView_;
  std::shared_ptr<ui::Button> toolbarButton1_, toolbarButton2_, toolbarButton3_;
  std::shared_ptr<ui::Label> stationLabel_, lineLabel_, directionLabel_, revisionDateLabel_;
  std::shared_ptr<VTDfpAdView> adView_;
  std::shared_ptr<VTDfpAdView> footerAdView_;
  std::shared_ptr<ui::View> footerCellView_;
  std::shared_ptr<ui::ActionSheet> shareSheet_;
  base::WeakPtrFactory<VTTimetableResultListViewController> weakFactory_{this};
};

// The bus tab's list: a bus stop's timetable of one route and direction; a
// departure opens the one-bus view.
class VTBusTimetableResultListViewController : public VTTimetableResultListViewController {
 public:
  VTBusTimetableResultListViewController() : VTTimetableResultListViewController(VTTimetableKind::bus()) {}
};
