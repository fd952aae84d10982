#include <gtest/gtest.h>

#include <utility>

#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "UI/TabBar.h"
#include "UI/ViewController.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class Screen : public ViewController {
 public:
  Screen(std::string name, uitest::CallLog* log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  void viewDidLoad() override { log_->add(name_ + ".didLoad"); }
  void viewWillAppear(bool a) override { log_->add(name_ + ".willAppear" + (a ? "(animated)" : "")); }
  void viewDidAppear(bool) override { log_->add(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_->add(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_->add(name_ + ".didDisappear"); }
  void prepareForSegue(StoryboardSegue& segue, const std::any& sender) override {
    auto* dest = dynamic_cast<Screen*>(segue.destinationViewController());
    log_->add(name_ + ".prepare " + segue.identifier() + " -> " + (dest ? dest->name_ : "?") +
              (dest && dest->parentViewController() ? " (already pushed)" : ""));
    if (auto* s = std::any_cast<std::string>(&sender)) log_->add("sender " + *s);
  }
  std::string name_;

 private:
  uitest::CallLog* log_;
};

class ControllerTest : public uitest::UITest {
 protected:
  std::shared_ptr<Screen> make(const std::string& name) { return std::make_shared<Screen>(name, &log); }
  uitest::CallLog log;
};

}  // namespace

TEST_F(ControllerTest, ModalPresentationAndDismissalRunTheLifecycleInOrder) {
  auto root = make("root");
  window->setRootViewController(root);
  auto modal = make("modal");
  bool presented = false;
  log.clear();
  root->presentViewController(modal, true, [&] { presented = true; });
  EXPECT_EQ(log.calls, (std::vector<std::string>{"modal.didLoad", "root.willDisappear", "modal.willAppear(animated)"}));
  // Mid-flight the sheet is coming up from below.
  advance(kModalTransitionDuration / 2);
  EXPECT_GT(modal->view()->presentationFrame().y(), 0);
  EXPECT_FALSE(presented);
  advance(kModalTransitionDuration);
  EXPECT_TRUE(presented);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"modal.didLoad", "root.willDisappear", "modal.willAppear(animated)",
                                                 "root.didDisappear", "modal.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), modal.get());
  EXPECT_EQ(modal->presentingViewController(), root.get());

  // The presented screen dismisses itself through its presenter.
  log.clear();
  bool dismissed = false;
  modal->dismissViewController(false, [&] { dismissed = true; });
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"modal.willDisappear", "root.willAppear", "modal.didDisappear",
                                                 "root.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(modal->view()->superview(), nullptr);
}

TEST_F(ControllerTest, PresentingAScreenInsideAContainerCoversTheContainer) {
  auto first = make("first");
  auto nav = std::make_shared<NavigationController>(first);
  window->setRootViewController(nav);
  auto modal = make("modal");
  first->presentViewController(modal, false);
  EXPECT_EQ(modal->presentingViewController(), nav.get());
  EXPECT_FALSE(first->isAppeared());
  // Tapping where the modal is reaches the modal, not the screen below.
  EXPECT_EQ(window->hitTest(Point(160, 300), nullptr), modal->view());
  first->dismissViewController(false);
  EXPECT_TRUE(first->isAppeared());
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ControllerTest, NavigationPushAndPopRunTheLifecycleInOrder) {
  auto first = make("first");
  auto nav = std::make_shared<NavigationController>(first);
  window->setRootViewController(nav);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"first.didLoad", "first.willAppear", "first.didAppear"}));
  log.clear();
  auto second = make("second");
  nav->pushViewController(second, true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"second.didLoad", "first.willDisappear", "second.willAppear(animated)"}));
  advance(kNavigationTransitionDuration + 0.01);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"second.didLoad", "first.willDisappear", "second.willAppear(animated)",
                                                 "first.didDisappear", "second.didAppear"}));
  EXPECT_EQ(nav->topViewController(), second.get());
  EXPECT_EQ(second->navigationController(), nav.get());
  EXPECT_EQ(nav->navigationBar().backButtonTitle(), "first");
  EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "second");
  EXPECT_EQ(first->view()->superview(), nullptr);  // the covered screen leaves the tree

  // The bar's back button pops.
  log.clear();
  window->layoutIfNeeded();
  ASSERT_TRUE(driver.tapOnText("first"));
  advance(kNavigationTransitionDuration + 0.01);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"second.willDisappear", "first.willAppear(animated)",
                                                 "second.didDisappear", "first.didAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(second->parentViewController(), nullptr);
}

