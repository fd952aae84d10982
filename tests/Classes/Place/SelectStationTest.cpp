// The station picker on its own: the debounced search, Return with one hit,
// the select step, the saved and history lists, their editing, and the map entry.
#include <gtest/gtest.h>

#include "Place/VTMapSelectStationController.h"
#include "Place/VTPlaceViewController.h"
#include "PickerTestSupport.h"
#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"

using placetest::PickerTest;
using placetest::place;
using placetest::station;

namespace {

using List = VTSelectStationViewController;

// Null means either that the row has no cell on screen or that its accessory is not a button.
// Tests therefore lay out the window first, and scroll if need be, before they take null to mean
// no button. The cell owns the button.
ui::Button* accessoryButton(ui::TableView& table, int section, int row) {
  auto cell = table.cellForRowAtIndexPath({section, row});
  return cell ? dynamic_cast<ui::Button*>(cell->accessoryView().get()) : nullptr;
}

}  // namespace

TEST_F(PickerTest, OpensAsTheCallerAskedWithTheKeyboardUp) {
  open("DepStation");
  EXPECT_EQ(list().title(), "駅名選択");
  auto* bar = picker->navigationBar().topItem();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->leftBarButtonItem()->title(), "閉じる");
  ASSERT_NE(bar->rightBarButtonItem(), nullptr);
  EXPECT_EQ(bar->rightBarButtonItem()->title(), "編集");
  // The search bar sits in the navigation bar in place of the title, so the title checked above is
  // not what the user sees there.
  EXPECT_EQ(bar->titleView().get(), list().searchBar());
  EXPECT_EQ(list().searchBar()->frame().size, ui::Size(200, 44));
  EXPECT_EQ(list().searchBar()->placeholder(), "駅名検索");
  EXPECT_TRUE(list().searchBar()->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::sharedKeyboard().isVisible());

  // List mode: the map entry, the saved list and the history, both empty.
  EXPECT_EQ(table().numberOfSections(), 3);
  EXPECT_EQ(rowText(0, 0), "近くの駅／場所");
  EXPECT_EQ(headerText(1), "保存");
  // An empty list still has one row, which carries this text. A row count of 1 therefore does not
  // prove that something is stored.
  EXPECT_EQ(rowText(1, 0), "駅や場所が保存されていません");
  EXPECT_EQ(headerText(2), "履歴");
  EXPECT_EQ(rowText(2, 0), "履歴がありません");
  EXPECT_EQ(table().rectForHeaderInSection(0).height(), 0);
  EXPECT_EQ(table().rectForHeaderInSection(1).height(), 23);

  // The caller's close button.
  ui::EventDriver().tapOnText("閉じる");
  advance(1);
  EXPECT_FALSE(pickerShown());
  // Closing is not an answer: the caller hears nothing.
  EXPECT_TRUE(caller->answers.empty());
}

TEST_F(PickerTest, WithoutEditingOrKeyboardWhenAsked) {
  // Set before the picker opens, because the picker decides about the keyboard while it appears.
  VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(true);
  open(std::nullopt, true, true);
  EXPECT_EQ(picker->navigationBar().topItem()->rightBarButtonItem(), nullptr);
  EXPECT_FALSE(list().searchBar()->isFirstResponder());
  // A picker for stations only drops the word for places from its map entry.
  EXPECT_EQ(rowText(0, 0), "近くの駅");
}

TEST_F(PickerTest, TypingQuicklyRunsOneSearchForTheWholeTextAfterTheQuietTime) {
  open();
  // Each key starts the wait of 0.4 seconds again. The last one comes at 0.2, so at 0.59 nothing
  // has been searched yet, and at 0.61 one search has run for all three characters.
  type("し");
  advance(0.1);
  type("ん");
  advance(0.1);
  type("じ");
  advance(0.39);
  EXPECT_EQ(table().numberOfSections(), 3) << "nothing searched before 0.4 seconds of quiet";
  EXPECT_FALSE(list().searchStationList().isPresent());
  advance(0.02);
  ASSERT_EQ(table().numberOfSections(), 1);
  EXPECT_EQ(headerText(0), "駅名候補 3件");
  EXPECT_EQ(rowText(0, 0), "新宿");
  EXPECT_EQ(table().cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), "しんじゅく");
  EXPECT_EQ(rowText(0, 1), "新宿御苑前");
  EXPECT_EQ(rowText(0, 2), "新宿三丁目");

  // The clear button brings the lists back, after the same quiet time.
  list().searchBar()->searchField().clear();
  advance(0.39);
  // The old hits stay up during the wait, so for a moment the rows no longer match the empty
  // field.
  EXPECT_EQ(table().numberOfSections(), 1);
  advance(0.02);
  EXPECT_EQ(table().numberOfSections(), 3);
  EXPECT_FALSE(list().searchStationList().isPresent());
  EXPECT_EQ(rowText(0, 0), "近くの駅／場所");
}

