// Cold launches through the application delegate over damaged saved data:
// the object store with a damaged page, zeroed, or on a full disk; the
// station database that cannot be installed; the settings file damaged. The
// user is told what happened, and the app goes on unless nothing of the
// store can be used.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Model/VTMyDataManager.h"
#include "ShellSupport.h"
#include "Support/StoreDamage.h"
#include "UI/AlertView.h"

namespace {

class DamagedDataLaunch : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ui::Application::shared().setExitHandler([status = exitStatus](int s) { *status = s; });
  }
  void TearDown() override {
    ui::Application::shared().setExitHandler(nullptr);
    ShellTest::TearDown();
  }

  // The end of the app's process: what it still had under way (replies,
  // background work and what they post) ends now. Files are damaged only
  // after this, as on a device, where damage is found at the next launch; a
  // launch's late work would otherwise write its saved state over the damage.
  static void quit() {
    tests::finishRequests();
    base::SharedManagers::resetAll();
  }

  // A new process of the app over what the last one left on the device.
  VTAppDelegate& relaunch() {
    quit();
    base::UserDefaults::resetStandard();
    VTAppDelegate& d = launch();
    base::RunLoop::main().advance(1);
    return d;
  }

  // The texts of the alerts on screen, oldest first.
  static std::vector<std::string> alerts() {
    std::vector<std::string> out;
    for (ui::ModalPanelView* panel : ui::ModalPanelView::visiblePanels()) {
      if (auto* alert = dynamic_cast<ui::AlertView*>(panel)) out.push_back(alert->title() + ": " + alert->message());
    }
    return out;
  }
  static std::string storeAlert(const VTStoreProblem& problem) {
    return std::string(VTStoreAlert::kTitle) + ": " + VTStoreAlert::message(problem);
  }

  // Held by the exit handler, which the application keeps.
  std::shared_ptr<int> exitStatus = std::make_shared<int>(-1);
};

}  // namespace

// The root page of any table damaged: at launch the user is told which list
// lost its entries; OK leaves the app running, with every other list as it
// was saved.
TEST_F(DamagedDataLaunch, ADamagedRootPageOfAnyTableIsToldAndTheAppGoesOn) {
  base::Paths::ensureContainer();
  VTCoreDataManager::setModelName(VTAppDelegate::kModelName);
  tests::store::fillStore(VTMyDataManager::sharedManager());
  base::SharedManagers::resetAll();
  const std::string path = VTMyDataManager::sharedManager().storePath();
  const std::string good = *base::files::read(path);
  const tests::store::Rows saved = tests::store::readRows(path);
  for (const auto& [table, root] : tests::store::tableRoots(path)) {
    SCOPED_TRACE(table);
    quit();
    std::string bad = good;
    bad[(root - 1) * 4096] ^= static_cast<char>(0xFF);
    ASSERT_TRUE(base::files::writeAtomically(path, bad));

    VTAppDelegate& d = relaunch();
    const std::string list = VTStoreSchema::listOf(table);
    EXPECT_EQ(alerts(), std::vector<std::string>{storeAlert({VTStoreProblem::Kind::Salvaged, {list}})});
    ASSERT_NE(ui::AlertView::topAlert(), nullptr);
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
    base::RunLoop::main().advance(1);
    EXPECT_EQ(*exitStatus, -1) << "the app goes on";
    EXPECT_TRUE(alerts().empty());
    d.tabViewController()->setSelectedIndex(4);
    EXPECT_EQ(d.tabViewController()->selectedIndex(), 4);
    // Every other list's rows as saved.
    const tests::store::Rows kept = tests::store::readRows(path);
    for (const auto& [entity, rows] : saved) {
      if (VTStoreSchema::listOf(entity) == list) continue;
      EXPECT_EQ(kept.at(entity), rows) << entity;
    }
    EXPECT_TRUE(base::files::exists(path + ".damaged"));
  }
}