TEST_F(ControllerTest, PopToRootAndReplacingTheStack) {
  auto a = make("a"), b = make("b"), c = make("c");
  auto nav = std::make_shared<NavigationController>(a);
  window->setRootViewController(nav);
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  EXPECT_EQ(nav->popToRootViewController(false).size(), 2u);
  EXPECT_EQ(nav->topViewController(), a.get());
  EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
  nav->setViewControllers({b, c});
  EXPECT_EQ(nav->topViewController(), c.get());
  EXPECT_TRUE(c->isAppeared());
  EXPECT_FALSE(a->isAppeared());
  EXPECT_EQ(nav->navigationBar().items().size(), 2u);
  nav->setNavigationBarHidden(true);
  EXPECT_EQ(c->view()->frame(), nav->view()->bounds());
}

namespace {
class TallBar : public NavigationBar {};
}  // namespace

TEST_F(ControllerTest, ANavigationControllerKeepsABarOfTheCallersClass) {
  auto bar = std::make_shared<TallBar>();
  auto nav = std::make_shared<NavigationController>(make("root"), bar);
  window->setRootViewController(nav);
  EXPECT_EQ(&nav->navigationBar(), bar.get());
  EXPECT_EQ(bar->superview(), nav->view());
  EXPECT_EQ(bar->frame(), Rect(0, 20, 320, NavigationBar::kHeight));
  EXPECT_EQ(bar->delegate(), nav.get());
  EXPECT_EQ(bar->titleLabel()->text(), "root");
}

namespace {
class TabGate : public TabBarControllerDelegate {
 public:
  ViewController* blocked = nullptr;
  std::vector<std::string> selected;
  bool shouldSelectViewController(TabBarController&, ViewController& vc) override { return &vc != blocked; }
  void didSelectViewController(TabBarController&, ViewController& vc) override { selected.push_back(vc.title()); }
};
}  // namespace

TEST_F(ControllerTest, TabBarSelectsByTapAsksTheDelegateAndShowsBadges) {
  auto tabs = std::make_shared<TabBarController>();
  std::vector<std::shared_ptr<ViewController>> screens;
  for (const char* n : {"route", "train", "bus", "status", "settings"}) screens.push_back(make(n));
  tabs->setViewControllers(screens);
  TabGate gate;
  gate.blocked = screens[3].get();
  tabs->setDelegate(&gate);
  window->setRootViewController(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_TRUE(screens[0]->isAppeared());

  screens[4]->tabBarItem().setBadgeValue("NEW");
  TabBarButton* slot = tabs->tabBar().buttonForItem(&screens[4]->tabBarItem());
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->badgeRect().isEmpty());
  // The last tab keeps its badge whole, inside its own bounds (not past the screen edge).
  EXPECT_LE(slot->badgeRect().maxX(), slot->bounds().width());
  RecordingGraphicsContext ctx;
  slot->drawRect(ctx, slot->bounds());
  EXPECT_EQ(ctx.texts().back().text, "NEW");

  log.clear();
  ASSERT_TRUE(driver.tapOnText("settings"));
  EXPECT_EQ(tabs->selectedIndex(), 4);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"settings.didLoad", "route.willDisappear", "settings.willAppear",
                                                 "route.didDisappear", "settings.didAppear"}));
  ASSERT_TRUE(driver.tapOnText("status"));  // refused by the delegate
  EXPECT_EQ(tabs->selectedIndex(), 4);
  EXPECT_EQ(gate.selected, std::vector<std::string>{"settings"});
  EXPECT_EQ(tabs->tabBar().selectedItem(), &screens[4]->tabBarItem());

  screens[4]->tabBarItem().setBadgeValue(std::nullopt);
  EXPECT_TRUE(slot->badgeRect().isEmpty());
  tabs->setSelectedIndex(1);  // code selects without asking
  EXPECT_EQ(tabs->selectedViewController(), screens[1].get());
  EXPECT_EQ(screens[1]->view()->frame(), Rect(0, 0, 320, 568 - TabBar::kHeight));
}

