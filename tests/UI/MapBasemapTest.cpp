/*
 * Checks the lines and station names that a basemap draws beneath a map view. Content goes into
 * the shared MapBasemap, the map's region is set, and the map is drawn into a recording that is
 * turned back into coloured strokes. Expected points come from the map's own coordinate
 * conversion, so the tests compare drawing with projection and not with fixed pixels. Since that
 * conversion follows the region, positions must be asked for after the region is set. Names are
 * also read directly from labels() and compared with the text drawn.
 */
#include "UI/MapBasemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "UI/GraphicsContext.h"
#include "WidgetHarness.h"

namespace {

using ui::LocationCoordinate2D;
using ui::MapBasemap;
using ui::MapView;
using ui::Point;
using ui::Rect;

// Latitude, then longitude. Kanda lies about 1.2 km north of Tokyo, Akihabara about 1.9 km north,
// and Yurakucho about 0.7 km south; the regions used below are chosen around these distances. The
// two Osaka points are hundreds of kilometres away.
const LocationCoordinate2D kTokyo(35.681236, 139.767125);
const LocationCoordinate2D kKanda(35.691690, 139.770883);
const LocationCoordinate2D kAkihabara(35.698383, 139.773072);
const LocationCoordinate2D kYurakucho(35.675069, 139.763328);
const LocationCoordinate2D kShinOsaka(34.733480, 135.500109);
const LocationCoordinate2D kEsaka(34.757318, 135.496636);
const ui::Color kRed(1, 0, 0), kBlue(0, 0, 1), kGreen(0, 1, 0);

// One stroked path as the recording shows it: its colour and its pieces.
struct Stroke {
  // Kept as the recording's own text and compared with colorText(), so no colour has to be parsed.
  std::string color;
  // Each pair is the start and end of one straight piece, in drawing order.
  std::vector<std::pair<Point, Point>> pieces;
};

// Replays the recorded calls in order, holding the current colour, path and pen position as a
// graphics context would, and emits one Stroke at each strokePath. Other calls are passed over.
std::vector<Stroke> strokes(const ui::RecordingGraphicsContext& ctx) {
  std::vector<Stroke> out;
  std::vector<std::pair<Point, Point>> pieces;
  std::string color;
  Point last;
  for (const std::string& call : ctx.calls()) {
    std::istringstream in(call);
    std::string op;
    in >> op;
    if (op == "beginPath") {
      // A new path drops the old pieces but not the colour, which stays in force until it is set
      // again.
      pieces.clear();
    } else if (op == "moveTo" || op == "lineTo") {
      Point p;
      in >> p.x >> p.y;
      // The piece needs the previous position, so it is stored before last moves on. A moveTo only
      // moves the pen, which lets one path hold separate stretches.
      if (op == "lineTo") pieces.emplace_back(last, p);
      last = p;
    } else if (op == "setStrokeColor") {
      color = call.substr(op.size() + 1);
    } else if (op == "strokePath") {
      out.push_back({color, pieces});
    }
  }
  return out;
}

// Records the same call the map would make and cuts off its name, so the expected text follows the
// recording's format whatever that is.
std::string colorText(const ui::Color& c) {
  ui::RecordingGraphicsContext ctx;
  ctx.setStrokeColor(c);
  return ctx.calls()[0].substr(std::string("setStrokeColor ").size());
}

// Gives each test a new square map of 320 points in the window, so a region of equal sides has one
// scale both ways.
class MapBasemapTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    map = std::make_shared<MapView>(Rect(0, 0, 320, 320));
    window->addSubview(map);
  }
  std::vector<Stroke> draw() {
    ui::RecordingGraphicsContext ctx;
    map->drawRect(ctx, map->bounds());
    return strokes(ctx);
  }
  // Uses the region in force at the time of the call, so a point worked out before a setRegion is
  // stale after it.
  Point at(LocationCoordinate2D c) const { return map->convertCoordinate(c, map.get()); }

  std::shared_ptr<MapView> map;
};

void expectNear(Point a, Point b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 0.01) << what;
  EXPECT_NEAR(a.y, b.y, 0.01) << what;
}

