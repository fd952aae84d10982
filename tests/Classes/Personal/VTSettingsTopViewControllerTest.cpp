// The settings menu: its rows, the notices' "NEW" mark, the banner strip and
// the screens its rows open.
#include <memory>

#include "Common/VTResumeKey.h"
#include "Network/VTAccountVeloraManager.h"
#include "Personal/VTFeedbackViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Personal/VTSettingsTopViewController.h"
#include "Personal/VTTroubleReportViewController.h"
#include "PersonalTestSupport.h"
#include "Services/URLOpener.h"

namespace {

// Opens the settings menu from its storyboard before every test and drives it by taps on its
// table, then reads the outcome from the navigation stack, the presented screen or the URL opener.
// The tests share the menu and a raw pointer to its table, both taken in SetUp. Rows are addressed
// by section and row, so a changed row order has to be carried into the texts, the heights and the
// taps alike.
class SettingsMenu : public PersonalTest {
 protected:
  void SetUp() override {
    PersonalTest::SetUp();
    menu = showScene<VTSettingsTopViewController>(VTSettingsStoryboard::kTop);
    table = menu->tableView();
  }
  std::shared_ptr<VTSettingsTopViewController> menu;
  ui::TableView* table = nullptr;
};

TEST_F(SettingsMenu, NineRowsInThreeSections) {
  const std::vector<std::vector<std::string>> texts = {
      {"アカウント設定"},
      {"検索条件", "その他の設定", "操作ガイド"},
      {"お知らせ", "FAQ（よくある質問と回答）", "報告（ご要望・不具合）", "ご利用サポート", "このアプリについて"}};
  ASSERT_EQ(table->numberOfSections(), 3);
  for (int s = 0; s < 3; ++s) {
    // Must stop the test on a mismatch: the inner loop runs to the table's own row count, so a
    // surplus row would read past the end of texts[s].
    ASSERT_EQ(table->numberOfRowsInSection(s), static_cast<int>(texts[s].size()));
    for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
      auto cell = cellAt(*table, s, r);
      EXPECT_EQ(cell->textLabel().text(), texts[s][r]);
      EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
  }
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height(), 46);
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath(2, 0)).height(), 43);
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath(2, 2)).height(), 44);
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath(2, 4)).height(), 43);
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kSettingTop));
}

TEST_F(SettingsMenu, NewMarkWhileTheNoticesAreUnread) {
  VTAccountVeloraManager::sharedManager().setMessageDate(base::Value(20251201));
  // The table was filled in SetUp, before the message date was set, so its rows are built again to
  // show the mark.
  table->reloadData();
  auto row = cellAt(*table, 2, 0);
  EXPECT_EQ(row->reuseIdentifier(), "Cell2");
  EXPECT_EQ(row->detailTextLabel()->text(), "NEW");
  EXPECT_EQ(row->detailTextLabel()->textColor(), ui::Color::lightGray());
  tapRow(*table, 2, 0);
  settle();
  EXPECT_TRUE(VTAccountVeloraManager::sharedManager().isMessageRead());
  EXPECT_EQ(stack->topViewController()->title(), "お知らせ");
  stack->popViewController(false);
  settle();
  // No reloadData before this: the menu has to refresh the row by itself when it comes back. The
  // label is still there, with an empty text.
  EXPECT_EQ(cellAt(*table, 2, 0)->detailTextLabel()->text(), "");
}

TEST_F(SettingsMenu, BannerTakesTheStripAboveTheList) {
  ASSERT_NE(menu->adView(), nullptr);
  EXPECT_EQ(menu->adView()->frame(), ui::Rect(0, 0, 320, 50));
  EXPECT_EQ(table->frame().minY(), 50);
  // The bottom edge still meets the view's, so the banner's 50 points come off the table's height
  // and do not push its last rows out of sight.
  EXPECT_EQ(table->frame().maxY(), menu->view()->bounds().height());
  EXPECT_EQ(menu->adView()->alpha(), 0) << "invisible until an ad arrives";
}

TEST_F(SettingsMenu, RowsOpenTheirScreens) {
  struct Case {
    int section, row;
    // The opened screen's title, which may differ from the row's text: row 0 of section 1 reads
    // 検索条件 but opens 乗換案内.
    const char* title;
  } pushed[] = {{0, 0, "アカウント設定"}, {1, 0, "乗換案内"}, {1, 1, "その他の設定"},
                {1, 2, "操作ガイド"},     {2, 4, "このアプリについて"}};
  for (const auto& c : pushed) {
    tapRow(*table, c.section, c.row);
    settle();
    ASSERT_EQ(stack->viewControllers().size(), 2u) << c.title;
    EXPECT_EQ(stack->topViewController()->title(), c.title);
    EXPECT_EQ(stack->topViewController()->navigationItem().title(), c.title);
    stack->popViewController(false);
    settle();
  }

  // This row and the next present their screens modally, so the stack's presented controller is
  // checked and dismissed instead of popped.
  tapRow(*table, 2, 1);
  settle();
  EXPECT_NE(dynamic_cast<VTTroubleReportViewController*>(stack->presentedViewController()), nullptr);
  stack->dismissViewController(false);
  settle();
  tapRow(*table, 2, 2);
  settle();
  auto* form = dynamic_cast<VTFeedbackViewController*>(stack->presentedViewController());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->function(), 0);
  EXPECT_FALSE(form->pkey());
  stack->dismissViewController(false);
  settle();

  // Emptied first, so that the one URL counted below belongs to this tap.
  svc::URLOpener::sharedManager().clearOpenedURLs();
  tapRow(*table, 2, 3);
  ASSERT_EQ(svc::URLOpener::sharedManager().openedURLs().size(), 1u);
  EXPECT_TRUE(svc::URLOpener::sharedManager().openedURLs().front().ends_with("/app/support/?s=transfer&p=iosapp"));
}

}  // namespace
