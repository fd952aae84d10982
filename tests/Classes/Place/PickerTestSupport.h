// Shared set-up of the picker and place editor tests: a virtual clock,
// fixed-advance text metrics, a key window whose root screen opens the
// station picker and records what it hands back, the shipped database
// installed, and empty station lists.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "BuildPaths.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTSelectStationController.h"
#include "Place/VTSelectStationViewController.h"
#include "Support/FinishRequests.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"
#include "View/VTToast.h"

namespace placetest {

// The screen that asks for a station, keeping every answer.
class Caller : public ui::ViewController, public VTSelectStationDelegate {
 public:
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override {
    answers.emplace_back(std::move(station), identifier);
  }
  std::vector<std::pair<base::Value, std::optional<std::string>>> answers;
};

inline base::Value station(const std::string& name, const std::string& code) {
  return base::Value::dictionary({{"name", name}, {"ruby", "よみ"}, {"code", code}, {"latitude", "35.6"}, {"longitude", "139.7"}});
}
inline base::Value place(const std::string& name, const std::string& code = "-2") {
  return base::Value::dictionary({{"name", name},
                                  {"ruby", "地点"},
                                  {"code", code},
                                  {"address", name + "周辺"},
                                  {"latitude", "35.658034"},
                                  {"longitude", "139.701636"}});
}

inline std::string installedDatabasePath() {
  return base::Paths::join(VTSQLiteManager::getApplicationSupportDirectory().value(), VTSQLiteManager::kDatabaseFileName);
}

// Replaces the installed database by one with the shipped schema and only
// these stations {name, reading}; the next query opens it.
inline void installStations(const std::vector<std::pair<std::string, std::string>>& stations) {
  const std::string path = installedDatabasePath();
  base::SharedManagers::resetAll();
  base::files::remove(path);
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadWriteCreate);
  auto schema = base::files::read(std::string(build::kResourceDir) + "/localdata.sql");
  ASSERT_TRUE(db && schema && db->exec(*schema));
  ASSERT_TRUE(db->exec("DELETE FROM station; BEGIN;"));
  auto insert = db->prepare("INSERT INTO station(id, name, ruby, code, latitude, longitude) VALUES(?1, ?2, ?3, ?4, 35.6, 139.7)");
  int id = 1;
  for (const auto& [name, ruby] : stations) {
    insert->reset();
    insert->bind(1, id).bind(2, name).bind(3, ruby).bind(4, 900000 + id);
    insert->step();
    ++id;
  }
  ASSERT_TRUE(db->exec("COMMIT;"));
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Keyboard::sharedKeyboard().reset();
    // The shipped database, also after a test that installed one of its own.
    base::SharedManagers::resetAll();
    base::files::remove(installedDatabasePath());
    VTSQLiteManager::formatDataBase();
    VTMyDataManager& data = VTMyDataManager::sharedManager();
    data.removeStationHistoryAll();
    data.removeStationBookmarkAll();
    data.setInputStationWithNotKeyboard(false);
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    caller = std::make_shared<Caller>();
    window->setRootViewController(caller);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    tests::finishRequests();
    ui::Keyboard::sharedKeyboard().reset();
    window.reset();
    caller.reset();
    base::RunLoop::main().reset();
  }
  static void advance(double s) { base::RunLoop::main().advance(s); }

  // The picker as the caller opens it, presented without animation.
  std::shared_ptr<VTSelectStationController> open(std::optional<std::string> identifier = "DepStation",
                                                  bool stationOnly = false, bool noEditable = false) {
    picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(caller),
                                                                   std::move(identifier));
    picker->setIsStationOnly(stationOnly);
    picker->setIsNoEditable(noEditable);
    caller->presentViewController(picker, false);
    window->layoutIfNeeded();
    return picker;
  }
  VTSelectStationViewController& list() {
    return *dynamic_cast<VTSelectStationViewController*>(picker->viewControllers().front().get());
  }
  ui::TableView& table() { return *list().tableView(); }
  void type(const std::string& text) { ui::Keyboard::sharedKeyboard().typeText(text); }
  // The text of a row as the table shows it now ("" when the row has no cell on screen).
  std::string rowText(int section, int row) {
    window->layoutIfNeeded();
    auto cell = table().cellForRowAtIndexPath({section, row});
    return cell ? cell->textLabel().text() : "";
  }
  std::string headerText(int section) {
    window->layoutIfNeeded();
    auto* header = dynamic_cast<ui::Label*>(table().headerViewForSection(section));
    return header ? header->text() : "";
  }
  // A finger on the row's middle (its left part, away from accessories).
  void tapRow(int section, int row) {
    window->layoutIfNeeded();
    const ui::Rect r = table().rectForRowAtIndexPath({section, row});
    driver.tap(table().convertPoint(ui::Point(r.origin.x + 120, r.midY()), nullptr));
    window->layoutIfNeeded();
  }
  std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }
  // Whether the picker is still presented by its caller.
  bool pickerShown() const { return caller->presentedViewController() == picker.get(); }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<Caller> caller;
  std::shared_ptr<VTSelectStationController> picker;
  ui::EventDriver driver;
};

}  // namespace placetest
