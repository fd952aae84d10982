/*
 * Drives alerts and action sheets through the test window and checks what their delegates hear and
 * when. A test shows a panel, moves time past its fade or slide with advance, taps a button by its
 * text and compares the calls gathered in the log with the exact order expected. It also looks at
 * the topmost panel and the window's modal view, which must both be empty once the panel has left.
 * The last tests use the same fixture for application state changes, version comparison and device
 * orientation; the application and the device are shared objects, reset at the start and end of
 * their tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Base/SystemInfo.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/Device.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class AlertTest : public uitest::UITest {
 protected:
  // A shown alert keeps itself alive, so one that a test leaves up does not go with the test's own
  // pointer. It is dismissed here before the base teardown runs.
  void TearDown() override {
    ModalPanelView::dismissAll();
    UITest::TearDown();
  }
};

// One recorder serves both kinds of panel, so their calls land in a single list in the order they
// came. Sheet entries start with "sheet", and the overloads that share a name are told apart by
// the panel type.
struct AlertLog : AlertViewDelegate, ActionSheetDelegate {
  std::vector<std::string> calls;
  void willPresentAlertView(AlertView& a) override { calls.push_back("willPresent " + a.title()); }
  void didPresentAlertView(AlertView&) override { calls.push_back("didPresent"); }
  void clickedButtonAtIndex(AlertView& a, int i) override { calls.push_back("clicked " + a.buttonTitleAtIndex(i)); }
  void willDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("willDismiss " + std::to_string(i)); }
  void didDismissWithButtonIndex(AlertView& a, int i) override {
    calls.push_back("didDismiss " + std::to_string(i) + " tag " + std::to_string(a.tag()));
  }
  void willPresentActionSheet(ActionSheet&) override { calls.push_back("sheet willPresent"); }
  void didPresentActionSheet(ActionSheet&) override { calls.push_back("sheet didPresent"); }
  void clickedButtonAtIndex(ActionSheet& s, int i) override { calls.push_back("sheet clicked " + s.buttonTitleAtIndex(i)); }
  // Leaves no entry, so the lists expected of a sheet go from the click straight to did-dismiss.
  void willDismissWithButtonIndex(ActionSheet&, int) override {}
  void didDismissWithButtonIndex(ActionSheet&, int i) override { calls.push_back("sheet didDismiss " + std::to_string(i)); }
};

}  // namespace

TEST_F(AlertTest, TappedButtonReachesTheDelegateThenTheAlertGoes) {
  AlertLog log;
  {
    // The cancel button takes index 0 and the others follow from 1, so the tap on 削除 below is
    // reported as index 1 in both dismiss calls.
    auto alert = AlertView::make("確認", "削除しますか？", &log, "キャンセル", {"削除"});
    alert->setTag(7);
    alert->show();
  }  // the shown alert keeps itself alive
  // The extra 0.01 s carries the clock beyond the end of the fade, when did-present is due.
  advance(kAlertFadeDuration + 0.01);
  ASSERT_NE(AlertView::topAlert(), nullptr);
  EXPECT_EQ(AlertView::topAlert()->cancelButtonIndex(), 0);
  EXPECT_EQ(AlertView::topAlert()->firstOtherButtonIndex(), 1);
  // The panel sits in the middle of the window, the two buttons side by side.
  Rect panel = AlertView::topAlert()->panel().convertRect(AlertView::topAlert()->panel().bounds(), nullptr);
  // 160 and 284 are half of the 320 by 568 window.
  EXPECT_NEAR(panel.midX(), 160, 1e-9);
  EXPECT_NEAR(panel.midY(), 284, 1e-9);
  Button* cancel = AlertView::topAlert()->buttonAtIndex(0);
  Button* other = AlertView::topAlert()->buttonAtIndex(1);
  EXPECT_EQ(cancel->frame().y(), other->frame().y());
  EXPECT_LT(cancel->frame().x(), other->frame().x());

  ASSERT_TRUE(driver.tapOnText("削除"));
  advance(kAlertFadeDuration + 0.01);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"willPresent 確認", "didPresent", "clicked 削除", "willDismiss 1",
                                                 "didDismiss 1 tag 7"}));
  EXPECT_EQ(AlertView::topAlert(), nullptr);
  EXPECT_EQ(window->modalView(), nullptr);
}

// The screen that showed an alert may go while the alert fades out (a reply
// replaces it): the alert then tells no one, and its tapped button still
// takes it away.
TEST_F(AlertTest, AnAlertOutlivingItsDelegateTellsNoOne) {
  // Held by pointer so that the delegate can be destroyed in the middle of the fade.
  auto log = std::make_unique<AlertLog>();
  AlertView::make("確認", "", log.get(), "閉じる")->show();
  advance(kAlertFadeDuration + 0.01);
  ASSERT_NE(AlertView::topAlert(), nullptr);
  ASSERT_TRUE(driver.tapOnText("閉じる"));
  // Will-dismiss comes with the tap, while did-dismiss waits for the fade to end; the delegate is
  // destroyed between the two.
  EXPECT_EQ(log->calls.back(), "willDismiss 0");
  AlertView* fading = AlertView::topAlert();
  log.reset();
  // The fading alert may no longer count as the topmost one, so its delegate is checked just when
  // it can still be reached.
  if (fading) {
    EXPECT_EQ(fading->delegate(), nullptr);
  }
  advance(kAlertFadeDuration + 0.01);
  EXPECT_EQ(AlertView::topAlert(), nullptr);
  EXPECT_EQ(window->modalView(), nullptr);

  // A copy of a delegate is a delegate of its own.
  AlertLog first;
  AlertLog copy = first;
  auto alert = AlertView::make("複製", "", &copy, "閉じる");
  EXPECT_EQ(alert->delegate(), &copy);
  alert->setDelegate(nullptr);
  EXPECT_EQ(alert->delegate(), nullptr);
}

TEST_F(AlertTest, AlertBlocksTouchesBehindItAndStacksManyButtons) {
  int behind = 0;
  // Fills the whole window, so a touch that the alert let through would be counted.
  auto b = std::make_shared<Button>(Rect(0, 0, 320, 568));
  b->addTarget([&](Control&) { ++behind; }, ControlEventTouchUpInside);
  window->addSubview(b);
  AlertLog log;
  auto alert = AlertView::make("", "msg", &log, "閉じる", {"A", "B"});
  alert->show();
  // No time has passed since the alert was shown, so touches must be blocked from the start of its
  // fade, not just after it.
  driver.tap(Point(10, 100));
  EXPECT_EQ(behind, 0);
  // Three buttons stack, the cancel one last.
  EXPECT_GT(alert->buttonAtIndex(0)->frame().y(), alert->buttonAtIndex(2)->frame().y());
  EXPECT_TRUE(alert->tapButtonWithTitle("閉じる"));
  EXPECT_FALSE(alert->tapButtonWithTitle("閉じる"));  // already going
  advance(1);
  // The point that was blocked before now reaches the button, so the alert has left nothing in the
  // way.
  driver.tap(Point(10, 100));
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "clicked 閉じる"), 1);
}

TEST_F(AlertTest, ActionSheetOrdersButtonsAndSlidesUp) {
  AlertLog log;
  auto sheet = ActionSheet::make("共有", &log, "キャンセル", "削除", {"メール", "LINE"});
  // Indices run destructive, others, cancel: 0 for 削除, 1 and 2 for the two others, 3 for キャンセル.
  // The tap on the second of the others is therefore reported as 2.
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  sheet->showInView(window.get());
  advance(kActionSheetSlideDuration / 2);
  // Halfway through the slide the frame on screen is still below the final one, since y grows
  // downwards.
  EXPECT_GT(sheet->panel().presentationFrame().y(), sheet->panel().frame().y());
  advance(kActionSheetSlideDuration);
  EXPECT_NEAR(sheet->panel().frame().maxY(), 568 - 8, 1e-9);
  ASSERT_TRUE(driver.tapOnText("LINE"));
  advance(1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"sheet willPresent", "sheet didPresent", "sheet clicked LINE",
                                                 "sheet didDismiss 2"}));
}

// The screen that showed a sheet may go while the sheet is up or sliding
// away: the sheet then tells no one, and a tap on it still takes it away.
TEST_F(AlertTest, ASheetOutlivingItsDelegateTellsNoOne) {
  // The first pass destroys the log before the tap, so the click itself finds no delegate; the
  // second destroys it after the click, so just the end of the slide does.
  for (const bool goesBeforeTheTap : {true, false}) {
    SCOPED_TRACE(goesBeforeTheTap ? "the delegate goes while the sheet is up" : "the delegate goes as it slides away");
    auto log = std::make_unique<AlertLog>();
    auto sheet = ActionSheet::make("連携", log.get(), "キャンセル", "", {"メール"});
    sheet->showInView(window.get());
    advance(kActionSheetSlideDuration + 0.01);
    ASSERT_EQ(sheet->delegate(), log.get());
    if (goesBeforeTheTap) log.reset();
    ASSERT_TRUE(driver.tapOnText("メール"));
    if (log) {
      EXPECT_EQ(log->calls.back(), "sheet clicked メール");
      log.reset();
    }
    EXPECT_EQ(sheet->delegate(), nullptr);
    advance(1);
    EXPECT_EQ(ActionSheet::topSheet(), nullptr);
    EXPECT_EQ(window->modalView(), nullptr);
  }

  // A copy of a delegate is a delegate of its own.
  AlertLog first;
  AlertLog copy = first;
  auto sheet = ActionSheet::make("複製", &copy, "閉じる", "", {});
  EXPECT_EQ(sheet->delegate(), &copy);
  sheet->setDelegate(nullptr);
  EXPECT_EQ(sheet->delegate(), nullptr);
}

namespace {
struct AppLog : ApplicationDelegate {
  std::vector<std::string> calls;
  bool didFinishLaunchingWithOptions(Application&, const base::Value& o) override {
    calls.push_back("launch " + o["url"].text());
    return true;
  }
  void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
  void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
  void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
  void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
  bool openURL(Application&, const std::string& url, const std::string& source, const base::Value&) override {
    calls.push_back("open " + url + " from " + source);
    return true;
  }
};
}  // namespace

TEST_F(AlertTest, ApplicationDeliversStateChangesInOrder) {
  Application& app = Application::shared();
  app.reset();
  AppLog log;
  app.setDelegate(&log);
  EXPECT_TRUE(app.launch(base::Value::dictionary({{"url", "velora://x"}})));
  app.enterBackground();
  // A repeated move to the background must add no second "resign" and "background" to the list.
  app.enterBackground();  // already there
  app.enterForeground();
  EXPECT_TRUE(app.openURL("velora://route", "jp.example.line"));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"launch velora://x", "active", "resign", "background", "foreground",
                                                 "active", "open velora://route from jp.example.line"}));
  EXPECT_EQ(app.keyWindow(), window.get());
  // A negative badge number is stored as 0.
  app.setApplicationIconBadgeNumber(-3);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
  app.reset();
}

// Parts are compared as numbers, so 8.1 comes before 10.0 although "8" sorts after "1" as text. A
// part that is absent counts as zero: 7 equals 7.0, while 7.0.4 is later than 7.0.
TEST_F(AlertTest, VersionsCompareNumerically) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {{"7.0", "7.0", 0}, {"7", "7.0", 0}, {"6.1.3", "7.0", -1}, {"7.0.4", "7.0", 1}, {"8.1", "10.0", -1}};
  for (const auto& c : cases) EXPECT_EQ(base::system::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST_F(AlertTest, DeviceOrientationObserversHearRealChanges) {
  Device& d = Device::currentDevice();
  d.reset();
  std::vector<int> seen;
  int id = d.addObserver([&](DeviceOrientation o) { seen.push_back(static_cast<int>(o)); });
  d.setOrientation(3);
  d.setOrientation(3);
  d.setOrientation(9);  // not an orientation
  d.setOrientation(DeviceOrientation::FaceUp);
  d.removeObserver(id);
  d.setOrientation(1);
  // Of the five sets, the repeated 3 and the invalid 9 are dropped and the 1 comes after the
  // observer was removed, which leaves 3 and FaceUp, whose value is 5.
  EXPECT_EQ(seen, (std::vector<int>{3, 5}));
  d.reset();
}