TEST_F(ControllerTest, SegueCallsPrepareBeforeThePush) {
  Storyboard::resetRegistry();
  Storyboard::registerScene("Main", "list", [this] { return make("list"); });
  Storyboard::registerScene("Main", "detail", [this] { return make("detail"); });
  Storyboard::setInitialScene("Main", "list");
  Storyboard::registerSegue("Main", "list", "showDetail", {"detail", SegueKind::Push, false});
  Storyboard::registerSegue("Main", "list", "edit", {"detail", SegueKind::Modal, false});

  auto sb = Storyboard::storyboardWithName("Main");
  ASSERT_NE(sb, nullptr);
  EXPECT_EQ(Storyboard::storyboardWithName("Other"), nullptr);
  EXPECT_EQ(sb->instantiateViewControllerWithIdentifier("missing"), nullptr);
  auto list = sb->instantiateInitialViewController();
  ASSERT_NE(list, nullptr);
  auto nav = std::make_shared<NavigationController>(list);
  window->setRootViewController(nav);
  log.clear();
  list->performSegueWithIdentifier("showDetail", std::string("row 3"));
  ASSERT_GE(log.calls.size(), 3u);
  EXPECT_EQ(log.calls[0], "list.prepare showDetail -> detail");
  EXPECT_EQ(log.calls[1], "sender row 3");
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->topViewController()->restorationIdentifier(), "detail");

  nav->popViewController(false);
  list->performSegueWithIdentifier("edit");
  EXPECT_NE(nav->presentedViewController(), nullptr);
  list->performSegueWithIdentifier("nothing");  // unknown: nothing happens
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  Storyboard::resetRegistry();
}

TEST_F(ControllerTest, ChildContainmentCallsWillAndDidMove) {
  struct Child : ViewController {
    std::vector<std::string> moves;
    void willMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "will+" : "will-"); }
    void didMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "did+" : "did-"); }
  };
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<Child>();
  parent->addChildViewController(child);
  child->didMoveToParentViewController(parent.get());
  EXPECT_EQ(child->parentViewController(), parent.get());
  child->willMoveToParentViewController(nullptr);
  child->removeFromParentViewController();
  EXPECT_EQ(child->moves, (std::vector<std::string>{"will+", "did+", "will-", "did-"}));
  EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST_F(ControllerTest, OverlaysStayAbovePresentedScreensOnlyWhenAsked) {
  auto root = make("root");
  window->setRootViewController(root);
  auto toast = std::make_shared<View>(Rect(100, 200, 120, 30));
  window->addOverlayView(toast);
  auto plain = std::make_shared<View>(Rect(0, 0, 10, 10));
  window->addSubview(plain);
  auto modal = make("modal");
  root->presentViewController(modal, false);
  auto& subs = window->subviews();
  auto pos = [&](const View* v) {
    return std::find_if(subs.begin(), subs.end(), [&](const auto& s) { return s.get() == v; }) - subs.begin();
  };
  EXPECT_LT(pos(modal->view()), pos(toast.get()));  // the overlay stays on top
  EXPECT_GT(pos(modal->view()), pos(plain.get()));  // an ordinary view is covered
  EXPECT_EQ(subs.front().get(), root->view());
}

namespace {

// A screen with a table that follows its editing state, as list screens do.
class EditingScreen : public Screen {
 public:
  using Screen::Screen;
  std::vector<std::string> changes;
  void setEditing(bool editing, bool animated) override {
    Screen::setEditing(editing, animated);
    changes.push_back(std::string(editing ? "editing" : "done") + (animated ? " animated" : ""));
  }
};

}  // namespace

TEST_F(ControllerTest, TheEditButtonTogglesEditingAndItsOwnTitle) {
  auto list = std::make_shared<EditingScreen>("list", &log);
  list->navigationItem().setRightBarButtonItem(list->editButtonItem());
  auto nav = std::make_shared<NavigationController>(list);
  window->setRootViewController(nav);
  auto item = list->editButtonItem();
  EXPECT_EQ(item, list->editButtonItem());  // one button per screen
  EXPECT_EQ(item->systemItem(), BarButtonSystemItem::Edit);
  EXPECT_EQ(item->title(), "編集");
  EXPECT_FALSE(list->isEditing());

  ASSERT_TRUE(driver.tapOnText("編集"));
  EXPECT_TRUE(list->isEditing());
  EXPECT_EQ(item->title(), "完了");
  EXPECT_EQ(item->style(), BarButtonItemStyle::Done);
  ASSERT_TRUE(driver.tapOnText("完了"));
  EXPECT_FALSE(list->isEditing());
  EXPECT_EQ(item->title(), "編集");
  // Code that ends editing (a drawer closing) turns the button back too.
  list->setEditing(true, false);
  list->setEditing(false, false);
  EXPECT_EQ(item->title(), "編集");
  EXPECT_EQ(list->changes,
            (std::vector<std::string>{"editing animated", "done animated", "editing", "done"}));
  // A button left in a bar after its screen has gone does nothing.
  window->setRootViewController(nullptr);
  nav.reset();
  list.reset();
  item->trigger();
}

