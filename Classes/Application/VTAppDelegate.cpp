#include "Application/VTAppDelegate.h"


#include "Base/Log.h"
#include "Base/RunLoop.h"
#include "Base/Url.h"
#include "Base/UserDefaults.h"
#include "Common/VTResumeKey.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsViewController.h"
#include "Place/VTBasemap.h"
#include "Place/VTPlaceViewController.h"
#include "Reminder/VTTransitAlarmNotification.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "RouteSearch/VTTransitResultWriter.h"
#include "RouteSearch/VTTransitViewController.h"
#include "Services/Geocoder.h"
#include "Services/LocalNotification.h"
#include "Timetable/VTBusTimetableViewController.h"
#include "Timetable/VTTimetableLayouts.h"
#include "Timetable/VTTimetableViewController.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficViewController.h"
#include "UI/Image.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

struct TabImages {
  const char* selected;
  const char* unselected;
};
constexpr TabImages kTabImages[] = {
    {"btn_tb_01_2.png", "btn_tb_01_1.png"}, {"btn_tb_02_2.png", "btn_tb_02_1.png"},
    {"btn_tb_06_2.png", "btn_tb_06_1.png"}, {"btn_tb_03_2.png", "btn_tb_03_1.png"},
    {"btn_tb_05_2.png", "btn_tb_05_1.png"},
};

}  // namespace

VTAppDelegate::VTAppDelegate() = default;

VTAppDelegate::~VTAppDelegate() {
  writeLaunchSettings();
  if (locationManager_) locationManager_->setDelegate(nullptr);
  if (VTSQLiteManager::settingsBadgeHandler) VTSQLiteManager::settingsBadgeHandler = nullptr;
}

VTAppDelegate* VTAppDelegate::sharedDelegate() {
  return dynamic_cast<VTAppDelegate*>(ui::Application::shared().delegate());
}

bool VTAppDelegate::didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) {
  // Each screen built below may change a setting (the remembered input, the
  // route-search settings, the first-launch marks); each change written
  // through would make the first frame wait for the disk.
  base::UserDefaults::standard().holdWrites();
  launchSettingsWait_ = true;
  storedResumeValue_ = VTResumeKey::read();
  window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  window_->setBackgroundColor(ui::Color::white());

  VTSettingsStoryboard::registerLayouts();
  VTTransitAlarmViewController::registerLayouts();
  VTTrafficStoryboard::registerLayouts();
  VTTimetableLayouts::registerLayouts();

  tabViewController_ = std::make_shared<VTTabViewController>();
  window_->setRootViewController(tabViewController_);

  transitViewController_ = std::make_shared<VTTransitViewController>();
  timetableViewController_ = std::make_shared<VTTimetableViewController>();
  busTimetableViewController_ = std::make_shared<VTBusTimetableViewController>();
  trafficViewController_ = std::make_shared<VTTrafficViewController>();
  settingsViewController_ = std::make_shared<VTSettingsViewController>();
  const std::shared_ptr<ui::ViewController> roots[] = {transitViewController_, timetableViewController_,
                                                       busTimetableViewController_, trafficViewController_,
                                                       settingsViewController_};
  for (std::size_t i = 0; i < 5; ++i) {
    roots[i]->tabBarItem().setFinishedSelectedImage(ui::Image::imageNamed(kTabImages[i].selected),
                                                    ui::Image::imageNamed(kTabImages[i].unselected));
  }
  for (const auto& root : roots) tabViewController_->addChildViewController(root);
  // A second tap on the shown tab takes it back to its first screen.
  tabViewController_->setDelegate(this);

  if (VTSystemVersion::isUpTo("7.0")) applyBarAppearance();

  // Without the station database every station lookup answers empty: the
  // user hears of it.
  if (!VTSQLiteManager::formatDataBase()) {
    base::post(storeWeakFactory_.weakPtr(), [] { showNotice(kWarningTitle, kDatabaseNotInstalledMessage); });
  }
  // The maps' lines and station names come from the installed database, and
  // from a downloaded one once it has replaced it.
  VTSQLiteManager& database = VTSQLiteManager::sharedManager();
  VTBasemap::fill(database);
  database.setDatabaseReplacedHandler([](VTSQLiteManager& replaced) { VTBasemap::fill(replaced); });
  // What the store found wrong is told to the user: a store that cannot be
  // opened ends the app (the lists would otherwise show empty as if nothing
  // had been saved), a damaged one tells what it lost. Shown from the run
  // loop, once the window is key.
  VTCoreDataManager::setStoreFailureHandler([weak = storeWeakFactory_.weakPtr()](const VTStoreProblem& problem) {
    base::post(weak, [weak, problem] { weak.get()->showStoreAlert(problem); });
  });
  VTMyDataManager::setModelName(kModelName);
  // Opened now rather than when a list is first shown, so that damage found
  // in it is told at launch.
  VTMyDataManager::sharedManager().isStoreOpen();
  std::weak_ptr<VTTabViewController> container = tabViewController_;
  VTSQLiteManager::settingsBadgeHandler = [container](const std::string& badge) {
    auto tabs = container.lock();
    if (!tabs) return;
    if (ui::TabBarItem* item = tabs->tabItem(4)) {
      item->setBadgeValue(badge.empty() ? std::nullopt : std::optional<std::string>(badge));
    }
  };

  base::UserDefaults& defaults = base::UserDefaults::standard();
  // A damaged settings file was read from its copy (nothing lost) or could
  // not be read at all (the settings start over): either way the user hears
  // of it, once, at the launch that found it.
  switch (defaults.recovery()) {
    case base::UserDefaults::Recovery::None: break;
    case base::UserDefaults::Recovery::RestoredFromCopy:
      base::post(storeWeakFactory_.weakPtr(), [] { showNotice(kNoticeTitle, kSettingsRestoredMessage); });
      break;
    case base::UserDefaults::Recovery::StartedEmpty:
      base::post(storeWeakFactory_.weakPtr(), [] { showNotice(kWarningTitle, kSettingsResetMessage); });
      break;
  }
  if (!defaults.boolean(kFirstLaunchKey)) {
    for (const char* key : {kFirstLaunchKey, VTGuideFunction::kTransit, VTGuideFunction::kTimetable,
                            VTGuideFunction::kBusTimetable, VTGuideFunction::kTraffic}) {
      defaults.set(key, base::Value(true));
    }
  }

  if (auto notification = svc::NotificationScheduler::notificationFromLaunchOptions(options)) {
    launchNotification_ = notification->toValue();
    launchedByNotification_ = true;
  }
  base::Log::write("RELEASE");
  isResumeStart_ = false;
  isURLSchemeeStart_ = false;

  if (VTSystemVersion::isAbove("8.0")) {
    svc::NotificationScheduler::sharedManager().registerUserNotificationSettings(
        svc::kUserNotificationTypeAlert | svc::kUserNotificationTypeBadge | svc::kUserNotificationTypeSound);
  }
  window_->makeKeyAndVisible();
  launchSettingsTimer_ = base::RunLoop::main().callAfter(kLaunchSettingsDelay, [weak = storeWeakFactory_.weakPtr()] {
    if (VTAppDelegate* self = weak.get()) {
      self->launchSettingsTimer_ = 0;
      self->writeLaunchSettings();
    }
  });
  return true;
}

