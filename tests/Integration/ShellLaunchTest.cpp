// Cold launches through the application delegate: the first tab, the resume
// of the last screen, the alarm notification, and the daily check against
// the local gateway.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Base/UserDefaults.h"
#include "BuildPaths.h"
#include "Model/VTMyDataManager.h"
#include "Network/VTAccountVeloraManager.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"
#include "Place/VTSelectStationController.h"
#include "Render/FrameBuffer.h"
#include "Render/PngImageProvider.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "UI/AlertView.h"
#include "UI/TabBar.h"

TEST_F(ShellTest, ColdLaunchShowsTheRouteSearchTabAboveTheTabBar) {
  closesFirstRunGuide = false;
  VTAppDelegate& d = launch();
  VTTabViewController& tabs = *d.tabViewController();
  EXPECT_EQ(d.window(), ui::Application::shared().keyWindow());
  EXPECT_EQ(d.window()->rootViewController(), &tabs);
  ASSERT_EQ(tabs.childViewControllers().size(), 5u);
  EXPECT_EQ(tabs.selectedIndex(), 0);
  EXPECT_EQ(tabs.selectedViewController(), d.transitViewController());
  ASSERT_EQ(tabs.contentView()->subviews().size(), 1u);
  EXPECT_EQ(tabs.contentView()->subviews()[0].get(), d.transitViewController()->view());
  EXPECT_EQ(d.transitViewController()->view()->frame(), ui::Rect(0, 0, 320, 568 - 44));
  EXPECT_EQ(tabs.tabBar()->frame(), ui::Rect(0, 568 - 44, 320, 44));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs.tabItem(i)->tag(), i + 1);
  EXPECT_EQ(tabs.tabItem(0)->selectedImage()->name(), "btn_tb_01_2.png");
  EXPECT_EQ(tabs.tabItem(2)->image()->name(), "btn_tb_06_1.png");

  base::UserDefaults& defaults = base::UserDefaults::standard();
  for (const char* key : {VTAppDelegate::kFirstLaunchKey, VTGuideFunction::kTimetable, VTGuideFunction::kBusTimetable,
                          VTGuideFunction::kTraffic}) {
    EXPECT_TRUE(defaults.boolean(key)) << key;
  }
  // The route-search input showed its guide at once, and cleared its flag.
  EXPECT_FALSE(defaults.boolean(VTGuideFunction::kTransit));
  ASSERT_NE(dynamic_cast<VTGuideViewController*>(tabs.presentedViewController()), nullptr);
  EXPECT_EQ(VTResumeKey::read(), std::nullopt);
  // Once the guide closes, the input writes its resume value.
  tabs.presentedViewController()->dismissViewController(false);
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kTransitTop);
  EXPECT_TRUE(VTSQLiteManager::sharedManager().isOpen());
}

// The first frame of a cold launch (the route-search input under its guide,
// drawn with the real fonts and images) taken as a snapshot, drawn straight
// into the picture's own pixels, is byte for byte the window drawn into a
// surface and copied out of it.
TEST_F(ShellTest, TheFirstFrameSnapshotIsTheWindowsPictureByteForByte) {
  closesFirstRunGuide = false;
  sim::installRenderer();
  VTAppDelegate& d = launch();
  ASSERT_NE(dynamic_cast<VTGuideViewController*>(d.tabViewController()->presentedViewController()), nullptr);
  ui::View* guide = d.tabViewController()->presentedViewController()->view();
  for (ui::View* view : {static_cast<ui::View*>(d.window()), guide}) {
    const auto snapshot = render::Renderer::snapshot(*view, 2);
    ASSERT_TRUE(snapshot && snapshot->pixels());
    const int width = snapshot->pixelWidth(), height = snapshot->pixelHeight();
    // The same view drawn over a clear frame, its words turned into bytes.
    render::FrameBuffer frame(width, height, 2);
    frame.draw(*view, ui::Color::clear());
    ui::Image::Pixels copied(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      render::straightRgbaFromCairo(frame.data() + static_cast<std::size_t>(y) * frame.stride(),
                                    copied.data() + static_cast<std::size_t>(y) * width * 4, width, false);
    }
    EXPECT_TRUE(*snapshot->pixels() == copied);
  }
  EXPECT_EQ(render::Renderer::snapshot(*d.window(), 2)->pixelWidth(), 640);
  EXPECT_EQ(render::Renderer::snapshot(*d.window(), 2)->pixelHeight(), 1136);
}

