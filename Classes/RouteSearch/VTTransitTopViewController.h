// The route-search input, the first screen of the route-search tab: the
// departure and the arrival (each a station or a place), up to three via
// stations, a date and time with its meaning and the search mode, and the
// search button, which checks the ends, builds the request and the condition,
// records the condition in the history and opens a result screen. The whole
// input is remembered in user defaults after every change. A URL query, a
// hand-over of stations and the saved lists fill it; a shake clears it, and a
// shake of an empty input fills the departure from the current location and
// the arrival from the first saved station.
//
// Its views: the input area stacks the departure button, the via list, the
// add button and the arrival button and animates every change of the stack;
// the search button shows the search mode; a swap moves the two buttons past
// each other along curved paths; a shake lets the stack fall and brings it
// back from above; two pages scroll sideways (the input and the route-search
// settings); the whole screen slides aside to reveal the saved list behind it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "RouteSearch/VTSelectDateViewController.h"
#include "RouteSearch/VTSelectStationButton.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Place/VTSelectStationController.h"
#include "RouteSearch/VTTransitModeControl.h"
#include "RouteSearch/VTTransitSearchMode.h"
#include "RouteSearch/VTTransitTopControl.h"
#include "RouteSearch/VTTransitViaInputModel.h"
#include "Services/Location.h"
#include "UI/Animation.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNavigationBar;
class VTTransitViewController;