void VTAppDelegate::writeLaunchSettings() {
  if (launchSettingsTimer_) base::RunLoop::main().cancel(launchSettingsTimer_);
  launchSettingsTimer_ = 0;
  if (!launchSettingsWait_) return;
  launchSettingsWait_ = false;
  if (!base::UserDefaults::standard().endHold()) base::Log::write("the settings of the launch were not saved");
}

void VTAppDelegate::applyBarAppearance() {
  // The platform has no appearance proxy: the shell's own bar takes the
  // light background; navigation bars of the kit draw theirs themselves.
  auto plain = VTStyle::view(ui::Rect(0, 0, 10, 44), VTColor::lightBar());
  tabViewController_->view();
  if (ui::TabBar* bar = tabViewController_->tabBar()) bar->setBackgroundImage(ScreenImage::screenImage(*plain));
}

void VTAppDelegate::showStoreAlert(const VTStoreProblem& problem) {
  if (!VTStoreAlert::endsApp(problem)) {
    showNotice(VTStoreAlert::kTitle, VTStoreAlert::message(problem));
    return;
  }
  if (storeAlert_) return;
  storeAlert_ = ui::AlertView::make(VTStoreAlert::kTitle, VTStoreAlert::message(problem), this, VTStoreAlert::kButton);
  storeAlert_->show();
}

void VTAppDelegate::showNotice(const char* title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, "OK")->show();
}

void VTAppDelegate::didDismissWithButtonIndex(ui::AlertView& alert, int) {
  if (&alert != storeAlert_.get()) return;
  ui::Application::shared().exit(1);
}