// The settings a cold launch changes (the first-launch marks, the guide's
// flag it sets and clears, the remembered input) do not reach the disk
// before the first frame; they land together, as their last state, on the
// run loop's turn after it, or sooner when the app leaves for the
// background or ends right after the launch.
TEST_F(ShellTest, TheSettingsOfALaunchLandAfterItsFirstFrameOrWhenTheAppLeaves) {
  closesFirstRunGuide = false;
  const std::string file = base::UserDefaults::standard().path();
  struct Case {
    const char* name;
    std::function<void()> after;
  } cases[] = {
      {"the turn after the frame", [] { base::RunLoop::main().advance(VTAppDelegate::kLaunchSettingsDelay); }},
      {"the background", [] { ui::Application::shared().enterBackground(); }},
      {"the end", [] { ui::Application::shared().delegate()->applicationWillTerminate(ui::Application::shared()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A first launch again: no settings on the device.
    base::files::remove(file);
    base::files::remove(base::UserDefaults::lastGoodPath(file));
    base::UserDefaults::resetStandard();
    launch();
    ASSERT_NE(dynamic_cast<VTGuideViewController*>(app->tabViewController()->presentedViewController()), nullptr);
    EXPECT_TRUE(base::UserDefaults::standard().boolean(VTAppDelegate::kFirstLaunchKey));
    EXPECT_FALSE(base::files::exists(file));
    EXPECT_FALSE(base::files::exists(base::UserDefaults::lastGoodPath(file)));
    c.after();
    for (const std::string& path : {file, base::UserDefaults::lastGoodPath(file)}) {
      base::UserDefaults onDisk(path);
      EXPECT_TRUE(onDisk.boolean(VTAppDelegate::kFirstLaunchKey)) << path;
      EXPECT_TRUE(onDisk.boolean(VTGuideFunction::kTimetable)) << path;
      EXPECT_TRUE(onDisk.has(VTGuideFunction::kTransit)) << path;
      EXPECT_FALSE(onDisk.boolean(VTGuideFunction::kTransit)) << path;
      EXPECT_TRUE(onDisk.boolean(VTTransitTopViewController::kSaveDateTypeSaved)) << path;
    }
  }
}

TEST_F(ShellTest, ColdLaunchResumesTheTabOfTheStoredValueAndRemovesIt) {
  // (The first launch's guide covers the first tab, which then writes no value of its own.)
  closesFirstRunGuide = false;
  writeArchive(VTTransitViewController::kLastResultFile, "route");
  writeArchive(VTTimetableViewController::kLastResultFile, "train");
  writeArchive(VTBusTimetableViewController::kLastResultFile, "bus");
  struct Case {
    const char* value;
    int tab;
    bool reopensResult;
  } cases[] = {
      {VTResumeKey::kTransitTop, 0, false},      {VTResumeKey::kTransitResult, 0, true},
      {VTResumeKey::kTimeTableTop, 1, false},    {VTResumeKey::kTimeTableResult, 1, true},
      {VTResumeKey::kBusTimeTableTop, 2, false}, {VTResumeKey::kBusTimeTableResult, 2, true},
      {VTResumeKey::kTrafficTop, 3, false},      {VTResumeKey::kSettingTop, 4, false},
      {"VTResumeKeySomethingElse", 0, false},
  };
  // The timetable tabs show their first-use guide instead of writing their value.
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
  defaults.set(VTGuideFunction::kTimetable, base::Value(false));
  defaults.set(VTGuideFunction::kBusTimetable, base::Value(false));
  // Up to 8.0 the delegate resumes at activation; above, the container at its first layout pass.
  for (const char* version : {"8.0", "9.0"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(version) + " " + c.value);
      VTResumeKey::write(c.value);
      VTAppDelegate& d = launch(base::Value::dictionary(), "", version);
      EXPECT_EQ(d.tabViewController()->selectedIndex(), c.tab);
      // What each root shows: its last result only when the value reopens it.
      auto shownTags = [&d] {
        return std::vector<std::string>{shownTransitResult(d)["tag"].text(),
                                        d.timetableViewController()->shownResult()["tag"].text(),
                                        d.busTimetableViewController()->shownResult()["tag"].text()};
      };
      const std::vector<std::string> reopened = shownTags();
      EXPECT_EQ(reopened, (std::vector<std::string>{c.reopensResult && c.tab == 0 ? "route" : "",
                                                 c.reopensResult && c.tab == 1 ? "train" : "",
                                                 c.reopensResult && c.tab == 2 ? "bus" : ""}));
      // The stored value is gone. A tab that came on screen by the resume
      // wrote its own value again (a reopened timetable list its result
      // value); the first tab was on screen already.
      if (c.tab == 0) {
        EXPECT_EQ(VTResumeKey::read(), std::nullopt);
      } else {
        base::RunLoop::main().advance(1);  // a reopened timetable list slides in
        EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(c.value));
      }

      // A later layout pass (a rotation) leaves the user where they moved to
      // and reopens nothing (newer files would show if it did).
      writeArchive(VTTransitViewController::kLastResultFile, "route 2");
      writeArchive(VTTimetableViewController::kLastResultFile, "train 2");
      writeArchive(VTBusTimetableViewController::kLastResultFile, "bus 2");
      d.tabViewController()->setSelectedIndex(4);
      d.tabViewController()->view()->setNeedsLayout();
      d.tabViewController()->view()->layoutIfNeeded();
      EXPECT_EQ(d.tabViewController()->selectedIndex(), 4);
      EXPECT_EQ(shownTags(), reopened);
      writeArchive(VTTransitViewController::kLastResultFile, "route");
      writeArchive(VTTimetableViewController::kLastResultFile, "train");
      writeArchive(VTBusTimetableViewController::kLastResultFile, "bus");
    }
  }
}

TEST_F(ShellTest, AlarmNotificationLaunchOpensTheAlarmRouteOnceAndResumesNothing) {
  writeArchive(VTTransitViewController::kAlarmResultFile, "alarm");
  writeArchive(VTTimetableViewController::kLastResultFile, "train");
  for (const char* version : {"8.0", "9.0"}) {
    SCOPED_TRACE(version);
    VTResumeKey::write(VTResumeKey::kTimeTableResult);
    VTAppDelegate& d = launch(notificationOptions("TRANSIT_ALARM"), "", version);
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
    EXPECT_EQ(shownTransitResult(d)["tag"].string(), "alarm");
    EXPECT_TRUE(d.timetableViewController()->shownResult().isAbsent());

    // Active again without a trip to the background (a system panel closed):
    // the alarm route is not reopened over what the user does now.
    writeArchive(VTTransitViewController::kAlarmResultFile, "alarm 2");
    d.tabViewController()->setSelectedIndex(3);
    ui::Application::shared().delegate()->applicationDidBecomeActive(ui::Application::shared());
    base::RunLoop::main().drain();
    EXPECT_EQ(shownTransitResult(d)["tag"].string(), "alarm");
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 3);
    writeArchive(VTTransitViewController::kAlarmResultFile, "alarm");
  }
}