TEST_F(ControllerTest, MovingBetweenChildrenSwapsTheirViewsWithTheirAppearanceCalls) {
  auto parent = make("parent");
  auto first = make("first"), second = make("second");
  parent->addChildViewController(first);
  parent->view()->addSubview(first->sharedView());
  first->didMoveToParentViewController(parent.get());
  window->setRootViewController(parent);
  parent->addChildViewController(second);
  ASSERT_TRUE(first->isAppeared());
  log.clear();

  bool done = false, ranAnimations = false;
  parent->transitionFromViewController(
      first, second, 0.4, AnimationOptionTransitionCrossDissolve, [&] { ranAnimations = true; },
      [&](bool finished) {
        done = finished;
        first->removeFromParentViewController();
        second->didMoveToParentViewController(parent.get());
      });
  EXPECT_TRUE(ranAnimations);
  EXPECT_EQ(second->view()->superview(), parent->view());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"second.didLoad", "first.willDisappear",
                                                 "second.willAppear(animated)"}));
  advance(0.2);
  EXPECT_NEAR(second->view()->presentationAlpha(), 0.5, 0.05);
  EXPECT_NEAR(first->view()->presentationAlpha(), 0.5, 0.05);
  EXPECT_FALSE(done);
  advance(0.25);
  EXPECT_TRUE(done);
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(first->view()->alpha(), 1);
  EXPECT_EQ(parent->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{second}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"second.didLoad", "first.willDisappear",
                                                 "second.willAppear(animated)", "first.didDisappear",
                                                 "second.didAppear"}));

  // Back again with a flip: the old child turns away, then the new one turns in.
  parent->addChildViewController(first);
  done = false;
  parent->transitionFromViewController(second, first, 0.4, AnimationOptionTransitionFlipFromLeft, {},
                                       [&](bool finished) { done = finished; });
  advance(0.1);
  EXPECT_LT(second->view()->presentationTransform().a, 0.9);
  EXPECT_TRUE(first->view()->isHidden());
  advance(0.2);
  EXPECT_FALSE(first->view()->isHidden());
  EXPECT_TRUE(second->view()->isHidden());
  EXPECT_LT(first->view()->presentationTransform().a, 0.9);
  advance(0.15);
  EXPECT_TRUE(done);
  EXPECT_EQ(first->view()->presentationTransform(), AffineTransform());
  EXPECT_FALSE(second->view()->isHidden());
  EXPECT_EQ(second->view()->superview(), nullptr);
}

