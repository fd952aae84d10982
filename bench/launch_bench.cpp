// A cold launch to the first drawn frame, headless: the shipped database
// installed, the saved-data store opened, the window and the five tabs
// built, the first layout pass and the first picture of the screen (a
// snapshot at scale 2). Its budget is one frame, 16.7 ms of CPU. The
// settings the launch changes are written on the run loop's turn after the
// frame, between iterations here, untimed. Beside it in the same run the
// older way: those settings written in the timed turn (as one write; they
// were written through, two synced files per change), and the picture drawn
// into a surface and copied out of it.
//
// The saved-data store opened as a launch opens it, full: every history and
// saved list at its limit (20 entries each, 160 entries and their 120 stored
// replies: routes, station and bus timetables of the route engine, 5.3 MB),
// beside the same open without SQLite's quick check and the check alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Application/VTAppDelegate.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Base/UserDefaults.h"
#include "BuildPaths.h"
#include "Engine.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"
#include "Render/FrameBuffer.h"
#include "Render/PngImageProvider.h"
#include "Render/Renderer.h"
#include "Sim/Simulator.h"
#include "UI/Application.h"

namespace {

// settingsInTheTurn: the launch's settings written before the frame;
// copiedPicture: the picture drawn into a surface, then copied into an image.
void coldLaunchToFirstFrame(benchmark::State& state, bool settingsInTheTurn, bool copiedPicture) {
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
    if (settingsInTheTurn) base::UserDefaults::standard().endHold();
    std::shared_ptr<ui::Image> frame;
    if (copiedPicture) {
      ui::View& window = *app->window();
      window.layoutIfNeeded();
      const int width = static_cast<int>(window.bounds().width() * 2), height = static_cast<int>(window.bounds().height() * 2);
      render::FrameBuffer surface(width, height, 2);
      surface.draw(window, ui::Color::clear());
      ui::Image::Pixels pixels(static_cast<std::size_t>(width) * height * 4);
      for (int y = 0; y < height; ++y) {
        render::straightRgbaFromCairo(surface.data() + static_cast<std::size_t>(y) * surface.stride(),
                                      pixels.data() + static_cast<std::size_t>(y) * width * 4, width, false);
      }
      frame = ui::Image::imageWithPixels(width, height, 2, std::move(pixels));
    } else {
      frame = render::Renderer::snapshot(*app->window(), 2);
    }
    benchmark::DoNotOptimize(frame);

    state.PauseTiming();
    // The settings land between iterations, untimed (on the phone, after the
    // frame), as the app's end writes them.
    const bool waited = base::UserDefaults::standard().hasUnwrittenChanges();
    app->applicationWillTerminate(ui::Application::shared());
    state.counters["settings_waited"] = waited ? 1 : 0;
    ui::Application::shared().setDelegate(nullptr);
    app.reset();
    state.ResumeTiming();
  }
}

void BM_ColdLaunchToFirstFrame(benchmark::State& state) { coldLaunchToFirstFrame(state, false, false); }
BENCHMARK(BM_ColdLaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
// Baselines in the same run: the settings written before the frame; and
// that with the picture copied out of a surface.
void BM_ColdLaunchToFirstFrameSettingsWritten(benchmark::State& state) { coldLaunchToFirstFrame(state, true, false); }
BENCHMARK(BM_ColdLaunchToFirstFrameSettingsWritten)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_ColdLaunchToFirstFrameSettingsWrittenPictureCopied(benchmark::State& state) {
  coldLaunchToFirstFrame(state, true, true);
}
BENCHMARK(BM_ColdLaunchToFirstFrameSettingsWrittenPictureCopied)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- The saved-data store, full ------------------------------------------------------------

using gateway::engine::Engine;

base::Value engineReply(const Engine& engine, const char* fc, const gateway::engine::Params& params) {
  return base::json::parse(engine.answer(fc, params).value_or(""));
}

// Fills every list of the store to its limit with the engine's replies, as
// the screens record and save them; answers the size of the file.
std::uintmax_t fillStore(const Engine& engine) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const auto& stations = engine.network().stations;
  const int limit = VTMyDataManager::kListLimit;
  const int step = static_cast<int>(stations.size()) / (limit + 1);
  for (int i = 0; i < limit; ++i) {
    const auto& from = stations[static_cast<std::size_t>(i * step)];
    const auto& to = stations[static_cast<std::size_t>((i + limit / 2) * step % static_cast<int>(stations.size()))];
    auto station = [](const auto& s) {
      return base::Value::dictionary({{"name", s.name}, {"code", std::to_string(s.code)}});
    };
    const base::Value condition =
        base::Value::dictionary({{"stationFrom", station(from)}, {"stationTo", station(to)}, {"TM", "0830"}});
    const base::Value request = base::Value::dictionary(
        {{"FC", "100"}, {"SF", std::to_string(from.code)}, {"ST", std::to_string(to.code)}, {"DT", "20251208"},
         {"TM", "0830"}, {"SR", "0"}});
    gateway::engine::Params params;
    for (const auto& [k, v] : request.dict().entries()) params.emplace(k, v.string());
    const base::Value route = engineReply(engine, "100", params);
    data.recordTransitConditionHistory(condition);
    data.recordTransitResultHistory(condition, request, route);
    auto savedCondition = data.insertNewForTransitConditionBookmark();
    savedCondition->setDataDictonary(condition);
    auto savedRoute = data.insertNewForTransitResultBookmark();
    savedRoute->setConditionDictionary(condition);
    savedRoute->setParamsDictionary(request);
    savedRoute->setResultDictionary(route, request);

    // The first direction of the first line at the departure station.
    const base::Value directions = engineReply(engine, "301", {{"SF", from.name}});
    const base::Value& line = directions["trainDoc"]["timetableStationInfoList"]["timetableStationInfo"][0]
                                        ["lineStationInfoList"]["lineStationInfo"][0];
    const std::string direction = line["direction"][0]["~A"]["code"].text();
    const base::Value timetableRequest = base::Value::dictionary(
        {{"FC", "300"}, {"SF", std::to_string(from.code)}, {"D", direction}, {"DT", "20251208"}});
    const base::Value timetable =
        engineReply(engine, "300", {{"SF", std::to_string(from.code)}, {"D", direction}, {"DT", "20251208"}});
    data.recordTimetableResultHistory(timetableRequest, timetable);
    auto savedTimetable = data.insertNewForTimetableResultBookmark();
    savedTimetable->setParamsDictionary(timetableRequest);
    savedTimetable->setResultDictionary(timetable);
    data.saveContext();
  }
  // Bus timetables: each stop, route and direction the buses leave from.
  int buses = 0;
  for (const auto& stop : engine.network().busStops) {
    const base::Value lines = engineReply(engine, "501", {{"SF", stop.code}});
    for (const base::Value& line : lines["trainDoc"]["lineList"]["line"].items()) {
      for (const base::Value& direction : line["directionList"]["direction"].items()) {
        if (buses == limit) break;
        const base::Value request =
            base::Value::dictionary({{"FC", "500"}, {"SF", stop.code}, {"LF", line["code"]["~T"].text()},
                                     {"D", direction["code"]["~T"].text()}, {"DT", "20251208"}});
        gateway::engine::Params params;
        for (const auto& [k, v] : request.dict().entries()) params.emplace(k, v.string());
        const base::Value timetable = engineReply(engine, "500", params);
        data.recordBusTimetableResultHistory(request, timetable);
        auto saved = data.insertNewForBusTimetableResultBookmark();
        saved->setParamsDictionary(request);
        saved->setResultDictionary(timetable);
        data.saveContext();
        ++buses;
      }
    }
  }
  return std::filesystem::file_size(VTCoreDataManager::sharedManager().storePath());
}