TEST_F(ShellTest, OtherNotificationLaunchResumesNothing) {
  writeArchive(VTTimetableViewController::kLastResultFile, "train");
  for (const char* version : {"8.0", "9.0"}) {
    SCOPED_TRACE(version);
    VTResumeKey::write(VTResumeKey::kTimeTableResult);
    VTAppDelegate& d = launch(notificationOptions("SOMETHING_ELSE"), "", version);
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
    EXPECT_TRUE(shownTransitResult(d).isAbsent());
    EXPECT_TRUE(d.timetableViewController()->shownResult().isAbsent());
  }
}

TEST_F(ShellTest, ReturnFromTheBackgroundRunsOnlyTheDailyCheck) {
  VTAppDelegate& d = launch();
  VTResumeKey::write(VTResumeKey::kSettingTop);
  ui::Application::shared().enterBackground();
  ui::Application::shared().enterForeground();
  base::RunLoop::main().drain();
  EXPECT_TRUE(d.isResumeStart());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kSettingTop);
}

TEST_F(ShellTest, AlarmNotificationWhileRunningOpensTheAlarmRoute) {
  writeArchive(VTTransitViewController::kAlarmResultFile, "alarm");
  VTAppDelegate& d = launch();
  d.tabViewController()->setSelectedIndex(2);
  svc::LocalNotification other;
  other.setUserInfo(base::Value::dictionary({{"key", "OTHER"}}));
  ui::Application::shared().receiveLocalNotification(other.toValue());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 2);
  svc::LocalNotification alarm;
  alarm.setUserInfo(base::Value::dictionary({{"key", "TRANSIT_ALARM"}}));
  ui::Application::shared().receiveLocalNotification(alarm.toValue());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  EXPECT_EQ(shownTransitResult(d)["tag"].string(), "alarm");
}