TEST_F(ControllerTest, TheHorizontalFlipTurnsTheScreenOverAndBack) {
  auto root = make("root");
  window->setRootViewController(root);
  auto guide = make("guide");
  guide->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
  bool presented = false;
  root->presentViewController(guide, true, [&] { presented = true; });
  // First half: the screen turns edge-on while the guide waits behind it.
  advance(kModalTransitionDuration / 4);
  EXPECT_LT(root->view()->presentationTransform().a, 0.9);
  EXPECT_GT(root->view()->presentationTransform().a, 0.01);
  EXPECT_TRUE(guide->view()->isHidden());
  // Second half: the guide turns to face the viewer; the screen is out of sight.
  advance(kModalTransitionDuration / 2);
  EXPECT_FALSE(guide->view()->isHidden());
  EXPECT_TRUE(root->view()->isHidden());
  EXPECT_LT(guide->view()->presentationTransform().a, 0.9);
  EXPECT_LT(guide->view()->presentationTransform().d, 1);  // a little shorter mid-turn
  advance(kModalTransitionDuration / 2);
  EXPECT_TRUE(presented);
  EXPECT_EQ(guide->view()->transform(), AffineTransform());
  EXPECT_EQ(root->view()->transform(), AffineTransform());
  EXPECT_FALSE(root->view()->isHidden());
  EXPECT_EQ(window->hitTest(Point(160, 300), nullptr), guide->view());

  // Dismissed, it turns back the other way round.
  bool dismissed = false;
  guide->dismissViewController(true, [&] { dismissed = true; });
  advance(kModalTransitionDuration / 4);
  EXPECT_LT(guide->view()->presentationTransform().a, 0.9);
  EXPECT_TRUE(root->view()->isHidden());
  advance(kModalTransitionDuration / 2);
  EXPECT_FALSE(root->view()->isHidden());
  EXPECT_LT(root->view()->presentationTransform().a, 0.9);
  advance(kModalTransitionDuration / 2);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(guide->view()->superview(), nullptr);
  EXPECT_EQ(root->view()->transform(), AffineTransform());
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

// A screen closed while its presentation is still turning in (a launch URL
// closing a first-run guide): whatever way it is closed, the presenter ends up
// shown, upright, appeared and taking touches, and the finished presentation
// does not bring the closed screen back.
TEST_F(ControllerTest, AScreenClosedWhileItIsStillBeingPresentedLeavesThePresenterWhole) {
  struct Case {
    double closeAfter;
    bool animated;
  };
  for (const Case& c : {Case{0, false}, Case{kModalTransitionDuration / 4, false}, Case{kModalTransitionDuration / 4, true},
                        Case{kModalTransitionDuration * 3 / 4, true}, Case{kModalTransitionDuration * 3 / 4, false}}) {
    SCOPED_TRACE(testing::Message() << "close after " << c.closeAfter << (c.animated ? " animated" : ""));
    auto root = make("root");
    window->setRootViewController(root);
    auto guide = make("guide");
    guide->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
    root->presentViewController(guide, true);
    advance(c.closeAfter);
    bool dismissed = false;
    guide->dismissViewController(c.animated, [&] { dismissed = true; });
    log.clear();
    advance(kModalTransitionDuration * 3);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(guide->view()->superview(), nullptr);
    EXPECT_FALSE(root->view()->isHidden());
    EXPECT_EQ(root->view()->transform(), AffineTransform());
    EXPECT_EQ(root->view()->presentationTransform(), AffineTransform());
    EXPECT_TRUE(root->isAppeared());
    EXPECT_FALSE(guide->isAppeared());
    EXPECT_EQ(window->hitTest(Point(160, 300), nullptr), root->view());
    for (const auto& call : log.calls) EXPECT_NE(call, "guide.didAppear");
  }
}

namespace {

// A stack that fades its screens in and out as the route-search tab does:
// it tells its screens of the move only when it is on screen at the start.
class FadeStack : public Screen {
 public:
  using Screen::Screen;
  void showFirst(std::shared_ptr<ViewController> first) {
    addChildViewController(first);
    view()->addSubview(first->sharedView());
    first->didMoveToParentViewController(this);
  }
  void push(std::shared_ptr<ViewController> screen, double seconds) {
    auto former = childViewControllers().back();
    addChildViewController(screen);
    view()->addSubview(screen->sharedView());
    const bool shown = isAppeared();
    if (shown) {
      former->beginAppearanceTransition(false, true);
      screen->beginAppearanceTransition(true, true);
    }
    screen->view()->setAlpha(0);
    View::animate(seconds, [&] { screen->view()->setAlpha(1); }, [former, screen, shown](bool) {
      former->view()->removeFromSuperview();
      screen->didMoveToParentViewController(screen->parentViewController());
      if (shown) {
        former->endAppearanceTransition();
        screen->endAppearanceTransition();
      }
    });
  }
  void pop(double seconds) {
    auto top = childViewControllers().back();
    auto beneath = childViewControllers()[childViewControllers().size() - 2];
    view()->insertSubviewBelow(beneath->sharedView(), top->view());
    const bool shown = isAppeared();
    if (shown) {
      top->beginAppearanceTransition(false, true);
      beneath->beginAppearanceTransition(true, true);
    }
    View::animate(seconds, [&] { top->view()->setAlpha(0); }, [top, beneath, shown](bool) {
      top->view()->removeFromSuperview();
      top->willMoveToParentViewController(nullptr);
      top->removeFromParentViewController();
      if (shown) {
        top->endAppearanceTransition();
        beneath->endAppearanceTransition();
      }
    });
  }
};

std::vector<std::string> callsOf(const std::vector<std::string>& calls, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    if (c.rfind(name + ".", 0) == 0) out.push_back(c.substr(name.size() + 1));
  }
  return out;
}

}  // namespace