TEST_F(PickerTest, TheHeaderCountsHitsUpToFiftyAndAtMostAHundredRowsAreShown) {
  // Pairs of name and reading. The three groups begin with different readings, so a search hits
  // one group only, and their sizes of 49, 50 and 150 sit on either side of the two limits.
  std::vector<std::pair<std::string, std::string>> stations;
  for (int i = 0; i < 49; ++i) stations.emplace_back("甲" + std::to_string(i), "あい" + std::to_string(i));
  for (int i = 0; i < 50; ++i) stations.emplace_back("乙" + std::to_string(i), "いう" + std::to_string(i));
  for (int i = 0; i < 150; ++i) stations.emplace_back("丙" + std::to_string(i), "うえ" + std::to_string(i));
  // Replaces the stations before the picker opens, so that its searches run on the counts made
  // here.
  placetest::installStations(stations);
  open();
  const struct {
    const char* text;
    const char* header;
    int rows;
  } cases[] = {{"あい", "駅名候補 49件", 49}, {"いう", "駅名候補 50件以上", 50}, {"うえ", "駅名候補 50件以上", 100},
               {"ない", "駅名候補 0件", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Typing adds to what the field holds, so the text of the case before has to go first.
    list().searchBar()->searchField().clear();
    type(c.text);
    advance(0.5);
    // 49 hits are counted exactly, while from 50 on the header only says "or more". The rows have
    // a limit of their own, so the 150 hits of the third case show as 100.
    EXPECT_EQ(headerText(0), c.header);
    EXPECT_EQ(table().numberOfRowsInSection(0), c.rows);
  }
}

TEST_F(PickerTest, ReturnWithOneHitHandsBackTheFullStationAndCloses) {
  open("ArrStation");
  type("しぶや");
  advance(0.5);
  type("\n");
  EXPECT_EQ(toastText(), "「渋谷」");
  // The answer comes at once, while the picker is still closing, which is why its disappearance is
  // checked only after the wait further down.
  ASSERT_EQ(caller->answers.size(), 1u);
  const auto& [record, identifier] = caller->answers.front();
  EXPECT_EQ(identifier, "ArrStation");
  // The caller gets the complete database record, coordinates included, not just the name and
  // reading that a row of hits shows.
  EXPECT_EQ(record, VTSQLiteManager::sharedManager().stationDataForName("渋谷"));
  EXPECT_EQ(record["code"].string(), "20012");
  EXPECT_EQ(record["latitude"].string(), "35.658034");
  advance(1);
  EXPECT_FALSE(pickerShown());
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0]["name"].string(), "渋谷");
}

TEST_F(PickerTest, ReturnJudgesTheTextOnScreenEvenBeforeTheQuietTime) {
  open();
  type("しんじ");
  advance(0.5);
  // The list on screen still holds the three hits for しんじ. Judged by those, Return would only hide
  // the keyboard, so it has to search again for the whole text.
  type("ゅくぎ\n");  // one hit for the whole text, typed faster than the search waits
  ASSERT_EQ(caller->answers.size(), 1u);
  EXPECT_EQ(caller->answers.front().first["name"].string(), "新宿御苑前");
}

// With more than one hit Return cannot know which is meant, so it leaves the text and the hits for
// the user to choose from.
TEST_F(PickerTest, ReturnWithSeveralHitsOnlyHidesTheKeyboard) {
  open();
  type("しんじ");
  advance(0.5);
  type("\n");
  EXPECT_TRUE(caller->answers.empty());
  EXPECT_FALSE(list().searchBar()->isFirstResponder());
  EXPECT_EQ(list().searchBar()->text(), "しんじ");
  EXPECT_TRUE(pickerShown());
  EXPECT_EQ(toastText(), "");
}

