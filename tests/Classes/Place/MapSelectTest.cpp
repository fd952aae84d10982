// The station picker's map: the stations and lines of the centre, the
// centre's address, selecting or saving the centre, the stepper, the
// device's location with its fix filter and its refusal, the spot search,
// and the one map-failure toast of the process.
#include <gtest/gtest.h>

#include <cmath>

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "PickerTestSupport.h"
#include "Place/VTGeocodingViewController.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTPolyline.h"
#include "Services/GeocoderControl.h"
#include "Services/LocationControl.h"
#include "UI/AlertView.h"
#include "View/VTMapFailureFlag.h"

using placetest::PickerTest;

namespace {

// Drives the station picker's map through its loads, pans, buttons, location fixes and spot
// searches. A test sets up stations, geocoder or location provider first, then calls openMap,
// which presents the picker and advances the clock so that the first lookup has finished when it
// returns. Moving the centre by whatever means renews the stations and the address, and the
// address decides whether the centre can be selected. The geocoder backend, the location provider
// and the map's failure switch are shared by the process, so TearDown puts them back.
constexpr svc::LocationCoordinate2D kShibuya{35.658034, 139.701636};

// Adds to the picker's fixture a clean location provider, an opener for the map and a measure of
// the visible height. TearDown undoes the process-wide settings before the base class takes down
// the window, so nothing scripted here reaches the next test.
class MapSelectTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    svc::LocationProvider::reset();
  }
  void TearDown() override {
    svc::GeocoderControl::setBackend(nullptr);
    ui::MapView::setLoadingFailsForTesting(false);
    svc::LocationProvider::reset();
    // An alert is not part of the picker's screens and would stay on top after them.
    ui::ModalPanelView::dismissAll();
    PickerTest::TearDown();
  }
  // The picker's map, opened from its first row.
  VTMapSelectStationController& openMap(std::optional<svc::LocationCoordinate2D> at, bool stationOnly = false) {
    // With a coordinate the map starts there; without one it asks for the device's location. The
    // new picker replaces the fixture's member, so a test that opens a second map goes on with the
    // newer one.
    picker = at ? VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(caller),
                                                                        "DepStation", *at)
                : VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(caller),
                                                                        "DepStation");
    // Set before the picker is presented, so that the map finds it when it is opened.
    picker->setIsStationOnly(stationOnly);
    caller->presentViewController(picker, false);
    window->layoutIfNeeded();
    tapRow(0, 0);
    // Time for the push and for the geocoder's answer; tests read address() right after openMap
    // returns.
    advance(1);
    auto* map = dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
    // An EXPECT because the fatal ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_NE(map, nullptr);
    return *map;
  }
  // Measures the height and not the width, as the tests compare it with the side of the square the
  // map was asked to show.
  static double spanMetres(const ui::MapView& map) {
    // North to south, on the meridian through the centre.
    const ui::CoordinateRegion r = map.region();
    return ui::distanceBetweenCoordinates({r.center.latitude - r.span.latitudeDelta / 2, r.center.longitude},
                                          {r.center.latitude + r.span.latitudeDelta / 2, r.center.longitude});
  }
};

}  // namespace

