// The route result: one screen per search or re-search. It completes and
// sends the route-search request (or takes a stored reply), checks the reply,
// corrects its fare positions, writes the result history and the last result,
// and shows one route page per main route in a horizontal pager with a page
// control and a two-line title. Its toolbar saves the route shown, hands it
// to the alarm, commuter-pass, calendar, mail, LINE, tweet and car-navigation
// hand-overs, toggles ticket and IC-card fares and opens the timeline of all
// routes; a suggestion bar offers other ways of travelling; turned to
// landscape it shows the station strip of the route shown.
//
// The screen owns its document, request and condition; the pages, the
// timeline and the screens opened from the toolbar refer to them, and the
// strip keeps its own copy of the route it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteSearch/VTTransitRouteListDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "View/VTDfpAdView.h"
#include "View/VTMotionManager.h"

class VTBottomSuggestView;
class VTNavigationBar;
class VTTransitStationListView;
class VTTransitViewController;

class VTTransitResultController : public ui::ViewController,
                                  public VTNetworkManagerDelegate,
                                  public ui::ScrollViewDelegate,
                                  public VTMotionManagerDelegate,
                                  public VTDfpAdViewDelegate,
                                  public VTTransitRouteListDelegate,
                                  public VTTransitRouteToolBarHost,
                                  public VTTransitRouteResultHost,
                                  public ui::ActionSheetDelegate {
 public:
  static constexpr const char* kRequestIdentifier = "TRANSIT_REQUEST";
  static constexpr double kPageWidth = 320;
  // The toolbar's buttons that carry a tag, and the menus they open.
  enum ToolBarTag { kTagShare = 1, kTagMyData = 2, kTagAlarm = 4, kTagCommuter = 5 };

  // Toasts.
  static constexpr const char* kNoResultMessage = "結果が取得できませんでした";
  static constexpr const char* kRefusedMessage = "検索できませんでした。端末の日付が正しく設定されているかを確認してください。";
  static constexpr const char* kConnectionMessage = "通信に失敗しました。";
  static constexpr const char* kListFullMessage = "保存件数が上限に達しています";
  static constexpr const char* kAlreadySavedMessage = "保存済みです";
  static constexpr const char* kConditionSavedMessage = "出発・到着を保存しました";
  static constexpr const char* kResultSavedMessage = "検索結果を保存しました";
  static constexpr const char* kSaveFailedMessage = "保存できませんでした";
  static constexpr const char* kSuggestMessage = "こんな行き方も...";

  VTTransitResultController();
  ~VTTransitResultController() override;

  // ---- Making a result screen in the route-search tab --------------------------
  // A screen with the condition and request (and a stored document, when one
  // is given: it is drawn without a request), pushed on the container. The
  // transition is accepted for the callers' sake and not used.
  static std::shared_ptr<VTTransitResultController> addViewController(VTTransitViewController& container,
                                                                      base::Value stationData, base::Value params,
                                                                      base::Value result, int transition);
  // A screen of re-searches (isReload YES serves every later re-search itself).
  static std::shared_ptr<VTTransitResultController> addViewController(VTTransitViewController& container,
                                                                      base::Value stationData, base::Value params,
                                                                      base::Value result, int transition,
                                                                      bool isReload);
  // A reopened stored result that shows a given page and sub-route.
  static std::shared_ptr<VTTransitResultController> addViewController(VTTransitViewController& container,
                                                                      base::Value stationData, base::Value params,
                                                                      base::Value result, int transition,
                                                                      std::int64_t defaultRouteId,
                                                                      std::int64_t defaultSubRouteId);

  // ---- The request ---------------------------------------------------------------
  // A completed copy of the request (from the settings, the commuter pass and now).
  static base::Value makeEngineParameter(const base::Value& request);
  // Shows the loading view, completes the request, keeps it as params and sends it.
  void veloraEngineRequest(base::Value request);

  // Re-searches of a route page: each builds its variant of params and sends
  // it here when this screen serves re-searches (isReload), else on a second
  // result screen. `condition` {SF, ST}, when given, becomes the condition.
  void searchAgain(base::Value variant, base::Value condition = {});
  void reqestPrevNextSearch(int direction, const std::string& prevNextKey) override;
  void requestBlockLineCode(const std::vector<std::int64_t>& blockLineCodes) override;
  void requestTargetTrain(const std::string& timetableKey, const std::string& trainKey) override;
  // From now between the ends of `condition` {SF, ST}; a place end sends its own keys.
  void rerouteToNow(const base::Value& condition) override;
  // The condition in the tab's input (a route page's re-search with a date to set).
  void sendTransitStationDictionary(const base::Value& condition) override;
  ui::View* resultView() override { return view(); }

  // ---- State -------------------------------------------------------------------------
  const base::Value& params() const override { return params_; }
  void setParams(base::Value params) { params_ = std::move(params); }
  // The document, absent until a good reply or a stored result.
  const base::Value& result() const { return result_; }
  void setResult(base::Value result) { result_ = std::move(result); }
  const base::Value& stData() const override { return stData_; }
  void setStData(base::Value condition) { stData_ = std::move(condition); }
  bool isReload() const { return isReload_; }
  void setIsReload(bool reload) { isReload_ = reload; }
  std::int64_t defaultRouteId() const { return defaultRouteId_; }
  void setDefaultRouteId(std::int64_t id) { defaultRouteId_ = id; }
  std::int64_t defaultSubRouteId() const { return defaultSubRouteId_; }
  void setDefaultSubRouteId(std::int64_t id) { defaultSubRouteId_ = id; }
  const base::Value& effective() const { return effective_; }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  ui::View* toolBarView() const override { return toolBarView_.get(); }
  ui::ScrollView* mainScrollView() const { return mainScrollView_.get(); }
  ui::PageControl* pageControl() const { return pageControl_.get(); }
  ui::Label* titleLabel() const { return titleLabel_.get(); }
  ui::Label* subtitleLabel() const { return subtitleLabel_.get(); }
  ui::View* loadingView() const { return loadingView_.get(); }
  // The route pages in page order. A page is made when it can be reached:
  // the one shown and its neighbours at a drawing, the others as the pager
  // comes to them or while the main thread is idle; this makes every page
  // still missing, as if all were made at once.
  const std::vector<std::shared_ptr<VTTransitRouteViewController>>& routeViewControllers();
  // How many pages the drawing has, made or not.
  std::size_t pageCount() const { return routes_.size(); }
  // The page at `index`, made now if it was not yet (nullptr past the end).
  VTTransitRouteViewController* routePage(std::size_t index);
  bool isPageMade(std::size_t index) const { return index < routes_.size() && routes_[index] != nullptr; }
  // The toolbar's buttons (by tag, or the untagged ones by name).
  ui::Button* toolBarButton(int tag) const;
  ui::Button* routeListButton() const { return routeListButton_.get(); }
  ui::Button* scheduleButton() const { return scheduleButton_.get(); }
  ui::Button* fareIcButton() const { return fareIcButton_.get(); }
  ui::Button* suggestAllButton() const { return suggestAllButton_.get(); }
  VTBottomSuggestView* suggestView() const { return suggestView_.get(); }
  VTTransitStationListView* stationListView() const { return stationListView_.get(); }
  VTDfpAdView* banner() const { return banner_.get(); }

  // Queues the last-result file's write of what the screen shows (the
  // document with its chosen charges, the request, the condition, the page
  // and sub-route): after every drawing of the pages and at each charge picked.
  void saveLastResult() override;

  // The route page shown, and the route node it shows (absent without one).
  VTTransitRouteViewController* currentViewController() const;
  const base::Value& currentRouteDictionary() const;

  // ---- Actions -------------------------------------------------------------------------
  void pushCloseButton();
  void pushRouteListButton();
  void pushToolBarButton(ui::Button& button);
  void pushChangeFareIC(ui::Button& toggle);
  void setIsFareIc(bool on);
  void pushSendReport();
  void pushScheduleButton();
  // Suggestion bar.
  void openSuggestLabelAll(bool closesByItself);
  void closeSuggestLabelAll();
  void tapSuggestLabel(ui::Button& button);
  void tapSuggestView(VTBottomSuggestView& bar);
  void pushSuggestAllButton();

  // VTTransitRouteListDelegate: shows that page and sub-route.
  void selectRouteId(std::int64_t routeId, std::int64_t subId) override;

  // ---- Callbacks -------------------------------------------------------------------------
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void orientationDidChanged(int orientation) override;
  void adViewDidLoad(VTDfpAdView& view) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void willPresentActionSheet(ui::ActionSheet& sheet) override;
  void didPresentActionSheet(ui::ActionSheet& sheet) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void didDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  VTTransitViewController* container() const;
  // This screen is the one the user sees: the top of its container's stack.
  bool isTopScreen() const;
  void buildToolBar();
  void buildTitleView();
  void showLoadingView();
  void hideLoadingView(bool fade);
  void closeAfter(double seconds);
  void didReceiveResult(base::Value document);
  void writePlaceNames(base::Value& document) const;
  void recordHistory();
  void drawRoutes();
  void refreshTitles();
  void trackPage(double offsetX);
  // Makes the pages on screen at the pager's offset and their neighbours.
  void makeReachablePages();
  void makePagesAround(std::size_t index);
  // One missing page per idle turn of the run loop until every page is made.
  void makeNextPageWhenIdle();
  // The page and sub-route shown, without making a page.
  std::pair<std::int64_t, std::int64_t> shownIds() const;
  void makeSuggestView();
  void removeSuggestView();
  void slideSuggestButtons(bool open, bool closesByItself);
  void showShareSheet(int tag);
  void shareChoice(int index);
  void myDataChoice(int index);
  void saveCondition();
  void saveResult();
  void pushAlarm();
  void pushCommuter();
  void turnToLandscape(int orientation);
  // Takes the strip out of the window and stops its ticks.
  void hideStrip();
  void turnToPortrait();

  base::Value params_;
  base::Value result_;
  base::Value stData_;
  bool isReload_ = false;
  std::int64_t defaultRouteId_ = 0;
  std::int64_t defaultSubRouteId_ = 0;
  base::Value effective_;
  // One slot per main route; empty until that page is made.
  std::vector<std::shared_ptr<VTTransitRouteViewController>> routes_;
  base::RunLoop::TaskId idlePageTimer_ = 0;
  int savedOrientation_ = 1;
  bool isActionSheet_ = false;
  bool isAutoScroll_ = false;

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::NavigationItem> navigationItem_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> subtitleLabel_;
  std::shared_ptr<ui::View> toolBarView_;
  std::vector<std::shared_ptr<ui::Button>> toolBarButtons_;
  std::shared_ptr<ui::Button> routeListButton_;
  std::shared_ptr<ui::Button> scheduleButton_;
  std::shared_ptr<ui::Button> fareIcButton_;
  std::shared_ptr<ui::Button> suggestAllButton_;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::View> loadingView_;
  std::shared_ptr<VTBottomSuggestView> suggestView_;
  base::RunLoop::TaskId suggestCloseTimer_ = 0;
  std::shared_ptr<ui::View> stripBackground_;
  std::shared_ptr<VTTransitStationListView> stationListView_;
  std::shared_ptr<VTDfpAdView> banner_;
  std::weak_ptr<ui::ActionSheet> actionSheet_;
  base::WeakPtrFactory<VTTransitResultController> weakFactory_{this};
};
