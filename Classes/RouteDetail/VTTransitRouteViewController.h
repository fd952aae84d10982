// The page of one main route in the route result's pager. It draws the route
// leg by leg as a one-section table: an optional all-suggest comment row,
// the summary header, an optional advice row, then for every leg a station
// row and a line row, the arrival station row, an optional row that opens
// the notices of the route's lines, and a banner row at the end.
//
// A main route may come with alternatives (the engine's suggestions); the
// page shows one route of the group at a time (sub-route 0 is the main
// route). The result screen owns the document and makes one page per main
// route; the page refers to the document without owning it and reads it
// through the route and line entries.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "RouteDetail/VTMovePrevNextView.h"
#include "RouteDetail/VTTransitLineCell.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "UI/AlertView.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "View/VTDfpAdView.h"

// What the page needs of the screen that holds it in its pager: the toolbar
// that sits in the page's top inset and follows the page's scrolling. The
// result screen answers it.
class VTTransitRouteToolBarHost {
 public:
  virtual ~VTTransitRouteToolBarHost() = default;
  virtual ui::View* toolBarView() const = 0;
};

// What the page asks of the screen that holds it: the search it shows (the
// request and the condition) and the re-searches the page starts. The result
// screen answers it; the route page knows no screen of the route-search tab.
class VTTransitRouteResultHost {
 public:
  virtual ~VTTransitRouteResultHost() = default;
  virtual const base::Value& params() const = 0;
  virtual const base::Value& stData() const = 0;
  virtual void reqestPrevNextSearch(int direction, const std::string& prevNextKey) = 0;
  virtual void requestBlockLineCode(const std::vector<std::int64_t>& blockLineCodes) = 0;
  virtual void requestTargetTrain(const std::string& timetableKey, const std::string& trainKey) = 0;
  virtual void rerouteToNow(const base::Value& condition) = 0;
  // The condition back in the tab's input, for the user to set the date and search.
  virtual void sendTransitStationDictionary(const base::Value& condition) = 0;
  // The host's own view, which the previous/next overlay pictures.
  virtual ui::View* resultView() = 0;
  // The shown result written for the next launch now (a charge was picked).
  virtual void saveLastResult() = 0;
};

class VTTransitRouteViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public VTTransitStationCellDelegate,
                                     public VTTransitLineCellDelegate,
                                     public VTMovePrevNextViewDelegate,
                                     public VTDfpAdViewDelegate,
                                     public ui::AlertViewDelegate {
 public:
  // Row styles, which are also the reuse identifiers of the rows.
  static constexpr const char* kStyleAdviceAll = "VTCellStyleAdviceAll";
  static constexpr const char* kStyleHeader = "VTCellStyleHeader";
  static constexpr const char* kStyleAdvice = "VTCellStyleAdvice";
  static constexpr const char* kStyleAdviceLong = "VTCellStyleAdviceLong";
  static constexpr const char* kStyleInformation = "VTCellStyleInformation";
  static constexpr const char* kStyleDfpAd = "VTCellStyleDfpAd";
  static constexpr const char* kInformationTitle = "この経路についてのお知らせ";
  // The table's insets: the toolbar sits in the top one.
  static constexpr double kTopInset = 44;
  static constexpr double kBottomInset = 27;
  static constexpr double kBannerWidth = 300;
  static constexpr double kBannerHeight = 250;
  // Alerts of the station functions.
  static constexpr const char* kNoticeTitle = "注意";
  static constexpr const char* kNoTrainTableMessage = "このルートでは列車時刻表を利用することはできません";
  static constexpr const char* kNoPrevNextMessage = "このルートでは前後検索を利用することはできません";
  static constexpr const char* kRerouteTitle = "リルート";
  static constexpr const char* kReturnTitle = "復路";
  static constexpr const char* kRerouteMessage = "出発「%@」、到着「%@」で";
  static constexpr const char* kRerouteSetDate = "日時を設定しなおす";
  static constexpr const char* kRerouteNow = "現在時刻で再検索";
  // Seconds the table takes to scroll up before the advice list opens.
  static constexpr double kAdviceScrollDuration = 0.2;

  // The page of main route `routeId` of the document (initWithFrame:routeId:result:),
  // its view loaded with the frame and its rows built. The document is the
  // result screen's, which outlives its pages: the page refers to it without
  // owning it and writes the charge choices into it. Without a document
  // (initWithFrame:routeId:) the page has no rows.
  VTTransitRouteViewController(const ui::Rect& frame, std::int64_t routeId, base::Value* result = nullptr);

  // ---- Given by the result screen --------------------------------------------
  // Stores the document and builds the rows (without reloading the table).
  void setResult(base::Value* result);
  base::Value* result() const { return result_; }
  // The request the result was searched with (the page keeps the copy it is given).
  void setEngineParams(base::Value params) { engineParams_ = std::move(params); }
  const base::Value& engineParams() const { return engineParams_; }
  // The best values over all main routes, for the header's marks (the result
  // screen's, not owned).
  void setEffective(const base::Value* effective) { effective_ = effective; }
  const base::Value* effective() const { return effective_; }

  // ---- Read by the result screen -----------------------------------------------
  std::int64_t routeId() const { return routeId_; }
  std::int64_t subRouteId() const { return subRouteId_; }
  std::int64_t subRouteCount() const { return static_cast<std::int64_t>(routeList_.size()); }
  // Shows another route of the group (an id below subRouteCount): rebuilds
  // the rows and reloads the table. The flag is not used.
  void setSubRouteId(std::int64_t subRouteId, bool animated);
  void setSubRouteId(std::int64_t subRouteId);
  // {title1, title2}: "ルート N" (or "こんな行き方も..." for an all-suggest
  // route) and the shown route's departure date.
  base::Value titleDictionary() const;
  bool isSuggestAll() const { return isSuggestAll_; }
  ui::TableView* tableView() const;
  // The advice comment of a route of the group ("通常のルート" without advice).
  std::string suggestCommetAtSubRouteId(std::int64_t subRouteId, bool isLong) const;

  // ---- The tests of routes and lines ---------------------------------------------
  // Whether the route shown is drawn with the fares outside the commuter pass.
  bool isCommuter() const;
  // The same for any route: the user's commuter switch is on and the pass
  // touches the route (it has a fare outside the pass of the kind shown)
  // making it cheaper than the plain fare.
  static bool isCommuter(const base::Value& route);
  // The line has charges to choose from (the commuter-pass case's when the
  // route shown is a commuter route).
  bool isExceptChargeLine(const base::Value& line) const;
  static bool isTravelLine(const base::Value& line);
  static bool isKeiseiSkyLinerLine(const base::Value& line);
  static bool isReserveAirLine(const base::Value& line);

  // The rows (the banner row, always last, is not among them).
  const std::vector<std::string>& cellStyles() const { return cellStyles_; }
  const std::string& lineMessageString() const { return lineMessageString_; }

  // ---- Row buttons ------------------------------------------------------------------
  void showAdviceList();
  void showInformation();

  // ---- The controller ----------------------------------------------------------------
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Leaving the result screen takes the page's view out of the pager.
  void didMoveToParentViewController(ui::ViewController* parent) override;
  bool shouldAutorotate() const override { return false; }

  // ---- Table ---------------------------------------------------------------------------
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override {}
  // Keeps the holder's toolbar on the content: at rest in the top inset, up
  // with the rows as they scroll.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  // ---- Rows and banner ------------------------------------------------------------------
  void stationCell(VTTransitStationCell& cell, bool changeFunctionOpened) override;
  // The picked charge is in the document: the route's and the leg's fares
  // are written again and the rows show them.
  void changeChargeIndex(int index, base::Value& line) override;

  // ---- Station and line functions -----------------------------------------------------
  void pushStationFunctionId(int functionId, VTTransitStationCell& cell) override;
  void pushStationPrevNextKey(const std::string& key, bool isDeparture) override;
  void pushLineFunctionId(int functionId, VTTransitLineCell& cell) override;
  // The re-route alert: 1 sets the date again in the route-search input, 2
  // searches from now.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // {SF, ST} that the last re-route alert offered (absent before one).
  const base::Value& rerouteDictionary() const { return rerouteDictionary_; }

  // ---- Re-searches through the result screen that shows the page --------------------------
  // The previous/next-train overlay's answer: 1 next and 2 previous train by
  // departure, 3 and 4 by arrival.
  void reqestPrevNextSearch(int mode, const std::string& prevNextKey) override;
  // The lines to avoid as four hexadecimal digits each; any other text is refused.
  void requestBlockLineCode(const std::string& codes);
  // The train chosen in the one-train timetable and the key of its train list.
  void requestTargetTrain(const std::string& trainKey, const std::string& prevNextKey);
  void rerouteToTopViewController();
  void rerouteToNow();
  void adViewDidLoad(VTDfpAdView& view) override;
  void adViewDidStoped(VTDfpAdView& view) override;
  VTDfpAdView* dfpAdView() const { return dfpAdView_.get(); }

 private:
  // The route shown (null without one).
  base::Value* shownRoute() const;
  // The leg a station or line row stands for.
  base::Value* lineAt(int node) const;
  std::string lineStyle(const base::Value& line) const;
  std::string adviceText() const;
  double rowHeight(const std::string& style, int node) const;
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& style);
  void fillCell(ui::TableViewCell& cell, const std::string& style, int node);
  base::Value bannerTargeting() const;
  VTTransitRouteResultHost* resultScreen() const;
  void showNotice(const char* message);
  // Station function 3: the new ends by the row and the alert that offers them.
  void offerReroute(VTTransitStationCell& cell);

  ui::Rect initialFrame_;
  std::int64_t routeId_ = 0;
  std::int64_t subRouteId_ = 0;
  base::Value* result_ = nullptr;
  base::Value engineParams_;
  const base::Value* effective_ = nullptr;
  bool isSuggestAll_ = false;
  // Views into the document, valid while the result screen keeps it.
  std::vector<base::Value*> routeList_;
  std::vector<base::Value*> lineList_;
  std::vector<std::string> cellStyles_;
  // The leg of each station and line row; -1 for the rows of the route.
  std::vector<int> cellLines_;
  std::string lineMessageString_;
  base::Value rerouteDictionary_;
  std::set<std::string> displayLineMessageTypes_;
  std::shared_ptr<VTDfpAdView> dfpAdView_;
  std::shared_ptr<ui::View> dfpCellView_;
  base::WeakPtrFactory<VTTransitRouteViewController> weakFactory_{this};
};
