// The station picker's map in the running application, driven through the
// simulator's script commands: opened from the picker on the device's
// location, dragged, its centre chosen as a place; a refused location; and
// its picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Model/VTMyDataManager.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTSelectStationController.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "UI/Keyboard.h"
#include "View/ScreenImage.h"
#include "View/VTToast.h"

namespace {

class Asker : public VTSelectStationDelegate {
 public:
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override {
    answers.emplace_back(std::move(station), identifier);
  }
  std::vector<std::pair<base::Value, std::optional<std::string>>> answers;
};

class PlacesOnTheMapTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    VTMyDataManager& data = VTMyDataManager::sharedManager();
    data.removeStationHistoryAll();
    data.removeStationBookmarkAll();
    // No keyboard over the picker's list, so its map row is in view.
    data.setInputStationWithNotKeyboard(true);
  }
  void TearDown() override {
    ui::Keyboard::sharedKeyboard().reset();
    ShellTest::TearDown();
  }
  // The picker as the route-search input opens it for the departure, then its map row.
  VTMapSelectStationController* openMap() {
    picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(asker),
                                                                   "DepStation");
    app->transitViewController()->presentViewController(picker, true);
    EXPECT_TRUE(runScript("wait 0.5\ntap \"近くの駅／場所\"\nwait 1"));
    return dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
  }
  std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }

  std::shared_ptr<Asker> asker = std::make_shared<Asker>();
  std::shared_ptr<VTSelectStationController> picker;
};

}  // namespace

TEST_F(PlacesOnTheMapTest, TheMapFollowsTheDeviceIsDraggedAndItsCentreBecomesThePlace) {
  launch();
  VTMapSelectStationController* map = openMap();
  ASSERT_NE(map, nullptr);
  // On the device's location (Tokyo Station), its stations listed nearest first.
  ASSERT_GT(map->stationList().size(), 4u);
  EXPECT_EQ(map->stationList()[0]["name"].string(), "東京");
  EXPECT_EQ(map->mapView()->overlays().size(), 4u);

  // A drag moves the map west; the list follows the centre.
  ASSERT_TRUE(runScript("drag 160 190 300 190 0.5\nwait 1"));
  EXPECT_FALSE(map->isSearching()) << "a drag stops following the device";
  EXPECT_LT(map->mapView()->centerCoordinate().longitude, 139.767);
  ASSERT_TRUE(map->address().has_value());
  ASSERT_GT(map->stationList().size(), 0u);
  const std::string nearest = map->stationList()[0]["name"].string();

  ASSERT_TRUE(runScript("tap \"この地点を選択\"\nwait 1"));
  ASSERT_EQ(asker->answers.size(), 1u);
  const base::Value& place = asker->answers[0].first;
  EXPECT_EQ(asker->answers[0].second, "DepStation");
  EXPECT_EQ(place["code"].string(), "-2");
  EXPECT_EQ(place["ruby"].string(), "地点");
  EXPECT_EQ(place["address"].string(), *map->address());
  ASSERT_GT(place["stationList"].size(), 0u);
  EXPECT_EQ(place["stationList"][0]["name"].string(), nearest);
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr) << "the picker closed";
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0], place);
}

TEST_F(PlacesOnTheMapTest, ARefusedLocationShowsItsMessageAndTokyo) {
  svc::LocationProvider::setRefused();
  launch();
  VTMapSelectStationController* map = nullptr;
  picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(asker),
                                                                 "DepStation");
  app->transitViewController()->presentViewController(picker, true);
  ASSERT_TRUE(runScript("wait 0.5\ntap \"近くの駅／場所\"\nwait 0.2"));
  EXPECT_EQ(toastText(), "位置情報の利用を許可してください");
  ASSERT_TRUE(runScript("wait 1"));
  map = dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
  ASSERT_NE(map, nullptr);
  EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, 35.680934, 1e-5);
  EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, 139.767036, 1e-5);
  EXPECT_EQ(map->stationList()[0]["name"].string(), "東京");
}

TEST_F(PlacesOnTheMapTest, Picture) {
  launch();
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  ASSERT_NE(openMap(), nullptr);
  ASSERT_TRUE(runScript("wait 2\nscreenshot " + base::Paths::join(folder, "map-selection.png")));
  EXPECT_TRUE(base::files::exists(base::Paths::join(folder, "map-selection.png")));
}