TEST_F(ShellTest, DailyCheckPutsNewOnTheSettingsTabForANewerNotice) {
  VTAccountVeloraManager::sharedManager().setMessageDate(base::Value(20251101));
  VTAccountVeloraManager::sharedManager().setIsMessageRead(true);
  gateway.updateSettings([](gateway::Settings& s) { s.noticeDate = "20251201"; });
  VTAppDelegate& d = launch();
  ui::TabBarItem* settings = d.tabViewController()->tabItem(4);
  ASSERT_TRUE(runUntil([&] { return settings->badgeValue().has_value(); }));
  EXPECT_EQ(settings->badgeValue(), std::optional<std::string>("NEW"));
  EXPECT_EQ(gateway.requestCount("2000"), 1);
}

TEST_F(ShellTest, DatabaseIsReplacedWhenTheGatewayNamesANewRevision) {
  const std::string newDb = base::Paths::join(base::Paths::tmp(), "new-localdata.db");
  base::Paths::ensureContainer();
  base::files::createDirectories(base::Paths::tmp());
  base::files::remove(newDb);  // another test of this process may have left one
  ASSERT_TRUE(base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db", newDb));
  {
    auto db = base::sql::Database::open(newDb, base::sql::Database::Mode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("UPDATE revision SET revision = '2026120101' WHERE \"table\" = 'ver2';"
                         "INSERT INTO station(name, ruby, variantName, code, latitude, longitude, rosen_code)"
                         " VALUES('大船', 'おおふな', '', 20999, 35.354025, 139.531507, ';1003');"));
  }
  gateway.updateSettings([&](gateway::Settings& s) {
    s.revision = "2026120101";
    s.databasePath = newDb;
  });
  launch();
  auto& manager = VTSQLiteManager::sharedManager();
  ASSERT_TRUE(runUntil([&] { return manager.getLocalDataRevision() == std::optional<std::string>("2026120101"); }));
  EXPECT_EQ(manager.stationDataForName("大船")["code"].text(), "20999");
  EXPECT_EQ(gateway.requestCount("2010"), 1);
}

// A damaged store: the lists stay empty, the user is told in an alert, and
// its OK ends the application with status 1.
TEST_F(ShellTest, DamagedStoreShowsTheAlertAndItsOKEndsTheApp) {
  base::Paths::ensureContainer();
  ASSERT_TRUE(base::files::writeAtomically(VTMyDataManager::sharedManager().storePath(), std::string(4096, 'x')));
  base::SharedManagers::resetAll();
  // Held by the handler, which stays with the application should the test
  // stop early.
  auto exitStatus = std::make_shared<int>(-1);
  ui::Application::shared().setExitHandler([exitStatus](int status) { *exitStatus = status; });
  launch();
  EXPECT_TRUE(VTMyDataManager::sharedManager().transitConditionHistoryArray().empty());
  base::RunLoop::main().drain();
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "警告");
  EXPECT_EQ(alert->message(), "ローカルデータの構造が変更になりました。削除して再インストールしてください。");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(*exitStatus, -1);
  ASSERT_TRUE(alert->tapButtonWithTitle("OK"));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(*exitStatus, 1);
  ui::Application::shared().setExitHandler(nullptr);
}

