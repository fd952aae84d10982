// A headless device for the shell tests: the local gateway on loopback, the
// virtual clock, fixed text metrics, and cold launches through the real
// application delegate and the application object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Application/VTAppDelegate.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SystemInfo.h"
#include "Common/VTResumeKey.h"
#include "LocalGateway.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTransitCondition.h"
#include "Network/VTGatewayRequest.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTSettingsViewController.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "RouteSearch/VTTransitViewController.h"
#include "Services/Geocoder.h"
#include "Services/LocalNotification.h"
#include "Services/LocationControl.h"
#include "Services/MapLocation.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "Support/FinishRequests.h"
#include "Timetable/VTBusTimetableViewController.h"
#include "Timetable/VTTimetableViewController.h"
#include "Traffic/VTTrafficViewController.h"
#include "UI/Application.h"
#include "UI/Image.h"
#include "UI/TextMetrics.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::RealClock().now());
    // Headless: fixed text metrics and image headers only, whatever a test
    // before this one installed to draw as on the screen.
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::setImageProvider(nullptr);
    ASSERT_TRUE(gateway.start(0));
    VTGatewayRequest::setBaseURL(gateway.baseURL());
    svc::LocationProvider::reset();
    svc::MapLocationFeed::install();
  }
  void TearDown() override {
    // Requests still under way end here, while their screens are alive: a
    // manager with a request under way keeps itself and its requester alive.
    tests::finishRequests();
    // Alerts left on screen must not outlive the app that is their delegate.
    ui::Application::shared().reset();
    app.reset();
    VTGatewayRequest::setBaseURL("");
    gateway.stop();
    base::RunLoop::main().reset();
  }

  // A fresh process: the application object as the platform makes it, the
  // launch, a launch URL when given, then the first display pass.
  VTAppDelegate& launch(const base::Value& options = base::Value::dictionary(), const std::string& url = "",
                        const std::string& systemVersion = "9.0") {
    ui::Application::shared().reset();
    app.reset();
    base::system::setVersion(systemVersion);
    app = std::make_shared<VTAppDelegate>();
    ui::Application::shared().setDelegate(app.get());
    ui::Application::shared().launch(options, url);
    base::RunLoop::main().drain();
    // The route-search input shows its guide on the first launch; most tests
    // start past it.
    if (closesFirstRunGuide && presentedGuide()) {
      // Let its presentation finish first, as a person's tap would. A launch
      // URL closes the guide by itself meanwhile, so look for it again.
      base::RunLoop::main().advance(0.6);
      if (VTGuideViewController* guide = presentedGuide()) {
        guide->dismissViewController(false);
        base::RunLoop::main().drain();
      }
    }
    return *app;
  }
  VTGuideViewController* presentedGuide() const {
    return dynamic_cast<VTGuideViewController*>(app->tabViewController()->presentedViewController());
  }
  static base::Value notificationOptions(const std::string& key) {
    svc::LocalNotification n;
    n.setAlertBody("乗換の時刻です");
    n.setUserInfo(base::Value::dictionary({{"key", key}}));
    return svc::NotificationScheduler::launchOptionsFor(n);
  }
  // A stored result of the route search, a timetable or a bus timetable.
  static base::Value writeArchive(const std::string& file, const std::string& tag) {
    base::Paths::ensureContainer();
    base::files::createDirectories(base::Paths::documents());
    base::Value archive = base::Value::dictionary(
        {{"result", base::Value::dictionary({{"tag", tag}})},
         {"params", base::Value::dictionary({{"FC", "100"}})},
         {"condition", base::Value::dictionary({{"SF", base::Value::dictionary({{"name", "東京"}, {"code", "22828"}})},
                                                {"ST", base::Value::dictionary({{"name", "新宿"}, {"code", "22741"}})}})},
         {"name", "東京"},
         {"routeId", 0},
         {"subRouteId", 0}});
    EXPECT_TRUE(base::archive::writeFile(base::Paths::join(base::Paths::documents(), file), archive));
    return archive;
  }
  // Runs simulator script commands (tap, type, drag, wait, screenshot ...)
  // on the launched application, as the headless simulator does; answers
  // the runner's verdict.
  static bool runScript(const std::string& script) {
    sim::UiDevice device;
    auto runner =
        sim::ScriptRunner::headless(device, [&device](const std::string& path) { return sim::writeScreenshot(device, path); });
    std::string error;
    const bool ok = runner.run(sim::parseScript(script), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // The stored document the result screen on top of the route-search tab
  // shows (absent while the input is on top).
  static const base::Value& shownTransitResult(VTAppDelegate& d) {
    auto* screen = dynamic_cast<VTTransitResultController*>(d.transitViewController()->topScreen());
    return screen ? screen->result() : base::Value::absent();
  }
  // The ends the route-search input shows, {SF, ST} (absent while both are empty).
  static base::Value inputEnds(VTAppDelegate& d) {
    VTTransitTopViewController* input = d.transitViewController()->topViewController();
    if (!input || (input->depStationData().isAbsent() && input->arrStationData().isAbsent())) return base::Value();
    return VTTransitCondition::make(input->depStationData().clone(), input->arrStationData().clone());
  }
  // Runs the loop (replies from the gateway arrive on it) until pred holds.
  static bool runUntil(const std::function<bool()>& pred) { return base::RunLoop::main().runUntil(pred, 10); }

  gateway::LocalGateway gateway;
  std::shared_ptr<VTAppDelegate> app;
  bool closesFirstRunGuide = true;
};
