// Launches by URL and by a directions request of the maps application.
#include <gtest/gtest.h>

#include "Base/UserDefaults.h"
#include "Services/GeocoderControl.h"
#include "ShellSupport.h"
#include "View/VTToast.h"

TEST_F(ShellTest, TransferURLFillsTheRouteSearchInputOnce) {
  writeArchive(VTTimetableViewController::kLastResultFile, "train");
  VTResumeKey::write(VTResumeKey::kTimeTableResult);
  // SF twice (the later wins), a place name escaped in the URL, a second "="
  // cuts the value, a piece without "=" is skipped.
  VTAppDelegate& d = launch(base::Value::dictionary(),
                            "velora://transfer?SF=1111&ST=20015&SF=20001&SV1=20029&DT=a=b&flag");
  VTTransitTopViewController& input = *d.transitViewController()->topViewController();
  EXPECT_EQ(input.depButton()->currentTitle(), "東京");
  EXPECT_EQ(input.arrButton()->currentTitle(), "新宿");
  ASSERT_EQ(input.viaStationModel().count(), 1u);
  EXPECT_EQ(input.viaStationModel().stationList()[0]["name"].string(), "秋葉原");
  EXPECT_FALSE(input.selectDateValue().has_value()) << "no SR: the date stays as it is";
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  EXPECT_TRUE(d.timetableViewController()->shownResult().isAbsent()) << "a launch by URL never resumes";

  // Later layout passes hand nothing again (the user's change to the input
  // stays) and keep the user's tab.
  input.clearInformation();
  d.tabViewController()->setSelectedIndex(3);
  d.tabViewController()->view()->setNeedsLayout();
  d.tabViewController()->view()->layoutIfNeeded();
  EXPECT_TRUE(input.depStationData().isAbsent());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 3);

  // Later URLs apply at once; "timetable" and other hosts do nothing.
  EXPECT_TRUE(ui::Application::shared().openURL("velora://timetable?SF=20001"));
  EXPECT_TRUE(input.depStationData().isAbsent());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 3);
  EXPECT_TRUE(ui::Application::shared().openURL("velora://transfer?SF=20015"));
  EXPECT_EQ(input.depButton()->currentTitle(), "新宿");
  EXPECT_EQ(input.arrButton()->currentTitle(), "到着");
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
}

// On every system the launch URL reaches the app before it becomes active,
// so neither a URL nor a directions request resumes the last screen.
TEST_F(ShellTest, LaunchByURLResumesNothingOnEverySystem) {
  writeArchive(VTTimetableViewController::kLastResultFile, "train");
  for (const char* version : {"8.0", "9.0"}) {
    for (const char* url : {"velora://transfer?SF=22828", "velora://timetable?SF=1",
                            "maps-directions://route?from=35.681236,139.767125&to=35.690921,139.700258"}) {
      SCOPED_TRACE(std::string(version) + " " + url);
      VTResumeKey::write(VTResumeKey::kTimeTableResult);
      VTAppDelegate& d = launch(base::Value::dictionary(), url, version);
      EXPECT_TRUE(d.isURLSchemeeStart());
      EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
      EXPECT_TRUE(d.timetableViewController()->shownResult().isAbsent());
      EXPECT_NE(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableResult));
    }
  }
}

