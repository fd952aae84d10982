/*
 * Tests the location manager together with the shared provider that feeds it, plus distances
 * between points and the parsing of a coordinate text. A test first puts the provider in a mode
 * (fixed, refused or scripted), then sets a delegate, starts updating and drains or advances the
 * main loop, where the callbacks run. The provider and the authorization status are shared by all
 * managers, so SetUp resets them. The virtual clock makes the delays and timestamps exact.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Base/RunLoop.h"
#include "Services/LocationControl.h"

namespace {

using svc::AuthorizationStatus;
using svc::LocationManager;
using svc::LocationProvider;

// Keeps everything in order of arrival, so a test can check counts as well as values. Threads are
// noted for fixes and errors but not for status changes.
struct Recorder : svc::LocationManagerDelegate {
  std::vector<svc::Location> fixes;
  std::vector<int> errors;
  std::vector<AuthorizationStatus> statuses;
  std::vector<std::thread::id> threads;
  void didUpdateLocations(LocationManager&, const std::vector<svc::Location>& l) override {
    fixes.insert(fixes.end(), l.begin(), l.end());
    threads.push_back(std::this_thread::get_id());
  }
  void didFailWithError(LocationManager&, const svc::Error& e) override {
    errors.push_back(e.code);
    threads.push_back(std::this_thread::get_id());
  }
  void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus s) override { statuses.push_back(s); }
};

// Only knows the older single-fix callback.
struct LegacyRecorder : svc::LocationManagerDelegate {
  std::vector<std::pair<svc::Location, std::optional<svc::Location>>> updates;
  // didUpdateLocations is not overridden here, so these calls depend on the base delegate passing
  // new fixes on to this older method.
  void didUpdateToLocation(LocationManager&, const svc::Location& n, const std::optional<svc::Location>& o) override {
    updates.push_back({n, o});
  }
};

class LocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    LocationProvider::reset();
  }
  void TearDown() override { base::RunLoop::main().reset(); }
  static void drain() { base::RunLoop::main().drain(); }
};

TEST_F(LocationTest, GreatCircleDistances) {
  struct Case {
    double lat1, lon1, lat2, lon2, metres, tolerance;
  } cases[] = {
      {35.681236, 139.767125, 35.681236, 139.767125, 0, 0.001},
      // Tokyo Station to Shin-Osaka Station.
      {35.681236, 139.767125, 34.733480, 135.500109, 403'000, 2'000},
      // One degree of latitude.
      {0, 0, 1, 0, 111'195, 10},
      // Across the antimeridian is short, not half the globe.
      {0, 179.5, 0, -179.5, 111'195, 10},
  };
  for (const auto& c : cases) {
    svc::Location a(svc::LocationCoordinate2D{c.lat1, c.lon1}, base::Date());
    svc::Location b(svc::LocationCoordinate2D{c.lat2, c.lon2}, base::Date());
    // On a sphere of radius 6,371,000 m one degree is 6,371,000 × π / 180 = 111,195 m. From 179.5
    // to -179.5 the plain difference is 359 degrees, but the way round is one degree, hence the
    // same distance.
    EXPECT_NEAR(a.distanceFromLocation(b), c.metres, c.tolerance) << c.lat2 << "," << c.lon2;
    EXPECT_DOUBLE_EQ(a.distanceFromLocation(b), b.distanceFromLocation(a));
  }
}

TEST_F(LocationTest, FixedProviderAsksThenDeliversOneFixOnMainLoop) {
  LocationProvider::setFixed(35.6896, 139.7006);
  LocationManager m;
  Recorder r;
  m.setDelegate(&r);
  m.setDesiredAccuracy(svc::kLocationAccuracyNearestTenMeters);
  m.requestWhenInUseAuthorization();
  // Started before the answer to the request has been delivered; the fix has to arrive all the
  // same.
  m.startUpdatingLocation();
  EXPECT_TRUE(r.fixes.empty()) << "callbacks never run inside the call";
  drain();
  ASSERT_EQ(r.fixes.size(), 1u);
  EXPECT_DOUBLE_EQ(r.fixes[0].coordinate().latitude, 35.6896);
  EXPECT_EQ(r.fixes[0].timestamp(), base::Date(1'700'000'000));
  // Matches the accuracy of ten metres asked for above.
  EXPECT_DOUBLE_EQ(r.fixes[0].horizontalAccuracy(), 10);
  EXPECT_EQ(r.threads[0], std::this_thread::get_id());
  // The current status when the delegate was set, then the user's grant.
  ASSERT_EQ(r.statuses.size(), 2u);
  EXPECT_EQ(r.statuses[0], AuthorizationStatus::notDetermined);
  EXPECT_EQ(r.statuses[1], AuthorizationStatus::authorizedWhenInUse);
  // The status is static: it belongs to the app, not to this manager.
  EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
}

TEST_F(LocationTest, RefusedLocationReachesDelegateOnMainThread) {
  LocationProvider::setRefused();
  LocationManager m;
  Recorder r;
  m.setDelegate(&r);
  m.requestWhenInUseAuthorization();
  m.startUpdatingLocation();
  drain();
  EXPECT_TRUE(r.fixes.empty());
  // Exactly one error, although both the request and the start met the refusal.
  ASSERT_EQ(r.errors, std::vector<int>{svc::kLocationErrorDenied});
  EXPECT_EQ(r.threads.back(), std::this_thread::get_id());
  EXPECT_EQ(r.statuses.back(), AuthorizationStatus::denied);
  // A second request does not ask again.
  r.statuses.clear();
  m.requestWhenInUseAuthorization();
  drain();
  EXPECT_TRUE(r.statuses.empty());
}

TEST_F(LocationTest, ServicesOffFailsWithoutAsking) {
  LocationProvider::shared().setServicesEnabled(false);
  LocationManager m;
  Recorder r;
  m.setDelegate(&r);
  EXPECT_FALSE(LocationManager::locationServicesEnabled());
  m.startUpdatingLocation();
  drain();
  // The same code as for a user's refusal. The status tells them apart: here the user was not
  // asked, so it stays undetermined.
  EXPECT_EQ(r.errors, std::vector<int>{svc::kLocationErrorDenied});
  EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::notDetermined);
}

TEST_F(LocationTest, ScriptedFixesAndErrorsInOrderWithDelays) {
  LocationProvider::setScripted();
  auto& p = LocationProvider::shared();
  p.pushFix(35.0, 139.0);
  // A delay counts from the entry before it, not from the start. The first fix comes at 0 s, this
  // error at 2 s and the last fix at 2 + 1 = 3 s.
  p.pushError(svc::kLocationErrorLocationUnknown, 2.0);
  p.pushFix(36.0, 140.0, 1.0);
  LegacyRecorder legacy;
  Recorder r;
  // Both managers listen to one script. Each entry is played once and reaches both delegates,
  // rather than being used up by whichever manager comes first.
  LocationManager m, other;
  m.setDelegate(&r);
  other.setDelegate(&legacy);
  // Nothing is consumed while no manager updates.
  drain();
  EXPECT_EQ(p.pendingScriptCount(), 3u);
  m.startUpdatingLocation();
  other.startUpdatingLocation();
  drain();
  ASSERT_EQ(r.fixes.size(), 1u);
  // Half a second before the error is due.
  base::RunLoop::main().advance(1.5);
  EXPECT_TRUE(r.errors.empty());
  base::RunLoop::main().advance(0.5);
  // 0 is the value of the location-unknown code pushed above. An error does not end the updates:
  // the next fix still follows.
  EXPECT_EQ(r.errors, std::vector<int>{0});
  base::RunLoop::main().advance(1.0);
  ASSERT_EQ(r.fixes.size(), 2u);
  EXPECT_DOUBLE_EQ(r.fixes[1].coordinate().longitude, 140.0);
  EXPECT_EQ(r.fixes[1].timestamp(), base::Date(1'700'000'003)) << "stamped at delivery";
  // The legacy delegate sees each fix with the one before it.
  ASSERT_EQ(legacy.updates.size(), 2u);
  // The first fix has nothing before it. The second is paired with the first, 35.0, although an
  // error came in between.
  EXPECT_FALSE(legacy.updates[0].second.has_value());
  ASSERT_TRUE(legacy.updates[1].second.has_value());
  EXPECT_DOUBLE_EQ(legacy.updates[1].second->coordinate().latitude, 35.0);
  EXPECT_DOUBLE_EQ(m.location()->coordinate().latitude, 36.0);
}

TEST_F(LocationTest, StoppedOrDestroyedManagerGetsNothing) {
  LocationProvider::setFixed(35.0, 139.0);
  Recorder r;
  {
    LocationManager gone;
    gone.setDelegate(&r);
    gone.startUpdatingLocation();
  }
  LocationManager stopped;
  stopped.setDelegate(&r);
  stopped.startUpdatingLocation();
  // Stopping also withdraws a fix already queued by the start, not just later ones.
  stopped.stopUpdatingLocation();
  drain();
  EXPECT_TRUE(r.fixes.empty());
}

TEST_F(LocationTest, LocationFlagParsing) {
  struct Case {
    // Two plain numbers joined by a comma, with latitude within 90 and longitude within 180
    // degrees. A missing half and a blank before the comma are both refused.
    const char* text;
    bool ok;
  } cases[] = {{"34.7025,135.4959", true}, {"-33.9,151.2", true}, {"35.0", false}, {"abc,139", false},
               {"35,", false},           {"91,0", false},         {"0,181", false}, {"35.6 ,139.7", false}};
  for (const auto& c : cases) {
    // Puts the default back, so that the check after a refused text cannot see the value of an
    // earlier good one.
    LocationProvider::reset();
    EXPECT_EQ(LocationProvider::setFixedFromText(c.text), c.ok) << c.text;
    if (!c.ok) {
      // A refused text changes nothing, not even when its first half is good, as in "35,".
      EXPECT_DOUBLE_EQ(LocationProvider::shared().fixedCoordinate().latitude, LocationProvider::kDefaultLatitude);
    }
  }
  ASSERT_TRUE(LocationProvider::setFixedFromText("34.7025,135.4959"));
  EXPECT_DOUBLE_EQ(LocationProvider::shared().fixedCoordinate().longitude, 135.4959);
}

}  // namespace
