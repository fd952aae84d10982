// The place editor "ポイント編集": its name field, its nearest stations and
// where its "完了" hands the place.
#include <gtest/gtest.h>

#include "Model/VTPlaceRecord.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTPinAnnotation.h"
#include "Place/VTPlaceNearEditViewController.h"
#include "Place/VTPlaceViewController.h"
#include "PickerTestSupport.h"
#include "UI/NavigationBar.h"

using placetest::PickerTest;

namespace {

// The screen that edits a place and hears the result.
class Owner : public VTPlaceViewDelegate {
 public:
  // The three lists grow together, so the same index in each belongs to the same call. The new
  // place arrives by value and is moved in, while the old one is only lent and has to be cloned.
  void editedPlace(base::Value place, const base::Value& oldPlace, const std::any& identifier) override {
    edited.push_back(std::move(place));
    old.push_back(oldPlace.clone());
    identifiers.push_back(identifier);
  }
  std::vector<base::Value> edited, old;
  std::vector<std::any> identifiers;
};

// Shibuya, with its nearest stations found on the shipped database.
base::Value shibuyaPoint() {
  // The point has no name, code or station list, so whatever the editor shows of these was filled
  // in when it opened.
  return base::Value::dictionary(
      {{"address", "東京都渋谷区道玄坂周辺"}, {"latitude", "35.658034"}, {"longitude", "139.701636"}});
}

class PlaceEditorTest : public PickerTest {
 protected:
  // The delegate is taken weakly, so a test that passes one must hold its own shared pointer until
  // Done has run. The returned reference stays good while nav keeps the controller on its stack.
  VTPlaceViewController& present(const base::Value& place, std::weak_ptr<VTPlaceViewDelegate> target = {},
                                 std::any identifier = {}) {
    nav = VTPlaceViewController::navigationAndPlaceViewController(place, std::move(target), std::move(identifier));
    caller->presentViewController(nav, false);
    window->layoutIfNeeded();
    return *dynamic_cast<VTPlaceViewController*>(nav->topViewController());
  }
  // The row's text, scrolled into view.
  std::string row(VTPlaceViewController& editor, int section, int r) {
    editor.tableView()->scrollToRowAtIndexPath({section, r}, ui::TableViewScrollPosition::None, false);
    window->layoutIfNeeded();
    auto cell = editor.tableView()->cellForRowAtIndexPath({section, r});
    return cell ? cell->textLabel().text() : "<none>";
  }
  void setSwitch(VTPlaceViewController& editor, bool on) {
    // The value and the event are two steps: the editor rebuilds its rows on ValueChanged, so the
    // helper sends that itself after setting the value.
    editor.autoSwitch().setOn(on);
    editor.autoSwitch().sendActionsForControlEvents(ui::ControlEventValueChanged);
  }
  // Kept by the fixture because tests follow it to pushed and presented controllers and compare it
  // with what the caller presents.
  std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(PlaceEditorTest, ShowsThePlaceItsNameAndItsStations) {
  VTPlaceViewController& editor = present(shibuyaPoint());
  EXPECT_EQ(editor.title(), "ポイント編集");
  EXPECT_EQ(editor.navigationItem().leftBarButtonItem()->title(), "閉じる");
  EXPECT_EQ(editor.navigationItem().rightBarButtonItem()->title(), "完了");
  EXPECT_EQ(editor.navigationItem().rightBarButtonItem()->style(), ui::BarButtonItemStyle::Done);
  EXPECT_EQ(editor.view()->backgroundColor(), ui::Color::fromRGB255(222, 223, 224));
  EXPECT_EQ(editor.mapView()->frame(), ui::Rect(0, 0, 320, 130));
  EXPECT_FALSE(editor.mapView()->isUserInteractionEnabled());
  EXPECT_NEAR(editor.mapView()->centerCoordinate().latitude, 35.658034, 1e-5);
  EXPECT_EQ(editor.tableView()->contentInset(), ui::EdgeInsets(80, 0, 10, 0));

  // Completed: the address names it, the engine chooses its stations.
  EXPECT_EQ(editor.nameField().text(), "東京都渋谷区道玄坂周辺");
  // The code follows the switch: "-2" while the stations are chosen automatically, "-1" once the
  // place goes by its own list.
  EXPECT_EQ(editor.placeData()["code"].string(), "-2");
  EXPECT_TRUE(editor.autoSwitch().isOn());
  // The old place is the one passed in, before completion, so it still lacks the name and code
  // that placeData has by now.
  EXPECT_EQ(editor.oldPlaceData(), shibuyaPoint());
  EXPECT_EQ(editor.tableView()->numberOfRowsInSection(1), 1);
  EXPECT_EQ(row(editor, 1, 0), "自動選択");
  EXPECT_EQ(editor.tableView()->rectForRowAtIndexPath({0, 0}).height(), 112);
  EXPECT_EQ(editor.tableView()->rectForRowAtIndexPath({1, 0}).height(), 48);

  // Its own stations: five, so no row to add one.
  setSwitch(editor, false);
  EXPECT_EQ(editor.placeData()["code"].string(), "-1");
  // The switch row plus five stations make six. Station rows start at 1, so row r shows entry r -
  // 1 of the list.
  ASSERT_EQ(editor.tableView()->numberOfRowsInSection(1), 6);
  EXPECT_EQ(row(editor, 1, 1), "渋谷");
  auto cell = editor.tableView()->cellForRowAtIndexPath({1, 1});
  // The minutes are worked out from the stored distance with the editor's own function, so the
  // test does not depend on how far the database puts the station.
  const std::int64_t minutes = VTPlaceViewController::walkingTime(editor.placeData()["stationList"][0]["distance"].doubleValue());
  EXPECT_EQ(cell->detailTextLabel()->text(), "徒歩 " + std::to_string(minutes) + "分 0円");

  // Deleting one brings the add row back; the switch keeps the entries.
  editor.deleteNearStationWithidentifier({1, 5});
  EXPECT_EQ(editor.placeData()["stationList"].size(), 4u);
  EXPECT_EQ(row(editor, 1, 5), "最寄り駅を追加");
  setSwitch(editor, true);
  EXPECT_EQ(editor.tableView()->numberOfRowsInSection(1), 1);
  setSwitch(editor, false);
  // Six again, but made up differently: the switch, four stations and the add row. The count alone
  // would not show that a station is gone, so the list size is checked too.
  EXPECT_EQ(editor.tableView()->numberOfRowsInSection(1), 6);
  EXPECT_EQ(editor.placeData()["stationList"].size(), 4u);
}

TEST_F(PlaceEditorTest, TheNearestStationEditorReplacesAppendsAndDeletesEntries) {
  base::Value place = placetest::place("自宅", "-1");
  base::Value list = base::Value::array();
  list.append(base::Value::dictionary({{"code", "20012"}, {"name", "渋谷"}, {"moveTime", "4"}}));
  // The record wrapper writes through to the value it was given, so place itself has the station
  // before it is presented.
  VTMutablePlaceRecord(place).setStationList(std::move(list));
  VTPlaceViewController& editor = present(place);
  EXPECT_EQ(row(editor, 1, 2), "最寄り駅を追加");

  // The add row opens the nearest-station editor for a new entry, which
  // chooses its station with the picker on the place's point.
  editor.tableViewDidSelectRowAtIndexPath(*editor.tableView(), {1, 2});
  advance(1);
  auto* near = dynamic_cast<VTPlaceNearEditViewController*>(nav->topViewController());
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->workingStation()["name"].string(), "駅を選択してください。");
  // Until a station is chosen the entry holds only a prompt where the name belongs, and it must
  // not be handed back like that.
  EXPECT_FALSE(near->navigationItem().rightBarButtonItem()->isEnabled());
  near->tableViewDidSelectRowAtIndexPath(*near->tableView(), {0, 0});
  // The picker is presented over the navigation controller, not pushed, so it is not the top
  // controller.
  auto* stationPicker = dynamic_cast<VTSelectStationController*>(nav->presentedViewController());
  ASSERT_NE(stationPicker, nullptr);
  EXPECT_TRUE(stationPicker->isStationOnly());
  EXPECT_TRUE(stationPicker->isNoEditable());
  EXPECT_TRUE(stationPicker->isDefaultCoodinate());
  // Single-precision values near 35 lie about 0.000004 apart, so a coordinate rounded that way
  // still falls within the tolerance.
  EXPECT_NEAR(stationPicker->defaultCoordinate().latitude, 35.658034, 1e-5) << "the place's point, single precision";
  // The newline stands for Return, which takes the station at once when the text has a single hit,
  // so no row needs tapping.
  type("めぐろ\n");
  advance(1);
  EXPECT_EQ(near->workingStation()["name"].string(), "目黒");
  // The means of travel was not chosen by anyone here; a new entry starts out as a walk.
  EXPECT_EQ(near->workingStation()["moveName"].string(), "徒歩");
  near->pushDoneButton();
  advance(1);
  ASSERT_EQ(editor.placeData()["stationList"].size(), 2u);
  EXPECT_EQ(editor.placeData()["stationList"][1]["name"].string(), "目黒");

