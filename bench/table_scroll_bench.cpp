// Scrolling a long table: each frame moves the offset 10 points and lays the
// table out, so rows leaving the screen go back to the pool and rows coming
// in are dequeued and configured by the data source. No drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "UI/TableView.h"
#include "UI/TextMetrics.h"

namespace {

struct Timetable : ui::TableViewDataSource, ui::TableViewDelegate {
  std::vector<std::string> titles, details;
  explicit Timetable(int rows) {
    for (int i = 0; i < rows; ++i) {
      titles.push_back(std::to_string(5 + i / 60 % 19) + ":" + std::to_string(10 + i % 50) + " 各駅停車 高尾行");
      details.push_back(std::to_string(i % 12 + 1) + "番線");
    }
  }
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(titles.size()); }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) override {
    auto cell = tv.dequeueReusableCellWithIdentifier("train");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "train");
    cell->textLabel().setText(titles[ip.row]);
    cell->detailTextLabel()->setText(details[ip.row]);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  double tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override { return ip.row % 5 == 0 ? 60 : 44; }
};

// One iteration is one frame; the table runs top to bottom and starts over.
void BM_TableScrollFrame(benchmark::State& state) {
  ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>(10));
  Timetable data(1000);
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 504));
  table->setDataSource(&data);
  table->setDelegate(&data);
  table->layoutIfNeeded();
  double maxY = table->maximumContentOffset().y;
  double y = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    y = y + 10 > maxY ? 0 : y + 10;
    table->setContentOffset(ui::Point(0, y));
    table->layoutIfNeeded();
    cells += table->visibleCells().size();
  }
  benchmark::DoNotOptimize(cells);
  state.counters["rows"] = 1000;
  state.counters["pooled"] = static_cast<double>(table->reusePoolSize());
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMicrosecond);

// The whole length in one run: frames per sweep reported beside the time.
void BM_TableScrollWholeLength(benchmark::State& state) {
  ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>(10));
  Timetable data(1000);
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 504));
  table->setDataSource(&data);
  table->setDelegate(&data);
  table->layoutIfNeeded();
  double maxY = table->maximumContentOffset().y;
  int frames = 0;
  for (auto _ : state) {
    frames = 0;
    for (double y = 0; y <= maxY; y += 10, ++frames) {
      table->setContentOffset(ui::Point(0, y));
      table->layoutIfNeeded();
    }
    table->setContentOffset(ui::Point(0, 0));
  }
  state.counters["frames"] = frames;
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableScrollWholeLength)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
