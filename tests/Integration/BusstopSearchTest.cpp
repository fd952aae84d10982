// The bus-stop picker in the running application: a name typed into it is
// searched through the local gateway's bus-stop search, the text reaching
// the gateway whole whatever it holds, each text asked once; and its picture.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Model/VTMyDataManager.h"
#include "Place/VTSelectBusstopController.h"
#include "Place/VTSelectBusstopViewController.h"
#include "PickerTestSupport.h"
#include "Timetable/VTBusTimetableViewController.h"
#include "UI/Keyboard.h"

namespace {

class BusstopSearchTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    clearBusstopLists();
    VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(false);
  }
  // The picker as the bus-timetable tab opens it.
  VTSelectBusstopViewController& openPicker() {
    picker = VTSelectBusstopController::makeViewControllerDelegate(std::weak_ptr<VTSelectBusstopDelegate>(asker),
                                                                   VTSelectBusstopController::kTimetableIdentifier);
    app->busTimetableViewController()->presentViewController(picker, true);
    EXPECT_TRUE(runScript("wait 0.5"));
    return *dynamic_cast<VTSelectBusstopViewController*>(picker->viewControllers().front().get());
  }
  std::string header(VTSelectBusstopViewController& list) {
    app->window()->layoutIfNeeded();
    auto* label = dynamic_cast<ui::Label*>(list.tableView()->headerViewForSection(0));
    return label ? label->text() : "";
  }

  std::shared_ptr<BusstopAsker> asker = std::make_shared<BusstopAsker>();
  std::shared_ptr<VTSelectBusstopController> picker;
};

}  // namespace

TEST_F(BusstopSearchTest, TheGatewayFindsBusStopsByNameAndTheChoiceComesBack) {
  launch();
  VTSelectBusstopViewController& list = openPicker();
  ASSERT_TRUE(runScript("type \"駅\"\nwait 0.5"));
  // Eight stops hold "駅": the gateway gives six and its "more" marker.
  EXPECT_EQ(list.tableView()->numberOfRowsInSection(0), 6);
  EXPECT_EQ(header(list), "バス停名候補 6件以上");

  ASSERT_TRUE(runScript("type \"前\"\nwait 0.5\ntap \"渋谷駅前\"\nwait 1"));
  ASSERT_EQ(asker->answers.size(), 1u);
  EXPECT_EQ(asker->answers[0].second, "BusTimetableBusstop");
  EXPECT_EQ(asker->answers[0].first["code"].string(), "100201");
  EXPECT_EQ(VTMyDataManager::sharedManager().getBusstopHistoryList()[0]["name"].string(), "渋谷駅前");
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr);
}

TEST_F(BusstopSearchTest, TheTypedTextReachesTheGatewayWholeAndEachTextOnce) {
  // Held by the route: a search the screen sends as the test ends lands there.
  struct Asked {
    std::mutex mutex;
    std::vector<std::string> texts;
  };
  auto asked = std::make_shared<Asked>();
  gateway.addRoute("GET", "/inc/api/Search", [asked](const gateway::Request& r) {
    std::lock_guard<std::mutex> lock(asked->mutex);
    asked->texts.push_back(r.param("q"));
    EXPECT_EQ(r.param("FC"), "502");
    EXPECT_EQ(r.param("func"), "t_bus");
    EXPECT_FALSE(r.param("LKEY").empty()) << "the request frame comes first";
    return gateway::Response::json("[{\"name\":\"A&B=C 停留所\",\"ruby\":\"えー\",\"code\":\"900001\"}]");
  });
  launch();
  openPicker();
  const std::string text = "A&B=C+D%20#1";
  ASSERT_TRUE(runScript("type \"" + text + "\"\nwait 0.5"));
  // Deleting the last character and typing it again: the second answer comes from the cache.
  ui::Keyboard::sharedKeyboard().deleteBackward();
  ASSERT_TRUE(runScript("wait 0.5\ntype \"1\"\nwait 0.5"));
  {
    std::lock_guard<std::mutex> lock(asked->mutex);
    ASSERT_EQ(asked->texts.size(), 2u);
    EXPECT_EQ(asked->texts[0], text);
    EXPECT_EQ(asked->texts[1], "A&B=C+D%20#");
  }
  ASSERT_TRUE(runScript("type \"\\n\"\nwait 1"));
  ASSERT_EQ(asker->answers.size(), 1u);
  EXPECT_EQ(asker->answers[0].first["name"].string(), "A&B=C 停留所");
}

TEST_F(BusstopSearchTest, Picture) {
  launch();
  installRenderer();
  const std::string path = shot("busstop-picker.png");
  VTMyDataManager::sharedManager().putBusstopHistory(
      base::Value::dictionary({{"name", "数寄屋橋"}, {"ruby", "すきやばし"}, {"code", "100102"}}));
  openPicker();
  ASSERT_TRUE(runScript("type \"駅\"\nwait 0.5\nscreenshot " + path));
  EXPECT_TRUE(base::files::exists(path));
}
