// The other settings, the commuter-pass page and the account choice.
#include <memory>
#include <string>

#include "Model/VTMyDataManager.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTSettingCommuterViewController.h"
#include "Personal/VTSettingEtcViewController.h"
#include "PersonalTestSupport.h"
#include "Services/Social.h"
#include "UI/AlertView.h"

namespace {

// The layout pass comes first so that a pending reload has made its cells before one is asked for.
// The returned cell is used without a null check, so the row must exist and have a cell.
bool checked(ui::TableView& table, int section, int row) {
  table.layoutIfNeeded();
  return table.cellForRowAtIndexPath(ui::IndexPath(section, row))->accessoryType() ==
         ui::TableViewCellAccessoryType::Checkmark;
}

using SettingPages = PersonalTest;

// Each tap flips one switch. The keyboard row runs against its stored flag: its mark means the
// keyboard is shown, so taking the mark away sets isInputStationWithNotKeyboard to true. The
// section-time row follows its flag directly and loses its mark as the flag turns false.
TEST_F(SettingPages, OtherSettingsShowAndToggleTheFourSwitches) {
  auto page = showScene<VTSettingEtcViewController>(VTSettingsStoryboard::kEtcSetting);
  ui::TableView& table = *page->tableView();
  EXPECT_EQ(cellAt(table, 0, 0)->textLabel().text(), "乗換アラーム");
  // A fresh installation: the keyboard is shown, section times are shown.
  EXPECT_TRUE(checked(table, 1, 0));
  EXPECT_FALSE(checked(table, 2, 0));
  EXPECT_FALSE(checked(table, 3, 0));
  EXPECT_TRUE(checked(table, 3, 1));
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  for (auto [section, row] : {std::pair{1, 0}, {2, 0}, {3, 0}, {3, 1}}) tapRow(table, section, row);
  settle();
  EXPECT_TRUE(data.isInputStationWithNotKeyboard());
  EXPECT_TRUE(data.isIgnoreOrientationLock());
  EXPECT_TRUE(data.isShowTimeViewFirst());
  EXPECT_FALSE(data.isShowChangeAndSectionTime());
  EXPECT_FALSE(checked(table, 1, 0));
  EXPECT_FALSE(checked(table, 3, 1));
}

TEST_F(SettingPages, AlarmRowOpensTheAlarmListWhichSaysWhenNoneIsSet) {
  auto page = showScene<VTSettingEtcViewController>(VTSettingsStoryboard::kEtcSetting);
  tapRow(*page->tableView(), 0, 0);
  settle();
  // The alarm page is pushed even when there is no alarm; it then shows the alert, and confirming
  // that takes the page off the stack again.
  ASSERT_EQ(stack->viewControllers().size(), 2u);
  EXPECT_EQ(stack->topViewController()->title(), "乗換アラーム");
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(), "登録されているアラームはありません。");
  alert->tapButtonWithTitle("OK");
  settle();
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

// Fixture for the commuter-pass page with a station lookup that names any code by its number, so
// code 4 becomes 駅4 and a row shows which part of the pass it was read from.
class CommuterPage : public PersonalTest {
 protected:
  void SetUp() override {
    PersonalTest::SetUp();
    VTMyDataManager::setStationLookup([](std::int64_t code) {
      return base::Value::dictionary({{"name", "駅" + std::to_string(code)}});
    });
  }
  void TearDown() override {
    // The lookup is set for the whole process and would outlast this test, so it is cleared before
    // the base class tears down.
    VTMyDataManager::setStationLookup(nullptr);
    PersonalTest::TearDown();
  }
  std::string caption(ui::TableView& table, int row) {
    // The caption is the label with tag 1 inside the cell's content view, apart from the cell's
    // standard labels. The cast is unchecked, so this fits only the rows of section 0.
    return static_cast<ui::Label*>(cellAt(table, 0, row)->contentView().viewWithTag(1))->text();
  }
};

// A pass is a string of eight digits per station: 32 digits give four rows, 16 give two. The first
// row is the departure and the last the arrival; of the stations between, only the first carries
// the via caption and the next stays blank.
TEST_F(CommuterPage, CaptionsOfAPassOfFourAndOfTwoStations) {
  VTMyDataManager::sharedManager().setCommuter("00000001000000020000000300000004");
  auto page = showScene<VTSettingCommuterViewController>(VTSettingsStoryboard::kCommuterSetting);
  ui::TableView& table = *page->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 4);
  EXPECT_EQ(caption(table, 0), "出発");
  EXPECT_EQ(caption(table, 1), "経由");
  EXPECT_EQ(caption(table, 2), "");
  EXPECT_EQ(caption(table, 3), "到着");
  EXPECT_EQ(cellAt(table, 0, 3)->detailTextLabel()->text(), "駅4");
  EXPECT_EQ(table.rectForFooterInSection(0).height(), 0);
  EXPECT_TRUE(page->btnDelete()->isEnabled());
  // The test never turns the switch on itself, yet with this pass set the row is marked.
  EXPECT_TRUE(checked(table, 1, 0));

  VTMyDataManager::sharedManager().setCommuter("0000000100000002");
  // The pass was changed behind the page's back, so the page is told that it appears again, which
  // makes it read the pass anew.
  page->viewWillAppear(false);
  EXPECT_EQ(table.numberOfRowsInSection(0), 2);
  EXPECT_EQ(caption(table, 0), "出発");
  EXPECT_EQ(caption(table, 1), "到着");
}