  // Replacing the first, and deleting a row beyond the list removes nothing.
  editor.editingNearStation(base::Value::dictionary({{"code", "20001"}, {"name", "東京"}}), {1, 1});
  EXPECT_EQ(editor.placeData()["stationList"][0]["name"].string(), "東京");
  // Two entries occupy rows 1 and 2, which makes row 3 the add row, index 2 of a list of two.
  editor.deleteNearStationWithidentifier({1, 3});
  EXPECT_EQ(editor.placeData()["stationList"].size(), 2u);
  editor.deleteNearStationWithidentifier({1, 1});
  ASSERT_EQ(editor.placeData()["stationList"].size(), 1u);
  EXPECT_EQ(editor.placeData()["stationList"][0]["name"].string(), "目黒");
}

TEST_F(PlaceEditorTest, TheNameIsCutToFortyUnitsCleanedAndNeverLeftEmpty) {
  VTPlaceViewController& editor = present(shibuyaPoint());
  std::string fortyFive, forty;
  // The last five characters differ from the first forty, so a cut from the wrong end would show.
  // Each is one UTF-16 unit but three UTF-8 bytes, and a limit of forty bytes would leave only
  // thirteen of them.
  for (int i = 0; i < 45; ++i) fortyFive += i < 40 ? "駅" : "前";
  for (int i = 0; i < 40; ++i) forty += "駅";
  // Marks the cases where the name must not change. It cannot be mistaken for a real result,
  // because cleaning removes the angle brackets.
  const std::string kOld = "<old>";
  // The second case fixes the order of the steps: 38 letters, "#b" and "xyz" are 43 units, the cut
  // leaves 38 letters and "#b", and cleaning leaves 39 characters. Cleaning first would let an "x"
  // in as the fortieth. In the fifth case the flower takes units 40 and 41, so the cut drops it
  // whole.
  const struct {
    const char* what;
    std::string typed;
    std::string name;
  } cases[] = {
      {"forty-five characters keep their first forty", fortyFive, forty},
      {"cut, then cleaned", std::string(38, 'a') + "#b" + "xyz", std::string(38, 'a') + "b"},
      {"cleaned", "A&B #1", "AB1"},
      {"cleaned to nothing keeps the old name", "#&%", kOld},
      {"a cut never splits a pair", std::string(39, 'a') + "\U0001F338", std::string(39, 'a')},
      {"emptied keeps the old name", "", kOld},
  };
  // One editor serves the whole table, so each case starts from the name the one before it left.
  // The fourth case, for example, falls back to "AB1".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied out before typing, because the edit overwrites the record it is read from.
    const std::string old(editor.placeData()["name"].string());
    editor.nameField().becomeFirstResponder();
    EXPECT_EQ(editor.nameField().text(), "") << "emptied when editing begins";
    type(c.typed + "\n");
    EXPECT_FALSE(editor.nameField().isFirstResponder());
    const std::string expected = c.name == kOld ? old : c.name;
    EXPECT_EQ(editor.placeData()["name"].string(), expected);
    // The field was emptied on entry, so after a refused name it has to be filled again from the
    // record.
    EXPECT_EQ(editor.nameField().text(), expected);
  }
}

