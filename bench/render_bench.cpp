// Drawing a full 320 x 568 screen at scale 2 (the simulator's demo screen:
// text in several fonts, images with caps, a shadowed rounded panel, custom
// drawing and the bars), beside a plain fill of the same surface so the
// fixed cost of the surface shows. Goal: a frame in under 8 ms.
#include <benchmark/benchmark.h>

#include "Render/FrameBuffer.h"
#include "Render/Renderer.h"
#include "Sim/DemoScreen.h"
#include "Sim/Simulator.h"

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

}  // namespace

BENCHMARK_MAIN();
