// The navigation hand-over with its store alert, the banner slot's
// forwarding, and the tab container's taps and hiding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application/VTTabViewController.h"
#include "Base/RunLoop.h"
#include "Services/AdBannerControl.h"
#include "Services/URLOpener.h"
#include "Support/FinishRequests.h"
#include "UI/Application.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"
#include "View/VTAppLaunchManager.h"
#include "View/VTDfpAdView.h"
#include "View/VTTabRootViewController.h"

namespace {

// Gives a test a virtual clock, fixed text metrics and a key window of 320 by 568, the size the
// frame checks rely on. The URL opener is shared, so its record is cleared first. Installed
// schemes are not reset here, so a test that launches the navigation app installs or removes the
// scheme itself.
class ShellServices : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    svc::URLOpener::sharedManager().clearOpenedURLs();
  }
  void TearDown() override {
    tests::finishRequests();
    // Alerts are not owned by the fixture, so one left open would be found by topAlert in a later
    // test.
    ui::ModalPanelView::dismissAll();
    base::RunLoop::main().reset();
  }
  std::shared_ptr<ui::Window> window;
};

// A sample route. Its keys are not in alphabetical order, while the expected URL lists BG, BGN,
// ED, EDN, RC and TYPE, so the launcher has to sort them.
base::Value handOver() {
  return base::Value::dictionary({{"TYPE", "RS"}, {"RC", "1"}, {"BGN", "東京"}, {"EDN", "新宿"},
                                  {"BG", "35.681236,139.767125"}, {"ED", "35.690921,139.700258"}});
}

}  // namespace

TEST_F(ShellServices, InstalledNavigationAppGetsTheRouteWithEscapedValues) {
  svc::URLOpener::sharedManager().installScheme("mapfanplus");
  VTAppLaunchManager::sharedManager().launchMapFanApp(handOver());
  ASSERT_EQ(svc::URLOpener::sharedManager().openedURLs().size(), 1u);
  // Values are escaped as UTF-8 bytes: 東 becomes %E6%9D%B1, and the comma between the coordinates
  // becomes %2C.
  EXPECT_EQ(svc::URLOpener::sharedManager().openedURLs()[0],
            "mapfanplus:/?BG=35.681236%2C139.767125&BGN=%E6%9D%B1%E4%BA%AC&ED=35.690921%2C139.700258"
            "&EDN=%E6%96%B0%E5%AE%BF&RC=1&TYPE=RS");
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
}

TEST_F(ShellServices, MissingNavigationAppOffersTheStorePageOnlyOnRequest) {
  svc::URLOpener::sharedManager().uninstallScheme("mapfanplus");
  for (const char* button : {"閉じる", "AppStore"}) {
    SCOPED_TRACE(button);
    // Cleared in each round, so that a page opened for one button is not counted for the other.
    svc::URLOpener::sharedManager().clearOpenedURLs();
    VTAppLaunchManager::sharedManager().launchMapFanApp(handOver());
    ui::AlertView* alert = ui::AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "MapFan+");
    EXPECT_EQ(alert->message(), VTAppLaunchManager::kAlertMessage);
    EXPECT_TRUE(isShowAlert(ui::Application::shared()));
    ASSERT_TRUE(alert->tapButtonWithTitle(button));
    // Running the loop gives delayed work time to open a page, so the empty list after 閉じる shows
    // that none was opened and not that the check came too early.
    base::RunLoop::main().advance(0.5);
    const std::vector<std::string> expected =
        std::string(button) == "AppStore" ? std::vector<std::string>{VTAppLaunchManager::storeURL()}
                                          : std::vector<std::string>{};
    EXPECT_EQ(svc::URLOpener::sharedManager().openedURLs(), expected);
  }
}

namespace {

// A screen that writes down the delegate calls it gets, in order. The failure call is optional for
// a delegate, and answersFailure decides whether this one claims to handle it.
struct AdScreen : ui::ViewController, VTDfpAdViewDelegate {
  bool answersFailure = false;
  std::vector<std::string> calls;
  void adViewDidLoad(VTDfpAdView&) override { calls.push_back("load"); }
  void adView(VTDfpAdView&, const svc::Error&) override { calls.push_back("fail"); }
  bool respondsToFailure() const override { return answersFailure; }
  void adViewDidStoped(VTDfpAdView&) override { calls.push_back("stopped"); }
};

}  // namespace

TEST_F(ShellServices, BannerSlotForwardsToItsScreenWhileItHasOne) {
  auto slot = std::make_shared<VTDfpAdView>();
  slot->setAdUnitId("/velora/top", ui::Rect(0, 0, 320, 50));
  EXPECT_EQ(slot->frame(), ui::Rect(0, 0, 320, 50));
  EXPECT_EQ(slot->adUnitID(), "/velora/top");

  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Succeed);
  auto screen = std::make_shared<AdScreen>();
  slot->loadAdvertising(screen, base::Value::dictionary({{"SF", "22828"}}));
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"load"}));

  // Stopping tells the screen once and forgets it: later banners reach nobody.
  slot->stopAdvertising();
  slot->stopAdvertising();
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"load", "stopped"}));
  // The mode is still Succeed, so this request does bring a banner; the count stays at 2 because
  // no screen is attached any more.
  slot->loadRequest(svc::AdRequest::request());
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(screen->calls.size(), 2u);

  // A screen that has gone is told nothing.
  slot->loadAdvertising(screen);
  // The test gives up its screen while a request is pending, so the result must arrive without
  // touching a destroyed delegate.
  screen.reset();
  base::RunLoop::main().advance(0.1);
}

