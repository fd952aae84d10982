// The key window's picture: the status bar's time, signal and battery over
// a bar attached to the top, whose colour reaches up under them.
#include <gtest/gtest.h>

#include <cairo.h>

#include "Base/RunLoop.h"
#include "Canvas.h"
#include "Render/PangoTextMetrics.h"
#include "Render/Renderer.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

namespace {

using rendertest::Rgba;

struct StatusBarPicture : ::testing::Test {
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    render::PangoTextMetrics::install();
  }
  void TearDown() override {
    ui::Application::shared().reset();
    base::RunLoop::main().reset();
  }
};

bool isRed(Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60; }

TEST_F(StatusBarPicture, TheTimeSitsOverTheTopAttachedBarsColour) {
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  window->setBackgroundColor(ui::Color::white());
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  nav->navigationBar().setBarTintColor(ui::Color::red());

  cairo_surface_t* s = render::Renderer::renderToSurface(*window, 2, ui::Color::white());
  // The bar's red runs from the top of the screen, under the status bar.
  EXPECT_TRUE(isRed(rendertest::pixelOf(s, 2 * 100, 2 * 3)));
  EXPECT_TRUE(isRed(rendertest::pixelOf(s, 2 * 100, 2 * 40)));
  // The time is dark writing in the middle of the strip, the signal on the
  // left, the battery on the right.
  auto ink = [](Rgba c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  ui::Rect marks = rendertest::inkBox(s, 2, ink);
  EXPECT_LT(marks.minX(), 10);
  EXPECT_GT(marks.maxX(), 310);
  EXPECT_LT(marks.maxY(), 20);
  cairo_surface_destroy(s);

  // Hidden, nothing is written there.
  ui::Application::shared().setStatusBarHidden(true);
  s = render::Renderer::renderToSurface(*window, 2, ui::Color::white());
  EXPECT_TRUE(rendertest::inkBox(s, 2, ink).isEmpty());
  cairo_surface_destroy(s);
}

}  // namespace
