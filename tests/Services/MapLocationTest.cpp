// The map fed by the location service: showing the user's location starts the
// service, fixes move the user's mark, a refusal reaches the map's delegate
// as code 1, and the tracking button shows the map's mode.
#include "Services/MapLocation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Base/RunLoop.h"
#include "Services/LocationControl.h"
#include "UI/EventDriver.h"
#include "UI/NavigationBar.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

namespace {

using svc::AuthorizationStatus;
using svc::LocationProvider;
using ui::LocationCoordinate2D;
using ui::MapView;

// A map screen's way with failures: a refusal switches following off.
struct MapScreen : ui::MapViewDelegate {
  std::vector<LocationCoordinate2D> updates;
  std::vector<int> failures;
  std::vector<ui::UserTrackingMode> modes;
  void mapViewDidUpdateUserLocation(MapView&, ui::UserLocation& user) override { updates.push_back(user.coordinate()); }
  void mapViewDidFailToLocateUserWithError(MapView& map, const ui::MapError& error) override {
    failures.push_back(error.code);
    map.setUserTrackingMode(ui::UserTrackingMode::None, false);
  }
  void mapViewDidChangeUserTrackingMode(MapView&, ui::UserTrackingMode mode, bool) override { modes.push_back(mode); }
};

class MapLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    base::RunLoop::main().reset();
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>(10));
    LocationProvider::reset();
    svc::MapLocationFeed::install();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    map = std::make_shared<MapView>(ui::Rect(0, 64, 320, 504));
    map->setDelegate(&screen);
    window->addSubview(map);
    auto item = ui::UserTrackingBarButtonItem::create(map.get());
    trackingButton = std::dynamic_pointer_cast<ui::Button>(item->customView());
    trackingButton->setFrame(ui::Rect(280, 26, 32, 32));
    window->addSubview(trackingButton);
  }
  void TearDown() override {
    ui::setUserLocationSourceFactory(nullptr);
    if (map) map->setDelegate(nullptr);
    LocationProvider::reset();
    base::RunLoop::main().reset();
  }
  static void advance(double s) { base::RunLoop::main().advance(s); }
  void tapTrackingButton() {
    driver.tap(trackingButton->convertRect(trackingButton->bounds(), nullptr).center());
  }
  // Where the user's mark sits, in the map's coordinates.
  ui::Point markCenter() const { return map->viewForAnnotation(map->userLocation().get())->center(); }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<MapView> map;
  std::shared_ptr<ui::Button> trackingButton;
  MapScreen screen;
  ui::EventDriver driver;
};

bool near(LocationCoordinate2D a, LocationCoordinate2D b, double tolerance = 1e-6) {
  return std::fabs(a.latitude - b.latitude) < tolerance && std::fabs(a.longitude - b.longitude) < tolerance;
}