TEST_F(MapSelectTest, StationsAndLinesOfTheCentreWithItsAddress) {
  VTMapSelectStationController& map = openMap(kShibuya);
  // Stops the test if there are too few stations, since the row and line checks below index into
  // the list.
  ASSERT_GE(map.stationList().size(), 5u);
  EXPECT_EQ(map.stationList()[0]["name"].string(), "渋谷");
  // Rows nearest first, with distance, walking time and reading.
  window->layoutIfNeeded();
  auto cell = map.tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel().text(), "渋谷");
  EXPECT_EQ(cell->detailTextLabel()->text(), "約 0 m 徒歩 0 分程度 しぶや");
  auto second = map.tableView()->cellForRowAtIndexPath({0, 1});
  const VTStationRecord next(map.stationList()[1]);
  // The distance is cut to whole metres first, and the walking time is worked out from the cut
  // value, so both numbers in the row agree.
  const auto metres = static_cast<long long>(next.distance());
  EXPECT_EQ(second->detailTextLabel()->text(),
            "約 " + std::to_string(metres) + " m 徒歩 " + std::to_string(VTPlaceViewController::walkingTime(metres)) +
                " 分程度 " + next.ruby());

  // Four lines, the nearest apart.
  const auto& overlays = map.mapView()->overlays();
  ASSERT_EQ(overlays.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto* line = dynamic_cast<VTPolyline*>(overlays[static_cast<std::size_t>(i)].get());
    ASSERT_NE(line, nullptr);
    // The tag is the station's rank by distance, and the renderer's width and colour follow from
    // it.
    EXPECT_EQ(line->tag(), i);
    ASSERT_EQ(line->pointCount(), 2u);
    // Point 1 of a line is the station's end, so line i has to belong to row i of the list.
    EXPECT_NEAR(line->coordinates()[1].latitude, std::stod(map.stationList()[static_cast<std::size_t>(i)]["latitude"].text()),
                1e-5);
    ui::OverlayRenderer* renderer = map.mapView()->rendererForOverlay(line);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lineWidth(), i == 0 ? 4 : 3);
    // The nearest line is opaque blue; the others are green and fade with their rank, with an
    // alpha of 0.75, 0.5 and 0.25 for ranks 1, 2 and 3.
    const ui::Color expected = i == 0 ? ui::Color::fromRGB255(51, 102, 255)
                                      : ui::Color::fromRGB255(51, 153, 102).withAlpha(1 - 0.25 * i);
    EXPECT_EQ(*renderer->strokeColor(), expected) << i;
  }

  // The address of the centre enables the bar items.
  ASSERT_TRUE(map.address().has_value());
  EXPECT_TRUE(map.address()->ends_with("周辺")) << *map.address();
  EXPECT_TRUE(map.selectedItem()->isEnabled());
  EXPECT_TRUE(map.editingItem()->isEnabled());
  EXPECT_EQ(map.selectButton()->alpha(), 1);
}

TEST_F(MapSelectTest, StationOnlyHasNoAddressAndOnlyRowsChoose) {
  // The same place and waiting time as in the test before, so the missing address comes from the
  // station-only setting and not from an answer still on its way.
  VTMapSelectStationController& map = openMap(kShibuya, true);
  EXPECT_EQ(map.selectButton()->alpha(), 0);
  EXPECT_EQ(map.addButton()->alpha(), 0);
  EXPECT_FALSE(map.address().has_value());
  EXPECT_FALSE(map.selectedItem()->isEnabled());
  EXPECT_FALSE(map.editingItem()->isEnabled());
}

TEST_F(MapSelectTest, AFewStationsInRangeGiveAsManyRowsAndLines) {
  // Five stations, all within 4000 m of the centre.
  placetest::installStations({{"a", "あ"}, {"b", "い"}, {"c", "う"}, {"d", "え"}, {"e", "お"}});
  VTMapSelectStationController& map = openMap(svc::LocationCoordinate2D{35.6, 139.7});
  EXPECT_EQ(map.tableView()->numberOfRowsInSection(0), 5);
  // Five rows but four lines: the lines stop at four however many stations are listed.
  EXPECT_EQ(map.mapView()->overlays().size(), 4u);
  placetest::installStations({{"a", "あ"}});
  VTMapSelectStationController& one = openMap(svc::LocationCoordinate2D{35.6, 139.7});
  ASSERT_EQ(one.mapView()->overlays().size(), 1u);
  // A lone station is the nearest, so its line has the width of 4.
  EXPECT_EQ(one.mapView()->rendererForOverlay(one.mapView()->overlays()[0].get())->lineWidth(), 4);
}