TEST_F(PlaceEditorTest, DoneWithoutStationsSaysWhatIsMissing) {
  base::Value point = placetest::place("沖", "-2");
  VTMutablePlaceRecord(point).setStationList(base::Value::array());
  VTPlaceViewController& editor = present(point);
  editor.pushDoneButton();
  EXPECT_EQ(toastText(), "近くに駅が見つかりませんでした");
  EXPECT_EQ(VTToast::sharedManager().duration(), 2);
  // The list is still empty, but now the user is in charge of it, so Done gives a different
  // reason.
  setSwitch(editor, false);
  editor.pushDoneButton();
  EXPECT_EQ(toastText(), "最寄り駅は最低１つ必要です");
  // Gives a dismissal time to finish, had one been started; without the wait the check could pass
  // too early.
  advance(1);
  EXPECT_EQ(caller->presentedViewController(), nav.get()) << "the editor stays open";
}

TEST_F(PlaceEditorTest, DoneHandsTheEditedPlaceToItsDelegateBesideTheOldOne) {
  auto owner = std::make_shared<Owner>();
  const base::Value given = shibuyaPoint();
  VTPlaceViewController& editor = present(given, owner, std::any(ui::IndexPath(1, 3)));
  editor.nameField().becomeFirstResponder();
  // There is no newline here: Done itself has to take over the text of a field still being edited,
  // and clean the space out of it.
  type("渋谷 の店");
  editor.pushDoneButton();
  advance(1);
  ASSERT_EQ(owner->edited.size(), 1u);
  EXPECT_EQ(owner->edited[0]["name"].string(), "渋谷の店");
  EXPECT_EQ(owner->edited[0]["code"].string(), "-2");
  EXPECT_EQ(owner->edited[0]["stationList"].size(), 5u);
  EXPECT_EQ(owner->old[0], given);
  EXPECT_EQ(std::any_cast<ui::IndexPath>(owner->identifiers[0]), ui::IndexPath(1, 3));
  EXPECT_EQ(caller->presentedViewController(), nullptr);
  // With a delegate the editor only reports; saving the place is left to the one who hears it.
  EXPECT_TRUE(VTMyDataManager::sharedManager().getStationBookmarkList().empty());
}

