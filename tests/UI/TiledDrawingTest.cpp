// Tiled drawing without pixels: the tiles that meet a visible area, the
// visible part of a view inside a zoomed or scrolled scroll view, and what a
// view's drawRect draws into each tile (a band of elements around the tile).
#include <gtest/gtest.h>

#include "UI/ScrollView.h"
#include "UI/TiledDrawing.h"
#include "UITestSupport.h"

namespace {

using ui::Rect;
using ui::Size;

TEST(TileRects, TilesMeetingAnAreaAreCutToTheBounds) {
  struct Case {
    const char* what;
    Rect bounds;
    Size tile;
    Rect area;
    std::vector<Rect> tiles;
  } cases[] = {
      {"one tile inside the first", Rect(0, 0, 184, 3000), Size(184, 1280), Rect(0, 100, 184, 400),
       {Rect(0, 0, 184, 1280)}},
      {"an area across a tile edge", Rect(0, 0, 184, 3000), Size(184, 1280), Rect(0, 1000, 184, 500),
       {Rect(0, 0, 184, 1280), Rect(0, 1280, 184, 1280)}},
      {"an area ending on a tile edge takes no tile below it", Rect(0, 0, 184, 3000), Size(184, 1280),
       Rect(0, 1000, 184, 280), {Rect(0, 0, 184, 1280)}},
      {"the last tile is cut to the bounds", Rect(0, 0, 184, 3000), Size(184, 1280), Rect(0, 2900, 184, 500),
       {Rect(0, 2560, 184, 440)}},
      {"tiles run from the bounds' origin", Rect(-50, 0, 3000, 320), Size(1280, 1280), Rect(1240, 0, 200, 320),
       {Rect(1230, 0, 1280, 320)}},
      {"row by row, left to right", Rect(0, 0, 300, 300), Size(100, 100), Rect(150, 150, 100, 100),
       {Rect(100, 100, 100, 100), Rect(200, 100, 100, 100), Rect(100, 200, 100, 100), Rect(200, 200, 100, 100)}},
      {"an area outside the bounds has no tiles", Rect(0, 0, 100, 100), Size(50, 50), Rect(200, 0, 50, 50), {}},
      {"no tile size: the visible part is the one tile", Rect(0, 0, 100, 100), Size(), Rect(20, -10, 500, 40),
       {Rect(20, 0, 80, 30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ui::tileRects(c.bounds, c.tile, c.area), c.tiles);
  }
}

// A column of bars 100 points apart, each 60 points tall; a pass draws the
// bars that overlap the band from 15 points above the tile to its bottom.
class BarColumn : public ui::View {
 public:
  using ui::View::View;
  void drawRect(ui::GraphicsContext& ctx, const Rect& rect) override {
    const double top = rect.minY() - 15, bottom = rect.maxY();
    for (double y = 0; y < bounds().height(); y += 100) {
      const double o = y, p = y + 60;
      const bool inBand = (o > top && o < bottom) || (p > top && p < bottom) || (top > o && top < p);
      if (inBand) ctx.fillRect(Rect(0, o, bounds().width(), 60));
    }
  }
};

class ChartDelegate : public ui::ScrollViewDelegate {
 public:
  ui::View* content = nullptr;
  ui::View* viewForZoomingInScrollView(ui::ScrollView&) override { return content; }
};

class TiledViews : public uitest::UITest {};

TEST_F(TiledViews, AZoomedColumnDrawsTheTilesOnScreenWithTheirBands) {
  // A chart below a 50-point strip: its content zooms between 0.5 and 1.5;
  // a route column 92 points wide stands in the second group's column.
  auto chart = std::make_shared<ui::ScrollView>(Rect(0, 50, 320, 500));
  ChartDelegate delegate;
  chart->setDelegate(&delegate);
  chart->setMinimumZoomScale(0.5);
  chart->setMaximumZoomScale(1.5);
  auto content = std::make_shared<ui::View>(Rect(0, 0, 290, 3000));
  delegate.content = content.get();
  chart->addSubview(content);
  chart->setContentSize(Size(290, 3000));
  auto column = std::make_shared<BarColumn>(Rect(104, 200, 92, 2400));
  column->layer().setTileSize(Size(184, 1280));
  content->addSubview(column);
  window->addSubview(chart);

  chart->setZoomScale(1.5);
  chart->setContentOffset(ui::Point(60, 1800));
  // On screen: content x 60..380 and y 1800..2300 at zoom 1.5, so the chart's
  // 40..253.3 and 1200..1533.3, the column's 0..92 and 1000..1333.3.
  const Rect visible = ui::visibleRect(*column);
  EXPECT_NEAR(visible.minY(), 1000, 1e-9);
  EXPECT_NEAR(visible.maxY(), 1000 + 500 / 1.5, 1e-9);
  EXPECT_EQ(visible.minX(), 0);
  EXPECT_EQ(visible.maxX(), 92);

  auto tiles = ui::drawTiles(*column);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].rect, Rect(0, 0, 92, 1280));
  EXPECT_EQ(tiles[1].rect, Rect(0, 1280, 92, 1120));
  // Each pass is clipped to its tile first, then draws the bars of its band:
  // 0..1200 in the first tile, 1200 (whose bottom, 1260, lies in the band
  // 1265 up) excluded from the second.
  EXPECT_EQ(tiles[0].context.calls().front(), "clipToRect 0 0 92 1280");
  EXPECT_EQ(tiles[0].context.count("fillRect"), 13);
  EXPECT_EQ(tiles[1].context.count("fillRect"), 11);
  EXPECT_EQ(tiles[1].context.calls()[1], "fillRect 0 1300 92 60");

  // Zoomed out to 0.5, a shorter scroll shows the same two tiles: the
  // column's 1000..2000.
  chart->setZoomScale(0.5);
  chart->setContentOffset(ui::Point(0, 600));
  EXPECT_EQ(ui::tileRects(column->bounds(), column->layer().tileSize(), ui::visibleRect(*column)).size(), 2u);
  // Scrolled so that the column is off screen: nothing.
  chart->setZoomScale(1.0);
  chart->setContentOffset(ui::Point(0, 2700));
  EXPECT_TRUE(ui::drawTiles(*column).empty());
}

// A strip of slots 70 points apart from x = 30; a pass draws a slot's mark
// when it lies inside the open band 100 points either side of the tile.
class SlotStrip : public ui::View {
 public:
  using ui::View::View;
  void drawRect(ui::GraphicsContext& ctx, const Rect& rect) override {
    for (double t = 30; t + 50 <= bounds().width(); t += 70) {
      if (rect.minX() - 100 < t && t + 20 < rect.maxX() + 100) ctx.fillRect(Rect(t, 50, 20, 20));
    }
  }
};

TEST_F(TiledViews, AStripScrolledAcrossATileEdgeDrawsBothTilesEachWithItsBand) {
  // The strip as the screen shows it turned: 568 by 320 points.
  auto screen = std::make_shared<ui::View>(Rect(0, 0, 568, 320));
  auto strip = std::make_shared<ui::ScrollView>(Rect(0, 0, 568, 320));
  auto content = std::make_shared<SlotStrip>(Rect(0, 0, 30 + 70 * 60 + 50, 320));
  content->layer().setTileSize(Size(1280, 1280));
  strip->addSubview(content);
  strip->setContentSize(Size(content->bounds().width(), 0));
  screen->addSubview(strip);

  strip->setContentOffset(ui::Point(700, 0));
  auto before = ui::drawTiles(*content);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].rect, Rect(0, 0, 1280, 320));

  strip->setContentOffset(ui::Point(1000, 0));
  EXPECT_EQ(ui::visibleRect(*content), Rect(1000, 0, 568, 320));
  auto across = ui::drawTiles(*content);
  ASSERT_EQ(across.size(), 2u);
  EXPECT_EQ(across[0].rect, Rect(0, 0, 1280, 320));
  EXPECT_EQ(across[1].rect, Rect(1280, 0, 1280, 320));
  // The first tile's band reaches 1380: slots at 30 .. 1290 (19 of them);
  // the second's runs from 1180 to 2660: slots at 1220 .. 2620 (21 of them).
  EXPECT_EQ(across[0].context.count("fillRect"), 19);
  EXPECT_EQ(across[0].context.calls().back(), "fillRect 1290 50 20 20");
  EXPECT_EQ(across[1].context.count("fillRect"), 21);
  EXPECT_EQ(across[1].context.calls()[1], "fillRect 1220 50 20 20");
}

TEST_F(TiledViews, AViewWithoutTilesDrawsItsVisiblePartOnce) {
  auto clip = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  clip->setClipsToBounds(true);
  auto tall = std::make_shared<BarColumn>(Rect(0, -150, 100, 1000));
  clip->addSubview(tall);
  window->addSubview(clip);
  auto drawn = ui::drawTiles(*tall);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect, Rect(0, 150, 100, 100));
  // The bars 100 and 200 (100..160 reaches into the band from 135).
  EXPECT_EQ(drawn[0].context.count("fillRect"), 2);
}

}  // namespace
