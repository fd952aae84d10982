// The one-train timetable of a route leg: the train the route takes beside
// the trains the gateway lists around it, one column per train and one row
// per station of the leg. The route page presents it modally with the
// request (function "101") and itself; the screen sends the request once,
// draws the columns, keeps the header strip, the time grid, the footer strip
// and the station column scrolling together, tells about a tapped train and,
// for a train that can be chosen, hands its key back to the route page for a
// new search. Every failure closes the screen with a toast.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "View/VTTrainGridCard.h"

class VTNavigationBar;
class VTTransitRouteViewController;
class VTTrainTimeTableStationView;
class VTTrainTimeTableTimeView;
class VTTrainTimeTableHeaderView;
class VTTrainTimeTableFooterView;

class VTTransitTrainTableViewController : public ui::ViewController,
                                          public VTNetworkManagerDelegate,
                                          public ui::ScrollViewDelegate,
                                          public ui::AlertViewDelegate {
 public:
  static constexpr const char* kNibName = "VTTransitTrainTableViewController";
  static constexpr const char* kRequestIdentifier = "TRAIN_TIMETABLE_REQUEST";
  static constexpr const char* kTitle = "列車時刻表";
  static constexpr const char* kNoResultMessage = "結果が取得できませんでした";
  static constexpr const char* kRefusedMessage =
      "検索できませんでした。端末の日付が正しく設定されているかを確認してください。";
  static constexpr const char* kConnectionMessage = "通信に失敗しました。";
  static constexpr const char* kTrainInfoTitle = "列車情報";
  static constexpr const char* kChooseTrainTitle = "列車指定";
  static constexpr const char* kChooseTrainQuestion = "\n\nこの列車を使用したルートを検索しますか？";

  VTTransitTrainTableViewController();
  ~VTTransitTrainTableViewController() override;

  // Given by the route page before the view loads.
  void setParams(base::Value params) { params_ = std::move(params); }
  const base::Value& params() const { return params_; }
  void setRouteViewController(std::weak_ptr<VTTransitRouteViewController> page) { routeViewController_ = std::move(page); }

  // ---- The controller -------------------------------------------------------------------
  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  // Sends the request (once, when the view has loaded).
  void veloraEngineRequest();
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // A tap on one of a train's three pieces (its tag is the train's number + 1).
  void selectedTrain(ui::Control& sender);
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void pushCloseButton();

  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  // ---- Geometry ------------------------------------------------------------------------------
  // The first horizontal offset of the strips: the selected train's column
  // at the left edge, held within the header strip's content.
  static double firstOffset(std::int64_t selectedIndex, double timeLeftInset, double headerContentWidth,
                            double headerBoundsWidth, double headerLeftInset);
  // The card's height: the rows and the two strips, up to the height below the bar.
  static double cardHeight(double viewHeight, bool belowStatusBar, double stationHeight, double headerHeight,
                           double footerHeight);

  // ---- Inspection ------------------------------------------------------------------------------
  const base::Value& result() const { return result_; }
  std::int64_t selectedIndex() const { return selectedIndex_; }
  ui::View* contentView() const { return card_.contentView.get(); }
  ui::Label* depLabel() const { return card_.depLabel.get(); }
  ui::Label* arrLabel() const { return card_.arrLabel.get(); }
  ui::ScrollView* headerScrollView() const { return card_.headerScrollView.get(); }
  ui::ScrollView* timeScrollView() const { return card_.timeScrollView.get(); }
  ui::ScrollView* footerScrollView() const { return card_.footerScrollView.get(); }
  ui::ScrollView* stationScrollView() const { return card_.stationScrollView.get(); }
  VTTrainTimeTableStationView* stationView() const { return stationView_.get(); }
  VTTrainTimeTableTimeView* timeViewWithTag(int tag) const;

 private:
  // Closes the screen when it is still shown.
  void close();
  void fail(const std::string& message, double seconds);
  void buildTimetable();

  base::Value params_;
  std::weak_ptr<VTTransitRouteViewController> routeViewController_;
  base::Value result_;
  bool requested_ = false;
  std::int64_t selectedIndex_ = 0;

  std::shared_ptr<VTNavigationBar> navigationBar_;
  VTTrainGridCard card_;
  std::shared_ptr<VTTrainTimeTableStationView> stationView_;
  std::vector<std::shared_ptr<VTTrainTimeTableTimeView>> timeViews_;
  std::vector<std::shared_ptr<VTTrainTimeTableHeaderView>> headerViews_;
  std::vector<std::shared_ptr<VTTrainTimeTableFooterView>> footerViews_;
  base::WeakPtrFactory<VTTransitTrainTableViewController> weakFactory_{this};
};