// One basemap is kept while the region moves, so what changes between the drawings is where the
// map looks.
TEST_F(MapBasemapTest, LinesRunThroughTheirStationsInTheirColourOnlyWhereTheMapLooks) {
  // 4 km centred on Tokyo reaches 2 km north, just enough to take in Akihabara at about 1.9 km.
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 4000, 4000));
  // Asked before this test first calls sharedManager(), while there is no basemap.
  EXPECT_EQ(MapBasemap::existing(), nullptr);
  EXPECT_TRUE(draw().empty()) << "without a basemap the map shows its grid alone";

  MapBasemap::sharedManager().setContent({{kRed, {kTokyo, kKanda, kAkihabara}}, {kBlue, {kShinOsaka, kEsaka}}}, {});
  std::vector<Stroke> seen = draw();
  ASSERT_EQ(seen.size(), 1u) << "the Osaka line is far outside the view";
  EXPECT_EQ(seen[0].color, colorText(kRed));
  // Three stations make two pieces, both in one stroke.
  ASSERT_EQ(seen[0].pieces.size(), 2u);
  expectNear(seen[0].pieces[0].first, at(kTokyo), "from Tokyo");
  expectNear(seen[0].pieces[0].second, at(kKanda), "to Kanda");
  expectNear(seen[0].pieces[1].first, at(kKanda), "from Kanda");
  expectNear(seen[0].pieces[1].second, at(kAkihabara), "to Akihabara");

  map->setRegion(ui::coordinateRegionMakeWithDistance(kShinOsaka, 4000, 4000));
  seen = draw();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].color, colorText(kBlue));

  // A stretch whose two ends lie beyond one side of the view is left out,
  // while the line's other stretch in view is drawn.
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 600, 600));
  // This view reaches 300 m from Tokyo. Kanda and Akihabara are both beyond its north side, so the
  // stretch between them goes, while the one from Tokyo starts at the centre and stays.
  seen = draw();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].pieces.size(), 1u);
  expectNear(seen[0].pieces[0].first, at(kTokyo), "the stretch that starts in view");
}

// Red runs a to b and blue b to a, so a shift taken from each line's own direction would put both
// on the same side. Shifts of 1.5 points either way give a distance of 3 and a sum of 0.
TEST_F(MapBasemapTest, LinesSharingAStretchRunSideBySide) {
  // Two stations on one parallel: the stretch between them is level on the map.
  const LocationCoordinate2D a(35.681236, 139.760000), b(35.681236, 139.770000), c(35.690000, 139.775000);
  MapBasemap::sharedManager().setContent({{kRed, {a, b}}, {kBlue, {b, a}}, {kGreen, {b, c}}}, {});
  map->setRegion(ui::coordinateRegionMakeWithDistance(b, 4000, 4000));
  std::vector<Stroke> seen = draw();
  ASSERT_EQ(seen.size(), 3u);
  const double y = at(a).y;
  // Red's first point is a and blue's is b, but the stretch is level, so both can be measured
  // against the same y.
  const double red = seen[0].pieces.at(0).first.y - y;
  const double blue = seen[1].pieces.at(0).first.y - y;
  // Which line goes on which side is left open, hence the absolute value.
  EXPECT_NEAR(std::fabs(red - blue), 3, 1e-6) << "one line width apart at this scale";
  EXPECT_NEAR(red + blue, 0, 1e-6) << "centred on the stretch, whichever way each line runs it";
  expectNear(seen[2].pieces.at(0).first, at(b), "a stretch of one line is not moved");
}