// A screen pushed while a modal over its stack is still closing (a launch
// link's search under a first-run guide) appears once the modal has gone, and
// the screen it covers disappears when its view leaves, whether the push ends
// before the modal has gone or after; both hear each call once, and the next
// return to the covered screen makes it appear again.
TEST_F(ControllerTest, AScreenPushedWhileAModalOverItsStackClosesAppearsWhenTheModalHasGone) {
  for (const double pushSeconds : {kModalTransitionDuration / 4, kModalTransitionDuration * 2}) {
    SCOPED_TRACE(testing::Message() << "push of " << pushSeconds << " s");
    auto stack = std::make_shared<FadeStack>("stack", &log);
    auto input = make("input");
    stack->showFirst(input);
    window->setRootViewController(stack);
    auto guide = make("guide");
    stack->presentViewController(guide, false);
    stack->dismissViewController(true);
    advance(kModalTransitionDuration / 4);
    log.clear();
    auto result = make("result");
    stack->push(result, pushSeconds);
    advance(kModalTransitionDuration * 3);
    EXPECT_EQ(callsOf(log.calls, "result"), (std::vector<std::string>{"didLoad", "willAppear(animated)", "didAppear"}));
    const auto input_calls = callsOf(log.calls, "input");
    ASSERT_FALSE(input_calls.empty());
    EXPECT_EQ(std::vector<std::string>(input_calls.end() - 2, input_calls.end()),
              (std::vector<std::string>{"willDisappear", "didDisappear"}));
    EXPECT_TRUE(result->isAppeared());
    EXPECT_FALSE(input->isAppeared());
    EXPECT_FALSE(input->isAppearing());

    log.clear();
    stack->pop(0.3);
    advance(0.5);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"result.willDisappear", "input.willAppear(animated)",
                                                   "result.didDisappear", "input.didAppear"}));
    window->setRootViewController(nullptr);
  }
}

// The same through the platform's navigation stack: a push while the modal
// over it closes shows the pushed screen's appearance when the modal has gone.
TEST_F(ControllerTest, ANavigationPushWhileAModalOverTheStackClosesAppearsWhenTheModalHasGone) {
  auto first = make("first");
  auto nav = std::make_shared<NavigationController>(first);
  window->setRootViewController(nav);
  auto modal = make("modal");
  nav->presentViewController(modal, false);
  log.clear();
  nav->dismissViewController(true);
  advance(kModalTransitionDuration / 2);
  auto second = make("second");
  nav->pushViewController(second, true);
  advance(kModalTransitionDuration);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"modal.willDisappear", "first.willAppear(animated)", "second.didLoad",
                                                 "first.willDisappear", "first.didDisappear", "modal.didDisappear",
                                                 "second.willAppear(animated)", "second.didAppear"}));
  EXPECT_TRUE(second->isAppeared());
  EXPECT_FALSE(first->isAppeared());
  EXPECT_EQ(first->view()->superview(), nullptr);
}

namespace {

// A screen that presents another from its did-appear, as the route-search
// input shows its first-run guide.
class GuidingScreen : public Screen {
 public:
  using Screen::Screen;
  std::shared_ptr<ViewController> guide;
  void viewDidAppear(bool animated) override {
    Screen::viewDidAppear(animated);
    if (guide) presentViewController(std::exchange(guide, nullptr), true);
  }
};

}  // namespace

// A screen that presents a modal while its parent's appearance is still being
// handed down: its children go off with the presentation, and hear their
// did-disappear when it is over, not while the modal is still coming up.
TEST_F(ControllerTest, APresentationFromADidAppearTakesTheChildrenOffWhenItEnds) {
  auto root = make("root");
  auto input = std::make_shared<GuidingScreen>("input", &log);
  auto page = make("page");
  input->addChildViewController(page);
  input->view()->addSubview(page->sharedView());
  root->addChildViewController(input);
  root->view()->addSubview(input->sharedView());
  input->guide = make("guide");
  window->setRootViewController(root);
  EXPECT_TRUE(page->isDisappearing());
  EXPECT_EQ(callsOf(log.calls, "page"), (std::vector<std::string>{"didLoad", "willAppear", "willDisappear"}));
  advance(kModalTransitionDuration + 0.1);
  EXPECT_EQ(callsOf(log.calls, "page"),
            (std::vector<std::string>{"didLoad", "willAppear", "willDisappear", "didDisappear"}));
  EXPECT_FALSE(input->isAppeared());
  log.clear();
  root->dismissViewController(false);
  EXPECT_EQ(callsOf(log.calls, "page"), (std::vector<std::string>{"willAppear", "didAppear"}));
  EXPECT_TRUE(page->isAppeared());
  EXPECT_TRUE(input->isAppeared());
}