// A URL opened while the app is in the background brings it to the front
// and is applied there: the first URL of the process by the container, a
// later one by the delegate.
TEST_F(ShellTest, URLOpenedInTheBackgroundIsAppliedOnTheReturn) {
  VTAppDelegate& d = launch();
  d.tabViewController()->setSelectedIndex(3);
  auto& app = ui::Application::shared();
  struct Case {
    const char* url;
    bool departure;  // which end of the input the URL fills
  };
  for (const Case& c : {Case{"velora://transfer?SF=20015", true}, Case{"velora://transfer?ST=20001", false}}) {
    SCOPED_TRACE(c.url);
    app.enterBackground();
    d.tabViewController()->setSelectedIndex(3);
    sim::UiDevice device;
    device.openURL(c.url);
    base::RunLoop::main().drain();
    EXPECT_EQ(app.applicationState(), ui::ApplicationState::Active);
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
    VTTransitTopViewController* input = d.transitViewController()->topViewController();
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE((c.departure ? input->depStationData() : input->arrStationData()).isAbsent());
  }
  // Handed to the delegate while still in the background (no return yet):
  // applied once the app comes back.
  VTAppDelegate& fresh = launch();
  const base::Value before = inputEnds(fresh).clone();
  app.enterBackground();
  fresh.openURL(app, "velora://transfer?SF=20029", "", base::Value());
  base::RunLoop::main().drain();
  EXPECT_EQ(inputEnds(fresh), before);
  app.enterForeground();
  base::RunLoop::main().drain();
  EXPECT_NE(inputEnds(fresh), before);
}