// The window loads the container's view before the tabs are added; each tab
// item still gets the insets that move its art 5 points down.
TEST_F(ShellTest, TabItemsCarryTheirImageInsets) {
  VTAppDelegate& d = launch();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.tabViewController()->tabItem(i)->imageInsets(), ui::EdgeInsets(5, 0, -5, 0));
  }
  EXPECT_EQ(d.tabViewController()->tabBar()->items().size(), 5u);
}

// Moved down by those insets, each tab's art, selected or not, still ends
// above its name: at least one clear row of pixels between them.
TEST_F(ShellTest, TabArtStaysClearOfItsName) {
  // Images decoded and text measured as on the screen (the next test's set-up
  // goes back to the shell's headless ones).
  sim::installRenderer();
  VTAppDelegate& d = launch();
  ui::TabBar& bar = *d.tabViewController()->tabBar();
  // The first and last rows of pixels (at scale 2) that hold ink, anything
  // drawn darker than near-white.
  struct Rows {
    int first = -1, last = -1;
  };
  const auto inkOf = [](ui::View& button) {
    const auto picture = render::Renderer::snapshot(button, 2);
    Rows rows;
    for (int y = 0; y < picture->pixelHeight(); ++y) {
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        const ui::Color c = picture->pixelAt(x, y);
        if (c.a == 0 || c.r + c.g + c.b >= 3 * 235 / 255.0) continue;
        if (rows.first < 0) rows.first = y;
        rows.last = y;
        break;
      }
    }
    return rows;
  };
  for (int i = 0; i < 5; ++i) {
    ui::TabBarItem& item = *d.tabViewController()->tabItem(i);
    ui::TabBarButton& button = *bar.buttonForItem(&item);
    const auto selected = item.selectedImage(), unselected = item.image();
    // The badge (the daily check's "NEW" on the settings tab) is neither.
    const auto badge = item.badgeValue();
    item.setBadgeValue(std::nullopt);
    for (bool isSelected : {false, true}) {
      SCOPED_TRACE(item.title() + (isSelected ? " selected" : ""));
      d.tabViewController()->setSelectedIndex(isSelected ? i : (i + 1) % 5);
      ASSERT_EQ(button.isSelected(), isSelected);
      // The art alone (the name in a clear colour), then the name alone.
      const auto colour = item.titleColor(isSelected);
      item.setTitleColor(ui::Color::clear(), isSelected);
      const Rows art = inkOf(button);
      item.setTitleColor(colour, isSelected);
      item.setFinishedSelectedImage(nullptr, nullptr);
      const Rows name = inkOf(button);
      item.setFinishedSelectedImage(selected, unselected);
      ASSERT_GE(art.first, 0);
      ASSERT_GE(name.first, 0);
      EXPECT_LT(art.last + 1, name.first) << "art down to row " << art.last << ", name from row " << name.first;
    }
    item.setBadgeValue(badge);
  }
}

