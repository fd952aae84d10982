// A temporary station table for the benchmarks: the shipped schema with
// `count` generated stations whose names and readings are built from common
// parts, some with second readings and other names, as real ones have.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>

#include "Base/Files.h"
#include "Base/Sqlite.h"
#include "BuildPaths.h"

namespace benchdata {

struct Part {
  const char* kanji;
  const char* kana;
};
constexpr Part kParts[] = {
    {"新", "しん"}, {"東", "ひがし"}, {"西", "にし"}, {"南", "みなみ"}, {"北", "きた"}, {"上", "かみ"},
    {"下", "しも"}, {"大", "おお"},   {"小", "こ"},   {"山", "やま"},   {"川", "かわ"}, {"田", "た"},
    {"中", "なか"}, {"本", "もと"},   {"町", "まち"}, {"台", "だい"},   {"原", "はら"}, {"野", "の"},
    {"宮", "みや"}, {"橋", "はし"},   {"岡", "おか"}, {"沢", "さわ"},   {"津", "つ"},   {"浜", "はま"},
    {"崎", "さき"}, {"井", "い"},     {"谷", "たに"}, {"島", "しま"},   {"松", "まつ"}, {"森", "もり"},
};

// A database file with the shipped schema and `count` generated stations
// (at `path`, else in the temporary folder), removed again with the object.
class GeneratedStations {
 public:
  explicit GeneratedStations(int count, std::string path = "") : path_(std::move(path)) {
    if (path_.empty()) {
      path_ = (std::filesystem::temp_directory_path() / ("vt-station-bench-" + std::to_string(::getpid()) + ".db")).string();
    }
    base::files::remove(path_);
    auto db = base::sql::Database::open(path_, base::sql::Database::Mode::ReadWriteCreate);
    auto schema = base::files::read(std::string(build::kResourceDir) + "/localdata.sql");
    if (!db || !schema || !db->exec(*schema)) std::abort();
    db->exec("DELETE FROM station; BEGIN;");
    std::mt19937 rng(20251201);
    std::uniform_int_distribution<int> part(0, std::size(kParts) - 1), len(2, 4), pct(0, 99);
    auto insert = db->prepare("INSERT INTO station VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (int id = 1; id <= count; ++id) {
      std::string name, ruby;
      for (int n = len(rng); n > 0; --n) {
        const Part& p = kParts[part(rng)];
        name += p.kanji;
        ruby += p.kana;
      }
      name += std::to_string(id % 97);  // some names repeat, as real ones do across lines
      std::string variant;
      if (pct(rng) < 10) ruby += ";" + std::string(kParts[part(rng)].kana) + ruby;
      if (pct(rng) < 10) variant = std::string(kParts[part(rng)].kanji) + name;
      insert->reset();
      insert->bind(1, id).bind(2, name).bind(3, ruby).bind(4, variant).bind(5, 100000 + id)
          .bind(6, 35.0 + id * 1e-5).bind(7, 139.0 + id * 1e-5).bind(8, ";1001");
      insert->step();
    }
    db->exec("COMMIT;");
  }
  ~GeneratedStations() { base::files::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace benchdata
