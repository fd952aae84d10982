// The saved-item lists (here the timetable drawers under the timetable top
// screens): placeholders, the plus button with its de-duplication and cap,
// deletions, moves and the order of each list.
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTTimetableResultObject.h"
#include "PersonalTestSupport.h"
#include "Timetable/VTBusTimetableViewController.h"
#include "Timetable/VTMyDataBusTimeTableViewController.h"
#include "Timetable/VTMyDataTimeTableViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "Timetable/VTTimetableViewController.h"
#include "UI/EventDriver.h"
#include "View/VTToast.h"

namespace {

// A station timetable reply as the engine writes it, reduced to its names.
base::Value timetableReply(const std::string& station, const std::string& direction) {
  // Wraps a string as the one-entry dictionary {"~T": t}, the shape in which this reply holds its
  // text values.
  auto text = [](const std::string& t) { return base::Value::dictionary({{"~T", t}}); };
  base::Value week = base::Value::dictionary({{"directionName", text(direction)}});
  // The direction list is an array even for a single direction, so the one week entry is appended
  // to it before the reply is put together.
  base::Value weeks = base::Value::array();
  weeks.append(std::move(week));
  return base::Value::dictionary(
      {{"trainDoc",
        base::Value::dictionary(
            {{"~A", base::Value::dictionary({{"status", "0"}})},
             {"timetableListInfo",
              base::Value::dictionary({{"station", base::Value::dictionary({{"stationName", text(station)}})},
                                       {"line", base::Value::dictionary({{"lineName", text("JR山手線")}})},
                                       {"timetableDirectionWeekList",
                                        base::Value::dictionary({{"timetableDirectionWeek", std::move(weeks)}})}})}})}});
}

// Records a recent timetable of station `i` (newest last).
void recordRecent(int i) {
  // SF changes with i, so each call makes a different request: recordRecent(3) sends SF 22803 for
  // the station 駅3. With equal requests the entries could not be told apart by the plus button's
  // check for duplicates.
  base::Value request = base::Value::dictionary(
      {{"FC", "300"}, {"SF", std::to_string(22800 + i)}, {"D", "1"}, {"DT", "20251206"}});
  // A failing ASSERT leaves only this helper, so the calling test is marked as failed but carries
  // on with its next line.
  ASSERT_TRUE(VTMyDataManager::sharedManager().recordTimetableResultHistory(
      request, timetableReply("駅" + std::to_string(i), "品川・渋谷方面")));
}

// Fixture that starts from an empty store and shows the timetable screen in the window. root owns
// the screen, list is the drawer found among its children, and top is the controller that opens
// and closes that drawer.
class MyDataList : public PersonalTest {
 protected:
  void SetUp() override {
    PersonalTest::SetUp();
    // The manager is shared by all tests of the process and keeps its entries in a file, so the
    // file is removed before a screen is built; entries of an earlier test would otherwise shift
    // the rows.
    base::files::remove(VTMyDataManager::sharedManager().storePath());
    VTMyDataManager::setModelName("VeloraTransit");
    root = std::make_shared<VTTimetableViewController>();
    window->setRootViewController(root);
    settle();
    // The drawer is searched by type among the children of root, after root has been put in the
    // window and has settled. If there is none, list stays null and the assertion below stops the
    // setup.
    for (const auto& child : root->childViewControllers()) {
      if (auto l = std::dynamic_pointer_cast<VTMyDataTimeTableViewController>(child)) list = l;
    }
    ASSERT_TRUE(list);
    top = root->topViewController();
    ASSERT_TRUE(top);
  }
  // Opens the drawer and waits until it has settled, so that callers can read rows and frames
  // straight away.
  void open() {
    top->setBookmarkOpened(true, true);
    settle();
  }
  // Returns the titles as the cells show them, in row order, with section 0 for saved entries and
  // 1 for recent ones. The loop runs over the entries and not over the table's rows, so an empty
  // list gives an empty vector and not the placeholder's text.
  std::vector<std::string> names(int section) {
    std::vector<std::string> out;
    ui::TableView& table = *list->tableView();
    const auto& entries = section == 0 ? list->savedEntries() : list->recentEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      out.push_back(cellAt(table, section, static_cast<int>(i))->textLabel().text());
    }
    return out;
  }
  // A finger on the plus button of a recent row.
  void tapPlus(int row) {
    auto cell = cellAt(*list->tableView(), 1, row);
    ui::View* plus = cell->accessoryView().get();
    ASSERT_TRUE(plus);
    // The driver taps at a point of the window, so the button's centre is converted out of the
    // button's own coordinates first. The tap is sent whether or not the button is enabled, which
    // lets a test try a disabled one.
    ui::EventDriver(window.get()).tap(plus->convertPoint(plus->bounds().center(), nullptr));
    settle();
  }
  // The cast is unchecked, so the row must hold a recent entry with its plus button, not the
  // placeholder.
  bool plusEnabled(int row) {
    return static_cast<ui::Button*>(cellAt(*list->tableView(), 1, row)->accessoryView().get())->isEnabled();
  }

