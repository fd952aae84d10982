// The train and bus timetable tabs in the running application: the tab's
// container with its drawer and navigation stack, the top screen's choice
// from the picker (remembered across launches, cleared by a shake), the
// search, the first-use guide, and a cold launch that reopens the last
// timetable; and the pictures of the top screens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/UserDefaults.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTStationRecord.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTMyDataListViewController.h"
#include "Place/VTSelectBusstopController.h"
#include "Place/VTSelectStationController.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "View/ScreenImage.h"
#include "View/VTToast.h"

namespace {

// The tests drive the launched app with scripted taps, typing, shakes and waits, or call the
// controllers directly. They then compare three places that must agree: what the widgets show,
// what user defaults hold, and which screen the resume key names. Defaults and the resume key
// outlive a launch, so a test that needs a certain start state writes it before launching.
// Scripted waits let animations and presentations run before the next check. The two keys here
// hold the chosen station and the chosen bus stop.
constexpr const char* kStationKey = "VTSaveTimetableConditionStation";
constexpr const char* kBusstopKey = "VTSaveBusTimetableConditionBusstop";

// The fixture starts each test with no station, bus stop or station history. The accessors go
// through the current `app`, so after a second launch `top()` and `navigation()` must be called
// again rather than reusing references from the earlier one.
class TimetableTopTest : public ShellTest {
 protected:
  void SetUp() override {
    // Choices stored by an earlier test would otherwise come back at launch, and the buttons would
    // not start with their placeholder titles.
    ShellTest::SetUp();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.remove(kStationKey);
    defaults.remove(kBusstopKey);
    VTMyDataManager::sharedManager().removeStationHistoryAll();
  }
  // A launch past the first one: no guides.
  VTAppDelegate& launchWithoutGuides() {
    // With the first-launch flag true, the guide flags keep the values set here, and false means
    // no guide covers the tab. All three must be set before `launch()`. Calling this again within
    // a test serves as a cold launch, since the stored choices are left alone.
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
    defaults.set(VTGuideFunction::kTimetable, base::Value(false));
    defaults.set(VTGuideFunction::kBusTimetable, base::Value(false));
    return launch();
  }
  // Taps the tab bar's slot of a tab (its title is also the screen's).
  static bool tapTab(int index) {
    // Slots are 64 points wide and the tap lands in the middle of one: index 1 gives x = 96, index
    // 2 gives x = 160. The wait leaves time for the switch and for a guide to appear.
    return runScript("tap " + std::to_string(32 + 64 * index) + " 545\nwait 0.6");
  }
  VTTimetableTopViewController& top(int tab) {
    // Only 1 means the train tab; any other value gives the bus tab.
    auto* container = tab == 1 ? app->timetableViewController() : app->busTimetableViewController();
    return *container->topViewController();
  }
  ui::NavigationController& navigation(int tab) {
    auto* container = tab == 1 ? app->timetableViewController() : app->busTimetableViewController();
    return *container->navigation();
  }
  // Gives an empty string when there is no label, so a missing toast fails the text comparison
  // instead of crashing the test.
  static std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }
  // The records differ only in name and code; the coordinates are the same throughout. The code is
  // passed as text, which lets a test supply "-1".
  static base::Value station(const std::string& name, const std::string& code) {
    return VTStationRecord::make(name, "", code, "35.0", "139.0");
  }
};

}  // namespace

