// Pictures of route pages drawn from the route engine's replies, for the eye
// against the layout tables: a transfer, a Shinkansen with its charge row,
// walks at place ends and an open drawer. They go to $VT_SCREENSHOT_DIR when
// set, else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Files.h"
#include "Gateway/EngineSupport.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDocManager.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "Sim/Simulator.h"
#include "UI/Application.h"
#include "UI/Window.h"

namespace {

class RoutePageScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'748'822'400));
    sim::installRenderer();
    ui::Application::shared().reset();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    window->makeKeyAndVisible();
    VTSQLiteManager::formatDataBase();
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    base::files::createDirectories(folder);
  }
  void TearDown() override { base::RunLoop::main().reset(); }

  // The page of the first main route of a search, in the window.
  std::shared_ptr<VTTransitRouteViewController> show(enginetest::Params params) {
    if (shown) shown->view()->removeFromSuperview();
    doc = VTTrainDocManager::correctsFarePosition(enginetest::search(std::move(params)));
    effective = VTTrainDocManager::checkEffective(doc, false);
    auto page = std::make_shared<VTTransitRouteViewController>(ui::Rect(0, 20, 320, 548), 0, &doc);
    page->setEffective(&effective);
    window->addSubview(page->sharedView());
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
    window->layoutIfNeeded();
    shown = page;
    return page;
  }
  void shoot(const std::string& name) {
    window->layoutIfNeeded();
    EXPECT_TRUE(render::Renderer::writePNG(*window, base::Paths::join(folder, name)));
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<VTTransitRouteViewController> shown;
  base::Value doc, effective;
  std::string folder;
};

TEST_F(RoutePageScreenshots, TransferShinkansenPlacesAndDrawer) {
  show({{"SF", "20052"}, {"ST", "20084"}, {"TM", "0830"}});
  shoot("route-transfer.png");

  show({{"SF", "20001"}, {"ST", "20141"}, {"TM", "0900"}});
  shoot("route-shinkansen.png");

  auto places = show({{"SF", "10900"}, {"VNN1", "丸の内の会社"}, {"LATF", "35.6820"}, {"LNGF", "139.7640"},
                      {"MVF", "60"}, {"ST", "10901"}, {"VNN2", "新宿の店"}, {"LATT", "35.6900"}, {"LNGT", "139.7000"},
                      {"TM", "0900"}});
  shoot("route-places.png");
  auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(
      places->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 3)));
  ASSERT_TRUE(cell);
  cell->pushStationInfo();
  base::RunLoop::main().advance(0.3);
  shoot("route-drawer.png");
}

}  // namespace