TEST_F(MapSelectTest, SelectingTheCentreHandsOverAPlaceWithItsStations) {
  VTMapSelectStationController& map = openMap(kShibuya);
  // Copied before the selection, because the picker and its map close on it.
  const std::string address = *map.address();
  map.pushSelected();
  advance(1);
  ASSERT_EQ(caller->answers.size(), 1u);
  const base::Value& place = caller->answers[0].first;
  // The code tells such a place apart from a landmark made in the editor, which carries -1.
  EXPECT_EQ(place["code"].string(), "-2");
  EXPECT_EQ(place["address"].string(), address);
  EXPECT_EQ(place["latitude"].string(), "35.658034");
  EXPECT_EQ(place["longitude"].string(), "139.701636");
  // The place takes five stations along, while the map's own list may be longer.
  EXPECT_EQ(place["stationList"].size(), 5u);
  EXPECT_FALSE(pickerShown());
}

TEST_F(MapSelectTest, WithoutAnAddressOrAStationTheCentreIsRefused) {
  struct Case {
    const char* what;
    std::vector<svc::Placemark> reply;
    bool noStations;
    const char* toast;
  };
  svc::Placemark partsless;
  // A name is not among the parts an address is made of, so this placemark gives an empty address.
  partsless.name = "どこか";
  svc::Placemark shibuya;
  shibuya.administrativeArea = "東京都";
  shibuya.locality = "渋谷区";
  // The case without stations comes last because the emptied station list is not filled again
  // inside the loop.
  const Case cases[] = {
      {"a placemark without any of the four parts", {partsless}, false, "??"},
      {"no station within 4000 m", {shibuya}, true, "近くに駅が見つかりませんでした"},
  };
  for (const Case& c : cases) {
    if (c.noStations) placetest::installStations({});
    auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
    geocoder->setDefault({c.reply, std::nullopt});
    svc::GeocoderControl::setBackend(geocoder);
    VTMapSelectStationController& map = openMap(kShibuya);
    // Even an empty address counts as an answer and enables the item, so the refusal has to come
    // from pushSelected and not from a disabled button.
    ASSERT_TRUE(map.address().has_value()) << c.what;
    EXPECT_TRUE(map.selectedItem()->isEnabled()) << c.what;
    map.pushSelected();
    EXPECT_EQ(toastText(), c.toast) << c.what;
    if (std::string(c.toast) == "??") {
      // Saving the centre needs the address just as selecting does, and is refused with the same
      // text.
      map.pushAddLandmark();
      EXPECT_EQ(toastText(), "??") << c.what;
    }
    EXPECT_TRUE(caller->answers.empty()) << c.what;
    // Closes the picker before the next round presents its own from the same caller.
    caller->dismissViewController(false);
    advance(1);
  }
}

