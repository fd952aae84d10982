// The small personal menu: its two rows, the account menu behind the first,
// nothing behind the second, and its table kept to the two rows.
#include <gtest/gtest.h>

#include "Personal/VTAccountTopViewController.h"
#include "Personal/VTPersonalTopViewController.h"
#include "PersonalTestSupport.h"

TEST_F(PersonalTest, PersonalMenuOpensTheAccountMenuAndKeepsItsTableToItsRows) {
  auto menu = std::make_shared<VTPersonalTopViewController>();
  stack = std::make_shared<ui::NavigationController>(menu);
  window->setRootViewController(stack);
  settle();
  ui::TableView& table = *menu->tableView();
  EXPECT_EQ(table.frame().size, ui::Size(320, 88));
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  EXPECT_EQ(cellAt(table, 0, 0)->textLabel().text(), "アカウント管理");
  EXPECT_EQ(cellAt(table, 0, 1)->textLabel().text(), "ヒントの表示");

  tapRow(table, 0, 1);
  settle();
  EXPECT_EQ(stack->topViewController(), menu.get()) << "the hint row does nothing";

  tapRow(table, 0, 0);
  settle();
  auto* account = dynamic_cast<VTAccountTopViewController*>(stack->topViewController());
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->title(), "アカウント設定");

  // Back on the menu, its table is again two rows high whatever it was made.
  table.setFrame(ui::Rect(0, 0, 320, 500));
  stack->popViewController(true);
  settle();
  EXPECT_EQ(stack->topViewController(), menu.get());
  EXPECT_EQ(table.frame().size, ui::Size(320, 88));
}
