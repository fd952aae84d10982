// Banners in the running application, as `scripts/run` sets it up: the ad
// host given at run time ($VELORA_AD_URL) is the local gateway, which answers
// each slot with a creative of the size it asks for. A route search shows
// the result screen's 50-point banner and the route page's 300 x 250 row.
// Pictures go to $VT_SCREENSHOT_DIR when set, else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AdRoutes.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteResultSupport.h"
#include "Services/AdBannerControl.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "Traffic/VTTrafficTopViewController.h"
#include "Traffic/VTTrafficViewController.h"
#include "View/ScreenImage.h"
#include "View/VTDfpAdView.h"

namespace {

class BannerFlowTest : public RouteResult {
 protected:
  void SetUp() override {
    RouteResult::SetUp();
    svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Network);
    svc::AdBannerControl::setBaseURL("");
    ::setenv("VELORA_AD_URL", (gateway.baseURL() + "/").c_str(), 1);
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  }
  void TearDown() override {
    ::unsetenv("VELORA_AD_URL");
    RouteResult::TearDown();
  }
  void shoot(const std::string& name) {
    const std::string path = base::Paths::join(folder, name);
    EXPECT_TRUE(runScript("wait 0.5; screenshot " + path));
    EXPECT_TRUE(base::files::exists(path));
  }
  // Waits for the slot's banner from the local gateway, then for its fade:
  // whether it is shown.
  static bool arrivesAndShows(VTDfpAdView& slot) {
    if (!runUntil([&] { return slot.hasAd(); })) return false;
    EXPECT_TRUE(runScript("wait 0.5"));
    return slot.isShowBanner() && slot.alpha() == 1;
  }

  std::string folder;
};

TEST_F(BannerFlowTest, TheResultScreenAndTheRoutePageShowTheirBannersFromTheRunTimeAdHost) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->routeViewControllers().empty());

  // The result screen's band under the pages: a 320 x 50 creative.
  VTDfpAdView* band = screen->banner();
  ASSERT_NE(band, nullptr);
  ASSERT_TRUE(arrivesAndShows(*band)) << band->lastRequestURL();
  EXPECT_EQ(band->lastRequestURL().rfind(gateway.baseURL() + "/ads/banner?size=320x50&", 0), 0u)
      << band->lastRequestURL();
  EXPECT_EQ(band->creativeBytes(), gateway::bannerPng(320, 50));
  EXPECT_EQ(band->frame().height(), 50);

  // The route page's last row: the 300 x 250 rectangle in its own cell.
  VTTransitRouteViewController& page = *screen->routeViewControllers().front();
  VTDfpAdView* rectangle = page.dfpAdView();
  ASSERT_NE(rectangle, nullptr);
  ASSERT_TRUE(arrivesAndShows(*rectangle)) << rectangle->lastRequestURL();
  EXPECT_EQ(rectangle->lastRequestURL().rfind(gateway.baseURL() + "/ads/banner?size=300x250&", 0), 0u)
      << rectangle->lastRequestURL();
  EXPECT_EQ(rectangle->creativeBytes(), gateway::bannerPng(300, 250));
  ui::TableView& table = *page.tableView();
  const int last = table.numberOfRowsInSection(0) - 1;
  ASSERT_GT(last, 0);
  table.scrollToRowAtIndexPath(ui::IndexPath(0, last), ui::TableViewScrollPosition::Bottom, false);
  app->window()->layoutIfNeeded();
  auto row = table.cellForRowAtIndexPath(ui::IndexPath(0, last));
  ASSERT_TRUE(row);
  EXPECT_TRUE(rectangle->isDescendantOfView(row.get()));
  EXPECT_EQ(rectangle->frame().size, ui::Size(300, 250));
  shoot("banner-route-page.png");

  table.scrollToRowAtIndexPath(ui::IndexPath(0, 0), ui::TableViewScrollPosition::Top, false);
  shoot("banner-result.png");
}

// The 300 x 250 slots that take their size from the rectangle they are given
// (the service-status top's footer, set up when the tab first opens) ask for
// a rectangle's creative, not the 320 x 50 band's drawn into the rectangle.
TEST_F(BannerFlowTest, TheServiceStatusFooterAsksForTheRectangleItIsGiven) {
  launch();
  app->tabViewController()->setSelectedIndex(3);
  base::RunLoop::main().advance(1);
  auto* top = dynamic_cast<VTTrafficTopViewController*>(
      app->trafficViewController()->navigation()->viewControllers().front().get());
  ASSERT_NE(top, nullptr);
  VTDfpAdView* footer = top->footerAdView();
  ASSERT_NE(footer, nullptr);
  ASSERT_TRUE(runUntil([&] { return footer->hasAd(); })) << footer->lastRequestURL();
  EXPECT_EQ(footer->lastRequestURL().rfind(gateway.baseURL() + "/ads/banner?size=300x250&", 0), 0u)
      << footer->lastRequestURL();
  EXPECT_TRUE(footer->creativeBytes() == gateway::bannerPng(300, 250)) << "the 300 x 250 creative";
  EXPECT_EQ(footer->frame().size, ui::Size(300, 250));
  // The tab's first-run guide closed, as a new user does.
  EXPECT_TRUE(ui::EventDriver().tapOnText("閉じる"));
  base::RunLoop::main().advance(1);
  ui::TableView& table = *top->tableView();
  const int section = table.numberOfSections() - 1;
  const int last = table.numberOfRowsInSection(section) - 1;
  ASSERT_GE(last, 0);
  table.scrollToRowAtIndexPath(ui::IndexPath(section, last), ui::TableViewScrollPosition::Bottom, false);
  app->window()->layoutIfNeeded();
  shoot("banner-status-footer.png");
}

}  // namespace
