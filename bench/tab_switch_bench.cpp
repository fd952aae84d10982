// A tap on a tab to the tab's first drawn frame, headless, for a user past
// the first-run guides: the switch, the layout pass and the window drawn at
// scale 2 into a frame buffer that lasts, as the screen's does. A tab's first visit builds its screen; later visits
// show the one built. With no gateway here, a tab that asks for data on its
// first appearance draws its waiting state; the request costs only its
// hand-off to the network thread within the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Application/VTAppDelegate.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "Render/FrameBuffer.h"
#include "Sim/Simulator.h"
#include "UI/Application.h"
#include "Application/VTTabViewController.h"

namespace {

constexpr int kTabs = 5;

// A launched app of a returning user, its first tab shown.
std::shared_ptr<VTAppDelegate> launch() {
  const std::string home = (std::filesystem::temp_directory_path() / "vt-tab-switch-bench").string();
  setenv("VELORA_HOME", home.c_str(), 1);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  base::RunLoop::main().bindToCurrentThread();
  base::useVirtualClock(base::RealClock().now());
  sim::installRenderer();
  ui::Application::shared().setDelegate(nullptr);
  ui::Application::shared().reset();
  base::RunLoop::main().reset();
  base::UserDefaults::resetStandard();
  base::SharedManagers::resetAll();
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
  for (const auto& guide : VTGuideFunction::kGuides) defaults.set(guide.key, base::Value(false));
  auto app = std::make_shared<VTAppDelegate>();
  ui::Application::shared().setDelegate(app.get());
  ui::Application::shared().launch(base::Value::dictionary());
  base::RunLoop::main().drain();
  return app;
}

constexpr int kWidth = 640, kHeight = 1136;

// The tap's work up to the frame on screen.
void switchTo(VTAppDelegate& app, int tab, render::FrameBuffer& frame) {
  app.tabViewController()->setSelectedIndex(tab);
  app.window()->layoutIfNeeded();
  frame.draw(*app.window(), ui::Color::white());
  benchmark::DoNotOptimize(frame.data());
}

void end(std::shared_ptr<VTAppDelegate>& app) {
  base::RunLoop::main().drain();
  ui::Application::shared().setDelegate(nullptr);
  app.reset();
}

// The first visit of the tab given (1-4) after a fresh launch.
void BM_TabSwitchFirstVisit(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (auto _ : state) {
    state.PauseTiming();
    auto app = launch();
    frame.draw(*app->window(), ui::Color::white());
    state.ResumeTiming();
    switchTo(*app, tab, frame);
    state.PauseTiming();
    end(app);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TabSwitchFirstVisit)->DenseRange(1, kTabs - 1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Round the tabs once every tab was visited: each iteration one tap.
void BM_TabSwitchVisited(benchmark::State& state) {
  auto app = launch();
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (int tab = 1; tab < kTabs; ++tab) switchTo(*app, tab, frame);
  base::RunLoop::main().drain();
  int tab = 0;
  for (auto _ : state) {
    switchTo(*app, tab, frame);
    tab = (tab + 1) % kTabs;
  }
  end(app);
}
BENCHMARK(BM_TabSwitchVisited)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
