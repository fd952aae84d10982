// Pictures of the route result made by the headless script runner: the
// pages, the two menus, the suggestion bar, a route with a flight, and the
// timeline at zoom 0.5 and 1.5. They go to $VT_SCREENSHOT_DIR when set
// (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Render/Renderer.h"
#include "RouteResultSupport.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"

namespace {

// Drives the route result screen on a simulated device and saves what it draws as PNG files. The
// tests bring the app to a state through searches, pinned replies and direct calls, then shoot()
// plays a short script of touches and waits that ends in a screenshot. State carries over from one
// picture to the next within a test, so the order of the shots matters.
class RouteResultScreenshots : public RouteResult {
 protected:
  void SetUp() override {
    RouteResult::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset, so the pictures then go to the temporary
    // folder.
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  }
  // The steps in before and the screenshot form one script: the default gives "wait 0.5", then
  // "screenshot" with the path. Failures are EXPECTs, so later pictures are still tried.
  bool shoot(const std::string& name, const std::string& before = "wait 0.5") {
    sim::UiDevice device;
    sim::ScriptRunner runner(
        device,
        [](double seconds) {
          // Queued work runs before the clock moves and again after it, so even a wait of zero
          // seconds drains the loop.
          base::RunLoop::main().drain();
          if (seconds > 0) base::RunLoop::main().advance(seconds);
          base::RunLoop::main().drain();
        },
        [&device](const std::string& path) { return sim::writeScreenshot(device, path); });
    std::string error;
    const std::string path = base::Paths::join(folder, name);
    const bool ok = runner.run(sim::parseScript(before + "\nscreenshot " + path), &error);
    EXPECT_TRUE(ok) << error;
    EXPECT_TRUE(base::files::exists(path));
    return ok;
  }
  std::string folder;
};

TEST_F(RouteResultScreenshots, PagesMenusAndSuggestions) {
  ASSERT_NE(search(), nullptr);
  shoot("result-page.png");
  shoot("result-page-2.png", "drag 280 300 40 300 0.2\nwait 1");
  shoot("result-share.png", "tap 200 131\nwait 0.5");
  // Closes the menu, which would otherwise stay over the next picture.
  ui::ModalPanelView::dismissAll();
  shoot("result-mydata.png", "wait 0.5\ntap 60 131\nwait 0.5");
  ui::ModalPanelView::dismissAll();

  pin(gateway::Response::json(fixture("route-suggestions.json")));
  app->transitViewController()->sendTransitTop();
  base::RunLoop::main().advance(0.5);
  // Counted before the tap: after one search this is 2, so the wait cannot end on the earlier
  // reply. The flight search below waits for 3.
  const std::size_t requests = sentCount() + 1;
  ASSERT_TRUE(ui::EventDriver().tapOnText("検索"));
  ASSERT_NE(waitForReply(requests), nullptr);
  shoot("result-suggestions.png", "wait 1.5");

  pin(gateway::Response::json(fixture("route-air.json")));
  app->transitViewController()->sendTransitTop();
  base::RunLoop::main().advance(5);
  ASSERT_TRUE(ui::EventDriver().tapOnText("検索"));
  ASSERT_NE(waitForReply(requests + 1), nullptr);
  shoot("result-air.png");
}

TEST_F(RouteResultScreenshots, TimelineAtTwoZooms) {
  VTTransitResultController* screen = search("SF=20001&ST=20142&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  screen->pushRouteListButton();
  base::RunLoop::main().advance(1);
  auto* list = dynamic_cast<VTTransitRouteListViewController*>(presented());
  ASSERT_NE(list, nullptr);
  shoot("timeline.png", "wait 0.2");
  list->timeLineScrollView()->setZoomScale(0.5);
  // Set after the zoom, so the picture has this offset whatever the zoom change did to it.
  list->timeLineScrollView()->setContentOffset(ui::Point(-50, -30));
  shoot("timeline-zoom-0.5.png", "wait 1.5");
  list->timeLineScrollView()->setZoomScale(1.5);
  list->timeLineScrollView()->setContentOffset(ui::Point(-50, 400));
  list->seg1()->setSelectedSegmentIndex(1);
  // The handler is called directly with the control, so the new index must already be set.
  list->changeSegmentedControl(*list->seg1());
  shoot("timeline-zoom-1.5.png");
}

}  // namespace
