// The station picker's map in the running application, driven through the
// simulator's script commands: opened from the picker on the device's
// location, dragged, its centre chosen as a place; a refused location; and
// its picture.
#include <gtest/gtest.h>

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Place/VTLandmarkEditViewController.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTPlaceNearEditViewController.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "RouteSearch/VTSelectStationButton.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "RouteSearch/VTTransitViewController.h"
#include "PickerTestSupport.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "View/VTToast.h"

namespace {

// Some tests reach the map through openMap and get their answer in `asker`; the first starts from
// the app's own departure button, so its answer goes to the real input and `picker` stays null.
class PlacesOnTheMapTest : public PickerTest {
 protected:
  // The tests read entry 0 of the history and expect exactly one bookmark, so lists left by an
  // earlier test must go before the launch.
  void SetUp() override {
    PickerTest::SetUp();
    clearStationLists();
    // No keyboard over the picker's list, so its map row is in view.
    VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(true);
  }
  // The picker as the route-search input opens it for the departure, then its map row.
  VTMapSelectStationController* openMap() {
    picker = presentStationPicker(asker);
    // A raw pointer into the picker's stack, null when the top screen is not the map; callers
    // assert it before use.
    return openMapRow(*picker);
  }
  // Without a toast label this gives "", so a comparison fails instead of dereferencing null.
  std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }

  // The picker is handed only a weak pointer to its asker, so the fixture has to own it for an
  // answer to arrive.
  std::shared_ptr<StationAsker> asker = std::make_shared<StationAsker>();
  std::shared_ptr<VTSelectStationController> picker;
};

}  // namespace

TEST_F(PlacesOnTheMapTest, TheMapFollowsTheDeviceIsDraggedAndItsCentreBecomesThePlace) {
  launch();
  // From the tab down: the input's departure opens the picker, its first row the map.
  ASSERT_TRUE(runScript("tap \"出発\"\nwait 0.5\ntap \"近くの駅／場所\"\nwait 1"));
  auto* opened = dynamic_cast<VTSelectStationController*>(app->tabViewController()->presentedViewController());
  ASSERT_NE(opened, nullptr);
  auto* map = dynamic_cast<VTMapSelectStationController*>(opened->topViewController());
  ASSERT_NE(map, nullptr);
  // On the device's location (Tokyo Station), its stations listed nearest first.
  ASSERT_GT(map->stationList().size(), 4u);
  EXPECT_EQ(map->stationList()[0]["name"].string(), "東京");
  // One line from the centre to each of the four nearest stations, although the list holds more
  // than four.
  EXPECT_EQ(map->mapView()->overlays().size(), 4u);

  // A drag moves the map west; the list follows the centre.
  ASSERT_TRUE(runScript("drag 160 190 300 190 0.5\nwait 1"));
  EXPECT_FALSE(map->isSearching()) << "a drag stops following the device";
  // The finger went 140 points to the right (x 160 to 300, y unchanged), pulling the map with it,
  // so the centre's longitude falls.
  EXPECT_LT(map->mapView()->centerCoordinate().longitude, 139.767);
  ASSERT_TRUE(map->address().has_value());
  ASSERT_GT(map->stationList().size(), 0u);
  const std::string nearest(map->stationList()[0]["name"].string());

  // Copied, like `nearest`, before the tap: choosing the place closes the picker, and `map` is
  // only a raw pointer into it.
  const std::string address = *map->address();
  ASSERT_TRUE(runScript("tap \"この地点を選択\"\nwait 1"));
  // The input shows the place as its departure.
  VTTransitTopViewController* input = app->transitViewController()->topViewController();
  ASSERT_NE(input, nullptr);
  const base::Value& place = input->depStationData();
  EXPECT_EQ(input->depButton()->currentTitle(), address);
  EXPECT_EQ(place["name"].string(), address);
  // A point chosen on the map carries "-2", while the landmark made in the last test carries "-1".
  EXPECT_EQ(place["code"].string(), "-2");
  EXPECT_EQ(place["ruby"].string(), "地点");
  EXPECT_EQ(place["address"].string(), address);
  ASSERT_GT(place["stationList"].size(), 0u);
  EXPECT_EQ(place["stationList"][0]["name"].string(), nearest);
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr) << "the picker closed";
  // The whole record is compared, so the history's newest entry must equal what the input holds,
  // station list included.
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0], place);
}

TEST_F(PlacesOnTheMapTest, ARefusedLocationShowsItsMessageAndTokyo) {
  // Set before the launch, so the refusal already stands when the map asks for the location.
  svc::LocationProvider::setRefused();
  launch();
  VTMapSelectStationController* map = nullptr;
  picker = presentStationPicker(asker);
  // openMap would run a full second past the tap; this script stops after 0.2 s to read the toast,
  // and the map is looked up a second later.
  ASSERT_TRUE(runScript("wait 0.5\ntap \"近くの駅／場所\"\nwait 0.2"));
  EXPECT_EQ(toastText(), "位置情報の利用を許可してください");
  ASSERT_TRUE(runScript("wait 1"));
  map = dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
  ASSERT_NE(map, nullptr);
  // 1e-5 of a degree of latitude is about one metre.
  EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, 35.680934, 1e-5);
  EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, 139.767036, 1e-5);
  EXPECT_EQ(map->stationList()[0]["name"].string(), "東京");
}

TEST_F(PlacesOnTheMapTest, Picture) {
  launch();
  installRenderer();
  ASSERT_NE(openMap(), nullptr);
  ASSERT_TRUE(runScript("wait 2\nscreenshot " + shot("map-selection.png")));
  EXPECT_TRUE(base::files::exists(shot("map-selection.png")));
}

