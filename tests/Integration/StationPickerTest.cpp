// The station picker in the running application, driven as a finger and a
// keyboard would through the simulator's script commands: a station picked
// by its reading and Return, one picked from the history, saved rows
// reordered and deleted; and the pictures of the picker and the place editor.
#include <gtest/gtest.h>

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "Place/VTSelectStationViewController.h"
#include "PickerTestSupport.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "View/VTToast.h"

namespace {

class StationPickerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    clearStationLists();
    VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(false);
  }
  // The picker as the route-search input opens it for the departure.
  VTSelectStationController& openPicker(const std::string& identifier = "DepStation") {
    picker = presentStationPicker(asker, identifier);
    EXPECT_TRUE(runScript("wait 0.5"));
    return *picker;
  }
  VTSelectStationViewController& list() {
    return *dynamic_cast<VTSelectStationViewController*>(picker->viewControllers().front().get());
  }
  // The picker covers the tab container, which presents it for the tab's screen.
  bool pickerShown() const { return app->tabViewController()->presentedViewController() == picker.get(); }
  // A point of a row in window coordinates, `x` points in from its left edge.
  ui::Point rowPoint(int section, int row, double x) {
    ui::TableView& table = *list().tableView();
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath({section, row});
    return table.convertPoint(ui::Point(r.origin.x + x, r.midY()), nullptr);
  }
  static std::string at(ui::Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  std::vector<std::string> savedNames() {
    std::vector<std::string> names;
    const base::Value saved = VTMyDataManager::sharedManager().getStationBookmarkList();
    for (const auto& r : saved.items()) names.emplace_back(r["name"].string());
    return names;
  }
  std::vector<std::string> shownSavedNames() {
    std::vector<std::string> names;
    ui::TableView& table = *list().tableView();
    app->window()->layoutIfNeeded();
    for (int r = 0; r < table.numberOfRowsInSection(1); ++r) {
      auto cell = table.cellForRowAtIndexPath({1, r});
      names.push_back(cell ? cell->textLabel().text() : "?");
    }
    return names;
  }

  std::shared_ptr<StationAsker> asker = std::make_shared<StationAsker>();
  std::shared_ptr<VTSelectStationController> picker;
};

}  // namespace

TEST_F(StationPickerTest, AReadingAndReturnWithExactlyOneHitPicksTheStation) {
  launch();
  openPicker("DepStation");
  ASSERT_TRUE(ui::Keyboard::sharedKeyboard().isVisible()) << "the field takes the keyboard at once";
  ASSERT_TRUE(runScript("type \"しぶや\"\nwait 0.5"));
  EXPECT_TRUE(list().isSearchMode());
  ASSERT_TRUE(runScript("type \"\\n\"\nwait 0.1"));
  ASSERT_NE(VTToast::sharedManager().defaultLabel(), nullptr);
  EXPECT_EQ(VTToast::sharedManager().defaultLabel()->text(), "「渋谷」");
  ASSERT_TRUE(runScript("wait 1"));

  ASSERT_EQ(asker->answers.size(), 1u);
  EXPECT_EQ(asker->answers[0].second, "DepStation");
  EXPECT_EQ(asker->answers[0].first, VTSQLiteManager::sharedManager().stationDataForName("渋谷"));
  EXPECT_EQ(asker->answers[0].first["code"].string(), "20012");
  EXPECT_FALSE(pickerShown());
  EXPECT_FALSE(ui::Keyboard::sharedKeyboard().isVisible());
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0]["name"].string(), "渋谷");
}

TEST_F(StationPickerTest, AStationPickedFromTheHistory) {
  launch();
  // Two earlier choices: 渋谷 by Return, 品川 by a tap on its hit.
  openPicker();
  ASSERT_TRUE(runScript("type \"しぶや\\n\"\nwait 1"));
  openPicker();
  ASSERT_TRUE(runScript("type \"しながわ\"\nwait 0.5\ntap \"品川\"\nwait 1"));
  ASSERT_EQ(asker->answers.size(), 2u);
  EXPECT_EQ(asker->answers[1].first["name"].string(), "品川");

  openPicker("ArrStation");
  ASSERT_EQ(list().historyList().size(), 2u);
  EXPECT_EQ(list().historyList()[0]["name"].string(), "品川");
  ASSERT_TRUE(runScript("tap \"渋谷\"\nwait 1"));
  ASSERT_EQ(asker->answers.size(), 3u);
  EXPECT_EQ(asker->answers[2].second, "ArrStation");
  EXPECT_EQ(asker->answers[2].first["code"].string(), "20012");
  EXPECT_FALSE(pickerShown());
  const base::Value history = VTMyDataManager::sharedManager().getStationHistoryList();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["name"].string(), "渋谷") << "the chosen entry comes first";
  EXPECT_EQ(history[1]["name"].string(), "品川");
}