TEST(ShellQuery, QueryTextToDictionary) {
  struct Case {
    const char* query;
    base::Value expected;
  } cases[] = {
      {"", base::Value::dictionary()},
      {"SF=1&ST=2&SEARCH=1", base::Value::dictionary({{"SF", "1"}, {"ST", "2"}, {"SEARCH", "1"}})},
      {"SF=1&SF=2", base::Value::dictionary({{"SF", "2"}})},
      {"SF_NAME=%E6%9D%B1", base::Value::dictionary({{"SF_NAME", "%E6%9D%B1"}})},
      {"TM=12=30", base::Value::dictionary({{"TM", "12"}})},
      {"SF=&novalue", base::Value::dictionary({{"SF", ""}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(VTAppDelegate::dictionaryWithParameter(c.query), c.expected);
  }
}

// A hostile launch URL can neither hold up the main thread nor grow the
// query without bound: a query of 80,000 pairs is read up to its cap, and a
// URL past the length cap is refused and changes nothing.
TEST_F(ShellTest, LaunchURLsOfManyPairsAreCutAndOverlongOnesRefused) {
  std::string query = "SF=22828";
  for (int i = 0; i < 80000; ++i) query += "&K" + std::to_string(i) + "=" + std::to_string(i);
  base::Value read = VTAppDelegate::dictionaryWithParameter(query);
  EXPECT_EQ(read.size(), VTTabViewController::kMaxLaunchQueryPairs);
  EXPECT_EQ(read["SF"].string(), "22828");
  EXPECT_EQ(read["K62"].string(), "62");
  EXPECT_TRUE(read["K63"].isAbsent());

  VTAppDelegate& d = launch(base::Value::dictionary(), "velora://transfer?SF=20001");
  VTTransitTopViewController& input = *d.transitViewController()->topViewController();
  ASSERT_EQ(input.depButton()->currentTitle(), "東京");
  const std::string overlong = "velora://transfer?SF=20015&ST=" + std::string(VTAppDelegate::kMaxLaunchURLLength, '2');
  EXPECT_FALSE(ui::Application::shared().openURL(overlong));
  EXPECT_EQ(input.depButton()->currentTitle(), "東京");
  EXPECT_TRUE(ui::Application::shared().openURL("velora://transfer?SF=20015&" + query.substr(9, 4000)));
  EXPECT_EQ(input.depButton()->currentTitle(), "新宿");
}

// A place end whose point is none on the earth refuses the whole launch URL,
// at launch and later alike: nothing is filled in, searched or sent, and the
// tab stays; a sound place (its texts escaped or not) is taken.
TEST_F(ShellTest, ATransferURLWithAPlaceOffTheEarthIsRefused) {
  const char* refused[] = {
      "SF_NAME=X&SF_LATI=nan&SF_LONG=nan&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=inf&SF_LONG=139.7&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=-infinity&SF_LONG=139.7&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=1e999&SF_LONG=139.7&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=91&SF_LONG=139.7&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=35.6&SF_LONG=-180.5&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=%6E%61%6E&SF_LONG=139.7&ST=20015&SEARCH=1",
      "SF_NAME=X&SF_LATI=35.6&SF_LONG=&ST=20015&SEARCH=1",
      "SF=20001&ST_NAME=Y&ST_LATI=35.6&ST_LONG=nan&SEARCH=1",
  };
  for (const char* query : refused) {
    SCOPED_TRACE(query);
    const std::string url = std::string("velora://transfer?") + query;
    const int searches = gateway.requestCount("100");
    VTAppDelegate& d = launch(base::Value::dictionary(), url);
    base::RunLoop::main().advance(2);
    EXPECT_TRUE(inputEnds(d).isAbsent());
    EXPECT_EQ(d.transitViewController()->topScreen(), d.transitViewController()->topViewController());
    // Later, over another tab.
    d.tabViewController()->setSelectedIndex(3);
    EXPECT_TRUE(ui::Application::shared().openURL(url));
    base::RunLoop::main().advance(2);
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 3);
    EXPECT_TRUE(inputEnds(d).isAbsent());
    EXPECT_EQ(gateway.requestCount("100"), searches) << "nothing searched";
  }

  VTAppDelegate& d = launch(base::Value::dictionary(), "velora://transfer?SF_NAME=X&SF_LATI=35.6&SF_LONG=139.7&ST=20015");
  VTTransitTopViewController& input = *d.transitViewController()->topViewController();
  EXPECT_EQ(input.depButton()->currentTitle(), "X");
  EXPECT_EQ(input.arrButton()->currentTitle(), "新宿");
  EXPECT_TRUE(ui::Application::shared().openURL("velora://transfer?ST_NAME=Y&ST_LATI=%33%35.6&ST_LONG=139.7"));
  EXPECT_EQ(input.arrButton()->currentTitle(), "Y");
  EXPECT_NEAR(input.arrStationData()["latitude"].doubleValue(), 35.6, 1e-4) << "the escaped text is read";
}

// A place name of control characters only is no name: the place is "指定地点",
// and nothing unreadable is shown or kept.
TEST_F(ShellTest, APlaceNameOfControlCharactersBecomesThePointName) {
  VTAppDelegate& d =
      launch(base::Value::dictionary(), "velora://transfer?SF_NAME=%00%0A%0D&SF_LATI=35.6&SF_LONG=139.7&ST=20015");
  VTTransitTopViewController& input = *d.transitViewController()->topViewController();
  EXPECT_EQ(input.depButton()->currentTitle(), "指定地点");
  EXPECT_EQ(input.depStationData()["name"].string(), "指定地点");
  EXPECT_EQ(base::UserDefaults::standard().dictionary(VTTransitTopViewController::kSaveDepStation)["name"].string(),
            "指定地点");
  // Controls around a name are taken out of it.
  EXPECT_TRUE(ui::Application::shared().openURL("velora://transfer?SF_NAME=%E6%9D%B1%0A%E4%BA%AC%09&SF_LATI=35.6&SF_LONG=139.7"));
  EXPECT_EQ(input.depButton()->currentTitle(), "東京");
}

namespace {

svc::Placemark placemark(const std::string& prefecture, const std::string& city, const std::string& town) {
  svc::Placemark p;
  p.administrativeArea = prefecture;
  p.locality = city;
  p.thoroughfare = town;
  return p;
}

class DirectionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    geocoder = std::make_shared<svc::ScriptedGeocoder>();
    svc::GeocoderControl::setBackend(geocoder);
  }
  void TearDown() override {
    svc::GeocoderControl::setBackend(nullptr);
    ShellTest::TearDown();
  }
  VTAppDelegate& launchDirections(const std::string& url) {
    VTAppDelegate& d = launch(base::Value::dictionary(), url);
    base::RunLoop::main().advance(0.5);
    base::RunLoop::main().drain();
    return d;
  }
  std::string toastText() {
    VTToastLabel* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }
  std::shared_ptr<svc::ScriptedGeocoder> geocoder;
};

}  // namespace