TEST_F(PlacesOnTheMapTest, ASavedPlacesNearestStationIsEdited) {
  launch();
  installRenderer();
  base::Value home = VTPlaceViewController::placeForPlace(base::Value::dictionary(
      {{"address", "東京都渋谷区道玄坂周辺"}, {"latitude", "35.658034"}, {"longitude", "139.701636"}}));
  // The record wrappers are temporaries, but their writes land in `home` itself, which is then
  // saved and tapped by its new name.
  VTMutablePlaceRecord(home).setName("自宅");
  VTMutablePlaceRecord(home).setCode("-1");
  // Saved before the picker is presented, so the list has the row that the script taps.
  VTMyDataManager::sharedManager().putStationBookmark(home);
  picker = presentStationPicker(asker);
  ASSERT_TRUE(runScript("wait 0.5\ntap \"編集\"\nwait 0.5\ntap \"自宅\"\nwait 1\ntap \"表参道\"\nwait 1\nscreenshot " +
                        shot("near-station-editor.png")));
  auto* editorNav = dynamic_cast<ui::NavigationController*>(picker->presentedViewController());
  ASSERT_NE(editorNav, nullptr);
  auto* near = dynamic_cast<VTPlaceNearEditViewController*>(editorNav->topViewController());
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->title(), "最寄り駅設定");

  // The means by its picker, then the fare typed key by key.
  ASSERT_TRUE(runScript("tap \"移動手段\"\nwait 0.5"));
  // The row is selected and the delegate call made directly, in place of a finger on the wheel;
  // row 1 of component 0 is the バス found in the saved record below.
  near->meansPicker().selectRow(1, 0, false);
  near->pickerViewDidSelectRow(near->meansPicker(), 1, 0);
  ASSERT_TRUE(runScript("tap 160 100\nwait 0.5\ntap \"費用\"\nwait 0.5\ntype \"2\"\ntype \"1\"\ntype \"0\"\n"
                        "tap \"完了\"\nwait 1"));
  // The first 完了 leads back from the station's screen to the place's editor; the second, pressed
  // there, comes before the bookmarks are read.
  ASSERT_EQ(editorNav->topViewController()->title(), "ポイント編集");
  ASSERT_TRUE(runScript("tap \"完了\"\nwait 1"));

  const base::Value saved = VTMyDataManager::sharedManager().getStationBookmarkList();
  ASSERT_EQ(saved.size(), 1u);
  const base::Value& stations = saved[0]["stationList"];
  // Points into `saved`, which must outlive it; it stays null when no station has the name.
  const base::Value* edited = nullptr;
  for (const base::Value& s : stations.items()) {
    if (s["name"].string() == "表参道") edited = &s;
  }
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ((*edited)["moveName"].string(), "バス");
  // The fare is kept as text: keys 2, 1 and 0 give "210".
  EXPECT_EQ((*edited)["moveFare"].string(), "210");
}

TEST_F(PlacesOnTheMapTest, ALongPressOnTheMapMakesItsCentreALandmarkForTheInput) {
  launch();
  installRenderer();
  VTMapSelectStationController* map = openMap();
  ASSERT_NE(map, nullptr);
  // More than three, so that the landmark's count of exactly three below shows it takes only the
  // nearest ones.
  ASSERT_GT(map->stationList().size(), 3u);
  const std::string nearest(map->stationList()[0]["name"].string());
  // The driver takes window coordinates, hence the conversion of the map's middle with a null
  // target view; the press is held for one second.
  ui::EventDriver().longPress(map->mapView()->convertRect(map->mapView()->bounds(), nullptr).center(), 1.0);
  ASSERT_TRUE(runScript("wait 1"));
  auto* nav = dynamic_cast<ui::NavigationController*>(picker->presentedViewController());
  ASSERT_NE(nav, nullptr) << "the picker presents the editor";
  auto* editor = dynamic_cast<VTLandmarkEditViewController*>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->landmark()["stationList"].size(), 3u);
  EXPECT_EQ(editor->landmark()["stationList"][0]["name"].string(), nearest);
  ASSERT_TRUE(runScript("wait 1\ntap \"東京\"\nwait 1\nscreenshot " + shot("landmark-editor.png")));
  EXPECT_TRUE(editor->isPanelShown()) << "the station row raises the picker";
  // The panel raised by the station row is lowered before the script goes on to the name.
  editor->lowerPanel(0.3);
  ASSERT_TRUE(runScript("wait 1\ntap \"新規ランドマーク\"\nwait 0.5"));
  ASSERT_TRUE(editor->nameField().isFirstResponder());
  // The field is emptied first, so the typed name stands alone and does not join the text already
  // there.
  editor->nameField().setText("");
  ASSERT_TRUE(runScript("type \"駅前の時計台\"\nwait 0.5\ntap \"完了\"\nwait 1"));

  // Exactly one answer: the landmark reaches the asker once, when the editor is finished.
  ASSERT_EQ(asker->answers.size(), 1u);
  const base::Value& landmark = asker->answers[0].first;
  EXPECT_EQ(landmark["name"].string(), "駅前の時計台");
  EXPECT_EQ(landmark["code"].string(), "-1");
  EXPECT_EQ(landmark["VN"].string().substr(0, 12), "000000000003");
  // One 徒歩:0; entry for each of the landmark's three stations.
  EXPECT_EQ(landmark["VNK"].string(), "徒歩:0;徒歩:0;徒歩:0;");
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr) << "the picker closed";
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0], landmark);
}
