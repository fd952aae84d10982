// A route page of 12 legs while the user scrolls it: each frame moves the
// table 10 points, lays the page out (rows leaving the screen are reused for
// rows coming in and configured from the document) and draws the whole
// 320 x 568 window at scale 2, as the simulator does. Beside it, the same
// frames laid out without drawing, and a page built from its document to its
// first frame. Goal: a scrolling frame in under 4 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDocManager.h"
#include "Render/FrameBuffer.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "Sim/Simulator.h"
#include "UI/Application.h"
#include "UI/Window.h"

namespace {

std::string node(const std::string& text) { return "{\"~T\":\"" + text + "\"}"; }

std::string point(const std::string& name, int code, int minutes, const char* platform) {
  char time[160];
  std::snprintf(time, sizeof time, "\"time\":{\"hour\":%s,\"min\":%s}", node(std::to_string(minutes / 60)).c_str(),
                node(std::to_string(minutes % 60)).c_str());
  return "{\"~A\":{\"code\":\"" + std::to_string(code) + "\"},\"stationName\":" + node(name) +
         ",\"date\":{\"year\":" + node("2025") + ",\"month\":" + node("6") + ",\"day\":" + node("2") + "}," + time +
         ",\"platformName\":" + node(platform) + ",\"coordinate\":{\"latitude\":" + node("35.681236") +
         ",\"longitude\":" + node("139.767125") + "}}";
}

// Twelve legs: trains with through running, walks, a Shinkansen with its
// charges, a limited express, changes with their change times.
std::string twelveLegRoute() {
  struct Leg {
    int group;
    const char* name;
    const char* railKind;
    const char* palette;
    bool charges;
  } legs[] = {
      {1, "JR京浜東北線", "電車", "0003", false}, {1, "JR東海道線", "電車", "0005", false},
      {2, "徒歩", "徒歩", nullptr, false},          {3, "東京メトロ銀座線", "電車", "0006", false},
      {4, "のぞみ37号", "電車", "0004", true},      {5, "Osaka Metro御堂筋線", "電車", "0008", false},
      {5, "北大阪急行線", "電車", "0009", false},   {6, "徒歩", "徒歩", nullptr, false},
      {7, "特急はるか", "電車", "0002", true},      {8, "JR大阪環状線", "電車", "0001", false},
      {9, "阪急京都線", "電車", "0007", false},     {10, "JR山手線", "電車", "0001", false},
  };
  std::string lines;
  int t = 8 * 60;
  int code = 20001;
  for (const auto& l : legs) {
    if (!lines.empty()) lines += ",";
    const int ride = l.charges ? 47 : 12;
    lines += "{\"~A\":{\"groupId\":\"" + std::to_string(l.group) + "\"},\"lineName\":" + node(l.name) +
             ",\"railKind\":" + node(l.railKind) + ",\"kind\":" + node("快速") + ",\"boundFor\":" + node("大船") +
             (l.palette ? ",\"sectionPalette\":" + node(l.palette) : std::string()) +
             ",\"stationFrom\":" + point("駅" + std::to_string(code), code, t, "3") +
             ",\"stationTo\":" + point("駅" + std::to_string(code + 1), code + 1, t + ride, "4") +
             ",\"basicFare\":" + node("1340") + ",\"basicFareIc\":" + node("1336") +
             ",\"changeTimeList\":{\"changeTime\":[{\"~A\":{\"type\":\"real\"},\"hour\":" + node("0") + ",\"min\":" +
             node("4") + "}]}" +
             (l.charges ? ",\"railKindNote\":" + node("新幹線") +
                              ",\"chargeInfoList\":{\"chargeInfo\":[{\"~A\":{\"default\":\"true\"},\"chargeType\":" +
                              node("自由席") + ",\"charge\":" + node("4960") +
                              "},{\"~A\":{\"default\":\"false\"},\"chargeType\":" + node("指定席") + ",\"charge\":" +
                              node("5810") + "}]}"
                        : std::string()) +
             "}";
    t += ride + 6;
    ++code;
  }
  return "{\"trainDoc\":{\"~A\":{\"status\":\"0\"},\"condition\":{\"stationFrom\":{\"~A\":{\"code\":\"20001\"}},"
         "\"stationTo\":{\"~A\":{\"code\":\"20013\"}}},\"routeList\":{\"route\":[{\"suggestInfo\":{\"position\":" +
         node("main") + ",\"routeGroup\":" + node("0") + "},\"time\":{\"hour\":" + node("6") + ",\"min\":" + node("2") +
         "},\"transfer\":" + node("9") + ",\"fare\":" + node("24590") + ",\"fareIc\":" + node("24580") +
         ",\"lineList\":{\"line\":[" + lines + "]}}]}}}";
}

struct Scene {
  base::Value doc;
  base::Value effective;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<VTTransitRouteViewController> page;
};

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string home = (std::filesystem::temp_directory_path() / "vt-route-page-bench").string();
  setenv("VELORA_HOME", home.c_str(), 1);
  base::RunLoop::main().bindToCurrentThread();
  base::useVirtualClock(base::RealClock().now());
  sim::installRenderer();
  VTSQLiteManager::formatDataBase();
}

void show(Scene& s) {
  s.window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  s.page = std::make_shared<VTTransitRouteViewController>(ui::Rect(0, 0, 320, 568), 0, &s.doc);
  s.page->setEffective(&s.effective);
  s.window->addSubview(s.page->sharedView());
  s.page->tableView()->reloadData();
  s.window->layoutIfNeeded();
}

Scene scene() {
  prepare();
  Scene s;
  s.doc = VTTrainDocManager::correctsFarePosition(base::json::parse(twelveLegRoute()));
  s.effective = VTTrainDocManager::checkEffective(s.doc, false);
  show(s);
  return s;
}

// One iteration is one frame; the page runs top to bottom and starts over.
void scroll(benchmark::State& state, bool draw) {
  Scene s = scene();
  ui::TableView& table = *s.page->tableView();
  render::FrameBuffer frame(640, 1136, 2);
  const double top = table.minimumContentOffset().y;
  const double bottom = table.maximumContentOffset().y;
  double y = top;
  for (auto _ : state) {
    y = y + 10 > bottom ? top : y + 10;
    table.setContentOffset(ui::Point(0, y));
    s.window->layoutIfNeeded();
    if (draw) frame.draw(*s.window, ui::Color::fromRGB255(239, 239, 244));
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["rows"] = table.numberOfRowsInSection(0);
  state.counters["frames_per_sweep"] = (bottom - top) / 10;
}

void BM_RoutePageScrollFrame(benchmark::State& state) { scroll(state, true); }
BENCHMARK(BM_RoutePageScrollFrame)->Unit(benchmark::kMillisecond);

void BM_RoutePageScrollLayoutOnly(benchmark::State& state) { scroll(state, false); }
BENCHMARK(BM_RoutePageScrollLayoutOnly)->Unit(benchmark::kMicrosecond);

// From the document to the first drawn frame: rows built, cells made and
// configured, the window drawn.
void BM_RoutePageFirstFrame(benchmark::State& state) {
  Scene s = scene();
  render::FrameBuffer frame(640, 1136, 2);
  for (auto _ : state) {
    show(s);
    frame.draw(*s.window, ui::Color::fromRGB255(239, 239, 244));
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_RoutePageFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