TEST_F(TimetableTopTest, FirstVisitShowsTheGuideOnceAndThenRemembersTheTab) {
  // False makes this launch count as the first, and the launch itself then switches the guide flag
  // on, as the assertion below confirms.
  base::UserDefaults::standard().set(VTAppDelegate::kFirstLaunchKey, base::Value(false));
  VTAppDelegate& d = launch();
  ASSERT_TRUE(base::UserDefaults::standard().boolean(VTGuideFunction::kTimetable));
  ASSERT_TRUE(tapTab(1));
  auto* guide = dynamic_cast<VTGuideViewController*>(d.tabViewController()->presentedViewController());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->function(), VTGuideFunction::kTimetable);
  // The flag is already cleared while the guide is still on screen, so showing the guide uses it
  // up, not closing it.
  EXPECT_FALSE(base::UserDefaults::standard().boolean(VTGuideFunction::kTimetable));
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTransitTop)) << "not yet the timetable's";

  // This tap closes the guide. Only then does the resume key move from the transit top to the
  // timetable top.
  ASSERT_TRUE(runScript("tap 160 524\nwait 0.6"));
  EXPECT_EQ(d.tabViewController()->presentedViewController(), nullptr);
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableTop));
  // The bus tab has its own guide.
  ASSERT_TRUE(tapTab(2));
  ASSERT_NE(dynamic_cast<VTGuideViewController*>(d.tabViewController()->presentedViewController()), nullptr);
  ASSERT_TRUE(runScript("tap 160 524\nwait 0.6"));
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kBusTimeTableTop));
}

TEST_F(TimetableTopTest, StationPickedSearchedRememberedAndShakenOff) {
  launchWithoutGuides();
  ASSERT_TRUE(tapTab(1));
  VTTimetableTopViewController& screen = top(1);
  // The button has two looks: the placeholder title in light grey (186), and a chosen name in dark
  // grey (51), checked after the pick below.
  EXPECT_EQ(screen.selectStationButton()->titleForState(ui::ControlStateNormal), "駅名選択");
  EXPECT_EQ(screen.selectStationButton()->titleColorForState(ui::ControlStateNormal),
            ui::Color::fromRGB255(186, 186, 186));

  // No station: the toast, and the screen stays.
  ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.6"));
  EXPECT_EQ(toastText(), "駅を指定してください");
  // A single controller on the stack means that no direction screen was pushed.
  EXPECT_EQ(navigation(1).viewControllers().size(), 1u);

  // The picker, stations only, hands back 渋谷.
  ASSERT_TRUE(runScript("tap \"駅名選択\"\nwait 0.6"));
  // The picker is presented over the whole tab controller, not pushed on the timetable's own
  // stack, so it is looked up there.
  auto* picker = dynamic_cast<VTSelectStationController*>(app->tabViewController()->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isStationOnly());
  EXPECT_EQ(picker->identifier(), std::optional<std::string>("TimetableStation"));
  // The doubled backslash passes the two characters \n on to the script, inside the quoted text,
  // where they end the entry. The single \n after the quote separates two script commands. Typing
  // the reading しぶや picks 渋谷 and closes the picker.
  ASSERT_TRUE(runScript("type \"しぶや\\n\"\nwait 1"));
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr);
  EXPECT_EQ(screen.selectStationButton()->titleForState(ui::ControlStateNormal), "渋谷");
  EXPECT_EQ(screen.selectStationButton()->titleColorForState(ui::ControlStateNormal), ui::Color::fromRGB255(51, 51, 51));
  // The choice is stored as soon as it is made, before any search, which is what the later cold
  // launch relies on.
  EXPECT_EQ(base::UserDefaults::standard().dictionary(kStationKey)["name"].string(), "渋谷");

  // The search hands the station to the direction screen.
  ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.6"));
  auto* direction = dynamic_cast<VTTimetableDirectionViewController*>(navigation(1).topViewController());
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(direction->stationData()["name"].string(), "渋谷");
  // Tapping the selected tab returns to the top screen.
  ASSERT_TRUE(tapTab(1));
  // Comparing addresses shows that the same top screen is uncovered, not a new one built in its
  // place.
  EXPECT_EQ(navigation(1).topViewController(), &screen);

  // A cold launch shows the same station.
  launchWithoutGuides();
  ASSERT_TRUE(tapTab(1));
  EXPECT_EQ(top(1).selectStationButton()->titleForState(ui::ControlStateNormal), "渋谷");

  // A shake lets the button fall and clears the choice; it drops back in empty.
  ASSERT_TRUE(runScript("shake\nwait 0.3"));
  // The presentation centre is the position in mid-animation. At rest the button sits at y = 50,
  // so a value above 100 after 0.3 seconds shows it on its way down.
  EXPECT_GT(top(1).selectStationButton()->presentationCenter().y, 100);
  ASSERT_TRUE(runScript("wait 1"));
  EXPECT_EQ(top(1).selectStationButton()->titleForState(ui::ControlStateNormal), "駅名選択");
  // Once the animation is over the button must be back at its resting place, with the stored key
  // and the search station both gone.
  EXPECT_EQ(top(1).selectStationButton()->center(), ui::Point(160, 50));
  EXPECT_FALSE(base::UserDefaults::standard().has(kStationKey));
  EXPECT_TRUE(top(1).searchStation().isAbsent());
}