// A zeroed store is moved aside and begun anew, and the user told; a new
// entry is then kept.
TEST_F(DamagedDataLaunch, AZeroedStoreIsBegunAnewAndTold) {
  base::Paths::ensureContainer();
  VTCoreDataManager::setModelName(VTAppDelegate::kModelName);
  tests::store::fillStore(VTMyDataManager::sharedManager());
  base::SharedManagers::resetAll();
  const std::string path = VTMyDataManager::sharedManager().storePath();
  const std::size_t size = *base::files::size(path);
  ASSERT_TRUE(base::files::writeAtomically(path, std::string(size, '\0')));
  relaunch();
  EXPECT_EQ(alerts(), std::vector<std::string>{std::string(VTStoreAlert::kTitle) + ": " +
                                               VTStoreAlert::kBegunAnewMessage});
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(*exitStatus, -1);
  EXPECT_EQ(base::files::read(path + ".damaged"), std::string(size, '\0'));
  EXPECT_TRUE(VTMyDataManager::sharedManager().recordTransitConditionHistory(base::Value::dictionary(
      {{"SF", tests::store::stationRecord("東京", 22828)}, {"ST", tests::store::stationRecord("新宿", 23099)}})));
  EXPECT_EQ(VTMyDataManager::sharedManager().transitConditionHistoryArray().size(), 1u);
}

// The first launch on a full disk: neither the station database nor the
// store can be made. The user hears of both, and is told to make room, not
// to reinstall; the store's alert still ends the app, which cannot save.
TEST_F(DamagedDataLaunch, AFullDiskAtTheFirstLaunchAsksForRoomNotAReinstall) {
  base::files::setStorageFullForTesting(true);
  relaunch();
  const std::vector<std::string> shown = alerts();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       std::string(VTAppDelegate::kWarningTitle) + ": " + VTAppDelegate::kDatabaseNotInstalledMessage,
                       storeAlert({VTStoreProblem::Kind::DiskFull, {}})}));
  for (const std::string& text : shown) EXPECT_EQ(text.find("再インストール"), std::string::npos) << text;
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(*exitStatus, 1);
}

// The station database cannot be installed (a full disk) while the store is
// there: the user is told that station lookups will not work; the app goes
// on. With room again, the next launch installs it and says nothing.
TEST_F(DamagedDataLaunch, AStationDatabaseThatCannotBeInstalledIsTold) {
  relaunch();
  EXPECT_TRUE(alerts().empty());
  const std::string installed =
      base::Paths::join(*VTSQLiteManager::getApplicationSupportDirectory(), "localdata.db");
  ASSERT_TRUE(base::files::remove(installed));
  base::files::setStorageFullForTesting(true);
  relaunch();
  EXPECT_EQ(alerts(), std::vector<std::string>{std::string(VTAppDelegate::kWarningTitle) + ": " +
                                               VTAppDelegate::kDatabaseNotInstalledMessage});
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(*exitStatus, -1);
  EXPECT_TRUE(VTSQLiteManager::sharedManager().stationDataForName("東京")["name"].isAbsent());

  base::files::setStorageFullForTesting(false);
  relaunch();
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(VTSQLiteManager::sharedManager().stationDataForName("東京")["name"].string(), "東京");
}

// A damaged settings file: its copy gives everything back and the user is
// told it was restored; with both damaged, the user is told the settings
// started over. Either is told once.
TEST_F(DamagedDataLaunch, DamagedSettingsAreToldAtLaunch) {
  relaunch();
  base::UserDefaults::standard().set("VTMyDataCommuterLabel", base::Value("東京,22828"));
  const std::string path = base::UserDefaults::standard().path();
  const std::string good = *base::files::read(path);
  struct Case {
    const char* what;
    bool copyToo;
    std::string told;
  };
  for (const Case& c : {Case{"the file", false, std::string(VTAppDelegate::kNoticeTitle) + ": " +
                                                    VTAppDelegate::kSettingsRestoredMessage},
                        Case{"the file and its copy", true, std::string(VTAppDelegate::kWarningTitle) + ": " +
                                                                VTAppDelegate::kSettingsResetMessage}}) {
    SCOPED_TRACE(c.what);
    quit();
    std::string bad = good;
    bad[bad.size() / 2] ^= 0x01;
    ASSERT_TRUE(base::files::writeAtomically(path, bad));
    if (c.copyToo) {
      ASSERT_TRUE(base::files::writeAtomically(base::UserDefaults::lastGoodPath(path), bad));
    }
    relaunch();
    EXPECT_EQ(alerts(), std::vector<std::string>{c.told});
    EXPECT_EQ(base::UserDefaults::standard().string("VTMyDataCommuterLabel"), c.copyToo ? "" : "東京,22828");
    ASSERT_NE(ui::AlertView::topAlert(), nullptr);
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
    base::RunLoop::main().advance(1);
    relaunch();
    EXPECT_TRUE(alerts().empty()) << "told once";
  }
}
