// Drawing a full 320 x 568 screen at scale 2 (the simulator's demo screen:
// text in several fonts, images with caps, a shadowed rounded panel, custom
// drawing and the bars), beside a plain fill of the same surface so the
// fixed cost of the surface shows. Goal: a frame in under 8 ms.
//
// A map frame as a drag redraws it, over the basemap of the shipped
// database (lines, station rings and names), at three zooms. Goal: under
// 4 ms, so that a dragged map keeps the frame rate (about 0.4 ms at 1 km
// across, 2 ms at 8 km with some twenty names, 0.6 ms over all Japan).
#include <benchmark/benchmark.h>

#include <string>

#include "Base/SharedManager.h"
#include "BuildPaths.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTBasemap.h"
#include "Render/FrameBuffer.h"
#include "Render/Renderer.h"
#include "Sim/DemoScreen.h"
#include "Sim/Simulator.h"
#include "UI/MapBasemap.h"
#include "UI/MapView.h"

namespace {

constexpr int kWidth = 640, kHeight = 1136;

void BM_PlainFill(benchmark::State& state) {
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (auto _ : state) {
    frame.fill(ui::Color::fromRGB255(239, 239, 244));
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

// One window frame: the same surface reused, as the simulator draws.
void BM_DemoScreenFrame(benchmark::State& state) {
  sim::installRenderer();
  auto demo = sim::makeDemoScreen();
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (auto _ : state) {
    frame.draw(*demo->root, ui::Color::black());
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_DemoScreenFrame)->Unit(benchmark::kMillisecond);

// A snapshot: a fresh surface each time and the copy into a ui::Image.
void BM_DemoScreenSnapshot(benchmark::State& state) {
  sim::installRenderer();
  auto demo = sim::makeDemoScreen();
  for (auto _ : state) {
    auto image = render::Renderer::snapshot(*demo->root);
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(BM_DemoScreenSnapshot)->Unit(benchmark::kMillisecond);

// The map of the station picker (320 x 260 points) on Tokyo Station, its
// square side in metres as the argument; every frame moves it a little, as
// a drag does.
void BM_MapFrameOverTheBasemap(benchmark::State& state) {
  sim::installRenderer();
  auto database = VTSQLiteManager::create(std::string(build::kBuildResourceDir) + "/localdata.db");
  VTBasemap::fill(*database);
  auto map = std::make_shared<ui::MapView>(ui::Rect(0, 0, 320, 260));
  const ui::LocationCoordinate2D tokyo(35.681236, 139.767125);
  const double side = static_cast<double>(state.range(0));
  map->setRegion(ui::coordinateRegionMakeWithDistance(tokyo, side, side));
  render::FrameBuffer frame(640, 520, 2);
  int step = 0;
  for (auto _ : state) {
    // East of Tokyo Station by up to a sixth of the view's width.
    const double shift = side * 1e-7 * (step++ % 20);
    map->setCenterCoordinate(ui::LocationCoordinate2D(tokyo.latitude, tokyo.longitude + shift));
    frame.draw(*map, ui::Color::black());
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["names"] = static_cast<double>(ui::MapBasemap::sharedManager().labels(*map).size());
  base::SharedManagers::resetAll();
}
BENCHMARK(BM_MapFrameOverTheBasemap)->Arg(1000)->Arg(8000)->Arg(1024000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