TEST_F(TimetableTopTest, OnlyNamedRecordsWithACodeOfZeroOrMoreAreTaken) {
  launchWithoutGuides();
  ASSERT_TRUE(tapTab(1));
  VTTimetableTopViewController& screen = top(1);
  // A valid choice goes in first, so that a wrongly accepted record below would be seen to replace
  // 新宿.
  screen.selectStation(station("新宿", "22741"), std::nullopt);
  struct Case {
    const char* what;
    base::Value record;
  } ignored[] = {
      {"a place", station("自宅", "-1")},
      {"an unknown name's empty record", base::Value::dictionary()},
      {"no name", station("", "22828")},
      {"no code", base::Value::dictionary({{"name", "どこか"}})},
  };
  // The loop variable is a non-const reference because each record is moved out of the array; a
  // case can therefore be used only once.
  for (auto& c : ignored) {
    SCOPED_TRACE(c.what);
    screen.selectStation(std::move(c.record), std::nullopt);
    EXPECT_EQ(screen.selectStationButton()->titleForState(ui::ControlStateNormal), "新宿");
    // Button and stored record are both checked, since a rejected record must change neither.
    EXPECT_EQ(base::UserDefaults::standard().dictionary(kStationKey)["code"].string(), "22741");
  }
  // An absent value is not the same as the empty dictionary above: the empty dictionary is
  // ignored, while the absent value clears the title and the stored key.
  screen.selectStation(base::Value(), std::nullopt);
  EXPECT_EQ(screen.selectStationButton()->titleForState(ui::ControlStateNormal), "駅名選択");
  EXPECT_FALSE(base::UserDefaults::standard().has(kStationKey));
}

TEST_F(TimetableTopTest, DrawerSlidesTheStackAsideAndIsClosedFromTheList) {
  VTAppDelegate& d = launchWithoutGuides();
  ASSERT_TRUE(tapTab(1));
  VTTimetableTopViewController& screen = top(1);
  ui::View& stack = *navigation(1).view();
  // The short wait stops the script in mid-slide, so the presentation transform lies strictly
  // between 0 and the final 265.
  ASSERT_TRUE(runScript("tap \"マイデータ\"\nwait 0.1"));
  EXPECT_TRUE(screen.isOpened());
  EXPECT_GT(stack.presentationTransform().tx, 0);
  EXPECT_LT(stack.presentationTransform().tx, 265);
  ASSERT_TRUE(runScript("wait 0.3"));
  EXPECT_EQ(stack.transform(), ui::AffineTransform::makeTranslation(265, 0));
  // While the drawer is open the shifted stack takes no touches; closing it must turn them on
  // again, as checked at the end.
  EXPECT_FALSE(stack.isUserInteractionEnabled());
  // Opening again reloads the list and leaves the stack where it is.
  screen.setBookmarkOpened(true, false);
  ASSERT_TRUE(runScript("wait 0.4"));
  // The offset is a fixed position, not a step: a second opening must leave it at 265 and not add
  // up to 530.
  EXPECT_EQ(stack.transform(), ui::AffineTransform::makeTranslation(265, 0));
  // The list lies under the uncovered strip; its close control closes the drawer.
  EXPECT_EQ(d.timetableViewController()->myDataViewController()->view()->superview(),
            d.timetableViewController()->view());
  ASSERT_TRUE(runScript("tap \"閉じる\"\nwait 0.4"));
  EXPECT_FALSE(screen.isOpened());
  EXPECT_EQ(stack.transform(), ui::AffineTransform::identity());
  EXPECT_TRUE(stack.isUserInteractionEnabled());
}

