// The route result, from the gateway's bytes to pixels.
//
// BM_ReplyToFirstPage: a ~300 KB route reply (the engine's own routes from
// 国分寺 to 大阪空港 at several hours of one day, in one document) reaches a
// result screen as the network manager hands it over: parsed, checked,
// fare positions corrected, the page shown and its neighbour made, and the
// first page drawn at scale 2 (the history and last-result writes wait for
// the run loop's next turn, the other pages for idle turns). Beside it in
// the same run the older way: every page made at once, and with the writes.
// BM_RawParse and BM_JsonToValue take the same bytes in the same run.
//
// BM_TimelineScrollFrame: the route timeline of a full day of routes (05:00
// to past midnight), one frame of the screen drawn at each step of a scroll
// down the chart; the chart and its columns draw in tiles. Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "BuildPaths.h"
#include "Engine.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Network/VTNetworkRequestQueue.h"
#include "RawParse.h"
#include "Render/FrameBuffer.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitResultWriter.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "Sim/Simulator.h"
#include "UI/Window.h"

namespace {

constexpr int kWidth = 640, kHeight = 1136;

// The routes of one reply per departure hour, renumbered into one document.
std::string dayOfRoutes(const std::vector<std::string>& hours, std::size_t targetBytes) {
  auto engine = gateway::engine::Engine::shared(std::string(build::kBuildResourceDir) + "/timetable.tsv");
  if (!engine) return {};  // no compiled timetable in this build
  base::Value merged;
  base::Value routes = base::Value::array();
  int group = -1;
  std::size_t bytes = 0;
  for (const std::string& hour : hours) {
    gateway::engine::Params p{{"FC", "100"}, {"SF", "20043"}, {"ST", "20142"}, {"DT", "20250602"},
                              {"TM", hour},  {"SR", "0"},     {"PN", "8"}};
    const std::string body = engine->answer("100", p).value_or("");
    bytes += body.size();
    base::Value doc = base::json::parse(body);
    base::Value list = doc.child("trainDoc").child("routeList").take("route");
    if (merged.isAbsent()) merged = std::move(doc);
    for (base::Value& route : list.mutableItems()) {
      if (route["suggestInfo"]["position"]["~T"].text() != "sub") ++group;
      route.child("suggestInfo").child("routeGroup").set("~T", std::to_string(group));
      routes.append(std::move(route));
    }
    if (bytes >= targetBytes) break;
  }
  merged.child("trainDoc").child("routeList").set("route", std::move(routes));
  return base::json::write(merged);
}

const std::string& reply() {
  static const std::string r = dayOfRoutes({"0600", "0700", "0800", "0900", "1000"}, 300 * 1000);
  return r;
}

void BM_RawParse(benchmark::State& state) {
  const std::string& doc = reply();
  if (doc.empty()) return state.SkipWithError("no timetable in this build");
  rawParse(state, doc);
  state.counters["reply_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);

void BM_JsonToValue(benchmark::State& state) {
  if (reply().empty()) return state.SkipWithError("no timetable in this build");
  for (auto _ : state) {
    base::Value v = base::json::parse(reply());
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_JsonToValue)->Unit(benchmark::kMillisecond);

// A result screen in a key window that the reply is handed to, as the
// network manager hands it; it shows a stored result first, so that loading
// it sends nothing.
struct ReplyScreen {
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  std::shared_ptr<VTTransitResultController> screen = std::make_shared<VTTransitResultController>();
  std::shared_ptr<VTNetworkRequestQueue> request;

  ReplyScreen() {
    sim::installRenderer();
    VTCoreDataManager::setModelName("VeloraTransit");
    VTSQLiteManager::formatDataBase();
    screen->setResult(base::json::parse(R"({"trainDoc":{"~A":{"status":"0"}}})"));
    screen->setParams(base::Value::dictionary({{"FC", "100"}, {"SF", "20043"}, {"ST", "20142"}}));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    request = VTNetworkRequestQueue::getRequestQueueWithURLString("", screen, "TRANSIT_REQUEST");
  }
};

// everyPage: every page made before the frame, as the screen did before it
// made the pages the user cannot reach yet later; the writes still wait.
// flushWrites: the history and last-result writes in the timed turn too.
void replyToFirstPage(benchmark::State& state, bool everyPage, bool flushWrites) {
  if (reply().empty()) return state.SkipWithError("no timetable in this build");
  ReplyScreen shown;
  auto& [window, screen, request] = shown;
  render::FrameBuffer frame(kWidth, kHeight, 2);
  std::size_t pages = 0, made = 0;
  for (auto _ : state) {
    screen->httpResponse(reply(), request);
    if (everyPage) screen->routeViewControllers();
    window->layoutIfNeeded();
    frame.draw(*window, ui::Color::white());
    benchmark::DoNotOptimize(frame.data());
    if (flushWrites) VTTransitResultWriter::sharedManager().flush();
    state.PauseTiming();
    pages = screen->pageCount();
    made = 0;
    for (std::size_t i = 0; i < pages; ++i) made += screen->isPageMade(i) ? 1 : 0;
    // The writes of this reply land between iterations, untimed (on the
    // phone, after the frame), unless they are measured.
    VTTransitResultWriter::sharedManager().flush();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pages_made"] = static_cast<double>(made);
  state.counters["reply_bytes"] = static_cast<double>(reply().size());
  base::RunLoop::main().reset();
}

// What the user waits for: the reply to its first drawn page.
void BM_ReplyToFirstPage(benchmark::State& state) { replyToFirstPage(state, false, false); }
BENCHMARK(BM_ReplyToFirstPage)->Unit(benchmark::kMillisecond);
// Baselines in the same run: every page made at once; and that with the writes.
void BM_ReplyToFirstPageEveryPageMade(benchmark::State& state) { replyToFirstPage(state, true, false); }
BENCHMARK(BM_ReplyToFirstPageEveryPageMade)->Unit(benchmark::kMillisecond);
void BM_ReplyToFirstPageEveryPageMadeAndWritten(benchmark::State& state) { replyToFirstPage(state, true, true); }
BENCHMARK(BM_ReplyToFirstPageEveryPageMadeAndWritten)->Unit(benchmark::kMillisecond);

// A swipe to the next page right after the reply: the frame that shows
// page 2 makes page 3, its new neighbour, when no idle turn made it before.
void BM_SwipeToNextPage(benchmark::State& state) {
  if (reply().empty()) return state.SkipWithError("no timetable in this build");
  ReplyScreen shown;
  auto& [window, screen, request] = shown;
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (auto _ : state) {
    state.PauseTiming();
    screen->httpResponse(reply(), request);
    screen->mainScrollView()->setContentOffset(ui::Point(0, 0), false);
    window->layoutIfNeeded();
    frame.draw(*window, ui::Color::white());
    VTTransitResultWriter::sharedManager().flush();
    state.ResumeTiming();
    screen->mainScrollView()->setContentOffset(ui::Point(VTTransitResultController::kPageWidth, 0), false);
    window->layoutIfNeeded();
    frame.draw(*window, ui::Color::white());
    benchmark::DoNotOptimize(frame.data());
  }
  base::RunLoop::main().reset();
}
BENCHMARK(BM_SwipeToNextPage)->Unit(benchmark::kMillisecond);

void BM_TimelineScrollFrame(benchmark::State& state) {
  sim::installRenderer();
  VTSQLiteManager::formatDataBase();
  static const std::string day = dayOfRoutes({"0500", "0800", "1100", "1400", "1700", "2000", "2300"}, 1 << 30);
  if (day.empty()) return state.SkipWithError("no timetable in this build");
  const base::Value doc = base::json::parse(day);
  auto list = std::make_shared<VTTransitRouteListViewController>();
  list->setSubRouteIds(std::vector<std::int64_t>(VTTrainDocManager::routeListForResult(doc).size(), 0));
  list->setResult(doc);
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  window->setRootViewController(list);
  window->makeKeyAndVisible();
  ui::ScrollView& chart = *list->timeLineScrollView();
  render::FrameBuffer frame(kWidth, kHeight, 2);
  const double end = std::max(0.0, chart.contentSize().height - chart.bounds().height());
  double y = 0;
  for (auto _ : state) {
    // A finger's scroll: 37 points a frame down the day, then back to the top.
    y = y + 37 > end ? 0 : y + 37;
    chart.setContentOffset(ui::Point(chart.contentOffset().x, y));
    window->layoutIfNeeded();
    frame.draw(*window, ui::Color::white());
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["columns"] = static_cast<double>(list->routeButtons().size());
  state.counters["chart_points"] = list->timeHeight();
}
BENCHMARK(BM_TimelineScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A container of its own: the history and the last result are written.
  const std::string home = "/tmp/vt-route-result-bench";
  base::files::createDirectories(home);
  setenv("VELORA_HOME", home.c_str(), 1);
  base::useVirtualClock(base::Date::now());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  base::SharedManagers::resetAll();
  return 0;
}
