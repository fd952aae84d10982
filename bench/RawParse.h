// The floor under a benchmark of JSON to base::Value: the parser alone on the
// same bytes, its buffers reused from one document to the next as the app's
// reader reuses its own.
#pragma once

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

inline void rawParse(benchmark::State& state, const std::string& doc) {
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(doc.data(), doc.size()).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
}
