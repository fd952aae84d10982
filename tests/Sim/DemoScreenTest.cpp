// The demo screen rendered to a PNG, checked at known points, and the
// headless runner writing a screenshot of it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <unistd.h>

#include "Base/RunLoop.h"
#include "Render/Renderer.h"
#include "Sim/DemoScreen.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/StatusBar.h"
#include "UI/TextField.h"
#include "UI/TiledDrawing.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

// Each test gets a picture of its own, written and read back in SetUp; the views in demo stay
// alive beside it, so a test can take a view's frame and look at the pixels there.
class DemoPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::installRenderer();
    demo = sim::makeDemoScreen();
    // The process id keeps test processes running at the same time off each other's file; within
    // one process TearDown removes it before the next test writes it again.
    path = (std::filesystem::temp_directory_path() / ("vt-demo-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(render::Renderer::writePNG(*demo->root, path));
    surface = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there may be no surface yet.
    if (surface) cairo_surface_destroy(surface);
    std::filesystem::remove(path);
  }
  // Takes points and reads the pixel at twice the position: at(160, 403) is row 806, column 320,
  // so 1280 bytes into that row. The 32-bit word holds alpha in the top byte, then red, green and
  // blue. Nothing is clamped, so the point has to lie within the 320 by 568 screen.
  Rgba at(double x, double y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + int(y * 2) * stride + int(x * 2) * 4);
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff), int(p >> 24)};
  }
  // Dark (text) pixels inside the rectangle, in points.
  int darkPixels(const ui::Rect& r) const {
    int n = 0;
    // Half a point is one pixel at scale two, so each pixel is looked at once and a 40 by 5
    // rectangle gives 80 * 10 = 800 samples.
    for (double y = r.minY(); y < r.maxY(); y += 0.5) {
      for (double x = r.minX(); x < r.maxX(); x += 0.5) {
        Rgba c = at(x, y);
        if (c.r + c.g + c.b < 250) ++n;
      }
    }
    return n;
  }
  ui::Rect inRoot(ui::View& v, const ui::Rect& r) { return v.convertRect(r, demo->root.get()); }

  std::unique_ptr<sim::DemoScreen> demo;
  std::string path;
  cairo_surface_t* surface = nullptr;
};

TEST_F(DemoPicture, IsTheWholeScreenAtScaleTwo) {
  EXPECT_EQ(cairo_image_surface_get_width(surface), 640);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 1136);
}

TEST_F(DemoPicture, BackgroundPanelAndBadgeHaveTheirColours) {
  Rgba bg = at(160, 403);  // between the button and the station strip
  EXPECT_EQ(bg.r, 239);
  EXPECT_EQ(bg.g, 239);
  EXPECT_EQ(bg.b, 244);

  ui::Rect panel = demo->panel->frame();
  Rgba fill = at(panel.maxX() - 12, panel.maxY() - 12);
  EXPECT_EQ(fill.r + fill.g + fill.b, 3 * 255);
  // The shadow darkens the background just below the panel, not far away.
  Rgba below = at(panel.midX(), panel.maxY() + 2);
  EXPECT_LT(below.r, 225);
  EXPECT_EQ(at(panel.midX(), panel.maxY() + 14).r, 239);
  // Rounded corners: the very corner shows the background.
  EXPECT_LT(at(panel.minX() + 0.5, panel.minY() + 0.5).r, 250);

  ui::TabBarButton* last = demo->tabBar->buttonForItem(demo->tabBar->items().back().get());
  ASSERT_NE(last, nullptr);
  ui::Rect badge = inRoot(*last, last->badgeRect());
  ASSERT_FALSE(badge.isEmpty());
  Rgba red = at(badge.minX() + 3, badge.midY());
  EXPECT_GT(red.r, 230);
  EXPECT_LT(red.g, 90);
  EXPECT_LT(red.b, 90);
}