TEST_F(MapSelectTest, TheCentresAddressJoinsItsFourPartsAndEndsInAround) {
  auto placemark = [](const char* area, const char* subArea, const char* locality, const char* thoroughfare) {
    svc::Placemark p;
    // The name, the sub-locality and the country are filled in so that the expected texts prove
    // they are left out of the address.
    p.name = "名前";
    p.administrativeArea = area;
    p.subAdministrativeArea = subArea;
    p.locality = locality;
    p.subLocality = "町名";
    p.thoroughfare = thoroughfare;
    p.country = "日本";
    return p;
  };
  struct Case {
    const char* what;
    std::vector<svc::Placemark> reply;
    std::optional<std::string> address;  // absent: the reply changes nothing
  };
  // The parts are joined without separators and empty ones leave no gap. With several placemarks
  // the first one counts. A placemark without parts gives an empty address, without the closing
  // 周辺, and that is not the same as no placemark, which leaves the address absent.
  const Case cases[] = {
      {"all four parts", {placemark("北海道", "上川郡", "美瑛町", "本町１丁目")}, "北海道上川郡美瑛町本町１丁目周辺"},
      {"the parts a placemark has", {placemark("東京都", "", "渋谷区", "道玄坂１丁目")}, "東京都渋谷区道玄坂１丁目周辺"},
      {"a thoroughfare alone", {placemark("", "", "", "丸の内")}, "丸の内周辺"},
      {"the first of two placemarks", {placemark("東京都", "", "港区", ""), placemark("大阪府", "", "北区", "")}, "東京都港区周辺"},
      {"none of the four: an empty address", {placemark("", "", "", "")}, ""},
      {"no placemark", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
    geocoder->setDefault({c.reply, std::nullopt});
    svc::GeocoderControl::setBackend(geocoder);
    VTMapSelectStationController& map = openMap(kShibuya);
    EXPECT_EQ(map.address(), c.address) << c.what;
    // What enables the items is that an address is present, not that it has text: the empty one
    // enables them, the absent one does not.
    EXPECT_EQ(map.selectedItem()->isEnabled(), c.address.has_value()) << c.what;
    EXPECT_EQ(map.editingItem()->isEnabled(), c.address.has_value()) << c.what;
    // The spot label over the map shows a non-empty address.
    EXPECT_EQ(map.spotLabel()->isHidden(), c.address.value_or("").empty()) << c.what;
    EXPECT_EQ(map.spotLabel()->text(), c.address.value_or("")) << c.what;
    caller->dismissViewController(false);
    advance(1);
  }
}

TEST_F(MapSelectTest, SavingTheCentreIsRefusedWhileTheSavedListIsFull) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // Fills the list until the manager reports that it takes no more, so the limit is not repeated
  // here. Each station gets its own name and code, so none can pass for a repeat of an earlier
  // one.
  for (int i = 0; data.isAppendingStationBookmark(); ++i) {
    data.putStationBookmark(VTStationRecord::make("駅" + std::to_string(i), "えき", std::to_string(30000 + i), "35", "139"));
  }
  VTMapSelectStationController& map = openMap(kShibuya);
  ASSERT_TRUE(map.address().has_value());
  map.pushAddLandmark();
  advance(1);
  // The address is there, so the full list is the one reason left for refusing.
  EXPECT_EQ(toastText(), "保存件数が上限に達しています");
  EXPECT_EQ(picker->presentedViewController(), nullptr) << "no place editor";
}

TEST_F(MapSelectTest, APanForgetsTheAddressUntilItsGeocodingAnswers) {
  VTMapSelectStationController& map = openMap(kShibuya);
  ASSERT_TRUE(map.address().has_value());
  // The qualified name picks the plain view conversion over the map's own; the touch driver works
  // in the window's coordinates.
  const ui::Point middle = map.mapView()->View::convertPoint(map.mapView()->bounds().center(), nullptr);
  driver.touchDown(middle);
  // Five steps of 8 points left and 6 down end 40 left and 30 down, the very point where the
  // finger is lifted below.
  for (int i = 1; i <= 5; ++i) driver.touchMove(ui::Point(middle.x - 8 * i, middle.y + 6 * i));
  // Checked while the finger is still down: the address must go as soon as the map moves, or the
  // old one could be handed over with the new centre.
  EXPECT_FALSE(map.address().has_value());
  EXPECT_FALSE(map.selectedItem()->isEnabled());
  map.pushSelected();
  EXPECT_EQ(toastText(), "??");
  driver.touchUp(ui::Point(middle.x - 40, middle.y + 30));
  advance(0.5);
  EXPECT_TRUE(map.address().has_value());
  // Dragging the map downwards brings what lies further north to the centre.
  EXPECT_GT(map.mapView()->centerCoordinate().latitude, kShibuya.latitude);
}

