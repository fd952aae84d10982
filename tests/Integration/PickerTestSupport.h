// What the tests of the station and bus-stop pickers and of the picker's
// map share: a screen that asks (and keeps every answer), the picker opened
// as the screens of the app open it, and the pictures drawn with the real
// fonts and images to $VT_SCREENSHOT_DIR when set, else a temporary folder.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Value.h"
#include "Model/VTMyDataManager.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTSelectBusstopController.h"
#include "Place/VTSelectStationController.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "UI/Keyboard.h"
#include "View/ScreenImage.h"

// The answers a screen of the application got, with the identifier each came with.
using PickerAnswers = std::vector<std::pair<base::Value, std::optional<std::string>>>;

// A screen of the application that asks for a station.
class StationAsker : public VTSelectStationDelegate {
 public:
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override {
    answers.emplace_back(std::move(station), identifier);
  }
  PickerAnswers answers;
};

// A screen of the application that asks for a bus stop.
class BusstopAsker : public VTSelectBusstopDelegate {
 public:
  void selectBusstop(base::Value busstop, const std::optional<std::string>& identifier) override {
    answers.emplace_back(std::move(busstop), identifier);
  }
  PickerAnswers answers;
};

class PickerTest : public ShellTest {
 protected:
  void TearDown() override {
    ui::Keyboard::sharedKeyboard().reset();
    ShellTest::TearDown();
  }
  // The saved lists live in the user defaults, which outlive a test.
  static void clearStationLists() {
    VTMyDataManager& data = VTMyDataManager::sharedManager();
    data.removeStationHistoryAll();
    data.removeStationBookmarkAll();
  }
  static void clearBusstopLists() {
    VTMyDataManager& data = VTMyDataManager::sharedManager();
    data.removeBusstopHistoryAll();
    data.removeBusstopBookmarkAll();
  }
  // The station picker as the route-search input presents it, for the
  // departure unless told.
  std::shared_ptr<VTSelectStationController> presentStationPicker(const std::shared_ptr<StationAsker>& asker,
                                                                  const std::string& identifier = "DepStation") {
    auto picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(asker),
                                                                        identifier);
    app->transitViewController()->presentViewController(picker, true);
    return picker;
  }
  // The picker's map, opened by its first row once the picker is up.
  static VTMapSelectStationController* openMapRow(VTSelectStationController& picker) {
    EXPECT_TRUE(runScript("wait 0.5\ntap \"近くの駅／場所\"\nwait 1"));
    return dynamic_cast<VTMapSelectStationController*>(picker.topViewController());
  }
  // The screen drawn with the real fonts and images, as are the pictures views take of themselves.
  static void installRenderer() {
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  }
  static std::string shot(const std::string& name) {
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    return base::Paths::join(dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots"), name);
  }
};