TEST_F(ShellServices, BannerFailureIsToldOnlyToScreensThatAnswerIt) {
  // The mode is static and outlasts a test, so it is set before banners are loaded.
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Fail);
  for (bool answers : {false, true}) {
    SCOPED_TRACE(answers);
    auto slot = std::make_shared<VTDfpAdView>();
    auto screen = std::make_shared<AdScreen>();
    screen->answersFailure = answers;
    slot->loadAdvertising(screen);
    base::RunLoop::main().advance(0.1);
    // A screen that handles failures hears of the failure first and then that the slot has
    // stopped. The other hears neither, not even the stop.
    EXPECT_EQ(screen->calls, answers ? (std::vector<std::string>{"fail", "stopped"}) : std::vector<std::string>{});
  }
}

TEST_F(ShellServices, BannerFadesInOnceAndOutOnce) {
  auto slot = std::make_shared<VTDfpAdView>();
  slot->setAlpha(0);
  slot->fadeInBanner();
  base::RunLoop::main().advance(0.25);
  EXPECT_TRUE(slot->isShowBanner());
  EXPECT_DOUBLE_EQ(slot->alpha(), 1);
  // The banner is already shown, so a second fade in must not start an animation.
  slot->fadeInBanner();
  EXPECT_FALSE(slot->hasRunningAnimations());
  bool done = false;
  slot->fadeOutBanner([&] { done = true; });
  base::RunLoop::main().advance(0.25);
  EXPECT_TRUE(done);
  EXPECT_FALSE(slot->isShowBanner());
  EXPECT_DOUBLE_EQ(slot->alpha(), 0);
}

namespace {

// A delegate whose answer decides whether a tapped tab may be selected. told counts the notices
// that follow a selection, so it has to stay at 0 while the answer is no.
struct Refuser : VTTabViewControllerDelegate {
  int asked = 0, told = 0;
  bool answer = true;
  bool tabViewController(VTTabViewController&, ui::ViewController&) override {
    ++asked;
    return answer;
  }
  void tabViewControllerDidSelect(VTTabViewController&, ui::ViewController&) override { ++told; }
};

}  // namespace

TEST_F(ShellServices, TabTapsAskTheDelegateAndShowTheChosenTab) {
  auto tabs = std::make_shared<VTTabViewController>();
  std::vector<std::shared_ptr<VTTabRootViewController>> roots;
  for (int i = 0; i < 5; ++i) {
    roots.push_back(std::make_shared<VTTabRootViewController>("tab" + std::to_string(i), "key" + std::to_string(i)));
    tabs->addChildViewController(roots.back());
  }
  window->setRootViewController(tabs);
  window->layoutIfNeeded();
  ASSERT_EQ(tabs->selectedIndex(), 0);

  // No delegate: a tap selects.
  tabs->tabBar()->userSelected(*tabs->tabItem(3));
  EXPECT_EQ(tabs->selectedIndex(), 3);
  // The content view holds the selected tab's view as its first subview, so comparing that pointer
  // shows which tab is on screen.
  EXPECT_EQ(tabs->contentView()->subviews()[0].get(), roots[3]->view());

  Refuser refuser;
  refuser.answer = false;
  tabs->setDelegate(&refuser);
  tabs->tabBar()->userSelected(*tabs->tabItem(1));
  EXPECT_EQ(tabs->selectedIndex(), 3);
  // A refused tap must also leave the bar's highlighted item on the old tab, or the bar and the
  // content would disagree.
  EXPECT_EQ(tabs->tabBar()->selectedItem(), tabs->tabItem(3));
  EXPECT_EQ(refuser.told, 0);
  refuser.answer = true;
  tabs->tabBar()->userSelected(*tabs->tabItem(1));
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_EQ(refuser.told, 1);

  // An index outside the children shows nothing new but is kept.
  tabs->setSelectedIndex(7);
  EXPECT_EQ(tabs->selectedViewController(), nullptr);
  // With index 7 and five children there is no selected controller to ask, so the container allows
  // all orientations.
  EXPECT_EQ(tabs->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskAll);
  EXPECT_EQ(tabs->contentView()->subviews()[0].get(), roots[1]->view());
}

TEST_F(ShellServices, HidingTheTabBarMovesItBelowTheScreenOnce) {
  auto tabs = std::make_shared<VTTabViewController>();
  tabs->addChildViewController(std::make_shared<VTTabRootViewController>("a", "k"));
  window->setRootViewController(tabs);
  window->layoutIfNeeded();
  // The bar is visible from the start, so asking for that state again must not animate.
  tabs->setTabBarHidden(false, true);
  EXPECT_FALSE(tabs->tabView()->hasRunningAnimations());
  tabs->setTabBarHidden(true, true);
  EXPECT_TRUE(tabs->isTabBarHidden());
  // Hiding makes the container taller by the bar's 44 points, 612 in all, which pushes the bar at
  // its bottom edge off the screen. The frame has its final value before the animation has run.
  EXPECT_EQ(tabs->tabView()->frame(), ui::Rect(0, 0, 320, 568 + 44));
  base::RunLoop::main().advance(0.3);
  // A null target converts to window coordinates. The bar's top lies at 612 - 44 = 568, exactly
  // the window's height, so no part of it shows.
  EXPECT_DOUBLE_EQ(tabs->tabBar()->convertPoint(ui::Point(0, 0), nullptr).y, 568);
}
