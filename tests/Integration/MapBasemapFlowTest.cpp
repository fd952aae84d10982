// The maps' basemap in the running application: the station picker's map
// opened from the picker on the device's location (Tokyo Station) shows the
// shipped lines in their colours and the stations' names when close, none
// when far; a downloaded database without the order of the stations along
// the lines leaves the maps without lines but working.
#include <gtest/gtest.h>

#include <optional>

#include "Base/Sqlite.h"
#include "BuildPaths.h"
#include "Model/VTMyDataManager.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTSelectStationController.h"
#include "PickerTestSupport.h"
#include "Render/Renderer.h"
#include "UI/Image.h"
#include "UI/Keyboard.h"
#include "UI/MapBasemap.h"
#include "UI/Controls.h"

namespace {

constexpr const char* kNewRevision = "2026120101";
// The Ginza line's stretch 日本橋 - 京橋 runs south-east of Tokyo Station;
// no other line shares it, and the screen's lines from the centre to its
// four nearest stations end at its two stations without crossing its middle.
const ui::LocationCoordinate2D kNihombashi(35.682078, 139.773516), kKyobashi(35.676856, 139.770126);
constexpr int kGinzaOrange[] = {255, 149, 0};

struct Rgb {
  int r, g, b;
};
Rgb rgbOf(const ui::Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5), static_cast<int>(c.g * 255 + 0.5), static_cast<int>(c.b * 255 + 0.5)};
}
bool near(Rgb c, const int (&want)[3], int tolerance = 30) {
  return std::abs(c.r - want[0]) <= tolerance && std::abs(c.g - want[1]) <= tolerance &&
         std::abs(c.b - want[2]) <= tolerance;
}
// The core of a name's letters (grey 51, 51, 51); nothing else the map
// shows around the centre is this dark.
bool isInk(Rgb c) { return c.r <= 80 && c.g <= 80 && c.b <= 80; }

class MapBasemapFlowTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(true);
  }
  // The picker as the route-search input opens it for the departure, then its map row.
  VTMapSelectStationController* openMap() {
    sim::installRenderer();
    picker = presentStationPicker(asker);
    return openMapRow(*picker);
  }
  // Taps the stepper's "+" half `times` times, as a finger would.
  static void zoomOut(VTMapSelectStationController& map, int times) {
    ui::Stepper& stepper = *map.stepper();
    const ui::Point plus = stepper.convertPoint(ui::Point(stepper.bounds().width() * 0.75, stepper.bounds().midY()),
                                                nullptr);
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(plus.x)) + " " +
                            std::to_string(static_cast<int>(plus.y)) + "\nwait 0.5"));
    }
  }
  // The window as the screen shows it, two pixels a point.
  std::shared_ptr<ui::Image> picture() { return render::Renderer::snapshot(*app->window(), 2); }
  static Rgb pixel(const ui::Image& image, ui::Point windowPoint) {
    return rgbOf(image.pixelAt(static_cast<int>(2 * windowPoint.x), static_cast<int>(2 * windowPoint.y)));
  }
  // Where the middle of the Ginza line's stretch is in the window.
  static ui::Point ginzaStretch(const ui::MapView& map) {
    const ui::LocationCoordinate2D middle((kNihombashi.latitude + kKyobashi.latitude) / 2,
                                          (kNihombashi.longitude + kKyobashi.longitude) / 2);
    return map.convertCoordinate(middle, nullptr);
  }
  // The name of 東京 where the map places it now, in window points.
  static std::optional<ui::Rect> tokyoLabel(const ui::MapView& map) {
    for (const auto& label : ui::MapBasemap::sharedManager().labels(map)) {
      if (label.name == "東京") return map.convertRect(label.frame, nullptr);
    }
    return std::nullopt;
  }
  static int inkIn(const ui::Image& image, const ui::Rect& r) {
    int ink = 0;
    for (int y = static_cast<int>(2 * r.minY()); y < static_cast<int>(2 * r.maxY()); ++y) {
      for (int x = static_cast<int>(2 * r.minX()); x < static_cast<int>(2 * r.maxX()); ++x) {
        if (isInk(rgbOf(image.pixelAt(x, y)))) ++ink;
      }
    }
    return ink;
  }

  std::shared_ptr<StationAsker> asker = std::make_shared<StationAsker>();
  std::shared_ptr<VTSelectStationController> picker;
};

}  // namespace

