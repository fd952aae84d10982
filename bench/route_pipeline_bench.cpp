// The whole route-reply pipeline (bytes, parse, fare-position correction,
// best values, grouping) against reading the same ~300 KB reply into a Value
// alone (BM_JsonToValue, as in the other programs; BM_RawParse there is the
// parser without the tree). Goal: the pipeline costs at most twice the reading.
#include <benchmark/benchmark.h>

#include <string>

#include "Base/Json.h"
#include "Model/VTTrainDocManager.h"

namespace {

// The text goes into the JSON unescaped, so callers must pass strings without quotes or
// backslashes. A negative group leaves the attribute object out; node("140", 0) gives
// {"~T":"140","~A":{"groupId":"0"}}.
std::string node(const std::string& text, int group = -1) {
  std::string s = "{\"~T\":\"" + text + "\"";
  if (group >= 0) s += ",\"~A\":{\"groupId\":\"" + std::to_string(group) + "\"}";
  return s + "}";
}

// Writes one leg of route r. Integer division pairs neighbouring legs into fare groups: with six
// legs, 0 and 1 share group 0, 2 and 3 group 1, 4 and 5 group 2. The first leg starts at code
// 10900 and the last ends at 10901 in every route, so all routes join the same two ends.
std::string line(int r, int l, int lines) {
  int group = l / 2;
  std::string s = "{\"~A\":{\"groupId\":\"" + std::to_string(group) + "\"},";
  s += "\"stationFrom\":{\"~A\":{\"code\":\"" + std::string(l == 0 ? "10900" : std::to_string(22800 + l)) +
       "\"},\"stationName\":" + node("東京") + ",\"date\":{\"year\":" + node("2015") + ",\"month\":" + node("3") +
       ",\"day\":" + node("7") + "},\"time\":{\"hour\":" + node("9") + ",\"min\":" + node(std::to_string(l)) + "}},";
  s += "\"stationTo\":{\"~A\":{\"code\":\"" + std::string(l == lines - 1 ? "10901" : std::to_string(22900 + l)) +
       "\"},\"stationName\":" + node("新宿") + ",\"platform\":" + node("3番線") + "},";
  s += "\"lineName\":" + node(l == 0 ? "徒歩" : "JR山手線内回り") + ",\"railKind\":" + node(l == 0 ? "徒歩" : "JR") + ",";
  s += "\"sectionPalette\":" + node("0001abcd") + ",";
  const char* kinds[] = {"fare", "basicFare", "exceptCommuterFare", "exceptCommuterBasicFare",
                         "fareIc", "basicFareIc"};
  // All six fare kinds of a leg carry one amount and the leg's group: route 3, leg 2 gives 140 + 3
  // + 2 = 145 in group 1. Each entry can end in a comma because chargeInfoList follows.
  for (const char* k : kinds) s += std::string("\"") + k + "\":" + node(std::to_string(140 + r + l), group) + ",";
  s += "\"chargeInfoList\":{\"~A\":{\"groupId\":\"" + std::to_string(group) +
       "\"},\"chargeInfo\":[{\"~A\":{\"default\":\"true\"},\"chargeType\":" + node("自由席") + ",\"charge\":" +
       node("1000") + "},{\"~A\":{\"default\":\"false\"},\"chargeType\":" + node("指定席") + ",\"charge\":" +
       node("1520") + "}]},";
  s += "\"message\":" + node("この区間は混雑が予想されます。お時間に余裕を持ってご利用ください。");
  return s + "}";
}

// Routes come in fours, a "top" and then its "sub" routes, sharing routeGroup r / 4. Routes 0 to 3
// form group 0; the 46 routes make 12 groups, the last holding only routes 44 and 45.
std::string makeReply() {
  std::string routes;
  const int kRoutes = 46, kLines = 6;
  for (int r = 0; r < kRoutes; ++r) {
    if (r) routes += ",";
    std::string lines;
    for (int l = 0; l < kLines; ++l) lines += (l ? "," : "") + line(r, l, kLines);
    routes += "{\"suggestInfo\":{\"position\":" + node(r % 4 == 0 ? "top" : "sub") + ",\"routeGroup\":" +
              node(std::to_string(r / 4)) + "},\"time\":{\"hour\":" + node("0") + ",\"min\":" +
              node(std::to_string(30 + r)) + "},\"transfer\":" + node(std::to_string(r % 3)) + ",\"fare\":" +
              node(std::to_string(300 + r)) + ",\"exceptCommuterFare\":" + node(std::to_string(200 + r)) +
              ",\"arrivalTime\":{\"date\":{\"year\":" + node("2015") + ",\"month\":" + node("3") + ",\"day\":" +
              node("7") + "},\"time\":{\"hour\":" + node("10") + ",\"min\":" + node(std::to_string(r)) +
              "}},\"lineList\":{\"line\":[" + lines + "]}}";
  }
  return "{\"trainDoc\":{\"~A\":{\"status\":\"0\"},\"condition\":{\"stationFrom\":{\"stationName\":" + node("東京") +
         "},\"stationTo\":{\"stationName\":" + node("新宿") + "}},\"routeList\":{\"route\":[" + routes + "]}}}";
}

const std::string& reply() {
  // Built on the first call and kept, so both benchmarks read the very same bytes.
  static const std::string r = makeReply();
  return r;
}

void BM_JsonToValue(benchmark::State& state) {
  for (auto _ : state) {
    base::Value doc = base::json::parse(reply());
    benchmark::DoNotOptimize(doc);
  }
  // The total over all iterations, from which the library works out bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
  state.counters["reply_bytes"] = static_cast<double>(reply().size());
}
BENCHMARK(BM_JsonToValue)->Unit(benchmark::kMicrosecond);

void BM_RoutePipeline(benchmark::State& state) {
  for (auto _ : state) {
    // Parsing is timed here too, so the result compares directly with BM_JsonToValue. The
    // correction has to come first, because both calls below read the corrected document.
    base::Value doc = VTTrainDocManager::correctsFarePosition(base::json::parse(reply()));
    base::Value best = VTTrainDocManager::checkEffective(doc, true);
    auto groups = VTTrainDocManager::routeListForResult(doc);
    // Without a use of both results the compiler could drop work whose outcome nobody reads.
    benchmark::DoNotOptimize(best);
    benchmark::DoNotOptimize(groups);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(BM_RoutePipeline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