TEST_F(MapLocationTest, AMapFollowsScriptedFixes) {
  LocationProvider::setScripted();
  LocationProvider::shared().pushFix(35.681236, 139.767125);  // Tokyo
  advance(1);
  // Nothing asks for the position until the map shows it.
  EXPECT_EQ(LocationProvider::shared().pendingScriptCount(), 1u);
  EXPECT_EQ(LocationProvider::shared().authorizationStatus(), AuthorizationStatus::notDetermined);

  tapTrackingButton();  // following shows the user's location
  EXPECT_TRUE(map->showsUserLocation());
  EXPECT_TRUE(trackingButton->isSelected());
  advance(1);
  EXPECT_EQ(LocationProvider::shared().authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
  ASSERT_EQ(screen.updates.size(), 1u);
  EXPECT_TRUE(near(map->userLocation()->coordinate(), LocationCoordinate2D(35.681236, 139.767125)));
  EXPECT_TRUE(near(map->centerCoordinate(), LocationCoordinate2D(35.681236, 139.767125)));

  // Walking to Kanda: each fix moves the mark, and the map keeps it in the middle.
  LocationProvider::shared().pushFix(35.6860, 139.7690, 5);
  LocationProvider::shared().pushFix(35.691690, 139.770883, 5);
  advance(5);
  ASSERT_EQ(screen.updates.size(), 2u);
  EXPECT_TRUE(near(screen.updates[1], LocationCoordinate2D(35.6860, 139.7690)));
  advance(5);
  ASSERT_EQ(screen.updates.size(), 3u);
  advance(0.5);  // the map glides to the new position
  LocationCoordinate2D kanda(35.691690, 139.770883);
  EXPECT_TRUE(near(map->centerCoordinate(), kanda));
  ui::Point expected = map->convertCoordinate(kanda, map.get());
  EXPECT_NEAR(markCenter().x, expected.x, 0.01);
  EXPECT_NEAR(markCenter().y, expected.y, 0.01);
  EXPECT_TRUE(map->isUserLocationVisible());

  // A drag stops following; the button shows it. The mark still moves.
  driver.drag(ui::Point(160, 300), ui::Point(100, 300), 0.3);
  EXPECT_EQ(map->userTrackingMode(), ui::UserTrackingMode::None);
  EXPECT_FALSE(trackingButton->isSelected());
  LocationCoordinate2D centre = map->centerCoordinate();
  LocationProvider::shared().pushFix(35.6950, 139.7710);
  advance(1);
  EXPECT_TRUE(near(map->userLocation()->coordinate(), LocationCoordinate2D(35.6950, 139.7710)));
  EXPECT_TRUE(near(map->centerCoordinate(), centre));

  // Hiding the user's location stops the service: later fixes wait.
  map->setShowsUserLocation(false);
  LocationProvider::shared().pushFix(35.70, 139.78);
  advance(1);
  EXPECT_EQ(LocationProvider::shared().pendingScriptCount(), 1u);
  EXPECT_EQ(screen.updates.size(), 4u);
  EXPECT_EQ(map->viewForAnnotation(map->userLocation().get()), nullptr);
}

TEST_F(MapLocationTest, ARefusalReachesTheDelegateAsCodeOne) {
  LocationProvider::setRefused();
  map->setUserTrackingMode(ui::UserTrackingMode::Follow, false);
  EXPECT_TRUE(trackingButton->isSelected());
  advance(0);
  EXPECT_EQ(screen.failures, std::vector<int>{svc::kLocationErrorDenied});
  EXPECT_EQ(screen.failures.front(), 1);
  EXPECT_TRUE(screen.updates.empty());
  EXPECT_FALSE(map->userLocation()->hasLocation());
  // The screen switched following off, and the button shows it.
  EXPECT_EQ(map->userTrackingMode(), ui::UserTrackingMode::None);
  EXPECT_FALSE(trackingButton->isSelected());
  EXPECT_EQ(screen.modes, (std::vector<ui::UserTrackingMode>{ui::UserTrackingMode::Follow, ui::UserTrackingMode::None}));

  // Services switched off on the device fail the same way.
  LocationProvider::reset();
  LocationProvider::shared().setServicesEnabled(false);
  map->setShowsUserLocation(false);
  map->setShowsUserLocation(true);
  advance(0);
  EXPECT_EQ(screen.failures, (std::vector<int>{1, 1}));
}

TEST_F(MapLocationTest, TheTrackingButtonOutlivesItsMapHarmlessly) {
  map->setShowsUserLocation(true);
  advance(0);  // the fixed position: Tokyo Station
  EXPECT_TRUE(near(map->userLocation()->coordinate(),
                   LocationCoordinate2D(LocationProvider::kDefaultLatitude, LocationProvider::kDefaultLongitude)));
  map->removeFromSuperview();
  map.reset();
  tapTrackingButton();
  advance(1);
  EXPECT_FALSE(trackingButton->isSelected());
}

}  // namespace
