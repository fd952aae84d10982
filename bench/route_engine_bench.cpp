// Route queries of the local gateway's engine: on the shipped network (one
// RAPTOR search, and a whole "100" reply with its routes, fares and document),
// and on a generated city of 10,000 stops and 1,000 lines. Goals: under 5 ms
// a whole reply on the shipped network, under 50 ms a query or a whole reply
// (via a station, sorted by fare) on the generated one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "BuildPaths.h"
#include "Engine.h"

namespace {

using namespace gateway::engine;

const Engine& shipped() {
  static auto engine = Engine::shared(std::string(build::kBuildResourceDir) + "/timetable.tsv");
  return *engine;
}

Query stationQuery(const Network& n, int fromCode, int toCode, int time) {
  Query q;
  q.origins = {Endpoint{n.stationIndex(fromCode), 0, -1}};
  q.targets = {Endpoint{n.stationIndex(toCode), 0, -1}};
  q.time = time;
  q.days = {kWeekday, kWeekday};
  return q;
}

// 大宮 - 銀座 (two lines and a change), 京成上野 - 門真市 (five lines across the country).
void BM_ShippedEarliestArrival(benchmark::State& state) {
  const Planner& planner = shipped().planner();
  const Query q = state.range(0) == 0 ? stationQuery(planner.network(), 20052, 20084, 9 * 60)
                                      : stationQuery(planner.network(), 20108, 20146, 9 * 60);
  for (auto _ : state) benchmark::DoNotOptimize(planner.earliestArrival(q));
}
BENCHMARK(BM_ShippedEarliestArrival)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole route search reply: Pareto routes, the next departures, tightening,
// fares and the document. 東京 - 新宿 and 京成上野 - 門真市 by departure time;
// 東京 - 新宿 via 渋谷; 京成上野 - 成田空港 by fare; 青山一丁目 - 八王子, the
// last train.
void BM_ShippedRouteSearchReply(benchmark::State& state) {
  const Engine& engine = shipped();
  struct Case {
    const char* label;
    const char* fc;
    Params params;
  };
  static const Case cases[] = {
      {"departure", "100", {{"SF", "20001"}, {"ST", "20015"}, {"DT", "20250602"}, {"TM", "0900"}, {"SR", "0"}}},
      {"long", "100", {{"SF", "20108"}, {"ST", "20146"}, {"DT", "20250602"}, {"TM", "0900"}, {"SR", "0"}}},
      {"via", "100",
       {{"SF", "20001"}, {"ST", "20015"}, {"SV1", "20012"}, {"DT", "20250602"}, {"TM", "1000"}, {"SR", "0"}}},
      {"fare", "100",
       {{"SF", "20108"}, {"ST", "20116"}, {"DT", "20250602"}, {"TM", "1000"}, {"SR", "0"}, {"RP", "1"}}},
      {"last", "200", {{"SF", "20088"}, {"ST", "20049"}, {"DT", "20250602"}}},
  };
  const Case& c = cases[state.range(0)];
  state.SetLabel(c.label);
  for (auto _ : state) benchmark::DoNotOptimize(engine.answer(c.fc, c.params));
}
BENCHMARK(BM_ShippedRouteSearchReply)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A grid city of 100 x 100 stops: 500 lines along the rows and 500 along the
// columns, each over 40 stops, both ways every 10 minutes from 05:00 to 24:00.
std::shared_ptr<const Network> generated() {
  static std::shared_ptr<const Network> network = [] {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vt-bench-city-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
    {
      std::ofstream out(path);
      out << "VTT\t1\n";
      for (int r = 0; r < 100; ++r) {
        for (int c = 0; c < 100; ++c) {
          out << "S\t" << 100000 + r * 100 + c << "\t駅" << r << "-" << c << "\tえき\t" << 35.0 + r * 0.005 << "\t"
              << 139.0 + c * 0.005 << "\n";
        }
      }
      out << "FS\tcity\tcity\tridden\t\t2.85\t5.4\t2025-01-01\n";
      out << "FT\tcity\t\t10:200:200:6000:3000;99999:400:400:12000:6000\n";
      out << "CHD\t4\t2\n";
      int pattern = 0, trip = 0;
      std::vector<std::string> trips;
      for (int l = 0; l < 1000; ++l) {
        const bool row = l % 2 == 0;
        const int track = (l / 2) % 100, start = ((l / 2) / 100) * 15;
        char id[8];
        std::snprintf(id, sizeof id, "%04d", l);
        out << "L\t" << id << "\t線" << l << "\tcity\tcity\t\t\t上り\t下り\t0\t\t\n";
        std::vector<int> codes;
        for (int k = 0; k < 40; ++k) {
          codes.push_back(row ? 100000 + track * 100 + start + k : 100000 + (start + k) * 100 + track);
          out << "LS\t" << id << "\t" << codes.back() << "\t" << k * 1.2 << "\n";
        }
        for (int dir = 0; dir < 2; ++dir) {
          out << "P\t" << pattern << "\t各駅停車\t\t";
          for (int k = 0; k < 40; ++k) {
            const int code = dir == 0 ? codes[k] : codes[39 - k];
            out << "\t" << code << "," << id << ",1," << k * 2 << "," << k * 2 << ",1";
          }
          out << "\n";
          for (int t = 5 * 60 + (l % 10); t < 24 * 60; t += 10) {
            trips.push_back("T\t" + std::to_string(trip++) + "\t" + std::to_string(pattern) + "\t" + std::to_string(t) +
                            "\t7\t" + std::to_string(dir) + "\t0\t\t-1");
          }
          ++pattern;
        }
      }
      for (const auto& t : trips) out << t << "\n";
    }
    std::string error;
    auto n = Network::load(path, &error);
    std::filesystem::remove(path);
    if (!n) std::fprintf(stderr, "generated network: %s\n", error.c_str());
    return n;
  }();
  return network;
}

void BM_GeneratedCityEarliestArrival(benchmark::State& state) {
  static Planner planner(generated());
  const Network& n = planner.network();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> stop(0, 9999);
  std::vector<Query> queries;
  for (int i = 0; i < 64; ++i) queries.push_back(stationQuery(n, 100000 + stop(random), 100000 + stop(random), 8 * 60));
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    auto journeys = planner.earliestArrival(queries[i++ % queries.size()]);
    found += !journeys.empty();
    benchmark::DoNotOptimize(journeys);
  }
  state.counters["stops"] = static_cast<double>(n.stations.size());
  state.counters["lines"] = static_cast<double>(n.lines.size());
  state.counters["trips"] = static_cast<double>(n.trips.size());
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeneratedCityEarliestArrival)->Unit(benchmark::kMillisecond);

// Whole "100" replies on the generated city between random stops: via a stop
// off the way in a corner of their rectangle (a change or two more), and
// sorted by fare.
void BM_GeneratedCityRouteSearchReply(benchmark::State& state) {
  static Engine engine(generated());
  const bool via = state.range(0) == 0;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 99);
  std::vector<Params> requests;
  for (int i = 0; i < 16; ++i) {
    const int r1 = coordinate(random), c1 = coordinate(random), r2 = coordinate(random), c2 = coordinate(random);
    Params p{{"SF", std::to_string(100000 + r1 * 100 + c1)},
             {"ST", std::to_string(100000 + r2 * 100 + c2)},
             {"DT", "20250602"},
             {"TM", "0800"},
             {"SR", "0"}};
    if (via) p["SV1"] = std::to_string(100000 + r1 * 100 + c2);
    else p["RP"] = "1";
    requests.push_back(p);
  }
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    auto reply = engine.answer("100", requests[i++ % requests.size()]);
    found += reply && reply->find("routeList") != std::string::npos;
    benchmark::DoNotOptimize(reply);
  }
  state.SetLabel(via ? "via" : "fare");
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeneratedCityRouteSearchReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