TEST_F(DemoPicture, TheStationStripIsDrawnInTilesOnTheWorkers) {
  ASSERT_TRUE(demo->strip->layer().isTiled());
  EXPECT_TRUE(demo->strip->layer().drawsTilesConcurrently());
  EXPECT_GT(demo->strip->bounds().width(), 1000);
  // On screen: the first 320 points, two tiles of 256.
  auto tiles = ui::drawTiles(*demo->strip);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1].rect.minX(), 256);
  // The stations' line is drawn, across the tile edge too.
  ui::Rect strip = demo->stripScroll->frame();
  // With the strip unscrolled, 75 and 215 fall in the first tile and 262 and 290 in the second,
  // which starts at 256.
  for (double x : {75.0, 215.0, 262.0, 290.0}) {
    Rgba line = at(x, strip.minY() + 30);
    EXPECT_LT(line.r, 60) << x;
    EXPECT_GT(line.b, 200) << x;
  }
}

TEST_F(DemoPicture, LabelTextIsDrawnInsideItsLabelOnly) {
  for (ui::Label* label : {demo->tokyoLabel, demo->shinjukuLabel}) {
    ui::Rect r = label->frame();
    EXPECT_GT(darkPixels(r), 200) << label->text();
    // A band around the label stays clear of its text.
    EXPECT_EQ(darkPixels(ui::Rect(r.minX(), r.minY() - 6, r.width(), 5)), 0) << label->text();
  }
  // Left aligned "東京" keeps the right part of its label empty, right aligned "新宿" the left part.
  ui::Rect tokyo = demo->tokyoLabel->frame(), shinjuku = demo->shinjukuLabel->frame();
  // Forty points at the end away from the text: enough to catch text aligned to the wrong side.
  EXPECT_EQ(darkPixels(ui::Rect(tokyo.maxX() - 40, tokyo.minY(), 40, tokyo.height())), 0);
  EXPECT_EQ(darkPixels(ui::Rect(shinjuku.minX(), shinjuku.minY(), 40, shinjuku.height())), 0);
}

// The demo application launched as the simulator launches it.
struct LaunchedDemo : ::testing::Test {
  void SetUp() override {
    sim::installRenderer();
    app.setDelegate(&delegate);
    ASSERT_TRUE(app.launch());
    demo = delegate.demo();
    ASSERT_NE(demo, nullptr);
  }
  // The application is shared and outlives this fixture, so it must let go of the delegate before
  // that member is destroyed.
  void TearDown() override { app.setDelegate(nullptr); }
  ui::Application& app = ui::Application::shared();
  sim::DemoApplicationDelegate delegate;
  sim::DemoScreen* demo = nullptr;
  sim::UiDevice device;
};

TEST_F(LaunchedDemo, TheDeviceShowsTheKeyWindowAndTapsTextOnIt) {
  EXPECT_EQ(device.screenView(), delegate.window());
  auto p = device.findText("この条件で検索");
  ASSERT_TRUE(p);
  EXPECT_TRUE(demo->button->frame().contains(*p));
  device.touchBegan(*p);
  device.touchEnded(*p);
  EXPECT_EQ(demo->buttonTaps, 1);
  EXPECT_FALSE(device.findText("no such text"));
  // A hidden view's text cannot be tapped.
  demo->button->setHidden(true);
  EXPECT_FALSE(device.findText("検索しました (1)"));
}

TEST_F(LaunchedDemo, AScriptedPinchZoomsTheStripAndItBouncesBackToItsLimit) {
  // The script's waits advance this clock, so half a second of spring back takes no real time.
  base::useVirtualClock(base::Date(2000));
  sim::Options options;
  options.headless = true;
  ui::Point centre = demo->stripScroll->frame().center();
  auto pinch = [&](double scale) {
    return "pinch " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " " + std::to_string(scale);
  };
  ASSERT_EQ(sim::runHeadless(options, pinch(1.5) + "\nwait 0.5", device), 0);
  EXPECT_DOUBLE_EQ(demo->stripScroll->zoomScale(), 1.5);
  // Spread far past the largest zoom, it springs back to 2 once the fingers lift.
  ASSERT_EQ(sim::runHeadless(options, pinch(4), device), 0);
  EXPECT_GT(demo->stripScroll->zoomScale(), 2);
  ASSERT_EQ(sim::runHeadless(options, "wait 0.5", device), 0);
  EXPECT_DOUBLE_EQ(demo->stripScroll->zoomScale(), 2);
  ASSERT_EQ(sim::runHeadless(options, pinch(0.01) + "\nwait 0.5", device), 0);
  EXPECT_DOUBLE_EQ(demo->stripScroll->zoomScale(), 0.5);
}

