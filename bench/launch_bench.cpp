// A cold launch to the first drawn frame, headless: the shipped database
// installed, the saved-data store opened, the window and the five tabs
// built, the first layout pass and the first picture of the screen.
// Goal: under 150 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Application/VTAppDelegate.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Render/Renderer.h"
#include "Sim/Simulator.h"
#include "UI/Application.h"

namespace {

void BM_ColdLaunchToFirstFrame(benchmark::State& state) {
  const std::string home = (std::filesystem::temp_directory_path() / "vt-launch-bench").string();
  setenv("VELORA_HOME", home.c_str(), 1);
  base::RunLoop::main().bindToCurrentThread();
  base::useVirtualClock(base::RealClock().now());
  sim::installRenderer();
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    base::UserDefaults::resetStandard();
    base::SharedManagers::resetAll();
    ui::Application::shared().setDelegate(nullptr);
    ui::Application::shared().reset();
    base::RunLoop::main().reset();
    state.ResumeTiming();

    auto app = std::make_shared<VTAppDelegate>();
    ui::Application::shared().setDelegate(app.get());
    ui::Application::shared().launch(base::Value::dictionary());
    base::RunLoop::main().drain();
    VTMyDataManager::sharedManager().transitResultHistoryArray();
    auto frame = render::Renderer::snapshot(*app->window(), 2);
    benchmark::DoNotOptimize(frame);

    state.PauseTiming();
    ui::Application::shared().setDelegate(nullptr);
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColdLaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