TEST_F(PlaceEditorTest, FromThePickersMapDoneSavesThePlaceChoosesItAndClosesThePicker) {
  open("ArrStation");
  tapRow(0, 0);
  advance(1);
  auto* map = dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
  ASSERT_NE(map, nullptr);
  map->pushAddLandmark();
  auto* editorNav = dynamic_cast<ui::NavigationController*>(picker->presentedViewController());
  ASSERT_NE(editorNav, nullptr);
  auto* editor = dynamic_cast<VTPlaceViewController*>(editorNav->topViewController());
  ASSERT_NE(editor, nullptr);
  const std::string address(editor->placeData()["address"].string());
  // The suffix alone is six bytes of UTF-8, so a longer string proves that an address stands
  // before it.
  EXPECT_TRUE(address.size() > 6 && address.ends_with("周辺")) << address;
  editor->pushDoneButton();
  advance(1);

  ASSERT_EQ(caller->answers.size(), 1u);
  const base::Value& chosen = caller->answers[0].first;
  EXPECT_EQ(caller->answers[0].second, "ArrStation");
  EXPECT_EQ(chosen["code"].string(), "-2");
  EXPECT_EQ(chosen["ruby"].string(), "地点");
  // No point was given when the picker was opened, so this is where the map starts by itself,
  // written with six decimals.
  EXPECT_EQ(chosen["latitude"].string(), "35.681236");
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  ASSERT_EQ(data.getStationBookmarkList().size(), 1u);
  // One and the same record reaches the caller, the saved list and the top of the history.
  EXPECT_EQ(data.getStationBookmarkList()[0], chosen);
  EXPECT_EQ(data.getStationHistoryList()[0], chosen);
  EXPECT_FALSE(pickerShown());
}

TEST_F(PlaceEditorTest, PresentedFromElsewhereWithoutADelegateDoneDoesNothing) {
  // Without a delegate and without the picker's map as presenter nobody can receive the place, so
  // Done neither saves nor closes.
  present(shibuyaPoint()).pushDoneButton();
  advance(1);
  EXPECT_EQ(caller->presentedViewController(), nav.get());
  EXPECT_TRUE(VTMyDataManager::sharedManager().getStationBookmarkList().empty());
  EXPECT_TRUE(caller->answers.empty());
}