TEST_F(MapBasemapFlowTest, ThePickersMapShowsTheLinesAndNamesTheStationsOnlyWhenClose) {
  launch();
  VTMapSelectStationController* screen = openMap();
  ASSERT_NE(screen, nullptr);
  ui::MapView& map = *screen->mapView();
  ASSERT_EQ(screen->stationList()[0]["name"].string(), "東京");

  // 1000 m across: the Ginza line in its colour between its two stations.
  auto close = picture();
  const ui::Point stretch = ginzaStretch(map);
  ASSERT_TRUE(map.bounds().contains(map.convertPointFrom(stretch, nullptr)));
  const Rgb seen = pixel(*close, stretch);
  EXPECT_TRUE(near(seen, kGinzaOrange)) << seen.r << "," << seen.g << "," << seen.b;
  // Tokyo Station's name beside it, drawn in letters.
  const std::optional<ui::Rect> label = tokyoLabel(map);
  ASSERT_TRUE(label);
  EXPECT_GT(inkIn(*close, *label), 10);

  // 16 km across: the names are gone.
  zoomOut(*screen, 4);
  ASSERT_DOUBLE_EQ(screen->stepper()->value(), 5);
  EXPECT_LT(ui::MapBasemap::scale(map), ui::MapBasemap::kLabelScale);
  EXPECT_TRUE(ui::MapBasemap::sharedManager().labels(map).empty());
  EXPECT_EQ(inkIn(*picture(), *label), 0);
}

TEST_F(MapBasemapFlowTest, ADownloadedDatabaseWithoutTheLinesOrderLeavesTheMapsWorkingWithoutLines) {
  // The gateway serves a newer database that has no order of stations.
  base::Paths::ensureContainer();
  const std::string older = base::Paths::join(base::Paths::tmp(), "without-order.db");
  base::files::remove(older);
  ASSERT_TRUE(base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db", older));
  {
    auto db = base::sql::Database::open(older, base::sql::Database::Mode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(std::string("DROP TABLE rosen_station; DROP TABLE rosen_line;"
                                     "UPDATE revision SET revision = '") +
                         kNewRevision + "' WHERE \"table\" = 'ver2';"));
  }
  gateway.updateSettings([&](gateway::Settings& s) {
    s.revision = kNewRevision;
    s.databasePath = older;
  });

  // Launched on the shipped database (with its lines), the daily check
  // downloads the new one.
  launch();
  ASSERT_TRUE(runUntil([] { return VTSQLiteManager::sharedManager().getLocalDataRevision() == kNewRevision; }));
  EXPECT_TRUE(ui::MapBasemap::sharedManager().lines().empty()) << "redrawn from the downloaded database";
  EXPECT_FALSE(ui::MapBasemap::sharedManager().stations().empty());

  VTMapSelectStationController* screen = openMap();
  ASSERT_NE(screen, nullptr);
  ui::MapView& map = *screen->mapView();
  EXPECT_EQ(screen->stationList()[0]["name"].string(), "東京");
  auto shown = picture();
  const Rgb seen = pixel(*shown, ginzaStretch(map));
  EXPECT_FALSE(near(seen, kGinzaOrange)) << "no line drawn";
  const std::optional<ui::Rect> label = tokyoLabel(map);
  ASSERT_TRUE(label) << "the stations are still named";
  EXPECT_GT(inkIn(*shown, *label), 10);
}