TEST_F(TimetableTopTest, ColdLaunchReopensTheLastTimetableOverTheTopScreen) {
  // The stored station differs on purpose from the one in the archive, so that finding 東京 later
  // proves the reopened timetable replaced it.
  base::UserDefaults::standard().set(kStationKey, station("新宿", "22741"));
  base::Value archive = writeArchive(VTTimetableViewController::kLastResultFile, "train");
  // The archive and the resume key must both be in place before the launch, which reads them to
  // choose the tab and the screen without any tap.
  VTResumeKey::write(VTResumeKey::kTimeTableResult);
  VTAppDelegate& d = launchWithoutGuides();
  ASSERT_TRUE(runScript("wait 0.6"));
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 1);
  auto* list = dynamic_cast<VTTimetableResultListViewController*>(navigation(1).topViewController());
  ASSERT_NE(list, nullptr);
  // Two controllers: the top screen and the list over it, so there is a screen to go back to.
  EXPECT_EQ(navigation(1).viewControllers().size(), 2u);
  EXPECT_EQ(list->result()["tag"].string(), "train");
  EXPECT_EQ(list->params(), archive["params"]);
  // The top screen beneath holds the station of the list's name.
  EXPECT_EQ(top(1).searchStation()["name"].string(), "東京");
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableResult));
  // Back to the top screen: the list no longer is the screen to resume, the top screen is.
  ASSERT_TRUE(tapTab(1));
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableTop));

  // A name the database does not know leaves the station chosen before.
  d.timetableViewController()->showTimetableResult(base::Value::dictionary(
      {{"result", base::Value::dictionary({{"tag", "other"}})}, {"params", base::Value::dictionary()}, {"name", "どこにもない駅"}}));
  ASSERT_TRUE(runScript("wait 0.6"));
  // The new result is shown even though its station name is unknown; only the search station is
  // left as it was.
  EXPECT_EQ(d.timetableViewController()->shownResult()["tag"].string(), "other");
  EXPECT_EQ(top(1).searchStation()["name"].string(), "東京");
}

TEST_F(TimetableTopTest, ResultsHandedOverBeforeTheViewExistsKeepOnlyTheLast) {
  launchWithoutGuides();
  // Builds the smallest result a container accepts here; the tag tells afterwards which of several
  // results was kept.
  auto stored = [](const char* tag) {
    return base::Value::dictionary(
        {{"result", base::Value::dictionary({{"tag", tag}})}, {"params", base::Value::dictionary()}, {"name", "渋谷"}});
  };
  // Containers whose views are not built yet, as at a cold launch.
  auto train = std::make_shared<VTTimetableViewController>();
  // With no view yet there is no stack to push on, so the container has to hold the result until
  // `view()` builds one. The second call replaces the first rather than queueing behind it.
  train->showTimetableResult(stored("first"));
  train->showTimetableResult(stored("second"));
  train->view();
  EXPECT_EQ(train->shownResult()["tag"].string(), "second");
  EXPECT_EQ(train->topViewController()->searchStation()["name"].string(), "渋谷");

  auto bus = std::make_shared<VTBusTimetableViewController>();
  bus->showBusTimetableResult(stored("bus"));
  // An absent value handed over last drops the waiting result, so the bus container comes up with
  // its top screen alone.
  bus->showBusTimetableResult(base::Value());
  bus->view();
  EXPECT_TRUE(bus->shownResult().isAbsent());
  EXPECT_EQ(bus->navigation()->viewControllers().size(), 1u);
}