TEST_F(MapSelectTest, TheStepperSquares) {
  // The side doubles with each step from 1000 m: value 6 gives 1000 times 2 to the 5th, which is
  // 32000, and value 11 gives 1024000.
  for (const auto& [value, side] : std::vector<std::pair<double, double>>{{1, 1000}, {2, 2000}, {6, 32000}, {11, 1024000}}) {
    EXPECT_EQ(VTMapSelectStationController::regionSide(value), side);
  }
  VTMapSelectStationController& map = openMap(kShibuya);
  EXPECT_NEAR(spanMetres(*map.mapView()), 1000, 150);  // the view is taller than wide
  map.stepper()->setValue(11);
  // Called by hand, as the test sets the value in code and no touch reports the change.
  map.changeStepper();
  advance(1);
  EXPECT_NEAR(map.mapView()->centerCoordinate().latitude, kShibuya.latitude, 1e-5);
  // A lower bound is enough: the square has to fit in, and a view taller than wide shows more than
  // that from north to south.
  EXPECT_GE(spanMetres(*map.mapView()), 1024000 * 0.99);
}

TEST_F(MapSelectTest, TheInfoButtonShowsTokyoADegreeEachWay) {
  VTMapSelectStationController& map = openMap(kShibuya);
  ui::Button& info = *map.infoButton();
  // A real tap at the button's middle, so the test also fails if something covers the button.
  driver.tap(info.convertPoint(info.bounds().center(), nullptr));
  advance(1);
  const ui::CoordinateRegion r = map.mapView()->region();
  EXPECT_NEAR(r.center.latitude, 35.680899, 1e-5);
  EXPECT_NEAR(r.center.longitude, 139.767165, 1e-5);
  EXPECT_NEAR(r.span.latitudeDelta, 1, 0.05);
  // The station list has to follow the jump and not stay with Shibuya.
  EXPECT_EQ(map.stationList()[0]["name"].string(), "東京");
}

TEST_F(MapSelectTest, TheDeviceLocationCentresTheMapAndOldFixesAreIgnored) {
  auto& provider = svc::LocationProvider::shared();
  svc::LocationProvider::setScripted();
  provider.setUserAnswer(svc::AuthorizationStatus::authorizedWhenInUse);
  // Delivered 0.1 s after the start but stamped 25 s earlier, which is how a position kept from
  // before would arrive.
  provider.pushFix(svc::Location({35.69, 139.70}, base::Date::now().addingSeconds(-25)), 0.1);
  VTMapSelectStationController& map = openMap(std::nullopt);
  EXPECT_TRUE(map.isSearching());
  EXPECT_EQ(map.stationList().size(), 0u) << "the 25-second-old fix is ignored";
  provider.pushFix(35.658034, 139.701636, 0.1);
  advance(1);
  EXPECT_NEAR(map.mapView()->centerCoordinate().latitude, 35.658034, 1e-5);
  EXPECT_EQ(map.stationList()[0]["name"].string(), "渋谷");
  // One accepted fix does not end the search.
  EXPECT_TRUE(map.isSearching()) << "the map follows the device until stopped";
  // A pan stops following, also one that starts on the searching view in
  // the middle of the screen, over the map.
  const ui::Point middle = window->bounds().center();
  // Makes sure the drag starts on the map, since the test would prove nothing if the screen's
  // middle lay outside it.
  ASSERT_TRUE(map.mapView()->convertRect(map.mapView()->bounds(), nullptr).contains(middle));
  driver.drag(middle, ui::Point(middle.x + 30, middle.y));
  EXPECT_FALSE(map.isSearching());
}