TEST_F(PickerTest, TheSelectStepCleansRecordsAndKeepsTheHistory) {
  open("TimetableStation");
  // A landmark comes with the code -2 of a place whose stations are automatic, and only its ruby
  // tells it apart. The select step turns the code into -1.
  base::Value landmark = station("東京タワー", "-2");
  landmark.set("ruby", "ランドマーク");
  base::Value near = station("品川", "20007");
  // A distance belongs to the search that measured it and means nothing later, so it is removed
  // both from the answer and from the history.
  near.set("distance", 300.5);
  picker->selectStation(landmark);
  picker->selectStation(near);
  picker->selectStation(station("秘密", "-3"));

  ASSERT_EQ(caller->answers.size(), 3u);
  EXPECT_EQ(caller->answers[0].first["code"].string(), "-1") << "a landmark keeps its own stations";
  EXPECT_FALSE(caller->answers[1].first.has("distance"));
  EXPECT_EQ(caller->answers[2].first["name"].string(), "秘密");
  EXPECT_EQ(caller->answers[2].second, "TimetableStation");
  const base::Value history = VTMyDataManager::sharedManager().getStationHistoryList();
  ASSERT_EQ(history.size(), 2u) << "code -3 is handed back but not kept";
  // The newest entry comes first, so 品川 stands above the landmark chosen before it.
  EXPECT_EQ(history[0]["name"].string(), "品川");
  EXPECT_FALSE(history[0].has("distance"));

  // A caller that has gone away hears nothing; the history is still written.
  caller->answers.clear();
  std::weak_ptr<VTSelectStationDelegate> gone;
  {
    auto brief = std::make_shared<placetest::Caller>();
    // The only owner is this local pointer, so the delegate is destroyed at the end of the block
    // and gone is expired when it is set.
    gone = brief;
  }
  picker->setStationDelegate(gone);
  picker->selectStation(station("目黒", "20010"));
  EXPECT_TRUE(caller->answers.empty());
  // The history does not depend on the delegate, so the choice is kept although nobody was told.
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList()[0]["name"].string(), "目黒");
}

TEST_F(PickerTest, ChoosingFromTheHistoryMovesTheEntryToTheTop) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // Filled to its limit of twenty. The newest goes on top, so rows 0, 1 and 2 are 駅19, 駅18 and
  // 駅17.
  for (int i = 0; i < 20; ++i) data.putStationHistory(station("駅" + std::to_string(i), std::to_string(30000 + i)));
  open();
  EXPECT_EQ(table().numberOfRowsInSection(2), 20);
  EXPECT_EQ(rowText(2, 2), "駅17");
  tapRow(2, 2);
  ASSERT_EQ(caller->answers.size(), 1u);
  EXPECT_EQ(caller->answers[0].first["name"].string(), "駅17");
  EXPECT_EQ(caller->answers[0].first["code"].string(), "30017");
  const base::Value history = data.getStationHistoryList();
  // Still twenty: the entry was moved and not added a second time, which would have pushed 駅0 out.
  EXPECT_EQ(history.size(), 20u);
  EXPECT_EQ(history[0]["name"].string(), "駅17");

  // A new station pushes the oldest out.
  data.putStationHistory(station("新駅", "39999"));
  EXPECT_EQ(data.getStationHistoryList().size(), 20u);
}

