// The status bar: drawn by the key window across its top with the clock's
// time, hidden and shown with a fade, and its tap scrolling the front
// screen's one scrolls-to-top scroll view back to the top.
#include <gtest/gtest.h>

#include "Base/DateFormatter.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/StatusBar.h"
#include "UI/ViewController.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

// A screen holding one tall scroll view, as a list screen does.
class ListScreen : public ViewController {
 public:
  std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect(0, 64, 320, 455));
  void viewDidLoad() override {
    list->setContentSize(Size(320, 3000));
    view()->addSubview(list);
  }
};

class TopTaps : public ScrollViewDelegate {
 public:
  int tops = 0;
  void scrollViewDidScrollToTop(ScrollView&) override { ++tops; }
};

class StatusBarTest : public uitest::UITest {
 protected:
  void TearDown() override {
    Application::shared().reset();
    UITest::TearDown();
  }
  StatusBar& bar() { return Application::shared().statusBar(); }
};

}  // namespace

TEST_F(StatusBarTest, TheKeyWindowDrawsTheTimeSignalAndBatteryAcrossItsTop) {
  View* shown = window->statusBarView();
  ASSERT_EQ(shown, &bar());
  EXPECT_EQ(shown->frame(), Rect(0, 0, 320, StatusBar::kHeight));
  // Another window, not the key one, has none.
  Window other;
  EXPECT_EQ(other.statusBarView(), nullptr);

  RecordingGraphicsContext ctx;
  bar().drawRect(ctx, bar().bounds());
  ASSERT_EQ(ctx.texts().size(), 2u);
  EXPECT_EQ(ctx.texts()[0].text, base::formatDate(base::Date::now(), "H:mm"));
  EXPECT_EQ(ctx.texts()[0].style.color, Color::black());
  EXPECT_NEAR(ctx.texts()[0].rect.midX(), 160, 1e-9);
  EXPECT_EQ(ctx.texts()[1].text, "100%");
  EXPECT_EQ(ctx.count("addEllipseInRect"), 5);  // the signal's dots
  // The time follows the clock.
  const std::string before = StatusBar::timeText();
  advance(60);
  EXPECT_NE(StatusBar::timeText(), before);

  // Light content on dark bars.
  Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);
  EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
  ctx.clear();
  bar().drawRect(ctx, bar().bounds());
  EXPECT_EQ(ctx.texts()[0].style.color, Color::white());
}

TEST_F(StatusBarTest, HidingFadesTheBarAndLetsTapsThroughToWhatIsBelow) {
  auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
  int taps = 0;
  button->addTarget([&](Control&) { ++taps; }, ControlEventTouchUpInside);
  window->addSubview(button);
  // While the bar is shown it takes the taps on it.
  driver.tap(Point(50, 10));
  EXPECT_EQ(taps, 0);
  driver.tap(Point(50, 30));
  EXPECT_EQ(taps, 1);

  Application::shared().setStatusBarHidden(true, true);
  EXPECT_TRUE(Application::shared().isStatusBarHidden());
  advance(StatusBar::kFadeSeconds / 2);
  EXPECT_GT(bar().presentationAlpha(), 0.2);
  EXPECT_LT(bar().presentationAlpha(), 0.8);
  advance(StatusBar::kFadeSeconds);
  EXPECT_EQ(bar().presentationAlpha(), 0);
  driver.tap(Point(50, 10));
  EXPECT_EQ(taps, 2);

  Application::shared().setStatusBarHidden(false, true);
  advance(StatusBar::kFadeSeconds + 0.01);
  EXPECT_EQ(bar().presentationAlpha(), 1);
  // Without the fade it goes at once.
  Application::shared().setStatusBarHidden(true);
  EXPECT_EQ(bar().presentationAlpha(), 0);
}

TEST_F(StatusBarTest, ATapOnTheBarScrollsTheFrontScreensListToTheTop) {
  auto screen = std::make_shared<ListScreen>();
  TopTaps taps;
  window->setRootViewController(screen);
  screen->list->setDelegate(&taps);
  screen->list->setContentOffset(Point(0, 1200));

  driver.tap(Point(200, 8));
  advance(0.4);
  EXPECT_EQ(screen->list->contentOffset(), Point(0, 0));
  EXPECT_EQ(taps.tops, 1);

  // Two lists that both scroll to the top: the bar cannot tell which is
  // meant, and neither moves; when one stops taking part, the other does.
  auto second = std::make_shared<ScrollView>(Rect(0, 300, 320, 200));
  second->setContentSize(Size(320, 1000));
  screen->view()->addSubview(second);
  screen->list->setContentOffset(Point(0, 500));
  second->setContentOffset(Point(0, 300));
  EXPECT_FALSE(window->tapStatusBar());
  advance(0.4);
  EXPECT_EQ(screen->list->contentOffset(), Point(0, 500));
  second->setScrollsToTop(false);
  EXPECT_EQ(window->scrollViewForStatusBarTap(), screen->list.get());
  // A list out of sight does not count either.
  second->setScrollsToTop(true);
  second->setHidden(true);
  EXPECT_EQ(window->scrollViewForStatusBarTap(), screen->list.get());

  // A screen presented over the first: its list is the one, the list below
  // stays where it is.
  auto over = std::make_shared<ListScreen>();
  screen->presentViewController(over, false);
  over->list->setContentOffset(Point(0, 800));
  driver.tap(Point(100, 5));
  advance(0.4);
  EXPECT_EQ(over->list->contentOffset(), Point(0, 0));
  EXPECT_EQ(screen->list->contentOffset(), Point(0, 500));
}

TEST_F(StatusBarTest, ABarAttachedToTheTopReachesUpUnderTheStatusBar) {
  auto root = std::make_shared<ViewController>();
  auto nav = std::make_shared<NavigationController>(root);
  window->setRootViewController(nav);
  NavigationBar& attached = nav->navigationBar();
  EXPECT_EQ(attached.frame().y(), StatusBar::kHeight);
  EXPECT_EQ(attached.drawingOutsets(), EdgeInsets(StatusBar::kHeight, 0, 0, 0));
  RecordingGraphicsContext ctx;
  attached.drawRect(ctx, attached.bounds());
  EXPECT_EQ(ctx.count("fillRect 0 -20 320 20"), 1);
  // A bar of its own, with no one to say it is attached, stays in its bounds.
  NavigationBar loose(Rect(0, 100, 320, 44));
  EXPECT_EQ(loose.drawingOutsets(), EdgeInsets());
}