TEST_F(TimetableTopTest, BusTabTakesABusStopAndCutsLongNames) {
  VTAppDelegate& d = launchWithoutGuides();
  ASSERT_TRUE(tapTab(2));
  // A cast to a reference throws when the type does not match, so the test fails here if the bus
  // tab has some other top screen.
  auto& screen = dynamic_cast<VTBusTimetableTopViewController&>(top(2));
  EXPECT_EQ(screen.selectBusstopButton()->titleForState(ui::ControlStateNormal), "バス停選択");
  ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.6"));
  EXPECT_EQ(toastText(), "バス停を指定してください");

  ASSERT_TRUE(runScript("tap \"バス停選択\"\nwait 0.6"));
  auto* picker = dynamic_cast<VTSelectBusstopController*>(d.tabViewController()->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->identifier(), std::optional<std::string>("BusTimetableBusstop"));
  // Typing only part of the name lists matching stops; the full name is then tapped in that list.
  ASSERT_TRUE(runScript("type \"駅前\"\nwait 0.5\ntap \"渋谷駅前\"\nwait 1"));
  EXPECT_EQ(d.tabViewController()->presentedViewController(), nullptr);
  EXPECT_EQ(screen.selectBusstopButton()->titleForState(ui::ControlStateNormal), "渋谷駅前");
  EXPECT_EQ(base::UserDefaults::standard().dictionary(kBusstopKey)["name"].string(), "渋谷駅前");

  // The limit is 14 characters including the ellipsis: 14 are shown whole, while 15 become 13 plus
  // "…". Characters are counted, not bytes, as each of these kanji takes three bytes in UTF-8.
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"晴海三丁目", "晴海三丁目"},
      {"一二三四五六七八九十一二三四", "一二三四五六七八九十一二三四"},          // 14: whole
      {"一二三四五六七八九十一二三四五", "一二三四五六七八九十一二三…"},        // 15: 13 and "…"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen.selectBusstop(base::Value::dictionary({{"name", c.name}, {"ruby", ""}, {"code", "5001"}}), std::nullopt);
    EXPECT_EQ(screen.selectBusstopButton()->titleForState(ui::ControlStateNormal), c.shown);
    // Only the title is shortened; the stored record keeps the full name.
    EXPECT_EQ(base::UserDefaults::standard().dictionary(kBusstopKey)["name"].string(), c.name);
  }
  ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.6"));
  auto* direction = dynamic_cast<VTTimetableDirectionViewController*>(navigation(2).topViewController());
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(direction->stationData()["code"].string(), "5001");

  // A reopened bus timetable keeps the remembered stop, or none after a shake.
  ASSERT_TRUE(tapTab(2));
  // The wait covers both the fall and the return of the button, after which the choice is cleared.
  ASSERT_TRUE(runScript("shake\nwait 1.2"));
  EXPECT_FALSE(base::UserDefaults::standard().has(kBusstopKey));
  writeArchive(VTBusTimetableViewController::kLastResultFile, "bus");
  d.busTimetableViewController()->showLastResult();
  ASSERT_TRUE(runScript("wait 0.6"));
  EXPECT_EQ(d.busTimetableViewController()->shownResult()["tag"].string(), "bus");
  // Unlike the train tab, which takes its station from the reopened timetable's name, the bus tab
  // leaves its search stop empty here.
  EXPECT_TRUE(screen.searchBusstop().isAbsent());
}

TEST_F(TimetableTopTest, Screenshots) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  // An unset variable and an empty one both lead to the temporary folder; the null check has to
  // come before the dereference.
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  auto shot = [&](const char* name) { return base::Paths::join(folder, name); };
  // Both choices are stored before the launch so that the pictures show chosen names instead of
  // the placeholders.
  base::UserDefaults::standard().set(kStationKey, station("渋谷", "22715"));
  base::UserDefaults::standard().set(kBusstopKey,
                                     base::Value::dictionary({{"name", "晴海三丁目"}, {"ruby", ""}, {"code", "5001"}}));
  launchWithoutGuides();
  ASSERT_TRUE(tapTab(1));
  // One script takes the top screen, opens the drawer, waits for the slide to end, takes the
  // second picture and closes the drawer, so that the tab bar can be tapped next.
  ASSERT_TRUE(runScript("screenshot " + shot("timetable-top.png") + "\ntap \"マイデータ\"\nwait 0.5\nscreenshot " +
                        shot("timetable-drawer.png") + "\ntap \"閉じる\"\nwait 0.5"));
  ASSERT_TRUE(tapTab(2));
  ASSERT_TRUE(runScript("screenshot " + shot("bus-timetable-top.png")));
  EXPECT_TRUE(base::files::exists(shot("bus-timetable-top.png")));
}