void VTAppDelegate::applicationDidBecomeActive(ui::Application& app) {
  VTSQLiteManager::sharedManager().checkAuth(&app);
  app.setStatusBarStyle(ui::StatusBarStyle::Default, true);
  // A URL handed over while the app was not active (the container lays out
  // only an active app) is applied now that it is.
  if (tabViewController_->hasPendingURL()) tabViewController_->setNeedsLayoutPass();
  if (isResumeStart_) return;
  if (launchNotification_) {
    // Handled once: a later activation without a trip to the background
    // (after a system alert, say) must not reopen the alarm route again.
    const base::Value notification = std::move(*launchNotification_);
    launchNotification_.reset();
    if (VTTransitAlarmNotification::isTransitAlarm(notification)) {
      tabViewController_->setSelectedIndex(0);
      transitViewController_->showAlarmResult();
    }
    return;
  }
  if (launchedByNotification_ || isURLSchemeeStart_) return;
  if (VTSystemVersion::isAbove("8.0")) {
    // The container resumes at its first layout pass now that the app is active.
    tabViewController_->setNeedsLayoutPass();
    return;
  }
  tabViewController_->resumeWithValue(storedResumeValue_);
}

void VTAppDelegate::applicationDidEnterBackground(ui::Application&) {
  // The system may end a process in the background without a word: the
  // launch's settings and a result's writes still waiting land first.
  writeLaunchSettings();
  if (VTTransitResultWriter* writer = VTTransitResultWriter::existing()) writer->flush();
  VTMyDataManager::sharedManager().clearRelationShipData();
}

void VTAppDelegate::applicationWillTerminate(ui::Application&) {
  writeLaunchSettings();
  if (VTTransitResultWriter* writer = VTTransitResultWriter::existing()) writer->flush();
}

void VTAppDelegate::applicationWillEnterForeground(ui::Application&) { isResumeStart_ = true; }

void VTAppDelegate::didReceiveLocalNotification(ui::Application&, const base::Value& notification) {
  if (!VTTransitAlarmNotification::isTransitAlarm(notification)) return;
  tabViewController_->setSelectedIndex(0);
  transitViewController_->showAlarmResult();
}

bool VTAppDelegate::openURL(ui::Application&, const std::string& url, const std::string&, const base::Value&) {
  if (url.size() > kMaxLaunchURLLength) return false;
  isURLSchemeeStart_ = true;
  if (VTDirectionsRequest::isDirectionsRequestURL(url)) {
    if (auto request = VTDirectionsRequest::fromURL(url)) sendTransitDirectionsRequest(*request);
    return true;
  }
  if (!tabViewController_->getURLScheam()) {
    tabViewController_->sendURLScheam(url);
    return true;
  }
  base::url::Parts parts;
  base::url::split(url, parts);
  if (parts.host == "transfer") {
    const base::Value query = dictionaryWithParameter(parts.query);
    // A place that is none on the earth refuses the query, as a directions request is refused.
    if (VTTransitQuery(query).hasUnreadablePlace()) return true;
    tabViewController_->setSelectedIndex(0);
    transitViewController_->sendTransitQuery(query);
  }
  return true;
}

void VTAppDelegate::sendTransitFromStationCode(std::int64_t stationCode, std::optional<base::Date> departureDate) {
  base::Value station = VTSQLiteManager::sharedManager().stationDataForCode(stationCode);
  // A code the database does not know has no station to hand over.
  if (station.empty()) return;
  base::Value condition = VTTransitCondition::make(std::move(station), base::Value());
  VTMutableTransitCondition(condition).setDate(departureDate);
  tabViewController_->setSelectedIndex(0);
  transitViewController_->sendTransitStationDictionary(std::move(condition));
}

ui::View* VTAppDelegate::tabContainerView() const {
  return tabViewController_ ? tabViewController_->view() : nullptr;
}

ui::TabBarItem* VTAppDelegate::tabItem(int index) const {
  return tabViewController_ ? tabViewController_->tabItem(index) : nullptr;
}

void VTAppDelegate::TopAndSelect(int index) {
  const auto& children = tabViewController_->childViewControllers();
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  if (auto* root = dynamic_cast<VTTabRootViewController*>(children[static_cast<std::size_t>(index)].get())) {
    root->popToRootViewControllerAnimated(true);
  }
  tabViewController_->setSelectedIndex(index);
}

bool VTAppDelegate::tabViewController(VTTabViewController& container, ui::ViewController& child) {
  if (&child != container.selectedViewController()) return true;
  if (auto* root = dynamic_cast<VTTabRootViewController*>(&child)) root->popToRootViewControllerAnimated(true);
  return false;
}

// ---- Directions --------------------------------------------------------------

svc::LocationManager& VTAppDelegate::locationManager() {
  if (!locationManager_) {
    locationManager_ = std::make_unique<svc::LocationManager>();
    locationManager_->setDesiredAccuracy(svc::kLocationAccuracyNearestTenMeters);
    locationManager_->setDelegate(this);
  }
  return *locationManager_;
}

