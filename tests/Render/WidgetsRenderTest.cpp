// Renders the scrolling widgets and the map as the simulator would show them
// and checks the pixels that matter. Set VT_KEEP_PNG=1 to keep the pictures
// in the build folder for a look.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "Base/RunLoop.h"
#include "Canvas.h"
#include "Render/PangoTextMetrics.h"
#include "Render/PngImageProvider.h"
#include "Render/Renderer.h"
#include "UI/MapView.h"
#include "UI/PickerView.h"
#include "UI/TableView.h"
#include "UI/WebView.h"
#include "UI/Window.h"

namespace {

using rendertest::pixelOf;
using rendertest::Rgba;

// Each channel is compared on its own and the limit is inclusive; alpha is ignored. With 199, 199,
// 204 and a tolerance of 20, red may run from 179 to 219, so white at 255 is 56 away and does not
// pass.
bool near(Rgba c, int r, int g, int b, int tolerance = 12) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// One object feeds both widgets: the table's data source, and the picker's data source and
// delegate. The widgets get its bare address, so the test declares it before the window and it
// outlives them.
struct Lines : ui::TableViewDataSource, ui::PickerViewDataSource, ui::PickerViewDelegate {
  std::vector<std::string> headers = {"路線", "駅"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows = {
      {{"山手線", "平常運転"}, {"中央線快速", "遅延"}, {"京浜東北線", "平常運転"}},
      {{"東京", "JR"}, {"新宿", "JR・私鉄"}}};
  // Must agree with the lengths of headers and rows, which are indexed by section without a bounds
  // check.
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView&, int s) override { return static_cast<int>(rows[s].size()); }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) override {
    // The identifier asked for here has to equal the one given to a new cell, or no cell would be
    // found for reuse. Both texts and the accessory are set on either path, so a reused cell keeps
    // nothing of its former row.
    auto cell = tv.dequeueReusableCellWithIdentifier("c");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "c");
    cell->textLabel().setText(rows[ip.section][ip.row].first);
    // The detail label comes as a pointer and is used unchecked, so the cell style must be one
    // that has it, as Value1 does.
    cell->detailTextLabel()->setText(rows[ip.section][ip.row].second);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, int s) override { return headers[s]; }

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  // Component 0 holds the hours 0 to 23 and component 1 the minutes 0 to 59, so the row number is
  // itself the value shown: row 8 reads 8時 and row 30 reads 30分.
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int c) override { return c == 0 ? 24 : 60; }
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row, int c) override {
    return std::to_string(row) + (c == 0 ? "時" : "分");
  }
};

// Tells the two ends apart by pointer, not by coordinate or title. The start must therefore be set
// before the map asks for views; any annotation that is not that very object gets the red arrival
// pin.
struct Pins : ui::MapViewDelegate {
  std::shared_ptr<ui::Annotation> start;
  std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView&, const std::shared_ptr<ui::Annotation>& a) override {
    auto pin = std::make_shared<ui::PinAnnotationView>(a, a == start ? "DEP_ANNO" : "ARR_ANNO");
    pin->setPinColor(a == start ? ui::PinAnnotationColor::Green : ui::PinAnnotationColor::Red);
    return pin;
  }
  std::shared_ptr<ui::OverlayRenderer> mapViewRendererForOverlay(ui::MapView&, const std::shared_ptr<ui::Overlay>& o) override {
    // Only the polyline is tested for; whatever else arrives is drawn as a circle, so a third kind
    // of overlay would need its own branch before the fallthrough.
    if (std::dynamic_pointer_cast<ui::Polyline>(o)) {
      auto r = std::make_shared<ui::PolylineRenderer>(o);
      r->setStrokeColor(ui::Color(0, 0, 1));
      r->setLineWidth(8);
      return r;
    }
    auto r = std::make_shared<ui::CircleRenderer>(o);
    r->setFillColor(ui::Color(1, 0.5, 0, 0.35));
    r->setStrokeColor(ui::Color(1, 0.5, 0));
    r->setLineWidth(2);
    return r;
  }
};