TEST_F(MapSelectTest, OfADeliveryOnlyTheNewestFixIsJudgedAgainstTheOneBeforeIt) {
  // Opened at a fixed place, so the map is not following the device and the fixes come from the
  // direct calls below alone.
  VTMapSelectStationController& map = openMap(kShibuya);
  const svc::LocationCoordinate2D there{35.690921, 139.700258};
  const base::Date now = base::Date::now();
  // Builds a fix from its age in seconds and its accuracy in metres, where a larger number means a
  // less precise fix.
  auto fix = [&](double secondsAgo, double accuracy, svc::LocationCoordinate2D at) {
    return svc::Location(at, now.addingSeconds(-secondsAgo), accuracy);
  };
  struct Case {
    const char* what;
    std::vector<svc::Location> delivery;
    bool follows;
  };
  // The last fix of a delivery is the candidate. It is dropped when it is too old, when it is
  // stamped earlier than its predecessor, or when it follows closely and is less precise. Stamps
  // 1.3 s and 1 s ago lie 0.3 s apart, so 65 m after 10 m is refused, but 10 m after 10 m passes.
  // At 0.6 s apart even the 65 m fix is taken.
  const Case cases[] = {
      {"a fresh fix alone", {fix(1, 10, there)}, true},
      {"a fix 25 seconds old", {fix(25, 10, there)}, false},
      {"stamped before the fix before it", {fix(1, 10, kShibuya), fix(2, 10, there)}, false},
      {"0.3 s after the one before and less precise", {fix(1.3, 10, kShibuya), fix(1, 65, there)}, false},
      {"0.3 s after the one before and as precise", {fix(1.3, 10, kShibuya), fix(1, 10, there)}, true},
      {"0.6 s after the one before, less precise", {fix(1.6, 10, kShibuya), fix(1, 65, there)}, true},
      {"an old fix before a fresh one", {fix(60, 10, kShibuya), fix(1, 10, there)}, true},
  };
  svc::LocationManager manager;
  for (const Case& c : cases) {
    // Every case starts from Shibuya again; otherwise a refused fix would look accepted because
    // the case before it had moved the map.
    map.mapView()->setRegion(ui::coordinateRegionMakeWithDistance({kShibuya.latitude, kShibuya.longitude}, 1000, 1000));
    advance(1);
    map.didUpdateLocations(manager, c.delivery);
    advance(1);
    const ui::LocationCoordinate2D centre = map.mapView()->centerCoordinate();
    EXPECT_NEAR(centre.latitude, c.follows ? there.latitude : kShibuya.latitude, 1e-5) << c.what;
    EXPECT_NEAR(centre.longitude, c.follows ? there.longitude : kShibuya.longitude, 1e-5) << c.what;
  }
}

TEST_F(MapSelectTest, ARefusedLocationIsToldAndTheMapShowsTokyo) {
  svc::LocationProvider::setRefused();
  VTMapSelectStationController& map = openMap(std::nullopt);
  EXPECT_EQ(toastText(), "位置情報の利用を許可してください");
  const ui::CoordinateRegion r = map.mapView()->region();
  // Close to the centre the info button uses but not equal to it: the latitudes differ by
  // 0.000035, more than the tolerance, so the two cannot be swapped.
  EXPECT_NEAR(r.center.latitude, 35.680934, 1e-5);
  EXPECT_NEAR(r.center.longitude, 139.767036, 1e-5);
  // The refusal does not end the searching state.
  EXPECT_TRUE(map.isSearching());
  caller->dismissViewController(false);
  advance(1);

  // With location services off, an alert instead.
  svc::LocationProvider::shared().setServicesEnabled(false);
  // Opened only for the alert that comes up on the way, so the returned map is not kept.
  openMap(std::nullopt);
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "位置情報");
  EXPECT_EQ(alert->message(), "設定から位置情報をONにしてください");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
}