// A push or pop made while another is still animating (a screen that closes
// itself during its own push when its request fails at once) leaves the stack
// and the views in step: the top's view alone in place, appeared, and every
// other screen off screen, whenever the second move comes and however it goes.
TEST_F(ControllerTest, AMoveDuringAPushOrPopLeavesTheStackAndTheViewsInStep) {
  struct Case {
    const char* what;
    bool firstIsPush;   // the move under way: push "b" over "a", or pop "b" back to "a"
    double after;       // seconds into it
    int second;         // 0 pop, 1 push "c", 2 replace the stack with a and c
    bool animated;
    std::vector<std::string> stack;
  };
  const double d = kNavigationTransitionDuration;
  const std::vector<Case> cases = {
      {"pop at once during the push", true, 0, 0, true, {"a"}},
      {"pop mid-push", true, d / 2, 0, true, {"a"}},
      {"pop mid-push without animation", true, d / 2, 0, false, {"a"}},
      {"push mid-push", true, d / 2, 1, true, {"a", "b", "c"}},
      {"replace mid-push", true, d / 2, 2, false, {"a", "c"}},
      {"push mid-pop", false, d / 2, 1, true, {"a", "c"}},
      {"push mid-pop without animation", false, d / 2, 1, false, {"a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = make("a"), b = make("b"), cc = make("c");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    if (!c.firstIsPush) nav->pushViewController(b, false);
    if (c.firstIsPush) {
      nav->pushViewController(b, true);
    } else {
      nav->popViewController(true);
    }
    advance(c.after);
    if (c.second == 0) nav->popViewController(c.animated);
    if (c.second == 1) nav->pushViewController(cc, c.animated);
    if (c.second == 2) nav->setViewControllers({a, cc}, c.animated);
    advance(d * 3);

    std::vector<std::string> names;
    for (const auto& vc : nav->viewControllers()) names.push_back(vc->title());
    EXPECT_EQ(names, c.stack);
    ViewController* top = nav->topViewController();
    std::vector<View*> screensShown;
    for (const auto& v : nav->view()->subviews()) {
      if (v->viewController()) screensShown.push_back(v.get());
    }
    EXPECT_EQ(screensShown, std::vector<View*>{top->view()});
    EXPECT_EQ(top->view()->frame(), Rect(0, 64, 320, 568 - 64));
    EXPECT_EQ(top->view()->presentationFrame(), top->view()->frame());
    for (const auto& vc : {a, b, cc}) {
      SCOPED_TRACE(vc->title());
      EXPECT_EQ(vc->isAppeared(), vc.get() == top);
      EXPECT_FALSE(vc->isAppearing());
      EXPECT_FALSE(vc->isDisappearing());
    }
    EXPECT_FALSE(nav->isTransitioning());
    window->setRootViewController(nullptr);
  }
}

// A tab's badge sits on its icon's top right corner as on the phone. The last
// tab's "NEW", which would run past the screen's edge there, stays whole on
// the screen and rises to sit on the icon rather than hide it, as far as the
// bar lets it be seen when the bar clips what it holds; a short badge fits at
// the phone's place on the last tab too.
TEST_F(ControllerTest, ATabBadgeSitsOnTheIconsTopRightAndStaysWholeOnTheScreen) {
  auto tabs = std::make_shared<TabBarController>();
  std::vector<std::shared_ptr<ViewController>> screens;
  for (const char* n : {"route", "train", "bus", "status", "settings"}) screens.push_back(make(n));
  tabs->setViewControllers(screens);
  window->setRootViewController(tabs);
  window->layoutIfNeeded();
  struct Case {
    int tab;
    const char* badge;
    bool barClips;
    bool atThePhonesPlace;
  };
  for (const Case& c : {Case{2, "NEW", false, true}, Case{4, "3", false, true}, Case{4, "NEW", false, false},
                        Case{4, "NEW", true, false}}) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " " << c.badge << (c.barClips ? ", clipping bar" : ""));
    tabs->tabBar().setClipsToBounds(c.barClips);
    screens[static_cast<std::size_t>(c.tab)]->tabBarItem().setBadgeValue(std::string(c.badge));
    TabBarButton* slot = tabs->tabBar().buttonForItem(&screens[static_cast<std::size_t>(c.tab)]->tabBarItem());
    ASSERT_NE(slot, nullptr);
    const Rect icon = slot->imageRect();
    const Rect badge = slot->badgeRect();
    if (c.atThePhonesPlace) {
      EXPECT_EQ(badge.x(), icon.maxX() - 6);
      EXPECT_EQ(badge.y(), 2);
    }
    // Whole on the screen, and inside a bar that clips.
    const Rect onScreen = slot->convertRect(badge, nullptr);
    EXPECT_GE(onScreen.x(), 0);
    EXPECT_LE(onScreen.maxX(), window->bounds().width());
    EXPECT_GE(onScreen.y(), c.barClips ? tabs->tabBar().frame().y() : 0);
    if (c.barClips) {
      EXPECT_EQ(onScreen.y(), tabs->tabBar().frame().y()) << "as high as the bar lets it be seen";
    } else {
      // The icon stays in sight: the badge takes no more than a corner or an
      // edge of its square (a ninth of it).
      const Rect covered = badge.intersection(icon);
      EXPECT_LE(covered.width() * covered.height(), icon.width() * icon.height() / 9)
          << "covers " << covered.width() << " x " << covered.height();
    }
    // Drawn where it is placed, past the slot's bounds where it reaches there.
    RecordingGraphicsContext ctx;
    slot->drawRect(ctx, slot->bounds());
    ASSERT_FALSE(ctx.texts().empty());
    EXPECT_EQ(ctx.texts().back().text, c.badge);
    EXPECT_EQ(ctx.texts().back().rect, badge);
    const EdgeInsets reach = slot->drawingOutsets();
    EXPECT_LE(-reach.top, badge.y());
    EXPECT_GE(slot->bounds().width() + reach.right, badge.maxX());
    screens[static_cast<std::size_t>(c.tab)]->tabBarItem().setBadgeValue(std::nullopt);
  }
}

