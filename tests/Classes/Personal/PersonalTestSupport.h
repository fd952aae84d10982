// Shared set-up of the personal-settings screen tests: a virtual clock,
// fixed-advance text metrics, a key window, a fresh user defaults file and
// the settings' layout files registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/UserDefaults.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "Support/FinishRequests.h"
#include "Timetable/VTTimetableLayouts.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "UI/TableView.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

class PersonalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'765'000'000));  // 2025-12-06 14:46:40 in Tokyo
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Application::shared().reset();
    base::Paths::ensureContainer();
    base::files::remove(base::UserDefaults::standard().path());
    base::files::remove(base::UserDefaults::lastGoodPath(base::UserDefaults::standard().path()));
    base::UserDefaults::resetStandard();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    VTSettingsStoryboard::registerLayouts();
    VTTimetableLayouts::registerLayouts();
    VTTransitAlarmViewController::registerLayouts();
  }
  void TearDown() override {
    tests::finishRequests();
    base::RunLoop::main().reset();
  }

  // A screen of the settings storyboard, alone in a stack in the window, on screen.
  template <class T = ui::ViewController>
  std::shared_ptr<T> showScene(const char* sceneId) {
    auto screen = ui::Storyboard::storyboardWithName(VTSettingsStoryboard::kName)->instantiateViewControllerWithIdentifier(sceneId);
    stack = std::make_shared<ui::NavigationController>(screen);
    window->setRootViewController(stack);
    settle();
    return std::dynamic_pointer_cast<T>(screen);
  }
  static void settle(double seconds = 1) {
    base::RunLoop::main().drain();
    base::RunLoop::main().advance(seconds);
  }
  // The text of the cell at a row (the cell is made when it is not on screen).
  static std::shared_ptr<ui::TableViewCell> cellAt(ui::TableView& table, int section, int row) {
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath(section, row));
    if (!cell) {
      table.scrollToRowAtIndexPath(ui::IndexPath(section, row), ui::TableViewScrollPosition::Middle, false);
      table.layoutIfNeeded();
      cell = table.cellForRowAtIndexPath(ui::IndexPath(section, row));
    }
    return cell;
  }
  static void tapRow(ui::TableView& table, int section, int row) {
    table.selectRowAtIndexPath(ui::IndexPath(section, row), false, ui::TableViewScrollPosition::None);
    if (auto* delegate = table.delegate()) {
      if (auto target = delegate->tableViewWillSelectRowAtIndexPath(table, ui::IndexPath(section, row))) {
        delegate->tableViewDidSelectRowAtIndexPath(table, *target);
        return;
      }
    }
    table.deselectRowAtIndexPath(ui::IndexPath(section, row), false);
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::NavigationController> stack;
};