TEST_F(MapSelectTest, TheSpotSearchMovesTheMapOnOneHitAndAsksForMoreOnNone) {
  VTMapSelectStationController& map = openMap(kShibuya);
  // A value of 5 would mean a side of 16000 m, so the 1000 m found after the search cannot come
  // from the stepper.
  map.stepper()->setValue(5);
  map.pushSearching();
  advance(1);
  auto* search = dynamic_cast<VTGeocodingViewController*>(picker->presentedViewController());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->searchBar()->placeholder(), "スポット検索");

  // Typed without focusing the field first, so it goes to whatever the search screen has focused
  // on opening.
  type("どこにもない場所");
  search->searchBarSearchButtonClicked(*search->searchBar());
  advance(0.1);
  EXPECT_EQ(toastText(), "文字を増やしたりスペースで区切るなど、より詳しく入力してください");
  // No hit leaves the search screen open, so that the text can be made more precise.
  EXPECT_EQ(picker->presentedViewController(), search);

  search->searchBar()->searchField().setText("東京タワー");
  search->searchBarSearchButtonClicked(*search->searchBar());
  advance(1);
  EXPECT_EQ(picker->presentedViewController(), nullptr);
  EXPECT_NEAR(map.mapView()->centerCoordinate().latitude, 35.6586, 1e-4);
  EXPECT_NEAR(spanMetres(*map.mapView()), 1000, 150) << "a 1000 m square whatever the stepper shows";

  // Several hits are listed by their address; a row moves the map there.
  auto place = [](const char* area, const char* locality, const char* thoroughfare, double lat, double lon) {
    svc::Placemark p;
    p.name = thoroughfare;
    p.administrativeArea = area;
    p.locality = locality;
    p.thoroughfare = thoroughfare;
    // The hit's own location is where the map is moved when its row is chosen.
    p.location = svc::Location({lat, lon}, base::Date::now());
    return p;
  };
  auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
  // The queued answer serves the search. The default, without placemarks, serves the queries after
  // it, such as the one for the map's new centre.
  geocoder->pushAnswer({place("東京都", "中央区", "銀座４丁目", 35.671989, 139.763965),
                        place("東京都", "港区", "虎ノ門１丁目", 35.668, 139.75)});
  geocoder->setDefault({{}, std::nullopt});
  svc::GeocoderControl::setBackend(geocoder);
  map.pushSearching();
  advance(1);
  search = dynamic_cast<VTGeocodingViewController*>(picker->presentedViewController());
  ASSERT_NE(search, nullptr);
  search->searchBar()->searchField().setText("銀座");
  search->searchBarSearchButtonClicked(*search->searchBar());
  advance(0.1);
  window->layoutIfNeeded();
  // Two hits must not move the map by themselves; it waits for a row to be chosen.
  ASSERT_EQ(search->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_EQ(search->tableView()->cellForRowAtIndexPath({0, 0})->textLabel().text(), "東京都中央区銀座４丁目周辺");
  EXPECT_EQ(search->tableView()->cellForRowAtIndexPath({0, 1})->textLabel().text(), "東京都港区虎ノ門１丁目周辺");
  search->tableViewDidSelectRowAtIndexPath(*search->tableView(), {0, 1});
  advance(1);
  EXPECT_EQ(picker->presentedViewController(), nullptr);
  EXPECT_NEAR(map.mapView()->centerCoordinate().latitude, 35.668, 1e-5);
  EXPECT_NEAR(map.mapView()->centerCoordinate().longitude, 139.75, 1e-5);
}

TEST_F(MapSelectTest, AMapFailureIsToldOnceUntilAMapLoads) {
  ui::MapView::setLoadingFailsForTesting(true);
  openMap(kShibuya);
  EXPECT_EQ(toastText(), "地図の取得に失敗しました");
  EXPECT_TRUE(VTMapFailureFlag::sharedManager().hasFailed());
  // Takes the first toast away, so that a running timer after the next failure could only mean a
  // second one.
  VTToast::sharedManager().cancel();
  caller->dismissViewController(false);
  advance(1);
  openMap(kShibuya);
  EXPECT_FALSE(VTToast::sharedManager().isTimerRunning()) << "told once";
  caller->dismissViewController(false);
  advance(1);
  // A map that loads clears the flag, and this re-arms the message for the next failure.
  ui::MapView::setLoadingFailsForTesting(false);
  openMap(kShibuya);
  EXPECT_FALSE(VTMapFailureFlag::sharedManager().hasFailed());
  caller->dismissViewController(false);
  advance(1);
  ui::MapView::setLoadingFailsForTesting(true);
  openMap(kShibuya);
  // The same failure is told again because a map has loaded in between.
  EXPECT_EQ(toastText(), "地図の取得に失敗しました");
}
