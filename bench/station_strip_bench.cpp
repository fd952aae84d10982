// The landscape station strip's content for a route of 20 stations (a
// departure, 18 stations passed, the arrival: 1410 points, two 1280-point
// tiles), every tile drawn at scale 2: one thread after the other against
// the renderer's tile workers, in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Render/FrameBuffer.h"
#include "Render/TileWorkers.h"
#include "RouteDetail/VTTransitStationListContentView.h"
#include "Sim/Simulator.h"

namespace {

base::Value text(const std::string& t) { return base::Value::dictionary({{"~T", t}}); }

// Numbers are stored as text without padding: 8:05 becomes "8" and "5".
base::Value timeNode(int hour, int minute) {
  return base::Value::dictionary({{"hour", text(std::to_string(hour))}, {"min", text(std::to_string(minute))}});
}

base::Value point(const std::string& name, int hour, int minute) {
  base::Value p = base::Value::dictionary();
  p.set("stationName", text(name));
  p.set("date", base::Value::dictionary({{"year", text("2025")}, {"month", text("6")}, {"day", text("2")}}));
  p.set("time", timeNode(hour, minute));
  return p;
}

// Two legs: 10 and 9 slots and the arrival; some names take two columns.
base::Value route20() {
  // Leg 0 passes nine stations (i below 10) and leg 1 eight (i below 9); with two departures and
  // the final arrival that makes 9 + 8 + 2 + 1 = 20.
  base::Value lines = base::Value::array();
  for (int legIndex = 0; legIndex < 2; ++legIndex) {
    base::Value leg = base::Value::dictionary();
    leg.set("~A", base::Value::dictionary({{"groupId", std::to_string(legIndex)}}));
    leg.set("lineName", text("山手線"));
    leg.set("railKind", text("電車"));
    // Minutes since midnight, split again by / 60 and % 60: leg 1 starts at 510, which is 8:30,
    // five minutes after leg 0 arrives at 8:25.
    const int start = 8 * 60 + legIndex * 30;
    leg.set("stationFrom", point("駅名の長い乗換駅（東口）" + std::to_string(legIndex), start / 60, start % 60));
    base::Value passed = base::Value::array();
    for (int i = 1; i < (legIndex == 0 ? 10 : 9); ++i) {
      base::Value entry = base::Value::dictionary();
      entry.set("~A", base::Value::dictionary({{"type", i % 3 == 0 ? "skip" : "stop"}}));
      entry.set("station", base::Value::dictionary({{"stationName", text("センター北ゃ" + std::to_string(i))}}));
      // Every third station is a "skip" and has no time. The others are two minutes apart per
      // index: i = 4 on leg 1 gives 518, or 8:38.
      if (i % 3 != 0) entry.set("time", timeNode((start + 2 * i) / 60, (start + 2 * i) % 60));
      passed.append(std::move(entry));
    }
    leg.set("lineTransitInfoList", base::Value::dictionary({{"lineTransitInfo", std::move(passed)}}));
    leg.set("stationTo", point("終点", (start + 25) / 60, (start + 25) % 60));
    lines.append(std::move(leg));
  }
  base::Value route = base::Value::dictionary();
  route.set("lineList", base::Value::dictionary({{"line", std::move(lines)}}));
  return route;
}

void BM_StationStripAllTiles(benchmark::State& state) {
  sim::installRenderer();
  const bool workers = state.range(0) != 0;
  auto view = std::make_shared<VTTransitStationListContentView>(ui::Rect(0, 0, 568, 320));
  view->setRoute(std::make_shared<const base::Value>(route20()));
  view->layer().setDrawsTilesConcurrently(workers);
  // Read after setRoute, so the buffer fits the bounds the view has with its route, not just the
  // 568 points it was created with. Points are doubled to pixels to match the frame's scale of 2.
  const ui::Size size = view->bounds().size;
  render::FrameBuffer frame(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2), 2);
  for (auto _ : state) {
    // Marks the content as outdated in each iteration, so that the tiles are drawn again instead
    // of being reused from the previous frame.
    view->setNeedsDisplay();
    frame.draw(*view, ui::Color::black());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel(workers ? "tile workers (" + std::to_string(render::TileWorkers::shared().threadCount()) + ")"
                         : "one thread");
  state.counters["width"] = view->totalWidth();
}
// Argument 0 draws on one thread, 1 with the tile workers. Wall time is needed because the default
// CPU time counts the main thread alone and would miss what the workers spend.
BENCHMARK(BM_StationStripAllTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
