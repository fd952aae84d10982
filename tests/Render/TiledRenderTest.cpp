// Tiled views drawn by the renderer: one drawRect per tile on screen, under a
// zoom too, each tile confined to itself; tiles drawn on the workers give the
// very pixels of tiles drawn one after another on the main thread.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "Canvas.h"
#include "Render/PangoTextMetrics.h"
#include "Render/Renderer.h"
#include "UI/Image.h"
#include "UI/View.h"

namespace {

using rendertest::Rgba;
using ui::Rect;

// Remembers every pass: its rectangle and the thread it ran on.
class PassLog {
 public:
  void add(const Rect& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    rects_.push_back(r);
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<Rect> rects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rects_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    rects_.clear();
    threads_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Rect> rects_;
  std::vector<std::thread::id> threads_;
};

// Fills each tile with a colour of its own, and more than the tile: what
// lies outside the tile must not reach the picture.
class ChequerView : public ui::View {
 public:
  using ui::View::View;
  PassLog log;
  void drawRect(ui::GraphicsContext& ctx, const Rect& rect) override {
    log.add(rect);
    int col = static_cast<int>(rect.minX() / 100), row = static_cast<int>(rect.minY() / 100);
    ctx.setFillColor((col + row) % 2 == 0 ? ui::Color::red() : ui::Color::blue());
    ctx.fillRect(rect.insetBy(-30, -30));
  }
};

bool isRed(Rgba c) { return c.r > 230 && c.g < 30 && c.b < 30; }
bool isBlue(Rgba c) { return c.b > 230 && c.r < 30 && c.g < 30; }

Rgba pixelAt(cairo_surface_t* s, double x, double y) { return rendertest::pixelOf(s, int(x * 2), int(y * 2)); }

TEST(TiledRendering, EachTileOnScreenIsDrawnOnceAndConfinedToItselfUnderAZoom) {
  auto root = std::make_shared<ui::View>(Rect(0, 0, 200, 200));
  root->setBackgroundColor(ui::Color::white());
  auto chequer = std::make_shared<ChequerView>(Rect(0, 0, 400, 400));
  chequer->layer().setTileSize(ui::Size(100, 100));
  // Zoomed as a scroll view zooms its content: 1.5 about the content origin.
  chequer->setTransform(ui::AffineTransform::makeScale(1.5, 1.5));
  chequer->setCenter(ui::Point(300, 300));
  root->addSubview(chequer);

  cairo_surface_t* s = render::Renderer::renderToSurface(*root, 2, ui::Color::white());
  // 200 points of screen are 133.3 points of the view: two tiles each way.
  EXPECT_EQ(chequer->log.rects(), (std::vector<Rect>{Rect(0, 0, 100, 100), Rect(100, 0, 100, 100),
                                                      Rect(0, 100, 100, 100), Rect(100, 100, 100, 100)}));
  // The first tile covers 0..150 on screen; each keeps to its own square.
  EXPECT_TRUE(isRed(pixelAt(s, 10, 10)));
  EXPECT_TRUE(isRed(pixelAt(s, 149, 149)));
  EXPECT_TRUE(isBlue(pixelAt(s, 151, 10)));
  EXPECT_TRUE(isBlue(pixelAt(s, 10, 151)));
  EXPECT_TRUE(isRed(pixelAt(s, 160, 160)));
  cairo_surface_destroy(s);

  // Scrolled so that only the view's 250..383 shows: the tiles from 200 on.
  chequer->log.clear();
  chequer->setCenter(ui::Point(300 - 375, 300 - 375));
  s = render::Renderer::renderToSurface(*root, 2, ui::Color::white());
  EXPECT_EQ(chequer->log.rects(), (std::vector<Rect>{Rect(200, 200, 100, 100), Rect(300, 200, 100, 100),
                                                      Rect(200, 300, 100, 100), Rect(300, 300, 100, 100)}));
  cairo_surface_destroy(s);
}

TEST(TiledRendering, AViewWithoutATileSizeDrawsItsVisiblePartInOnePass) {
  auto root = std::make_shared<ui::View>(Rect(0, 0, 200, 200));
  auto plain = std::make_shared<ChequerView>(Rect(0, 0, 400, 400));
  root->addSubview(plain);
  cairo_surface_t* s = render::Renderer::renderToSurface(*root, 2, ui::Color::white());
  EXPECT_EQ(plain->log.rects(), (std::vector<Rect>{Rect(0, 0, 200, 200)}));
  cairo_surface_destroy(s);
}

// A long strip of marks, bars, images and text, like a route drawn station
// by station: every tile does real work through cairo and pango.
class StationsView : public ui::View {
 public:
  using ui::View::View;
  PassLog log;
  std::shared_ptr<ui::Image> mark = ui::Image::roundedRect(ui::Size(20, 20), 6, ui::Color::fromRGB255(0, 160, 80));
  void drawRect(ui::GraphicsContext& ctx, const Rect& rect) override {
    log.add(rect);
    static const char* const kNames[] = {"東京", "神田", "秋葉原", "御徒町", "上野", "鶯谷", "日暮里"};
    ui::TextStyle time;
    time.font = ui::Font("HelveticaNeue", 13);
    time.color = ui::Color::white();
    time.alignment = ui::TextAlignment::Center;
    ui::TextStyle name;
    name.font = ui::Font::systemFont(15);
    name.color = ui::Color::white();
    int k = 0;
    for (double t = 30; t + 50 <= bounds().width(); t += 70, ++k) {
      if (!(rect.minX() - 100 < t && t + 20 < rect.maxX() + 100)) continue;
      ctx.setFillColor(ui::Color::fromRGB255(60, 166, 219));
      ctx.fillRect(Rect(t + 17, 50, 56, 20));
      ctx.drawImageInRect(*mark, Rect(t, 50, 20, 20));
      ctx.setStrokeColor(ui::Color::white(1, 0.9));
      ctx.setLineWidth(2);
      ctx.beginPath();
      ctx.addArc(ui::Point(t + 10, 60), 6, 0, 2 * ui::kPi, true);
      ctx.strokePath();
      char hhmm[16];
      std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", 10 + k / 6, (k * 7) % 60);
      ctx.drawText(hhmm, Rect(t - 10, 32, 40, 13), time);
      ctx.drawVerticalText(kNames[k % 7], Rect(t, 82, 20, 200), name);
    }
  }
};

std::vector<unsigned char> pixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
}

TEST(TiledRendering, TilesOnTheWorkersGiveThePixelsOfTilesDrawnOneByOne) {
  render::PangoTextMetrics::install();
  auto root = std::make_shared<ui::View>(Rect(0, 0, 568, 320));
  root->setBackgroundColor(ui::Color::black());
  auto strip = std::make_shared<StationsView>(Rect(0, 0, 30 + 70 * 40 + 50, 320));
  strip->layer().setTileSize(ui::Size(128, 128));
  root->addSubview(strip);
  for (double scroll : {0.0, 1000.0, 1333.25}) {
    SCOPED_TRACE(scroll);
    strip->setCenter(ui::Point(strip->bounds().width() / 2 - scroll, 160));

    strip->layer().setDrawsTilesConcurrently(false);
    strip->log.clear();
    cairo_surface_t* one = render::Renderer::renderToSurface(*root);
    const auto byOne = strip->log.threads();
    strip->layer().setDrawsTilesConcurrently(true);
    strip->log.clear();
    cairo_surface_t* many = render::Renderer::renderToSurface(*root);
    const auto byMany = strip->log.threads();

    ASSERT_GT(byOne.size(), 10u);  // 568 / 128 columns by 3 rows
    EXPECT_EQ(byOne.size(), byMany.size());
    for (auto id : byOne) EXPECT_EQ(id, std::this_thread::get_id());
    for (auto id : byMany) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(pixels(one) == pixels(many));
    // And the picture is there: a mark's green, a name's white.
    EXPECT_GT(rendertest::inkBox(many, 2, [](Rgba c) { return c.g > 140 && c.r < 20; }).width(), 300);
    cairo_surface_destroy(one);
    cairo_surface_destroy(many);
  }
}

}  // namespace