TEST_F(PickerTest, AStationOnlyPickerShowsPlacesOnlyWhileEditing) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationBookmark(place("自宅"));
  data.putStationBookmark(station("東京", "20001"));
  data.putStationHistory(place("会社", "-1"));
  open("AddStation", true);
  // Two entries are saved, but the place is hidden. While the list is filtered like this, a row
  // number is not the index of the stored entry.
  EXPECT_EQ(table().numberOfRowsInSection(1), 1);
  EXPECT_EQ(rowText(1, 0), "東京");
  EXPECT_EQ(rowText(2, 0), "履歴がありません");

  // The edit button is disabled while the search field has the keyboard, so the field must give it
  // up before the button is triggered.
  list().searchBar()->resignFirstResponder();
  picker->navigationBar().topItem()->rightBarButtonItem()->trigger();
  EXPECT_TRUE(list().isEditing());
  EXPECT_EQ(picker->navigationBar().topItem()->rightBarButtonItem()->title(), "完了");
  // Editing shows the full lists, so moving and deleting work on rows that stand for the stored
  // entries one to one.
  EXPECT_EQ(table().numberOfRowsInSection(1), 2);
  EXPECT_EQ(rowText(1, 0), "自宅");
  EXPECT_EQ(rowText(2, 0), "会社");

  picker->navigationBar().topItem()->rightBarButtonItem()->trigger();
  EXPECT_EQ(table().numberOfRowsInSection(1), 1);
  EXPECT_EQ(rowText(2, 0), "履歴がありません");
}

TEST_F(PickerTest, EntriesShowWhetherTheyArePlacesAndOnlyTheFirstSavedOneCarriesTheShakeHint) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationBookmark(place("自宅"));
  data.putStationBookmark(station("東京", "20001"));
  open();
  // Cells are made during layout, and the lookups below would find none without it.
  window->layoutIfNeeded();
  auto home = table().cellForRowAtIndexPath({1, 0});
  // Places are blue with one icon and stations dark grey with another, so the two kinds can be
  // told apart without opening them.
  EXPECT_EQ(home->textLabel().textColor(), ui::Color::fromRGB255(0, 107, 223));
  EXPECT_EQ(home->imageView().image(), ui::Image::imageNamed("ico_a_15_1.png"));
  auto tokyo = table().cellForRowAtIndexPath({1, 1});
  EXPECT_EQ(tokyo->textLabel().textColor(), ui::Color::fromRGB255(51, 51, 51));
  EXPECT_EQ(tokyo->imageView().image(), ui::Image::imageNamed("ico_a_16_1.png"));

  ui::Button* hint = accessoryButton(table(), 1, 0);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->frame().size, ui::Size(36, 30));
  // The hint belongs to the position and not to the entry: whatever is saved first gets it.
  EXPECT_EQ(accessoryButton(table(), 1, 1), nullptr);
  hint->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(toastText(), "この位置にある駅／場所をシェイクで行き先に設定できます");
  EXPECT_EQ(VTToast::sharedManager().duration(), 3);
}

TEST_F(PickerTest, NoShakeHintWhenStationOnly) {
  VTMyDataManager::sharedManager().putStationBookmark(station("東京", "20001"));
  // A saved station is there, so a missing button is due to the station-only mode and not to an
  // empty list.
  open("ChangeStation 0", true);
  window->layoutIfNeeded();
  EXPECT_EQ(accessoryButton(table(), 1, 0), nullptr);
}

TEST_F(PickerTest, TheSaveButtonOfAHistoryRowSavesTheEntryOnce) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationHistory(station("品川", "20007"));
  // Put in last, so 東京 is row 0 of the history and 品川 row 1. Only 東京 is saved, which gives one row
  // with a disabled button and one with a live button.
  data.putStationHistory(station("東京", "20001"));
  data.putStationBookmark(station("東京", "20001"));
  open();
  window->layoutIfNeeded();
  ui::Button* saved = accessoryButton(table(), 2, 0);
  ui::Button* save = accessoryButton(table(), 2, 1);
  ASSERT_TRUE(saved && save);
  EXPECT_FALSE(saved->isEnabled()) << "東京 is saved already";
  EXPECT_EQ(save->frame().size, ui::Size(44, 44));
  save->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // The button is switched off on the spot, so the same row cannot be saved twice.
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(table().numberOfRowsInSection(1), 2);
  // New saved entries go to the end, whereas the history puts them on top.
  EXPECT_EQ(rowText(1, 1), "品川");
  EXPECT_EQ(data.getStationBookmarkList()[1]["name"].string(), "品川");

}