class WidgetsRenderTest : public ::testing::Test {
 protected:
  // The clock is fixed and the loop emptied before each test, and the text metrics and image
  // provider are in place before any widget is built and measured.
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    base::RunLoop::main().reset();
    render::PangoTextMetrics::install();
    render::PngImageProvider::install();
  }
  void TearDown() override { base::RunLoop::main().reset(); }
  // Draws at scale 2, which is why the tests double points to get pixels. The caller owns the
  // surface and must destroy it. VT_KEEP_PNG counts as set whatever its value, and without
  // VT_BINARY_DIR the picture goes to the working directory.
  cairo_surface_t* render(ui::View& v, const std::string& name) {
    cairo_surface_t* s = render::Renderer::renderToSurface(v, 2, ui::Color::white());
    if (std::getenv("VT_KEEP_PNG")) {
      const char* dir = std::getenv("VT_BINARY_DIR");
      render::writeSurfacePNG(s, std::string(dir ? dir : ".") + "/" + name);
    }
    return s;
  }
};

TEST_F(WidgetsRenderTest, GroupedTableWithHeadersAndAPicker) {
  Lines lines;
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 352), ui::TableViewStyle::Grouped);
  table->setDataSource(&lines);
  window->addSubview(table);
  auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 352, 320, 216));
  picker->setDataSource(&lines);
  picker->setDelegate(&lines);
  window->addSubview(picker);
  window->layoutIfNeeded();
  // The last argument turns animation off, so the picture shows the wheels at rest on 8 and 30.
  picker->selectRow(8, 0, false);
  picker->selectRow(30, 1, false);

  cairo_surface_t* s = render(*window, "widgets_table_picker.png");
  // The grouped background shows in the header above the first group.
  EXPECT_TRUE(near(pixelOf(s, 2 * 300, 2 * 4), 239, 239, 244));
  // Rows are white, with the chevron's grey near the right edge somewhere in the row.
  ui::Rect row = table->rectForRowAtIndexPath(ui::IndexPath(0, 1));
  EXPECT_TRUE(near(pixelOf(s, 2 * 5, static_cast<int>(2 * row.midY())), 255, 255, 255));
  int chevronInk = 0;
  // Searches 30 by 12 points, that is 60 by 24 pixels, rather than one exact spot, so the chevron
  // may shift a little. Asking for more than 10 matches keeps a few blended edge pixels from
  // passing for it.
  for (int x = 2 * 285; x < 2 * 315; ++x) {
    for (int y = static_cast<int>(2 * (row.midY() - 6)); y < 2 * (row.midY() + 6); ++y) {
      if (near(pixelOf(s, x, y), 199, 199, 204, 20)) ++chevronInk;
    }
  }
  EXPECT_GT(chevronInk, 10);
  // The section title is drawn in the grouped caption grey, inside the header.
  ui::Rect header = table->rectForHeaderInSection(1);
  bool captionInk = false;
  // Here x is already in pixels, 15 to 40 points, while y is still converted from points. The
  // header's light background, about 239, fails the limit of 180, so only the writing can match.
  for (int x = 30; x < 80 && !captionInk; ++x) {
    for (int y = static_cast<int>(2 * header.minY()); y < 2 * header.maxY(); ++y) {
      Rgba c = pixelOf(s, x, y);
      if (c.r < 180 && std::abs(c.r - c.g) < 10) captionInk = true;
    }
  }
  EXPECT_TRUE(captionInk);
  // The picker's selection lines cross its middle.
  double lineY = 352 + std::round((216 - ui::PickerView::kDefaultRowHeight) / 2);
  // The picker starts at 352, and half of what one row leaves of its 216 points gives the upper
  // edge of the centred row. The wider tolerance allows for a thin line blending with its
  // background.
  EXPECT_TRUE(near(pixelOf(s, 2 * 5, static_cast<int>(2 * lineY)), 200, 199, 204, 30));
  cairo_surface_destroy(s);
}