  std::shared_ptr<VTTimetableViewController> root;
  std::shared_ptr<VTMyDataTimeTableViewController> list;
  // A plain pointer to a controller reached through root; the fixture keeps root for the whole
  // test.
  VTTimetableTopViewController* top = nullptr;
};

// An empty section still counts one row, just as a section with one entry would, so the reuse
// identifier and the text are what show that the row is a placeholder.
TEST_F(MyDataList, EmptyListsShowTheirPlaceholders) {
  open();
  ui::TableView& table = *list->tableView();
  EXPECT_EQ(list->view()->frame(), root->view()->bounds());
  EXPECT_EQ(table.numberOfRowsInSection(0), 1);
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  EXPECT_EQ(cellAt(table, 0, 0)->reuseIdentifier(), "NoBookmark");
  EXPECT_EQ(cellAt(table, 0, 0)->textLabel().text(), "保存されていません");
  EXPECT_EQ(cellAt(table, 1, 0)->reuseIdentifier(), "NoHistory");
  EXPECT_EQ(cellAt(table, 1, 0)->textLabel().text(), "履歴はまだありません");
  for (int s : {0, 1}) {
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(table, ui::IndexPath(s, 0)));
    EXPECT_FALSE(list->tableViewCanMoveRowAtIndexPath(table, ui::IndexPath(s, 0)));
  }
  // The selection is sent straight to the controller; a navigation stack that still has one
  // controller shows that nothing was pushed.
  list->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath(1, 0));
  settle();
  EXPECT_EQ(top->navigationController()->viewControllers().size(), 1u) << "a placeholder opens nothing";
}

// Saved entries keep the order in which they were added, whatever their place in the recent list.
// Recent rows 0, 1, 2 are 駅3, 駅2, 駅1, so tapping 1, 2, 0 saves 駅2, 駅1, 駅3.
TEST_F(MyDataList, PlusSavesOnceInSavedOrder) {
  for (int i = 1; i <= 3; ++i) recordRecent(i);
  open();
  EXPECT_EQ(names(1), (std::vector<std::string>{"駅3", "駅2", "駅1"})) << "recent: newest first";
  EXPECT_EQ(cellAt(*list->tableView(), 1, 0)->detailTextLabel()->text(), "JR山手線 品川・渋谷方面");

  tapPlus(1);  // 駅2: the placeholder row becomes the entry
  EXPECT_EQ(names(0), std::vector<std::string>{"駅2"});
  EXPECT_FALSE(plusEnabled(1));
  // A second tap on the same row, whose button is now disabled, must leave the store at one entry.
  tapPlus(1);
  EXPECT_EQ(VTMyDataManager::sharedManager().timetableResultBookmarkArray().size(), 1u) << "saved once";
  tapPlus(2);  // 駅1 joins at the end
  tapPlus(0);
  EXPECT_EQ(names(0), (std::vector<std::string>{"駅2", "駅1", "駅3"}));

  // A new opening reads the store again: the same order.
  top->setBookmarkOpened(false, true);
  open();
  EXPECT_EQ(names(0), (std::vector<std::string>{"駅2", "駅1", "駅3"}));
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(plusEnabled(row));
}