TEST_F(PickerTest, TheTwentyFirstSavedEntryIsRefused) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  for (int i = 0; i < 20; ++i) data.putStationBookmark(station("駅" + std::to_string(i), std::to_string(30000 + i)));
  data.putStationHistory(station("渋谷", "20012"));
  open();
  // Twenty saved rows stand above the history, so its first row has no cell until it is scrolled
  // into view.
  table().scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Bottom, false);
  window->layoutIfNeeded();
  ui::Button* save = accessoryButton(table(), 2, 0);
  ASSERT_NE(save, nullptr);
  save->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(toastText(), "保存件数が上限に達しています");
  // The refusal leaves the stored list as it was; nothing is pushed out to make room, unlike in
  // the history.
  EXPECT_EQ(data.getStationBookmarkList().size(), 20u);
  EXPECT_EQ(table().numberOfRowsInSection(1), 20);
}

TEST_F(PickerTest, SavingWhatIsAlreadySavedSaysSo) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationHistory(station("東京", "20001"));
  open();
  window->layoutIfNeeded();
  ui::Button* save = accessoryButton(table(), 2, 0);
  // Saved behind the picker's back after the row was drawn, so its button is still live. The press
  // must then be judged by the stored list and not by the state of the button.
  data.putStationBookmark(station("東京", "20001"));
  save->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(toastText(), "既に登録されています");
}

TEST_F(PickerTest, DeletingTheLastHistoryEntryLeavesThePlaceholder) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationHistory(station("東京", "20001"));
  data.putStationHistory(station("品川", "20007"));
  data.putStationBookmark(station("品川", "20007"));
  open();
  // Row 0 is 品川, put in last. The commit is called directly, as the swipe that leads to it is not
  // what is tested.
  list().tableViewCommitEditingStyle(table(), ui::TableViewCellEditingStyle::Delete, {2, 0});
  advance(1);
  EXPECT_EQ(table().numberOfRowsInSection(2), 1);
  EXPECT_EQ(rowText(2, 0), "東京");
  list().tableViewCommitEditingStyle(table(), ui::TableViewCellEditingStyle::Delete, {2, 0});
  // With its last entry gone the section keeps one row, now the placeholder, instead of dropping
  // to none.
  advance(1);
  EXPECT_EQ(rowText(2, 0), "履歴がありません");
  EXPECT_EQ(data.getStationHistoryList().size(), 0u);
  EXPECT_FALSE(list().tableViewCanEditRowAtIndexPath(table(), {2, 0})) << "a placeholder cannot be deleted";
  EXPECT_FALSE(list().tableViewCanEditRowAtIndexPath(table(), {0, 0}));
  EXPECT_EQ(data.getStationBookmarkList().size(), 1u) << "the saved list is another list";
}

TEST_F(PickerTest, SavedRowsMoveWithinTheirSectionOnly) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationBookmark(station("東京", "20001"));
  data.putStationBookmark(station("品川", "20007"));
  data.putStationBookmark(station("目黒", "20010"));
  data.putStationHistory(station("渋谷", "20012"));
  open();
  list().setEditing(true, false);
  EXPECT_TRUE(list().tableViewCanMoveRowAtIndexPath(table(), {1, 0}));
  EXPECT_FALSE(list().tableViewCanMoveRowAtIndexPath(table(), {2, 0}));
  // A drop proposed in another section is sent back to the row it came from, so a saved entry
  // cannot end up in the history.
  EXPECT_EQ(list().tableViewTargetIndexPathForMoveFromRowAtIndexPath(table(), {1, 0}, {2, 0}), ui::IndexPath(1, 0));
  EXPECT_EQ(list().tableViewTargetIndexPathForMoveFromRowAtIndexPath(table(), {1, 0}, {1, 2}), ui::IndexPath(1, 2));
  // Row 0 goes to row 2 and the others move up: 品川, 目黒, 東京.
  list().tableViewMoveRowAtIndexPath(table(), {1, 0}, {1, 2});
  const base::Value saved = data.getStationBookmarkList();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0]["name"].string(), "品川");
  EXPECT_EQ(saved[2]["name"].string(), "東京");
  // The screen keeps its own copy of the list; after a move it must agree with the stored one, or
  // the next edit would act on the wrong entry.
  EXPECT_EQ(list().bookmarkList(), saved);
}