TEST_F(DirectionsTest, FromTheCurrentLocationToAPointFillsBothEnds) {
  svc::LocationProvider::setFixed(35.681236, 139.767125);
  // The point answers first; the current location once it is known.
  geocoder->pushAnswer({placemark("東京都", "新宿区", "西新宿１丁目")});
  geocoder->pushAnswer({placemark("東京都", "千代田区", "丸の内１丁目")});
  VTResumeKey::write(VTResumeKey::kTrafficTop);
  VTAppDelegate& d = launchDirections("maps-directions://route?from=current&to=35.690921,139.700258");

  const base::Value c = inputEnds(d);
  ASSERT_TRUE(c.isDictionary());
  EXPECT_EQ(c["SF"]["address"].string(), "東京都千代田区丸の内１丁目周辺");
  EXPECT_EQ(c["SF"]["latitude"].string(), "35.681236");
  EXPECT_EQ(c["SF"]["code"].string(), "-2");
  EXPECT_EQ(c["ST"]["address"].string(), "東京都新宿区西新宿１丁目周辺");
  EXPECT_EQ(c["ST"]["longitude"].string(), "139.700258");
  EXPECT_EQ(c["ST"]["name"].string(), "東京都新宿区西新宿１丁目周辺");
  EXPECT_LE(c["ST"]["stationList"].size(), 5u);
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  EXPECT_EQ(toastText(), "");
  EXPECT_TRUE(d.isURLSchemeeStart());
}

TEST_F(DirectionsTest, EachFailureShowsItsToastOnceBothEndsAnswered) {
  struct Case {
    const char* what;
    bool pointFound, locationFound, locationFails;
    std::string toast;
  } cases[] = {
      {"the current location has no address", true, false, false, VTAppDelegate::kNoDepartureMessage},
      {"the point has no address", false, true, false, VTAppDelegate::kNoArrivalMessage},
      {"neither has an address", false, false, false, VTAppDelegate::kNoEndsMessage},
      {"no current location", true, true, true, VTAppDelegate::kNoLocationMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    svc::LocationProvider::reset();
    if (c.locationFails) {
      svc::LocationProvider::setScripted();
      svc::LocationProvider::shared().pushError(svc::kLocationErrorLocationUnknown);
    }
    geocoder = std::make_shared<svc::ScriptedGeocoder>();
    svc::GeocoderControl::setBackend(geocoder);
    if (c.pointFound) {
      geocoder->pushAnswer({placemark("東京都", "新宿区", "")});
    } else {
      geocoder->pushError(svc::kGeocodeErrorFoundNoResult);
    }
    if (c.locationFound) {
      geocoder->pushAnswer({placemark("東京都", "千代田区", "")});
    } else {
      geocoder->pushAnswer({});
    }
    if (VTToast::sharedManager().defaultLabel()) VTToast::sharedManager().defaultLabel()->setText("");
    VTAppDelegate& d = launchDirections("maps-directions://route?from=current&to=35.690921,139.700258");
    EXPECT_EQ(toastText(), c.toast);
    EXPECT_TRUE(inputEnds(d).isAbsent());
  }
}

TEST_F(DirectionsTest, RefusedLocationLeavesEverythingAndResumesNothing) {
  svc::LocationProvider::setRefused();
  geocoder->pushAnswer({placemark("東京都", "新宿区", "")});
  VTResumeKey::write(VTResumeKey::kTrafficTop);
  VTAppDelegate& d = launchDirections("maps-directions://route?from=current&to=35.690921,139.700258");
  EXPECT_EQ(toastText(), "");
  EXPECT_TRUE(inputEnds(d).isAbsent());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0) << "a directions launch does not resume the last tab";
}

TEST_F(DirectionsTest, APlacemarkWithoutAddressTextsGetsNoSuffix) {
  geocoder->pushAnswer({svc::Placemark{}});
  geocoder->pushAnswer({placemark("東京都", "", "")});
  VTAppDelegate& d = launchDirections("maps-directions://route?from=35.0,139.0&to=35.690921,139.700258");
  const base::Value c = inputEnds(d);
  ASSERT_TRUE(c.isDictionary());
  EXPECT_EQ(c["SF"]["address"].string(), "");
  EXPECT_EQ(c["ST"]["address"].string(), "東京都周辺");
}