// The mark needs both a pass and the stored switch. Without a pass a tap still stores true, but
// the row stays unmarked. The footer of height 50 belongs to this state too; with a pass its
// height is 0.
TEST_F(CommuterPage, WithoutAPassTheSwitchShowsNoMarkButStillStores) {
  auto page = showScene<VTSettingCommuterViewController>(VTSettingsStoryboard::kCommuterSetting);
  ui::TableView& table = *page->tableView();
  EXPECT_EQ(caption(table, 0), "経路が登録されていません。");
  EXPECT_EQ(table.rectForFooterInSection(0).height(), 50);
  EXPECT_FALSE(page->btnDelete()->isEnabled());
  tapRow(table, 1, 0);
  EXPECT_TRUE(VTMyDataManager::sharedManager().isCommuterSetting());
  EXPECT_FALSE(checked(table, 1, 0));
}

// Deleting removes the pass and the switch together, so a pass set later does not meet an old
// setting. The page then redraws itself into its state without a pass.
TEST_F(CommuterPage, DeletingThePassSaysSoOnceAndClearsTheSwitch) {
  VTMyDataManager::sharedManager().setCommuter("0000000100000002");
  auto page = showScene<VTSettingCommuterViewController>(VTSettingsStoryboard::kCommuterSetting);
  page->btnDelDown();
  settle();
  EXPECT_TRUE(VTMyDataManager::sharedManager().getCommuter().empty());
  EXPECT_FALSE(VTMyDataManager::sharedManager().isCommuterSetting());
  EXPECT_FALSE(page->btnDelete()->isEnabled());
  // Counts the visible panels because topAlert alone would not show that a second alert lies
  // beneath the first.
  EXPECT_EQ(ui::ModalPanelView::visiblePanels().size(), 1u);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "定期券情報");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "経路情報を削除しました。");
  EXPECT_EQ(caption(*page->tableView(), 0), "経路が登録されていません。");
  EXPECT_FALSE(checked(*page->tableView(), 1, 0));
}

class AccountChoice : public PersonalTest {
 protected:
  std::shared_ptr<VTAccountDetailViewController> open() {
    auto screen = showScene<VTAccountDetailViewController>(VTSettingsStoryboard::kAccountDetail);
    // The accounts arrive after the screen is shown, so the run loop turns until loading ends. The
    // limit of 10 keeps a load that never ends from hanging the test.
    base::RunLoop::main().runUntil([&] { return !screen->isLoading(); }, 10);
    return screen;
  }
};

TEST_F(AccountChoice, TheCheckMarkMovesAndATapOnItClearsTheChoice) {
  svc::AccountStore store;
  auto first = store.addAccount(svc::kAccountTypeIdentifierTwitter, "hanako", {"k", "s", "t", "ts"});
  auto second = store.addAccount(svc::kAccountTypeIdentifierTwitter, "taro", {"k", "s", "t", "ts"});
  // The choice is stored by identifier before the screen opens, so the mark must start on the
  // second row, @taro.
  VTMyDataManager::sharedManager().setTwitterAccount(second->identifier());
  auto screen = open();
  ui::TableView& table = *screen->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  EXPECT_EQ(cellAt(table, 0, 0)->textLabel().text(), "@hanako");
  EXPECT_FALSE(checked(table, 0, 0));
  EXPECT_TRUE(checked(table, 0, 1));
  tapRow(table, 0, 0);
  EXPECT_EQ(VTMyDataManager::sharedManager().identiferForTwitterAccount(), first->identifier());
  EXPECT_TRUE(checked(table, 0, 0));
  EXPECT_FALSE(checked(table, 0, 1));
  tapRow(table, 0, 0);
  // Clearing leaves no value at all, not an empty string, so callers can test for an absent
  // choice.
  EXPECT_EQ(VTMyDataManager::sharedManager().identiferForTwitterAccount(), std::nullopt) << "a cleared choice is no account";
  EXPECT_FALSE(checked(table, 0, 0));
  EXPECT_FALSE(checked(table, 0, 1));
}

TEST_F(AccountChoice, RefusedAccessSaysSoAndOffersToSignIn) {
  svc::AccountStore::setAccessGranted(false);
  auto screen = open();
  // Access is a static setting shared by all tests. It is granted again before the first
  // assertion, since a fatal one would leave the test early and keep access refused for the tests
  // that follow.
  svc::AccountStore::setAccessGranted(true);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "エラー");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "Twitterアカウントへのアクセスが許可されていません。");
  EXPECT_EQ(cellAt(*screen->tableView(), 0, 0)->textLabel().text(), VTAccountDetailViewController::kNoAccountText);
  // The only thing to tap would be the row with the no-account text, so the table takes no
  // selection.
  EXPECT_FALSE(screen->tableView()->allowsSelection());
}

TEST_F(AccountChoice, OnlyTheModalChoiceHasACloseButton) {
  auto pushed = open();
  EXPECT_EQ(pushed->navigationItem().leftBarButtonItem(), nullptr);
  auto modal = std::make_shared<VTAccountDetailViewController>();
  modal->setIsModal(true);
  // Asking for the view loads it, and the close button is looked for only afterwards. The modal
  // flag is set before, so that it is known while the view loads.
  modal->view();
  ASSERT_NE(modal->navigationItem().leftBarButtonItem(), nullptr);
  EXPECT_EQ(modal->navigationItem().leftBarButtonItem()->title(), "閉じる");
}

}  // namespace