TEST_F(WidgetsRenderTest, MapWithPinsALineAndACircle) {
  const ui::LocationCoordinate2D tokyo(35.681236, 139.767125), kanda(35.691690, 139.770883);
  Pins pins;
  auto map = std::make_shared<ui::MapView>(ui::Rect(0, 0, 320, 400));
  map->setDelegate(&pins);
  map->setRegion(ui::regionFittingCoordinates(kanda, tokyo, 1.6));
  auto start = std::make_shared<ui::PointAnnotation>(tokyo, "東京");
  auto end = std::make_shared<ui::PointAnnotation>(kanda, "神田");
  pins.start = start;
  map->addAnnotations({start, end});
  map->addOverlay(ui::Polyline::polylineWithCoordinates({tokyo, kanda}));
  map->addOverlay(ui::Circle::circleWithCenterCoordinate(tokyo, 150));

  cairo_surface_t* s = render(*map, "widgets_map.png");
  // A point halfway along the line is blue.
  ui::LocationCoordinate2D mid((tokyo.latitude + kanda.latitude) / 2, (tokyo.longitude + kanda.longitude) / 2);
  // Averaging the coordinates is good enough for the middle, as the ends lie only about 0.01
  // degrees apart and the line is 8 points, or 16 pixels, wide.
  ui::Point m = map->convertCoordinate(mid, map.get());
  EXPECT_TRUE(near(pixelOf(s, static_cast<int>(2 * m.x), static_cast<int>(2 * m.y)), 0, 0, 255, 20));
  // The pins' heads: green at the start, red at the end (a few points above the needle's tip).
  ui::Point a = map->convertCoordinate(tokyo, map.get());
  ui::Point b = map->convertCoordinate(kanda, map.get());
  // The 2 added to x is in pixels, one point to the right, while the 32 is in points, 64 pixels
  // above the coordinate.
  Rgba headA = pixelOf(s, static_cast<int>(2 * a.x + 2), static_cast<int>(2 * (a.y - 32)));
  Rgba headB = pixelOf(s, static_cast<int>(2 * b.x + 2), static_cast<int>(2 * (b.y - 32)));
  EXPECT_TRUE(near(headA, 40, 190, 60, 20)) << headA.r << "," << headA.g << "," << headA.b;
  EXPECT_TRUE(near(headB, 230, 30, 30, 20)) << headB.r << "," << headB.g << "," << headB.b;
  // Inside the circle, away from the line and the pin: land under translucent orange.
  Rgba inCircle = pixelOf(s, static_cast<int>(2 * (a.x - 20)), static_cast<int>(2 * (a.y + 10)));
  // Kanda lies north-east of the centre, so left and below is the side away from the line. Orange
  // at 0.35 over land of 242, 239, 233 gives red 0.35 * 255 + 0.65 * 242, about 247, and blue 0.65
  // * 233, about 151.
  EXPECT_GT(inCircle.r, 240);
  EXPECT_LT(inCircle.b, 200);
  // Far corner: plain land colour.
  EXPECT_TRUE(near(pixelOf(s, 4, 2 * 395), 242, 239, 233, 16));
  cairo_surface_destroy(s);
  // Detaches the delegate while it still exists, so the map cannot call it while being torn down.
  map->setDelegate(nullptr);
}

TEST_F(WidgetsRenderTest, WebPageWithItsLinks) {
  auto web = std::make_shared<ui::WebView>(ui::Rect(0, 0, 320, 300));
  web->loadHTMLString("<title>よくある質問</title><p>乗換案内の使い方についてのよくある質問です。</p>"
                      "<p><a id=\"back\" href=\"javascript:history.back()\">戻る</a></p>"
                      "<p><a href=\"q1.html\">経路を保存するには</a></p>");
  // The loop is drained and the layout done before the link is looked up, because its position is
  // read from the finished page.
  base::RunLoop::main().drain();
  web->layoutIfNeeded();
  ui::Button* back = web->linkButton("戻る");
  ASSERT_NE(back, nullptr);
  // The web view is the root of the picture, so a rectangle in its coordinates needs only doubling
  // to give pixels.
  ui::Rect r = back->convertRect(back->bounds(), web.get());
  EXPECT_GT(r.minY(), 40);  // under the title and the text
  cairo_surface_t* s = render(*web, "widgets_web.png");
  // Somewhere on the link's row the text is in the link colour.
  bool linkInk = false;
  for (int y = static_cast<int>(2 * r.minY()); y < static_cast<int>(2 * r.maxY()) && !linkInk; ++y) {
    for (int x = static_cast<int>(2 * r.minX()); x < static_cast<int>(2 * r.maxX()); ++x) {
      Rgba c = pixelOf(s, x, y);
      // White fails on its red and black fails on its blue, so neither the page nor plain black
      // text can be taken for a link.
      if (c.b > 150 && c.r < 80) linkInk = true;
    }
  }
  EXPECT_TRUE(linkInk);
  cairo_surface_destroy(s);
}

}  // namespace