TEST_F(StationPickerTest, SavedRowsAreReorderedWithinTheirSectionAndDeleted) {
  launch();
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  for (const char* name : {"東京", "品川", "目黒"}) data.putStationBookmark(VTSQLiteManager::sharedManager().stationDataForName(name));
  data.putStationHistory(VTSQLiteManager::sharedManager().stationDataForName("渋谷"));
  openPicker();
  EXPECT_EQ(shownSavedNames(), (std::vector<std::string>{"東京", "品川", "目黒"}));

  // A drag on the list puts the keyboard away, which frees the Edit button.
  ASSERT_TRUE(runScript("drag 160 200 160 320 0.3\nwait 1\ntap \"編集\"\nwait 0.5"));
  ASSERT_TRUE(list().isEditing());
  ui::TableView& table = *list().tableView();
  auto handle = [&](int row) {
    auto cell = table.cellForRowAtIndexPath({1, row});
    const ui::Rect r = cell->reorderControlRect();
    return cell->convertPoint(r.center(), nullptr);
  };

  // 東京 to the bottom of the saved rows.
  app->window()->layoutIfNeeded();
  ASSERT_TRUE(runScript("drag " + at(handle(0)) + " " + at(rowPoint(1, 2, 160)) + " 0.5\nwait 0.5"));
  EXPECT_EQ(savedNames(), (std::vector<std::string>{"品川", "目黒", "東京"}));
  EXPECT_EQ(shownSavedNames(), savedNames());

  // 品川 dropped on the history stays where it was, in the saved rows.
  app->window()->layoutIfNeeded();
  ASSERT_TRUE(runScript("drag " + at(handle(0)) + " " + at(rowPoint(2, 0, 160)) + " 0.5\nwait 0.5"));
  EXPECT_EQ(savedNames(), (std::vector<std::string>{"品川", "目黒", "東京"}));
  EXPECT_EQ(shownSavedNames(), savedNames());
  EXPECT_EQ(table.numberOfRowsInSection(2), 1);

  // 目黒 deleted with the row's delete control and its button.
  app->window()->layoutIfNeeded();
  auto meguro = table.cellForRowAtIndexPath({1, 1});
  ASSERT_TRUE(runScript("tap " + at(meguro->convertPoint(meguro->editControlRect().center(), nullptr)) + "\nwait 0.3"));
  ASSERT_TRUE(meguro->showingDeleteConfirmation());
  ASSERT_TRUE(runScript("tap " + at(meguro->convertPoint(meguro->deleteConfirmationRect().center(), nullptr)) +
                        "\nwait 0.5"));
  EXPECT_EQ(savedNames(), (std::vector<std::string>{"品川", "東京"}));
  EXPECT_EQ(shownSavedNames(), savedNames());

  // Done: nothing was chosen, and the lists are what is stored.
  ASSERT_TRUE(runScript("tap \"完了\"\nwait 0.5"));
  EXPECT_FALSE(list().isEditing());
  EXPECT_TRUE(asker->answers.empty());
  EXPECT_TRUE(pickerShown());
  EXPECT_EQ(data.getStationHistoryList().size(), 1u);
}

// ---- Pictures ----

namespace {

class StationPickerScreenshots : public StationPickerTest {
 protected:
  void SetUp() override {
    StationPickerTest::SetUp();
    installRenderer();
  }
};

}  // namespace

TEST_F(StationPickerScreenshots, ThePickerInSearchMode) {
  launch();
  openPicker();
  ASSERT_TRUE(runScript("type \"しんじ\"\nwait 0.5\nscreenshot " + shot("station-picker-search.png")));
  EXPECT_EQ(list().tableView()->numberOfRowsInSection(0), 3);
  EXPECT_TRUE(base::files::exists(shot("station-picker-search.png")));
}

TEST_F(StationPickerScreenshots, ThePickerListsAndThePlaceEditor) {
  launch();
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  base::Value home = VTPlaceViewController::placeForPlace(base::Value::dictionary(
      {{"address", "東京都渋谷区道玄坂周辺"}, {"latitude", "35.658034"}, {"longitude", "139.701636"}}));
  VTMutablePlaceRecord(home).setName("自宅");
  VTMutablePlaceRecord(home).setCode("-1");
  data.putStationBookmark(home);
  data.putStationBookmark(VTSQLiteManager::sharedManager().stationDataForName("東京"));
  data.putStationHistory(VTSQLiteManager::sharedManager().stationDataForName("品川"));
  data.putStationHistory(VTSQLiteManager::sharedManager().stationDataForName("東京"));
  data.setInputStationWithNotKeyboard(true);
  openPicker();
  ASSERT_TRUE(runScript("screenshot " + shot("station-picker-lists.png") + "\ntap \"編集\"\nwait 0.5\ntap \"自宅\"\nwait 1\nscreenshot " +
                        shot("place-editor.png")));
  auto* editor = dynamic_cast<ui::NavigationController*>(picker->presentedViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->topViewController()->title(), "ポイント編集");
  EXPECT_TRUE(base::files::exists(shot("place-editor.png")));
}