struct FullStore {
  std::string path;
  std::uintmax_t bytes = 0;
};

const FullStore& fullStore() {
  static const FullStore store = [] {
    const std::string home = (std::filesystem::temp_directory_path() / "vt-store-bench").string();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    setenv("VELORA_HOME", home.c_str(), 1);
    base::RunLoop::main().bindToCurrentThread();
    base::useVirtualClock(base::RealClock().now());
    VTCoreDataManager::setModelName("VeloraTransit");
    auto engine = Engine::shared(std::string(build::kBuildResourceDir) + "/timetable.tsv");
    FullStore s;
    if (!engine) return s;
    s.bytes = fillStore(*engine);
    s.path = VTCoreDataManager::sharedManager().storePath();
    base::SharedManagers::resetAll();
    return s;
  }();
  return store;
}

void reportStore(benchmark::State& state, const FullStore& store) {
  state.counters["store_MB"] = static_cast<double>(store.bytes) / 1e6;
  for (const char* list : {"TransitResultHistory", "TimetableResultBookmark", "BusTimetableResultHistory"}) {
    state.counters[list] = static_cast<double>(VTCoreDataManager::sharedManager().countForEntityNmae(list));
  }
}

// The store's open as the launch's first use of it makes it.
void BM_OpenFullStore(benchmark::State& state) {
  const FullStore& store = fullStore();
  if (store.path.empty()) return state.SkipWithError("no timetable");
  for (auto _ : state) {
    state.PauseTiming();
    base::SharedManagers::resetAll();
    state.ResumeTiming();
    benchmark::DoNotOptimize(VTCoreDataManager::sharedManager().isStoreOpen());
  }
  reportStore(state, store);
}
BENCHMARK(BM_OpenFullStore)->Unit(benchmark::kMillisecond);

// The same open without the check: the file opened, its model version and
// schema read.
void BM_OpenFullStoreWithoutCheck(benchmark::State& state) {
  const FullStore& store = fullStore();
  if (store.path.empty()) return state.SkipWithError("no timetable");
  for (auto _ : state) {
    auto db = base::sql::Database::open(store.path, base::sql::Database::Mode::ReadWrite);
    if (!db) return state.SkipWithError("the store does not open");
    auto version = db->prepare("PRAGMA user_version");
    auto schema = db->prepare("SELECT count(*) FROM sqlite_master");
    benchmark::DoNotOptimize(version && version->step() && schema && schema->step());
  }
  reportStore(state, store);
}
BENCHMARK(BM_OpenFullStoreWithoutCheck)->Unit(benchmark::kMillisecond);

// SQLite's quick check of the same file, alone.
void BM_QuickCheckFullStore(benchmark::State& state) {
  const FullStore& store = fullStore();
  if (store.path.empty()) return state.SkipWithError("no timetable");
  for (auto _ : state) {
    auto db = base::sql::Database::open(store.path, base::sql::Database::Mode::ReadWrite);
    benchmark::DoNotOptimize(db && db->quickCheck());
  }
  reportStore(state, store);
}
BENCHMARK(BM_QuickCheckFullStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
