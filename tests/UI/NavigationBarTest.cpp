#include <gtest/gtest.h>

#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UITestSupport.h"

using namespace ui;

namespace {
class NavigationBarTest : public uitest::UITest {
 protected:
  // A root screen titled `title` with a left and a right bar button, shown in
  // a navigation controller as the window's root; answers its bar.
  NavigationBar& showBar(const std::string& title, std::shared_ptr<BarButtonItem> left,
                         std::shared_ptr<BarButtonItem> right) {
    root = std::make_shared<ViewController>();
    root->setTitle(title);
    root->navigationItem().setRightBarButtonItem(std::move(right));
    root->navigationItem().setLeftBarButtonItem(std::move(left));
    nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    return nav->navigationBar();
  }
  std::shared_ptr<ViewController> root;
  std::shared_ptr<NavigationController> nav;
};
}  // namespace

TEST_F(NavigationBarTest, ItemsSitAtTheEdgesAndTheTitleInTheMiddle) {
  int done = 0, edit = 0;
  auto doneItem = BarButtonItem::withSystemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++done; });
  auto editItem = BarButtonItem::withTitle("編集", BarButtonItemStyle::Bordered, [&](BarButtonItem&) { ++edit; });
  NavigationBar& bar = showBar("乗換検索", editItem, doneItem);
  EXPECT_EQ(bar.barPosition(), BarPosition::TopAttached);
  EXPECT_EQ(bar.frame(), Rect(0, 20, 320, 44));
  Rect left = editItem->itemView()->frame(), right = doneItem->itemView()->frame();
  EXPECT_EQ(left.x(), 8);
  EXPECT_EQ(right.maxX(), 312);
  EXPECT_NEAR(bar.titleLabel()->frame().midX(), 160, 1e-9);
  EXPECT_EQ(bar.titleLabel()->text(), "乗換検索");

  ASSERT_TRUE(driver.tapOnText("完了"));
  EXPECT_EQ(done, 1);
  doneItem->setEnabled(false);
  driver.tapOnText("完了");
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(driver.tapOnText("編集"));
  EXPECT_EQ(edit, 1);

  // Changing the title or the attributes updates the bar.
  root->setTitle("設定");
  bar.setTitleTextAttributes({Font::fontWithName("HiraKakuProN-W6", 16), Color::white(), std::nullopt, std::nullopt});
  EXPECT_EQ(bar.titleLabel()->text(), "設定");
  EXPECT_EQ(bar.titleLabel()->font().fontName(), "HiraKakuProN-W6");
  // A custom title view replaces the label.
  auto tv = std::make_shared<View>(Rect(0, 0, 100, 30));
  root->navigationItem().setTitleView(tv);
  window->layoutIfNeeded();
  EXPECT_EQ(bar.titleLabel()->superview(), nullptr);
  EXPECT_EQ(tv->frame(), Rect(110, 7, 100, 30));
}

TEST_F(NavigationBarTest, BackButtonTitleComesFromThePreviousItem) {
  auto a = std::make_shared<ViewController>(), b = std::make_shared<ViewController>();
  a->setTitle("時刻表");
  auto nav = std::make_shared<NavigationController>(a);
  window->setRootViewController(nav);
  nav->pushViewController(b, false);
  EXPECT_EQ(nav->navigationBar().backButtonTitle(), "時刻表");
  a->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("戻る", BarButtonItemStyle::Plain, nullptr));
  EXPECT_EQ(nav->navigationBar().backButtonTitle(), "戻る");
  b->navigationItem().setHidesBackButton(true);
  EXPECT_EQ(nav->navigationBar().backButton()->superview(), nullptr);
}

TEST_F(NavigationBarTest, ABarItemsTitleAttributesStyleItsTitleByState) {
  auto root = std::make_shared<ViewController>();
  auto item = root->editButtonItem();
  item->setTitleTextAttributes({Font::boldSystemFont(17), Color::fromRGB255(0, 122, 255), Color::white(0.2),
                                Size(0, 0)},
                               ControlStateNormal);
  item->setTitleTextAttributes({std::nullopt, Color::white(), std::nullopt, std::nullopt}, ControlStateHighlighted);
  root->navigationItem().setRightBarButtonItem(item);
  auto nav = std::make_shared<NavigationController>(root);
  window->setRootViewController(nav);
  window->layoutIfNeeded();
  auto* button = dynamic_cast<Button*>(item->itemView().get());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->titleLabel().font(), Font::boldSystemFont(17));
  EXPECT_EQ(button->titleColorForState(ControlStateNormal), Color::fromRGB255(0, 122, 255));
  EXPECT_EQ(button->titleColorForState(ControlStateHighlighted), Color::white());
  EXPECT_EQ(button->titleShadowColorForState(ControlStateNormal), Color::white(0.2));
  EXPECT_EQ(button->titleLabel().shadowOffset(), Size(0, 0));
  // The highlighted state takes the rest from the normal one.
  EXPECT_EQ(item->titleTextAttributesForState(ControlStateHighlighted).font, Font::boldSystemFont(17));
  // The attributes outlive a change of title (the edit button's toggle), and a
  // state without a colour of its own fades the normal one.
  root->setEditing(true, false);
  EXPECT_EQ(button->titleLabel().font(), Font::boldSystemFont(17));
  EXPECT_EQ(button->titleColorForState(ControlStateNormal), Color::fromRGB255(0, 122, 255));
  EXPECT_EQ(button->titleColorForState(ControlStateDisabled), Color::white(0.5, 0.5));
}

// A screen may change its title or its other button while a finger is on one
// of its bar buttons (a reply arriving mid-tap): the bar keeps that button's
// view in place, so the tap still acts when the finger lifts, and only a
// button the item no longer shows leaves the bar.
TEST_F(NavigationBarTest, AFingerOnABarButtonKeepsItsTapWhileTheItemChanges) {
  int done = 0;
  auto doneItem = BarButtonItem::withSystemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++done; });
  auto editItem = BarButtonItem::withTitle("編集", BarButtonItemStyle::Bordered, nullptr);
  NavigationBar& bar = showBar("検索中", editItem, doneItem);
  const std::shared_ptr<View> button = doneItem->itemView();
  const Point centre = button->convertPoint(button->bounds().center(), nullptr);

  driver.touchDown(centre);
  root->setTitle("検索結果");
  root->navigationItem().setLeftBarButtonItem(nullptr);
  window->layoutIfNeeded();
  driver.touchUp(centre);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(bar.titleLabel()->text(), "検索結果");
  EXPECT_EQ(editItem->itemView()->superview(), nullptr);
  EXPECT_EQ(button->superview(), &bar);
}