class VTTransitTopViewController : public ui::ViewController,
                                   public VTSelectStationDelegate,
                                   public VTSelectDateDelegate,
                                   public ui::ScrollViewDelegate,
                                   public svc::LocationManagerDelegate,
                                   public ui::AnimationDelegate,
                                   public VTSettingTransitHost {
 public:
  static constexpr const char* kStoryboardName = "VTTransit";
  static constexpr const char* kSceneIdentifier = "VTTransitTop";

  // The remembered input, written together by saveCondition.
  static constexpr const char* kSaveDepStation = "VTSaveTransitConditionDepStation";
  static constexpr const char* kSaveArrStation = "VTSaveTransitConditionArrStation";
  static constexpr const char* kSaveViaStation = "VTSaveTransitConditionViaStation";
  static constexpr const char* kSaveDate = "VTSaveTransitConditionDate";
  static constexpr const char* kSaveDateType = "VTSaveTransitConditionDateType";
  static constexpr const char* kSaveDateMode = "VTSaveTransitConditionDateMode";
  static constexpr const char* kSaveDateTypeSaved = "VTSaveTransitConditionDateTypeSaved";
  static constexpr const char* kSaveDateModeSaved = "VTSaveTransitConditionDateModeSaved";

  // The identifiers this screen gives the station picker.
  static constexpr const char* kDepStation = "DepStation";
  static constexpr const char* kArrStation = "ArrStation";
  static constexpr const char* kAddStation = "AddStation";
  static constexpr std::size_t kMaxViaStations = 3;

  static constexpr const char* kDepartureTitle = "出発";
  static constexpr const char* kArrivalTitle = "到着";
  static constexpr const char* kNoEndsMessage = "発着地を選択してください";
  static constexpr const char* kSameEndsMessage = "発着地が同じです";
  static constexpr const char* kNoLocationServiceMessage = "位置情報サービスが利用できません";
  static constexpr const char* kNoLocationMessage = "現在地が取得できませんでした";
  static constexpr const char* kNoAddressMessage = "現在地の住所が取得できませんでした";
  // The name of a place from a URL whose name cleaning left nothing.
  static constexpr const char* kPointName = "指定地点";

  // Layout of the stack.
  static constexpr double kStackMargin = 11;
  static constexpr double kStationHeight = 46;
  static constexpr double kStationHeightWithDate = 61;
  static constexpr double kAddButtonX = 95;
  static constexpr double kStackDuration = 0.3;
  static constexpr double kSwapDuration = 0.4;
  static constexpr double kFallDuration = 0.7;
  // How far the screen slides to reveal the saved list.
  static constexpr double kBookmarkOffset = 265;

  VTTransitTopViewController();
  ~VTTransitTopViewController() override;

  // ---- What other screens call ----
  // Fills the input from a URL query (no search); the caller cleared it before.
  void setTransitQuery(const base::Value& query);
  // Fills the parts a condition names (SF, ST, SV, DT); the others stay.
  void setStationDictionary(const base::Value& condition);
  void clearInformation();
  void pushSearchButton();
  // Restoring: stores the record and its title only (no layout, no save).
  void setDepStationData(base::Value record);
  void setArrStationData(base::Value record);
  void setViaStationList(const base::Value& list);
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override;
  void selectDateTypeMode(std::optional<base::Date> date, int type, int mode) override;
  void selectDate(std::optional<base::Date> date, int type) override;
  void selectDateTypeSearching(std::optional<base::Date> date, int type, bool searching) override;
  void deleteDateType(int type) override;
  // Reveals (true) or hides the saved list behind the screen; the second flag has no effect.
  void setBookmarkOpened(bool opened, bool showTabBar);
  void reloadInputArea();
  void saveCondition();
  // "yyyy 年 MM 月 dd 日 HH:mm" (without the time in the first- and last-train
  // modes) and the word of the type: "出発", "到着", "始発", "終電".
  std::string makeDateString(base::Date date, int type) const;
  bool isOpened() const { return isOpened_; }
  void setIsOpened(bool b) { isOpened_ = b; }
  bool isReturnSetting() const { return isReturnSetting_; }
  void setIsReturnSetting(bool b) { isReturnSetting_ = b; }
  // A page the settings page opens: the input stays on that page when it closes.
  void presentOverSetting(std::shared_ptr<ui::ViewController> page) override {
    setIsReturnSetting(true);
    presentViewController(std::move(page), true);
  }
  // The settings page's table, reloaded at every appearance.
  ui::TableView* tableView() const;

  // ---- The rules, apart from the screen ----
  // The journey keys of a search (VTRouteSearchRequest) for the ends, the via
  // stations, the chosen date (none: now), its type and the search mode.
  static base::Value makeSearchRequest(const base::Value& departure, const base::Value& arrival, const base::Value& via,
                                       std::optional<base::Date> date, int dateType, int mode, base::Date now);
  // The date, type and mode a URL query asks for; nothing when its SR asks for none.
  struct QueryDate {
    std::optional<base::Date> date;
    int type = 0;
    int mode = VTTransitSearchMode::kNormal;
  };
  static std::optional<QueryDate> dateForTransitQuery(const base::Value& query);
  // An end of a URL query: a place by name and coordinate, else a known station; else absent.
  static base::Value endForTransitQuery(const base::Value& query, bool departure);

  // ---- User actions ----
  void pushSelectStation(ui::Control& sender);
  void pushAddStation();
  void pushDateButton(ui::View& sender);
  void deleteDate();
  void pushChangeStationButton();
  void pushBookmarkButton();
  void changeModeSegment();
  // What a shake does.
  void pushTest();
  // Opens the developer's screen for trying local notifications; no control leads here.
  void pushTestNotification();
  void fallingAnimationStationButton();
  void didEndFallingAnimation();
  void changePageAction();

  // ---- State ----
  const base::Value& depStationData() const { return depStationData_; }
  const base::Value& arrStationData() const { return arrStationData_; }
  VTTransitViaInputModel& viaStationModel() const { return *viaStationModel_; }
  std::optional<base::Date> selectDateValue() const { return selectDate_; }
  int selectDateType() const { return selectDateType_; }
  int searchMode() const { return modeSegmentedControl_->selectedSegmentIndex(); }
  bool isFallingAnimated() const { return isFallingAnimated_; }
  bool isChangeAnimated() const { return isChangeAnimated_; }

  // ---- Views ----
  VTSelectStationButton* depButton() const { return depButton_.get(); }
  VTSelectStationButton* arrButton() const { return arrButton_.get(); }
  ui::Button* addStationButton() const { return addStationButton_.get(); }
  ui::Button* changeStationButton() const { return changeStationButton_.get(); }
  ui::Button* searchButton() const { return searchButton_.get(); }
  ui::View* inputAreaView() const { return inputAreaView_.get(); }
  ui::View* bottomView() const { return bottomView_.get(); }
  ui::TableView* viaTableView() const { return viaTableView_.get(); }
  ui::View* lineView() const { return lineView_.get(); }
  VTTransitTopControl* modeSegmentedControl() const { return modeSegmentedControl_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  ui::ScrollView* backgroundScrollView() const { return backgroundScrollView_.get(); }
  ui::ScrollView* titleScrollView() const { return titleScrollView_.get(); }
  ui::View* modeView() const { return modeView_.get(); }
  VTTransitModeControl* modeControl() const { return modeControl_.get(); }
  VTSettingTransitViewController* settingViewController() const { return settingViewController_.get(); }

  // ---- The platform's calls ----
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool canBecomeFirstResponder() const override { return true; }
  void motionEnded(ui::EventSubtype motion, const ui::Event& event) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  void didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) override;
  void didUpdateToLocation(svc::LocationManager& manager, const svc::Location& newLocation,
                           const std::optional<svc::Location>& oldLocation) override;
  void didFailWithError(svc::LocationManager& manager, const svc::Error& error) override;
  void didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) override;

  void animationDidStop(const ui::KeyframeAnimation& anim, bool finished) override;

 private:
  // The route-search tab root this screen lies in.
  VTTransitViewController* transitRoot() const;
  std::shared_ptr<VTSelectStationButton> makeStationButton(double y, const char* title);
  std::shared_ptr<ui::Button> makeSearchButton();
  void buildPages(ui::View& root);
  void openStationPicker(const char* identifier, bool stationOnly);
  void setStationTitle(VTSelectStationButton& button, const base::Value& record, const char* emptyTitle);
  void setSearchButtonMode(int mode);
  void finishChangeStation();
  // The shake rule once the fall has ended.
  void shakeRule();
  void locateForShake();
  void locationFound(const svc::Location& location);
  void setFirstSavedStationAsArrival();
  void clearPageFlags();

  base::Value depStationData_;
  base::Value arrStationData_;
  std::shared_ptr<VTTransitViaInputModel> viaStationModel_;
  std::optional<base::Date> selectDate_;
  int selectDateType_ = VTTransitDateType::kDeparture;
  std::unique_ptr<svc::LocationManager> locationManager_;
  bool isSearchLocation_ = false;
  bool isOpened_ = false;
  bool isReturnSetting_ = false;
  bool isFallingAnimated_ = false;
  bool isChangeAnimated_ = false;
  // Which of the two scroll views the user drags, and a page change by the indicator.
  bool pageScrollerDragged_ = false;
  bool titleStripDragged_ = false;
  bool pageChangeInProgress_ = false;

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<VTTransitTopControl> modeSegmentedControl_;
  std::shared_ptr<ui::ScrollView> backgroundScrollView_;
  std::shared_ptr<ui::View> inputAreaView_;
  std::shared_ptr<VTSelectStationButton> depButton_, arrButton_;
  std::shared_ptr<ui::Button> addStationButton_, changeStationButton_, searchButton_;
  std::shared_ptr<ui::TableView> viaTableView_;
  std::shared_ptr<ui::View> lineView_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<ui::ScrollView> titleScrollView_;
  std::shared_ptr<ui::View> modeView_;
  std::shared_ptr<VTTransitModeControl> modeControl_;
  std::shared_ptr<VTSettingTransitViewController> settingViewController_;

  base::WeakPtrFactory<VTTransitTopViewController> weakFactory_{this};
};
