// The station timetable list, from the gateway's bytes to pixels.
//
// BM_ReplyToFirstDrawnList: a full day's station timetable reply (1,000
// departures over weekdays, Saturdays and holidays, ~150 KB) reaches a list
// screen as the network manager hands it over: parsed, checked, split into
// the three day types grouped by hour, today's day type chosen, scrolled to
// the next departure, written to the history and the last-result file, and
// the list drawn at scale 2. BM_RawParse and BM_JsonToValue take the same
// bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Network/VTNetworkRequestQueue.h"
#include "RawParse.h"
#include "Render/FrameBuffer.h"
#include "Sim/Simulator.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

namespace {

constexpr int kWidth = 640, kHeight = 1136;

base::Value text(const std::string& t) { return base::Value::dictionary({{"~T", t}}); }

// One day type's timetable: `count` departures from 05:00 to past midnight.
base::Value dayTimetable(const char* pattern, int count) {
  static const char* kDestinations[] = {"品川", "大崎", "池袋", "新宿", "東京"};
  static const char* kKinds[] = {"普通", "快速", "急行"};
  base::Value data = base::Value::array();
  for (int i = 0; i < count; ++i) {
    const int minutes = 5 * 60 + i * (20 * 60) / count;  // 05:00 to 01:00
    const int hour = (minutes / 60) % 24;
    base::Value to = base::Value::dictionary(
        {{"time", base::Value::dictionary({{"hour", text(std::to_string(hour))},
                                           {"min", text(std::to_string(minutes % 60))}})},
         {"stationName", text(kDestinations[i % 5])}});
    base::Value entry = base::Value::dictionary({{"stationTo", std::move(to)},
                                                 {"kind", text(kKinds[i % 3])},
                                                 {"trainTimetableKey", text("K" + std::to_string(100000 + i))}});
    if (i % 40 == 0) entry.set("trainNote", text("始発"));
    data.append(std::move(entry));
  }
  auto date = [](const char* y, const char* m, const char* d) {
    return base::Value::dictionary({{"year", text(y)}, {"month", text(m)}, {"day", text(d)}});
  };
  base::Value info = base::Value::dictionary(
      {{"weekPattern", text(pattern)},
       {"genDate", date("2025", "12", "08")},
       {"revisionDate", date("2025", "04", "01")},
       {"station", base::Value::dictionary({{"~A", base::Value::dictionary({{"code", "22715"}})},
                                            {"stationName", text("渋谷")}})},
       {"line", base::Value::dictionary({{"lineName", text("JR山手線")}})},
       {"direction", base::Value::dictionary({{"directionName", text("品川・東京方面")}})}});
  return base::Value::dictionary(
      {{"timetableInfo", std::move(info)},
       {"timetableDataList", base::Value::dictionary({{"timetableData", std::move(data)}})}});
}

const std::string& reply() {
  static const std::string r = [] {
    base::Value weeks = base::Value::array();
    base::Value list = base::Value::array();
    const std::pair<const char*, int> days[] = {{"平日", 400}, {"土曜", 320}, {"休日", 280}};
    for (const auto& [pattern, count] : days) {
      weeks.append(base::Value::dictionary({{"~A", base::Value::dictionary({{"status", "0"}})},
                                            {"weekPattern", text(pattern)},
                                            {"directionName", text("品川・東京方面")}}));
      list.append(dayTimetable(pattern, count));
    }
    base::Value doc = base::Value::dictionary(
        {{"trainDoc",
          base::Value::dictionary(
              {{"~A", base::Value::dictionary({{"status", "0"}})},
               {"timetableListInfo",
                base::Value::dictionary(
                    {{"station", base::Value::dictionary({{"stationName", text("渋谷")}})},
                     {"line", base::Value::dictionary({{"lineName", text("JR山手線")}})},
                     {"timetableDirectionWeekList",
                      base::Value::dictionary({{"timetableDirectionWeek", std::move(weeks)}})}})},
               {"timetableList", base::Value::dictionary({{"timetable", std::move(list)}})}})}});
    return base::json::write(doc);
  }();
  return r;
}

void BM_RawParse(benchmark::State& state) {
  const std::string& doc = reply();
  rawParse(state, doc);
  state.counters["reply_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);

void BM_JsonToValue(benchmark::State& state) {
  for (auto _ : state) {
    base::Value v = base::json::parse(reply());
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_JsonToValue)->Unit(benchmark::kMillisecond);

void BM_ReplyToFirstDrawnList(benchmark::State& state) {
  sim::installRenderer();
  VTCoreDataManager::setModelName("VeloraTransit");
  VTSQLiteManager::formatDataBase();
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  auto list = std::make_shared<VTTimetableResultListViewController>();
  // A list that shows a stored reply, so that loading it sends nothing.
  list->setResult(base::json::parse(R"({"trainDoc":{"~A":{"status":"0"}}})"));
  list->setParams(base::Value::dictionary({{"FC", "300"}, {"SF", "22715"}, {"D", "1"}}));
  window->setRootViewController(std::make_shared<ui::NavigationController>(list));
  window->makeKeyAndVisible();
  auto request = VTNetworkRequestQueue::getRequestQueueWithURLString("", list, "TIMETABLE_REQUEST");
  render::FrameBuffer frame(kWidth, kHeight, 2);
  for (auto _ : state) {
    list->httpResponse(reply(), request);
    window->layoutIfNeeded();
    frame.draw(*window, ui::Color::white());
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["reply_bytes"] = static_cast<double>(reply().size());
  state.counters["sections"] = static_cast<double>(list->tableView()->numberOfSections());
  base::RunLoop::main().reset();
}
BENCHMARK(BM_ReplyToFirstDrawnList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A container of its own: the history and the last result are written.
  const std::string home = "/tmp/vt-timetable-list-bench";
  base::files::createDirectories(home);
  setenv("VELORA_HOME", home.c_str(), 1);
  // Monday 8 December 2025, 12:00: the weekday's timetable is today's.
  base::useVirtualClock(base::calendar::dateFrom(2025, 12, 8, 12, 0));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  base::SharedManagers::resetAll();
  return 0;
}
