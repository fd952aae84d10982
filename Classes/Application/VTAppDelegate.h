// The application delegate: builds the window and the five-tab shell at
// launch, prepares the local database and the saved-data store, runs the
// daily check at every activation, and after a cold launch brings back the
// screen the user last had open. Launches by URL, by alarm notification and
// by directions request all end in the route-search tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Application/VTDirectionsRequest.h"
#include "Application/VTTabViewController.h"
#include "Model/VTCoreDataManager.h"
#include "Base/Date.h"
#include "Base/RunLoop.h"
#include "Base/WeakPtr.h"
#include "Base/Value.h"
#include "Services/Location.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/Window.h"
#include "View/VTAppShell.h"

class VTTransitViewController;
class VTTimetableViewController;
class VTBusTimetableViewController;
class VTTrafficViewController;
class VTSettingsViewController;

class VTAppDelegate : public ui::ApplicationDelegate,
                      public svc::LocationManagerDelegate,
                      public VTTabViewControllerDelegate,
                      public ui::AlertViewDelegate,
                      public VTAppShell,
                      public std::enable_shared_from_this<VTAppDelegate> {
 public:
  static constexpr const char* kModelName = "VeloraTransit";
  static constexpr const char* kFirstLaunchKey = "FirstApplicationLaunched";
  static constexpr const char* kNoLocationMessage = "現在地が取得できませんでした";
  static constexpr const char* kNoEndsMessage = "発着地が取得できませんでした";
  static constexpr const char* kNoArrivalMessage = "目的地が取得できませんでした";
  static constexpr const char* kNoDepartureMessage = "出発地が取得できませんでした";
  // Told at launch: the settings file was damaged and read from its copy, or
  // neither copy read; the station database could not be installed.
  static constexpr const char* kNoticeTitle = "お知らせ";
  static constexpr const char* kWarningTitle = "警告";
  static constexpr const char* kSettingsRestoredMessage = "設定ファイルが壊れていたため、控えから設定を復元しました。";
  static constexpr const char* kSettingsResetMessage = "設定ファイルが壊れていて読み込めなかったため、設定を初期状態に戻しました。";
  static constexpr const char* kDatabaseNotInstalledMessage =
      "駅データを準備できなかったため、駅の検索などが使えません。端末の空き容量を確保してから、アプリを起動し直してください。";

  // The settings a launch changes are written together, this long after it:
  // past its first frame, so that the frame does not wait for the disk.
  // Leaving for the background, the app's end and the delegate's own end
  // write them first if they still wait.
  static constexpr double kLaunchSettingsDelay = 1.0 / 30;

  VTAppDelegate();
  ~VTAppDelegate() override;

  // The application's delegate, when it is this class.
  static VTAppDelegate* sharedDelegate();

  // ---- The platform's entry points ----
  bool didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) override;
  void applicationDidBecomeActive(ui::Application& app) override;
  void applicationWillResignActive(ui::Application& app) override {}
  void applicationDidEnterBackground(ui::Application& app) override;
  void applicationWillTerminate(ui::Application& app) override;
  void applicationWillEnterForeground(ui::Application& app) override;
  void didReceiveLocalNotification(ui::Application& app, const base::Value& notification) override;
  // A launch URL longer than kMaxLaunchURLLength is refused (answers false):
  // a real one, names escaped, is a few hundred bytes.
  static constexpr std::size_t kMaxLaunchURLLength = 8192;
  bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication,
               const base::Value& annotation) override;
  bool handleOpenURL(ui::Application& app, const std::string& url) { return true; }
  ui::Window* window() const override { return window_.get(); }
  // ---- The shell the screens reach ----
  ui::View* tabContainerView() const override;
  ui::TabBarItem* tabItem(int index) const override;

  // ---- Location callbacks ----
  void didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) override;
  void didFailWithError(svc::LocationManager& manager, const svc::Error& error) override;
  void didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) override;

  // ---- Offered to the rest of the application ----
  std::shared_ptr<ui::Window> sharedWindow() const { return window_; }
  VTTabViewController* tabViewController() const { return tabViewController_.get(); }
  VTTransitViewController* transitViewController() const { return transitViewController_.get(); }
  VTTimetableViewController* timetableViewController() const { return timetableViewController_.get(); }
  VTBusTimetableViewController* busTimetableViewController() const { return busTimetableViewController_.get(); }
  VTTrafficViewController* trafficViewController() const { return trafficViewController_.get(); }
  VTSettingsViewController* settingsViewController() const { return settingsViewController_.get(); }

  // The station as the departure (and the date, when given), for the user to search.
  void sendTransitFromStationCode(std::int64_t stationCode, std::optional<base::Date> departureDate) override;
  // Back to the tab's first screen, then the tab.
  void TopAndSelect(int index) override;
  bool tabViewController(VTTabViewController& container, ui::ViewController& child) override;
  // The OK of a store alert that ends the application ends it (exit status 1).
  void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

  void sendTransitDirectionsRequest(const VTDirectionsRequest& request);
  void reversGeocodingCoordinate(svc::LocationCoordinate2D coordinate, bool isDeparture);
  svc::LocationManager& locationManager();
  static base::Value dictionaryWithParameter(const std::string& query) {
    return VTTabViewController::dictionaryWithParameter(query);
  }

  // ---- State ----
  bool isResumeStart() const { return isResumeStart_; }
  bool isURLSchemeeStart() const { return isURLSchemeeStart_; }
  const std::optional<base::Value>& launchNotification() const { return launchNotification_; }
  // Whether the screen of the last session may come back: not after a
  // launch by notification, URL or directions request.
  bool shouldResumeAtLaunch() const { return !isURLSchemeeStart_ && !launchedByNotification_; }
  // The resume value stored by the last session, read before any screen of
  // this one comes on screen and writes its own.
  const std::optional<std::string>& storedResumeValue() const { return storedResumeValue_; }
  const base::Value& departurePlace() const { return departurePlace_; }
  const base::Value& arrivalPlace() const { return arrivalPlace_; }

 private:
  void applyBarAppearance();
  void showStoreAlert(const VTStoreProblem& problem);
  // An alert with only "OK" that asks nothing of the app.
  static void showNotice(const char* title, const std::string& message);
  void finishDirectionsEnd(bool isDeparture);
  static bool isAllowedToStartUpdates(svc::AuthorizationStatus status);
  // Writes the settings the launch changed, if they still wait.
  void writeLaunchSettings();

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<VTTabViewController> tabViewController_;
  std::shared_ptr<VTTransitViewController> transitViewController_;
  std::shared_ptr<VTTimetableViewController> timetableViewController_;
  std::shared_ptr<VTBusTimetableViewController> busTimetableViewController_;
  std::shared_ptr<VTTrafficViewController> trafficViewController_;
  std::shared_ptr<VTSettingsViewController> settingsViewController_;
  std::optional<base::Value> launchNotification_;
  std::optional<std::string> storedResumeValue_;
  bool launchedByNotification_ = false;
  bool isResumeStart_ = false;
  bool isURLSchemeeStart_ = false;
  std::unique_ptr<svc::LocationManager> locationManager_;
  std::shared_ptr<ui::AlertView> storeAlert_;
  base::WeakPtrFactory<VTAppDelegate> storeWeakFactory_{this};
  bool launchSettingsWait_ = false;
  base::RunLoop::TaskId launchSettingsTimer_ = 0;

  // The directions request under way.
  base::Value departurePlace_;
  base::Value arrivalPlace_;
  bool departureDone_ = false;
  bool arrivalDone_ = false;
  bool locationIsDeparture_ = false;
  bool directionsHandedOver_ = false;
  bool directionsRequested_ = false;
  // Answers of the geocoder for the request under way; a new request
  // invalidates those of the older one, and a delegate that is gone gets none.
  base::WeakPtrFactory<VTAppDelegate> directionsWeakFactory_{this};
};
