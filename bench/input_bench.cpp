// Readers of outside input on hostile sizes, to show that they stay linear:
// a web page made of script blocks (1 MB once froze the main thread for
// minutes), text full of bare "&", and a query of 80,000 pairs read into a
// dictionary as a launch URL's is (the launch path itself stops at its cap).
#include <benchmark/benchmark.h>

#include <string>

#include "Base/Url.h"
#include "Common/KeyValueString.h"
#include "UI/WebView.h"

namespace {

std::string scriptPage(std::size_t bytes) {
  std::string page = "<html><head><title>運行情報</title></head><body>";
  while (page.size() < bytes) page += "<script>var a = 1;</script><p>遅延</p>";
  return page + "</body></html>";
}

void BM_WebPageOfScripts(benchmark::State& state) {
  const std::string page = scriptPage(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ui::extractPageText(page));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WebPageOfScripts)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_BareAmpersands(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), '&');
  for (auto _ : state) benchmark::DoNotOptimize(ui::decodeHTMLEntities(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareAmpersands)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_QueryOfManyPairs(benchmark::State& state) {
  std::string query;
  for (std::int64_t i = 0; i < state.range(0); ++i) query += "&K" + std::to_string(i) + "=" + std::to_string(i);
  base::url::QueryReading how;
  how.unescape = false;
  for (auto _ : state) benchmark::DoNotOptimize(dictionaryFromQuery(query, how));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QueryOfManyPairs)->RangeMultiplier(4)->Range(5000, 80000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