TEST_F(LaunchedDemo, TheWindowShowsTheStatusBarOverTheBar) {
  EXPECT_EQ(delegate.window()->statusBarView(), &app.statusBar());
  ASSERT_NE(demo->navigationBar, nullptr);
  EXPECT_EQ(demo->navigationBar->drawingOutsets().top, ui::StatusBar::kHeight);
  // The window is rendered rather than the demo's root, because the status bar belongs to it.
  cairo_surface_t* s = render::Renderer::renderToSurface(*delegate.window(), 2);
  // The time in the middle of the top strip: dark writing on the bar's grey.
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int dark = 0;
  // At two pixels a point these loops cover the top 20 points, from x = 100 to 220, around the
  // middle of the 320 point screen.
  for (int y = 0; y < 40; ++y) {
    for (int x = 200; x < 440; ++x) {
      std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 200) ++dark;
    }
  }
  EXPECT_GT(dark, 50);
  cairo_surface_destroy(s);
}

TEST_F(LaunchedDemo, InTheBackgroundTouchesAreIgnoredUntilForeground) {
  device.enterBackground();
  EXPECT_TRUE(device.isInBackground());
  EXPECT_EQ(app.applicationState(), ui::ApplicationState::Background);
  ui::Point p = demo->button->frame().center();
  device.touchBegan(p);
  device.touchEnded(p);
  EXPECT_EQ(demo->buttonTaps, 0);
  device.enterForeground();
  EXPECT_EQ(app.applicationState(), ui::ApplicationState::Active);
  device.touchBegan(p);
  device.touchEnded(p);
  // One tap counted after both pairs of touches: those made in the background were dropped, not
  // kept and replayed.
  EXPECT_EQ(demo->buttonTaps, 1);
}

TEST_F(LaunchedDemo, HeadlessScriptTapsWaitsOnTheVirtualClockAndWritesAScreenshot) {
  base::VirtualClock& clock = base::useVirtualClock(base::Date(2000));
  // The folder is not created here, so the screenshot step has to make it; the whole folder is
  // removed at the end.
  std::string shot =
      (std::filesystem::temp_directory_path() / ("vt-run-" + std::to_string(::getpid())) / "s.png").string();
  sim::Options options;
  options.headless = true;
  int rc = sim::runHeadless(options, "tap \"この条件で検索\"\nwait 30\nscreenshot \"" + shot + "\"", device);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(demo->buttonTaps, 1);
  // 2000 plus the 30 seconds waited; the other 0.05 is time the script's remaining steps take on
  // the virtual clock.
  EXPECT_NEAR(clock.now().secondsSince1970(), 2030.05, 0.01);  // no real sleeping: time is virtual
  cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 640);
  EXPECT_EQ(cairo_image_surface_get_height(s), 1136);
  cairo_surface_destroy(s);
  std::filesystem::remove_all(std::filesystem::path(shot).parent_path());

  // Text that cannot be found fails the script, which the runner reports as 1 instead of 0.
  EXPECT_EQ(sim::runHeadless(options, "tap \"not on screen\"", device), 1);
}

}  // namespace

namespace {

TEST_F(LaunchedDemo, TypingGoesToTheFocusedTextFieldAndReturnEndsEditing) {
  auto field = std::make_shared<ui::TextField>(ui::Rect(20, 420, 280, 32));
  demo->root->addSubview(field);
  struct Returns : ui::TextFieldDelegate {
    int returns = 0;
    bool textFieldShouldReturn(ui::TextField&) override {
      ++returns;
      return true;
    }
  } returns;
  field->setDelegate(&returns);
  // Typing reaches the field only while it is first responder, so a refusal here would make the
  // checks below pointless.
  ASSERT_TRUE(field->becomeFirstResponder());
  device.typeText("新宿");
  device.typeText("駅x");
  // Takes back just the "x", leaving the three characters typed over two calls.
  device.deleteBackward();
  EXPECT_EQ(field->text(), "新宿駅");
  device.returnKey();
  EXPECT_EQ(returns.returns, 1);
  // The field stays in the demo's view tree after this test body, while returns is a local, so the
  // pointer has to be cleared first.
  field->setDelegate(nullptr);
}

}  // namespace
