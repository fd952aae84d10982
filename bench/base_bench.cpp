// Hot paths of the base layer's data half: a route reply from JSON text into a
// Value tree (beside the bare parser on the same bytes, so the cost of the tree
// shows), and the keyed archive of that tree both ways.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

#include "Base/Archive.h"
#include "Base/Json.h"
#include "RawParse.h"

namespace {

// A route reply like the gateway's: nodes carry their text under "~T" and
// their attributes under "~A"; routes hold lines, lines hold stops.
std::string routeDocument(std::size_t targetBytes) {
  static const char* kStations[] = {"東京", "新宿", "渋谷", "池袋", "品川", "上野", "秋葉原", "横浜",
                                    "大宮", "北千住", "中野", "吉祥寺", "武蔵小杉", "表参道"};
  static const char* kLines[] = {"ＪＲ山手線内回り", "東京メトロ丸ノ内線", "ＪＲ中央線快速", "東急東横線",
                                 "都営大江戸線", "京浜急行本線", "徒歩"};
  // Array bytes over pointer bytes gives the entry counts, 14 stations and 7 lines. Any index
  // taken modulo these stays in bounds, and new names need no other change.
  const std::size_t nStations = sizeof kStations / sizeof *kStations;
  const std::size_t nLines = sizeof kLines / sizeof *kLines;
  // The text is pasted in unescaped, so it must hold no quote, backslash or control character, or
  // the whole document stops being valid JSON.
  auto node = [](const std::string& text) { return "{\"~T\":\"" + text + "\"}"; };
  // Everything but the time follows from i, so the same index gives the same station wherever it
  // appears: i = 2 gives code 22074, platform 3番線, latitude 35.600262 and longitude 139.700194.
  // The coordinates are bare numbers while the other values are strings, so the parser meets both
  // kinds.
  auto station = [&](std::size_t i, int hour, int min) {
    return "{\"~A\":{\"code\":\"" + std::to_string(22000 + i * 37) + "\"},\"stationName\":" +
           node(kStations[i % nStations]) + ",\"time\":{\"hour\":" + node(std::to_string(hour)) +
           ",\"min\":" + node(std::to_string(min)) + "},\"platform\":" + node(std::to_string(i % 9 + 1) + "番線") +
           ",\"latitude\":35." + std::to_string(600000 + i * 131) + ",\"longitude\":139." +
           std::to_string(700000 + i * 97) + "}";
  };
  std::string routes;
  std::size_t r = 0;
  // The size is tested before a route is added, so the routes end at or just past the target, and
  // the envelope added at the end comes on top. A target of 0 still gives a valid document with an
  // empty route list.
  while (routes.size() < targetBytes) {
    std::string lines;
    for (std::size_t l = 0; l < 4; ++l) {
      std::size_t k = r * 4 + l;
      std::string stops;
      for (std::size_t s = 0; s < 6; ++s) {
        if (s) stops += ",";
        // The first three stops fall in hour 8, the rest in hour 9, and the modulo keeps minutes
        // below 60: k = 11, s = 4 gives 9:39.
        stops += station(k + s, 8 + static_cast<int>(s / 3), static_cast<int>((s * 7 + k) % 60));
      }
      if (l) lines += ",";
      // The line, its two fares and its charge list carry the same groupId. The end stations use k
      // and k + 5, the indexes of the first and last of the six stops, so their codes and names
      // agree.
      lines += "{\"~A\":{\"groupId\":\"" + std::to_string(l) + "\"},\"railKind\":" + node(l == 3 ? "徒歩" : "電車") +
               ",\"lineName\":" + node(kLines[k % nLines]) + ",\"stationFrom\":" + station(k, 8, 1) +
               ",\"stationTo\":" + station(k + 5, 8, 40) + ",\"fare\":{\"~A\":{\"groupId\":\"" + std::to_string(l) +
               "\"},\"~T\":\"" + std::to_string(140 + k % 300) + "\"},\"fareIc\":{\"~A\":{\"groupId\":\"" +
               std::to_string(l) + "\"},\"~T\":\"" + std::to_string(136 + k % 300) +
               "\"},\"chargeInfoList\":{\"~A\":{\"groupId\":\"" + std::to_string(l) +
               "\"},\"chargeInfo\":[{\"name\":" + node("指定席") + ",\"charge\":" + node("520") +
               "}]},\"stopList\":{\"station\":[" + stops + "]},\"distance\":" + std::to_string(1200 + k * 13) +
               ",\"ratio\":0." + std::to_string(k % 1000) + "}";
    }
    if (r) routes += ",";
    // Routes go in threes, a main one and two sub ones sharing a routeGroup: route 4 is a sub in
    // group 1.
    routes += "{\"suggestInfo\":{\"position\":" + node(r % 3 ? "sub" : "main") + ",\"routeGroup\":" +
              node(std::to_string(r / 3)) + "},\"time\":{\"hour\":" + node("0") + ",\"min\":" +
              node(std::to_string(20 + r % 40)) + "},\"fare\":" + node(std::to_string(300 + r * 10)) +
              ",\"transfer\":" + node(std::to_string(r % 3)) + ",\"lineList\":{\"line\":[" + lines + "]}}";
    ++r;
  }
  return "{\"trainDoc\":{\"~A\":{\"status\":\"0\"},\"condition\":{\"stationFrom\":{\"stationName\":" + node("東京") +
         "},\"stationTo\":{\"stationName\":" + node("横浜") + "},\"date\":{\"year\":" + node("2015") +
         ",\"month\":" + node("3") + ",\"day\":" + node("7") + "}},\"routeList\":{\"route\":[" + routes + "]}}}";
}

// Built on the first call and kept until exit, so all benchmarks work on the same bytes and
// repeated runs don't rebuild it. Each benchmark calls this before its timed loop, which keeps the
// building out of the measurements. The size goes to stderr, apart from results printed on stdout.
const std::string& document() {
  static const std::string doc = [] {
    std::string d = routeDocument(300 * 1024);
    std::fprintf(stderr, "route document: %zu bytes\n", d.size());
    return d;
  }();
  return doc;
}

void BM_JsonToValue(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    // The tree is also destroyed within the iteration, so the time covers freeing it as well as
    // building it.
    base::Value v = base::json::parse(doc);
    if (!v.isDictionary()) state.SkipWithError("document did not parse");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonToValue);

// The parser alone on the same bytes, with its reused buffers: the floor
// under BM_JsonToValue.
void BM_RawParse(benchmark::State& state) {
  const std::string& doc = document();
  rawParse(state, doc);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_RawParse);

void BM_JsonWrite(benchmark::State& state) {
  const base::Value tree = base::json::parse(document());
  // The output's length is known only after writing. The tree doesn't change between iterations,
  // so the last length can stand for each of them.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = base::json::write(tree);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonWrite);

void BM_ArchiveEncode(benchmark::State& state) {
  // Parsed once outside the loop, so only the encoding is timed.
  const base::Value tree = base::json::parse(document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = base::archive::encode(tree);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ArchiveEncode);

void BM_ArchiveDecode(benchmark::State& state) {
  const std::string archived = base::archive::encode(base::json::parse(document()));
  for (auto _ : state) {
    base::Value v = base::archive::decode(archived);
    if (!v.isDictionary()) state.SkipWithError("archive did not decode");
    benchmark::DoNotOptimize(v);
  }
  // Counts archive bytes, not JSON bytes, so compare this rate with BM_ArchiveEncode; against the
  // JSON benchmarks, compare time per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archived.size()));
}
BENCHMARK(BM_ArchiveDecode);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
