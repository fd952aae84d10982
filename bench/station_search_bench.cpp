// Station name search while the user types: what the picker asks for (the
// first 100 hits and their count) and the whole list (getStationNameList2)
// on a table of 10,000 generated stations, beside one plain LIKE query on the
// same table. Goal: the picker's search under 1 ms a query.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Sqlite.h"
#include "GeneratedStations.h"
#include "Model/VTSQLiteManager.h"

namespace {

benchdata::GeneratedStations& stations() {
  static benchdata::GeneratedStations generated(10000);
  return generated;
}

const std::vector<std::string> kTyped = {"し", "しん", "ひがしやま", "新", "東京", "もりさき", "ん"};

void BM_GetStationNameList2(benchmark::State& state) {
  auto manager = VTSQLiteManager::create(stations().path());
  const std::string& text = kTyped[state.range(0)];
  std::size_t rows = 0;
  for (auto _ : state) {
    base::Value list = manager->getStationNameList2(text);
    rows = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.SetLabel(text + " (" + std::to_string(rows) + " rows)");
}
BENCHMARK(BM_GetStationNameList2)->DenseRange(0, static_cast<int>(kTyped.size()) - 1)->Unit(benchmark::kMicrosecond);

void BM_PickerSearch(benchmark::State& state) {
  auto manager = VTSQLiteManager::create(stations().path());
  const std::string& text = kTyped[state.range(0)];
  std::size_t count = 0;
  for (auto _ : state) {
    auto hits = manager->getStationNameHits(text, 100);
    count = hits.count;
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(text + " (" + std::to_string(count) + " hits)");
}
BENCHMARK(BM_PickerSearch)->DenseRange(0, static_cast<int>(kTyped.size()) - 1)->Unit(benchmark::kMicrosecond);

// One LIKE over name and reading, for scale.
void BM_PlainLike(benchmark::State& state) {
  auto db = base::sql::Database::open(stations().path(), base::sql::Database::Mode::ReadOnly);
  const std::string& text = kTyped[state.range(0)];
  std::size_t rows = 0;
  for (auto _ : state) {
    auto s = db->prepare("SELECT name, ruby FROM station WHERE name LIKE ?1 OR ruby LIKE ?1");
    s->bind(1, text + "%");
    rows = 0;
    while (s->step()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
  state.SetLabel(text + " (" + std::to_string(rows) + " rows)");
}
BENCHMARK(BM_PlainLike)->DenseRange(0, static_cast<int>(kTyped.size()) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
