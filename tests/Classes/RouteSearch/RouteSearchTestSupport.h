// Shared set-up of the route-search screen tests: a virtual clock at a fixed
// Wednesday morning in Tokyo, fixed-advance text metrics, the shipped station
// database installed, and the route-search tab root as the window's root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Calendar.h"
#include "Base/RunLoop.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTSQLiteManager.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "RouteSearch/VTTransitViewController.h"
#include "Support/FinishRequests.h"
#include "UI/Application.h"
#include "UI/EventDriver.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"
#include "View/VTToast.h"

class RouteSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::TimeZone::setDeviceId("Asia/Tokyo");
    base::useVirtualClock(at(2024, 5, 1, 10, 0));
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Application::shared().reset();
    VTSQLiteManager::formatDataBase();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    tests::finishRequests();
    base::RunLoop::main().reset();
    base::TimeZone::setDeviceId("");
  }

  static base::Date at(int y, int mo, int d, int h = 0, int mi = 0) {
    return base::calendar::dateFrom(y, mo, d, h, mi);
  }
  static void advance(double s) { base::RunLoop::main().advance(s); }
  static std::string day(base::Date d) { return AddFormatter::stringWithFormat(d, "yyyyMMdd"); }
  static base::Value station(std::int64_t code) { return VTSQLiteManager::sharedManager().stationDataForCode(code); }
  static std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }

  // The route-search root shown in the window, with its input.
  VTTransitTopViewController& showRoot() {
    root = std::make_shared<VTTransitViewController>();
    window->setRootViewController(root);
    window->layoutIfNeeded();
    return *root->topViewController();
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<VTTransitViewController> root;
  ui::EventDriver driver;
};