void VTAppDelegate::sendTransitDirectionsRequest(const VTDirectionsRequest& request) {
  directionsWeakFactory_.invalidateWeakPtrs();
  directionsRequested_ = true;
  departurePlace_ = base::Value();
  arrivalPlace_ = base::Value();
  departureDone_ = false;
  arrivalDone_ = false;
  directionsHandedOver_ = false;
  auto askLocation = [this](bool isDeparture) {
    locationIsDeparture_ = isDeparture;
    svc::LocationManager& manager = locationManager();
    if (svc::LocationManager::authorizationStatus() == svc::AuthorizationStatus::notDetermined) {
      manager.requestWhenInUseAuthorization();
    } else if (isAllowedToStartUpdates(svc::LocationManager::authorizationStatus())) {
      manager.startUpdatingLocation();
    }
  };
  if (request.source) {
    reversGeocodingCoordinate(*request.source, true);
  } else {
    askLocation(true);
  }
  if (request.destination) {
    reversGeocodingCoordinate(*request.destination, false);
  } else {
    askLocation(false);
  }
}

bool VTAppDelegate::isAllowedToStartUpdates(svc::AuthorizationStatus status) {
  return status == svc::AuthorizationStatus::authorizedAlways || status == svc::AuthorizationStatus::authorizedWhenInUse;
}

void VTAppDelegate::didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) {
  // Only a directions request waiting for the device location starts updates.
  if (isAllowedToStartUpdates(status) && !manager.isUpdatingLocation() && !(departureDone_ && arrivalDone_) &&
      directionsRequested_ && !directionsHandedOver_) {
    const bool waiting = (locationIsDeparture_ && !departureDone_) || (!locationIsDeparture_ && !arrivalDone_);
    if (waiting) manager.startUpdatingLocation();
  }
}

void VTAppDelegate::didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) {
  if (locations.empty()) return;
  manager.stopUpdatingLocation();
  reversGeocodingCoordinate(locations.back().coordinate(), locationIsDeparture_);
}

void VTAppDelegate::didFailWithError(svc::LocationManager& manager, const svc::Error&) {
  VTToast::sharedManager().showToast(kNoLocationMessage, 1.0);
  manager.stopUpdatingLocation();
}

void VTAppDelegate::reversGeocodingCoordinate(svc::LocationCoordinate2D coordinate, bool isDeparture) {
  svc::Geocoder geocoder;
  geocoder.reverseGeocodeLocation(
      svc::Location(coordinate, base::Date::now()),
      base::bindWeak(directionsWeakFactory_.weakPtr(), [this, coordinate, isDeparture](
                                                           const std::vector<svc::Placemark>& placemarks,
                                                           const std::optional<svc::Error>&) {
        for (const svc::Placemark& p : placemarks) {
          if (directionsHandedOver_) break;
          const std::string address = VTPlaceViewController::addressText(p);
          std::string compact;
          for (char c : address) {
            if (c != ' ') compact += c;
          }
          base::Value point = base::Value::dictionary();
          const VTMutablePlaceRecord pointRecord(point);
          pointRecord.setAddress(compact);
          pointRecord.setLatitude(VTPlaceViewController::coordinateText(coordinate.latitude));
          pointRecord.setLongitude(VTPlaceViewController::coordinateText(coordinate.longitude));
          base::Value place = VTPlaceViewController::placeForPlace(point);
          (isDeparture ? departurePlace_ : arrivalPlace_) = std::move(place);
          if (departurePlace_.isPresent() && arrivalPlace_.isPresent()) {
            directionsHandedOver_ = true;
            base::Value condition = VTTransitCondition::make(departurePlace_.clone(), arrivalPlace_.clone());
            tabViewController_->setSelectedIndex(0);
            transitViewController_->sendTransitStationDictionary(std::move(condition));
          }
        }
        finishDirectionsEnd(isDeparture);
      }));
}

void VTAppDelegate::finishDirectionsEnd(bool isDeparture) {
  (isDeparture ? departureDone_ : arrivalDone_) = true;
  if (!departureDone_ || !arrivalDone_) return;
  const bool hasDeparture = departurePlace_.isPresent(), hasArrival = arrivalPlace_.isPresent();
  if (!hasDeparture && !hasArrival) {
    VTToast::sharedManager().showToast(kNoEndsMessage, 1.0);
  } else if (!hasArrival) {
    VTToast::sharedManager().showToast(kNoArrivalMessage, 1.0);
  } else if (!hasDeparture) {
    VTToast::sharedManager().showToast(kNoDepartureMessage, 1.0);
  }
}