// A screen presented while the top one is closing (a station field tapped as
// a guide leaves) goes over the screen the closing one uncovers, whichever of
// the two asks: it stays when the closing screen has gone, instead of going
// with it and leaving its view in the window with no screen behind it. The
// uncovered screen, told it appears, hears that it is covered again, and a
// second call to close the closing screen leaves the new one alone.
TEST_F(ControllerTest, AScreenPresentedWhileTheTopOneClosesGoesOverTheScreenItUncovers) {
  for (const bool fromTheClosingScreen : {false, true}) {
    SCOPED_TRACE(fromTheClosingScreen ? "the closing screen presents" : "the screen below presents");
    auto root = make("root");
    window->setRootViewController(root);
    auto guide = make("guide");
    root->presentViewController(guide, false);
    guide->dismissViewController(true);
    advance(kModalTransitionDuration / 2);
    auto picker = make("picker");
    std::weak_ptr<ViewController> pickerRef = picker;
    (fromTheClosingScreen ? guide : root)->presentViewController(picker, true);
    // Closing the closing screen again closes nothing else.
    guide->dismissViewController(false);
    advance(kModalTransitionDuration * 3);
    EXPECT_EQ(guide->view()->window(), nullptr);
    guide.reset();
    picker.reset();
    ASSERT_FALSE(pickerRef.expired());
    auto shown = pickerRef.lock();
    EXPECT_EQ(root->presentedViewController(), shown.get());
    EXPECT_EQ(shown->presentingViewController(), root.get());
    EXPECT_EQ(shown->view()->window(), window.get());
    EXPECT_TRUE(shown->isAppeared());
    EXPECT_FALSE(root->isAppeared());

    shown->dismissViewController(false);
    EXPECT_EQ(shown->view()->window(), nullptr);
    EXPECT_TRUE(root->isAppeared());
    EXPECT_EQ(window->hitTest(Point(160, 300), nullptr), root->view());
  }
}