TEST_F(PickerTest, EditingASavedPlaceOpensThePlaceEditorAndItsDoneReplacesTheEntry) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putStationBookmark(station("東京", "20001"));
  // Completed before saving, so the place has the stations without which Done would refuse to
  // close the editor.
  data.putStationBookmark(VTPlaceViewController::placeForPlace(place("自宅")));
  open();
  list().setEditing(true, false);
  tapRow(1, 0);
  EXPECT_EQ(picker->presentedViewController(), nullptr) << "a saved station is not edited";
  // The tap opens nothing, so the row must not stay highlighted either.
  EXPECT_FALSE(table().indexPathForSelectedRow().has_value());

  tapRow(1, 1);
  auto* nav = dynamic_cast<ui::NavigationController*>(picker->presentedViewController());
  ASSERT_NE(nav, nullptr);
  auto* editor = dynamic_cast<VTPlaceViewController*>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  // The editor carries the index path along and hands it back with the result; this is how the
  // list knows which entry to replace.
  EXPECT_EQ(std::any_cast<ui::IndexPath>(editor->identifier()), ui::IndexPath(1, 1));

  editor->nameField().becomeFirstResponder();
  type("わが家\n");
  editor->pushDoneButton();
  advance(1);
  EXPECT_EQ(picker->presentedViewController(), nullptr);
  const base::Value saved = data.getStationBookmarkList();
  // Still two, so the edited place took the position of the old one and was not added as a new
  // entry.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1]["name"].string(), "わが家");
  EXPECT_EQ(rowText(1, 1), "わが家");
  EXPECT_TRUE(caller->answers.empty()) << "editing chooses nothing";
}

TEST_F(PickerTest, TheSearchFieldAndTheEditButtonExcludeEachOther) {
  open();
  auto edit = picker->navigationBar().topItem()->rightBarButtonItem();
  EXPECT_FALSE(edit->isEnabled()) << "the field has the keyboard";
  type("し");
  list().searchBar()->resignFirstResponder();
  // Losing the keyboard is not enough: while the field holds text, hits stand where the lists to
  // be edited would be.
  EXPECT_FALSE(edit->isEnabled()) << "the field still holds text";
  list().searchBar()->searchField().setText("");
  // The field is entered and left once more after its text is gone, so that the button is judged
  // again with both conditions met.
  list().searchBar()->becomeFirstResponder();
  list().searchBar()->resignFirstResponder();
  EXPECT_TRUE(edit->isEnabled());
  edit->trigger();
  // The refusal works the other way round too: during editing the field does not take the keyboard
  // at all.
  EXPECT_FALSE(list().searchBar()->becomeFirstResponder()) << "no typing while editing";
}

TEST_F(PickerTest, TheMapEntryOpensTheMapOnTheCallersPointAndItsChoiceCloses) {
  // Made by hand and not with open, because this test has to pass the point that the map will
  // start from.
  picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(caller),
                                                                 std::nullopt, {35.658034, 139.701636});
  // Must come before the picker is presented, as its lists and the map take the mode from it.
  picker->setIsStationOnly(true);
  caller->presentViewController(picker, false);
  window->layoutIfNeeded();
  tapRow(0, 0);
  advance(1);
  auto* map = dynamic_cast<VTMapSelectStationController*>(picker->topViewController());
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isStationOnly());
  EXPECT_TRUE(map->isDefaultCoodinate());
  EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, 35.658034, 1e-6);
  ASSERT_GT(map->stationList().size(), 0u);
  // The stations are ordered by distance, and the point is that of 渋谷, so it comes first.
  EXPECT_EQ(map->stationList()[0]["name"].string(), "渋谷");
  EXPECT_EQ(picker->navigationBar().backButtonTitle(), "戻る");

  map->tableViewDidSelectRowAtIndexPath(*map->tableView(), {0, 0});
  ASSERT_EQ(caller->answers.size(), 1u);
  EXPECT_EQ(caller->answers[0].first["name"].string(), "渋谷");
  // Entries on the map carry their distance, but the choice goes through the same select step,
  // which strips it.
  EXPECT_FALSE(caller->answers[0].first.has("distance"));
  // The picker was made without an identifier, and the caller gets back just that: no value, not
  // an empty string.
  EXPECT_EQ(caller->answers[0].second, std::nullopt);
  advance(1);
  EXPECT_FALSE(pickerShown());
}