// The last results a cold launch reopens are files of the device, which a
// crash while writing, a full disk or a restore can leave damaged. A file
// that does not read as an archive reopens nothing; one that reads with
// parts of the wrong kind, or pages and sub-routes it does not hold,
// reopens no more than it holds; either way the tab comes up and the app
// goes on working.
TEST_F(ShellTest, ColdLaunchOverDamagedLastResultsReopensOnlyWhatReads) {
  const auto write = [](const std::string& file, const std::string& bytes) {
    base::Paths::ensureContainer();
    base::files::createDirectories(base::Paths::documents());
    ASSERT_TRUE(base::files::writeAtomically(base::Paths::join(base::Paths::documents(), file), bytes));
  };
  const auto archived = [](const base::Value& v) { return base::archive::encode(v); };
  const std::string good = archived(writeArchive(VTTransitViewController::kLastResultFile, "route"));
  std::string truncated = good.substr(0, good.size() / 2);
  std::string flipped = good;
  flipped[flipped.size() / 3] = static_cast<char>(flipped[flipped.size() / 3] ^ 0x20);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not an archive", "\x89PNG\r\n\x1a\n garbage"},
      {"truncated", truncated},
      {"a flipped bit", flipped},
      {"an array", archived(base::Value::array({base::Value(1), base::Value("x")}))},
      {"parts of the wrong kind",
       archived(base::Value::dictionary({{"result", "text"},
                                         {"params", base::Value::array({base::Value(1)})},
                                         {"condition", 7},
                                         {"name", base::Value::array()},
                                         {"routeId", "many"},
                                         {"subRouteId", 1e300}}))},
      {"pages it does not hold",
       archived(base::Value::dictionary({{"result", base::Value::dictionary({{"tag", "far"}})},
                                         {"params", base::Value::dictionary({{"FC", "100"}})},
                                         {"condition", base::Value::dictionary()},
                                         {"name", "どこにもない駅"},
                                         {"routeId", std::int64_t{9'000'000'000'000'000'000}},
                                         {"subRouteId", -7}}))},
  };
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
  defaults.set(VTGuideFunction::kTimetable, base::Value(true));
  defaults.set(VTGuideFunction::kBusTimetable, base::Value(true));
  struct Tab {
    const char* resume;
    int index;
    const char* file;
  } tabs[] = {{VTResumeKey::kTransitResult, 0, VTTransitViewController::kLastResultFile},
              {VTResumeKey::kTimeTableResult, 1, VTTimetableViewController::kLastResultFile},
              {VTResumeKey::kBusTimeTableResult, 2, VTBusTimetableViewController::kLastResultFile}};
  for (const auto& tab : tabs) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(tab.file) + ": " + c.name);
      write(tab.file, c.bytes);
      VTResumeKey::write(tab.resume);
      VTAppDelegate& d = launch();
      base::RunLoop::main().advance(1);
      EXPECT_EQ(d.tabViewController()->selectedIndex(), tab.index);
      const base::Value& shown = tab.index == 0   ? shownTransitResult(d)
                                 : tab.index == 1 ? d.timetableViewController()->shownResult()
                                                  : d.busTimetableViewController()->shownResult();
      const base::Value stored = base::archive::decode(c.bytes);
      if (!stored.isDictionary()) {
        EXPECT_TRUE(shown.isAbsent()) << "reopened what does not read";
      } else if (shown.isPresent()) {
        EXPECT_EQ(base::archive::encode(shown), base::archive::encode(stored["result"]));
      }
      // The app goes on: every tab comes up.
      for (int i = 4; i >= 0; --i) d.tabViewController()->setSelectedIndex(i);
      base::RunLoop::main().advance(1);
      EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
    }
  }
}

// The first-run guide closed by a finger that stays down on its button while
// it turns away, or a station field tapped while it turns away: the screens
// that close under a finger hear nothing more of it, and the picker opened
// meanwhile comes up over the route-search input and closes as usual.
TEST_F(ShellTest, TouchesWhileTheFirstRunGuideClosesLeaveEveryScreenWhole) {
  closesFirstRunGuide = false;
  struct Case {
    const char* name;
    const char* script;
    bool opensPicker;
  } cases[] = {
      {"a station field as it turns away", "tap 160 524; wait 0.3; tap 100 96; wait 1", true},
      {"a finger held on its button", "tap 160 524; drag 160 524 160 525 1; wait 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::UserDefaults::standard().set(VTGuideFunction::kTransit, true);
    VTAppDelegate& d = launch();
    base::RunLoop::main().advance(0.6);
    ASSERT_NE(presentedGuide(), nullptr);
    ASSERT_TRUE(runScript(c.script));
    ui::ViewController* shown = d.tabViewController()->presentedViewController();
    EXPECT_EQ(dynamic_cast<VTGuideViewController*>(shown), nullptr);
    EXPECT_EQ(dynamic_cast<VTSelectStationController*>(shown) != nullptr, c.opensPicker);
    if (shown) {
      EXPECT_EQ(shown->view()->window(), d.window());
      ASSERT_TRUE(runScript("tap \"閉じる\"; wait 1"));
      EXPECT_EQ(d.tabViewController()->presentedViewController(), nullptr);
    }
    // Nothing of the closed screens is left over the input: a tap on its
    // departure field reaches the input.
    ui::View* hit = d.window()->hitTest(ui::Point(100, 96), nullptr);
    EXPECT_TRUE(hit && hit->isDescendantOfView(d.transitViewController()->view()));
  }
}