// The saved entries have SF=1 to SF=20 while the recent ones have 22801 to 22820, so no recent
// entry counts as saved already. The refusal therefore comes from the limit of 20 and not from the
// check for duplicates.
TEST_F(MyDataList, TheTwentyFirstSaveIsRefusedWithAToast) {
  for (int i = 1; i <= 20; ++i) {
    recordRecent(i);
    auto saved = VTMyDataManager::sharedManager().insertNewForTimetableResultBookmark();
    saved->setValue("params", "SF=" + std::to_string(i));
    saved->setValue("stationName", "保存" + std::to_string(i));
  }
  // The entries are inserted through the manager and not through the drawer, so they are saved
  // before the drawer opens and reads them.
  ASSERT_TRUE(VTMyDataManager::sharedManager().saveContext());
  open();
  tapPlus(0);
  ASSERT_NE(VTToast::sharedManager().defaultLabel(), nullptr);
  EXPECT_EQ(VTToast::sharedManager().defaultLabel()->text(), "保存件数が上限に達しています");
  EXPECT_EQ(VTToast::sharedManager().duration(), 1.0);
  EXPECT_EQ(VTMyDataManager::sharedManager().timetableResultBookmarkArray().size(), 20u);
  EXPECT_TRUE(plusEnabled(0)) << "the button stays enabled";
}

// Saving disables the plus of the recent row, and deleting the saved entry has to enable it again.
// Both sections fall back to their placeholder once their last entry is gone.
TEST_F(MyDataList, DeletingTheLastSavedEntryBringsBackThePlaceholderAndThePlus) {
  recordRecent(1);
  recordRecent(2);
  open();
  tapPlus(0);
  ASSERT_FALSE(plusEnabled(0));
  ui::TableView& table = *list->tableView();
  list->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
  settle();
  EXPECT_EQ(cellAt(table, 0, 0)->textLabel().text(), "保存されていません");
  EXPECT_TRUE(plusEnabled(0));
  EXPECT_TRUE(VTMyDataManager::sharedManager().timetableResultBookmarkArray().empty());

  // The lower row goes first: deleting row 0 first would move the other entry up and leave no
  // entry at row 1.
  list->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(1, 1));
  list->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(1, 0));
  settle();
  EXPECT_EQ(cellAt(table, 1, 0)->textLabel().text(), "履歴はまだありません");
  EXPECT_TRUE(VTMyDataManager::sharedManager().timetableResultHistoryArray().empty());
}

TEST_F(MyDataList, SavedRowsMoveWithinTheirSectionOnly) {
  for (int i = 1; i <= 3; ++i) recordRecent(i);
  open();
  // Recent rows run from 駅3 down to 駅1, so tapping them from the bottom up saves them in ascending
  // order.
  for (int row : {2, 1, 0}) tapPlus(row);  // saved: 駅1, 駅2, 駅3
  ASSERT_EQ(names(0), (std::vector<std::string>{"駅1", "駅2", "駅3"}));
  ui::TableView& table = *list->tableView();
  // A drop proposed in the other section is answered with the row's own starting place, so the
  // entry stays where it was.
  EXPECT_EQ(list->tableViewTargetIndexPathForMoveFromRowAtIndexPath(table, ui::IndexPath(0, 0), ui::IndexPath(1, 0)),
            ui::IndexPath(0, 0));
  EXPECT_FALSE(list->tableViewCanMoveRowAtIndexPath(table, ui::IndexPath(1, 0)));
  // The target index counts after the row has been taken out: 駅1 leaves 駅2, 駅3 and goes back in at
  // index 2, behind both.
  list->tableViewMoveRowAtIndexPath(table, ui::IndexPath(0, 0), ui::IndexPath(0, 2));
  // The move was sent to the controller and not made by a drag in the table, so the cells are
  // drawn again before names() reads them.
  table.reloadData();
  EXPECT_EQ(names(0), (std::vector<std::string>{"駅2", "駅3", "駅1"}));
  top->setBookmarkOpened(false, true);
  open();
  EXPECT_EQ(names(0), (std::vector<std::string>{"駅2", "駅3", "駅1"})) << "the store keeps the new order";
}

TEST_F(MyDataList, ClosingTheDrawerEndsEditing) {
  recordRecent(1);
  open();
  list->setEditing(true, false);
  // Checked before closing, so that the later false can only come from the drawer having ended the
  // editing.
  EXPECT_TRUE(list->tableView()->isEditing());
  list->closeBookmark();
  settle();
  EXPECT_FALSE(top->isOpened());
  EXPECT_FALSE(list->tableView()->isEditing());
  // Once closed, the navigation view must be back at its normal place, with no shift left over.
  EXPECT_TRUE(top->navigationController()->view()->transform().isIdentity());
}

}  // namespace