// Names are placed by rank, not in the order given, and one that finds no room on either side is
// left out. The two neighbours share one point about a metre from Tokyo: the first name takes the
// right, 丸の内 with rank 3 the left, and 大手町 with rank 1 gets nothing. 新大阪 ranks highest but is out
// of view, so it takes no place.
TEST_F(MapBasemapTest, NamesWhereTheZoomLeavesRoomHighestRankFirstNeverOverlapping) {
  const LocationCoordinate2D nextDoor(kTokyo.latitude + 0.00001, kTokyo.longitude);
  MapBasemap& basemap = MapBasemap::sharedManager();
  basemap.setContent({}, {{kYurakucho, "有楽町", 2},
                          {nextDoor, "丸の内", 3},
                          {kTokyo, "東京", 5},
                          {nextDoor, "大手町", 1},
                          {kShinOsaka, "新大阪", 9}});
  struct Case {
    double side;  // metres across the square map
    std::vector<std::string> names;
  } cases[] = {
      // Tokyo's name on its right, the next station's on its left, the third
      // has no room; 有楽町 is outside a map 1 km across.
      {1000, {"東京", "丸の内"}},
      {5000, {"東京", "丸の内", "有楽町"}},
      // 320 points over 20 km: below the scale that names stations.
      {20000, {}},
      {1024000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, c.side, c.side));
    const std::vector<ui::BasemapLabel> labels = basemap.labels(*map);
    std::vector<std::string> names;
    for (const auto& l : labels) names.push_back(l.name);
    EXPECT_EQ(names, c.names);
    // Compares each pair of placed names once.
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        EXPECT_FALSE(labels[i].frame.intersects(labels[j].frame)) << labels[i].name << " / " << labels[j].name;
      }
    }
    // What is drawn is what was placed, in the basemap's font.
    ui::RecordingGraphicsContext ctx;
    map->drawRect(ctx, map->bounds());
    // Also covers the far zooms: with no labels, no text may be drawn.
    ASSERT_EQ(ctx.texts().size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(ctx.texts()[i].text, labels[i].name);
      EXPECT_EQ(ctx.texts()[i].rect, labels[i].frame);
      EXPECT_EQ(ctx.texts()[i].style.font, basemap.labelFont());
    }
  }
  // The loop ended on the widest region, which has no names, so the close one is set again before
  // looking at positions.
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  const auto labels = basemap.labels(*map);
  ASSERT_FALSE(labels.empty());
  const Point tokyo = at(kTokyo);
  EXPECT_GT(labels[0].frame.minX(), tokyo.x) << "the first name sits right of its station";
  EXPECT_NEAR(labels[0].frame.midY(), tokyo.y, 1);
  EXPECT_LT(labels[1].frame.maxX(), tokyo.x) << "the next, crowded on the right, goes left";
  EXPECT_DOUBLE_EQ(labels[0].frame.width(), 20) << "two characters of the fixed metrics";

  // A station near the map's right edge is named on its left, on the map.
  const LocationCoordinate2D nearTheEdge = map->convertPoint(Point(310, 160), map.get());
  // Replaces the earlier names, so just one is left. Its station is 10 points from the right edge
  // of 320, too few for a name that is wider than the 20 points of two characters, so it must end
  // at or before 310.
  basemap.setContent({}, {{nearTheEdge, "日本橋", 1}});
  const auto edge = basemap.labels(*map);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_LE(edge[0].frame.maxX(), 310);
  EXPECT_GE(edge[0].frame.minX(), 0);
}

// Strokes come back in drawing order, so the basemap's red line first and the overlay's green one
// second means that the overlay lies on top.
TEST_F(MapBasemapTest, BasemapIsDrawnUnderTheScreensOverlays) {
  struct Lines : ui::MapViewDelegate {
    std::shared_ptr<ui::OverlayRenderer> mapViewRendererForOverlay(MapView&,
                                                                   const std::shared_ptr<ui::Overlay>& o) override {
      auto r = std::make_shared<ui::PolylineRenderer>(o);
      r->setStrokeColor(kGreen);
      return r;
    }
  } lines;
  map->setDelegate(&lines);
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 4000, 4000));
  MapBasemap::sharedManager().setContent({{kRed, {kTokyo, kKanda}}}, {{kTokyo, "東京", 1}});
  map->addOverlay(ui::Polyline::polylineWithCoordinates({kTokyo, kAkihabara}));
  std::vector<Stroke> seen = draw();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].color, colorText(kRed));
  EXPECT_EQ(seen[1].color, colorText(kGreen));
  // The delegate is a local of this test while the fixture still holds the map, so the map must
  // let go of the pointer before the local is destroyed.
  map->setDelegate(nullptr);
}

}  // namespace
