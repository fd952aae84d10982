// Damage tests of the object store: a store filled through the saved-data
// manager as the screens fill it, its rows read straight from the file, and
// the rows that a lookup by id still reads from a damaged copy. For app
// tests only (it uses the model's classes).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Sqlite.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTStoreSchema.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"
#include "Support/SqlitePages.h"

namespace tests::store {

// Entity name to (id to the row's columns, typed, its checksum last).
using Rows = std::map<std::string, std::map<std::int64_t, std::string>>;

// The columns a row is read with here.
inline std::string allColumns(const VTStoreSchema::Entity& e) {
  return VTStoreSchema::columnList(e) + ", " + VTStoreSchema::quoted(VTStoreSchema::kChecksumColumn);
}

inline std::string encodedRow(const VTStoreSchema::Entity& e, const base::sql::Statement& row) {
  std::string out;
  for (int i = 0; i <= VTStoreSchema::columnCount(e); ++i) {
    switch (row.type(i)) {
      case base::sql::Statement::Type::Null: out += "N|"; break;
      case base::sql::Statement::Type::Integer: out += "I" + std::to_string(row.int64(i)) + "|"; break;
      case base::sql::Statement::Type::Real: out += "R" + std::to_string(row.real(i)) + "|"; break;
      case base::sql::Statement::Type::Text: out += "T" + row.text(i) + "|"; break;
      case base::sql::Statement::Type::Blob: out += "B" + row.blob(i) + "|"; break;
    }
  }
  return out;
}

// Every row of an undamaged store file.
inline Rows readRows(const std::string& path) {
  Rows rows;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  if (!db) return rows;
  for (const auto& e : VTStoreSchema::entities()) {
    auto st = db->prepare("SELECT " + allColumns(e) + " FROM " + VTStoreSchema::quoted(e.name));
    auto& table = rows[e.name];
    while (st && st->step()) table[st->int64(0)] = encodedRow(e, *st);
  }
  return rows;
}

// The rows of `original` that a lookup by id in the file at `path` reads
// unchanged, checksum included, through SQLite as it stands (no mending of
// the file).
inline Rows rowsStillReading(const std::string& path, const Rows& original) {
  Rows rows;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  if (!db) return rows;
  for (const auto& e : VTStoreSchema::entities()) {
    auto st = db->prepare("SELECT " + allColumns(e) + " FROM " + VTStoreSchema::quoted(e.name) + " WHERE id = ?1");
    if (!st || !original.count(e.name)) continue;
    for (const auto& [id, row] : original.at(e.name)) {
      st->reset();
      st->bind(1, id);
      if (st->step() && encodedRow(e, *st) == row) rows[e.name][id] = row;
    }
  }
  return rows;
}

inline std::map<std::string, std::uint32_t> tableRoots(const std::string& path) {
  std::map<std::string, std::uint32_t> roots;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  auto st = db ? db->prepare("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'") : std::nullopt;
  while (st && st->step()) roots[st->text(0)] = static_cast<std::uint32_t>(st->int64(1));
  return roots;
}

// A route document of about `size` bytes, as the engine's replies read.
inline base::Value routeDocument(const std::string& from, const std::string& to, std::size_t size) {
  auto text = [](const std::string& t) { return base::Value::dictionary({{"~T", t}}); };
  base::Value routes = base::Value::array();
  for (std::size_t i = 0; routes.size() * 120 < size; ++i) {
    routes.append(base::Value::dictionary({{"name", text(from + "→" + to + " 経路" + std::to_string(i))}}));
  }
  return base::Value::dictionary(
      {{"trainDoc",
        base::Value::dictionary(
            {{"condition", base::Value::dictionary(
                               {{"stationFrom", base::Value::dictionary({{"stationName", text(from)}})},
                                {"stationTo", base::Value::dictionary({{"stationName", text(to)}})},
                                {"date", base::Value::dictionary(
                                             {{"year", text("2026")}, {"month", text("12")}, {"day", text("17")}})},
                                {"time", base::Value::dictionary({{"hour", text("9")}, {"min", text("5")}})}})},
             {"routeList", base::Value::dictionary({{"route", std::move(routes)}})}})}});
}

inline base::Value timetableDocument(const std::string& station, std::size_t size) {
  auto text = [](const std::string& t) { return base::Value::dictionary({{"~T", t}}); };
  base::Value times = base::Value::array();
  while (times.size() * 40 < size) times.append(text(std::to_string(5 + times.size() % 19) + ":" + std::to_string(times.size() % 60)));
  return base::Value::dictionary(
      {{"trainDoc",
        base::Value::dictionary(
            {{"timetableListInfo",
              base::Value::dictionary(
                  {{"station", base::Value::dictionary({{"stationName", text(station)}})},
                   {"stationFrom", base::Value::dictionary({{"name", text(station)}})},
                   {"line", base::Value::dictionary({{"lineName", text("山手線")}, {"name", text("都営01")}})},
                   {"timetableDirectionWeekList",
                    base::Value::dictionary({{"timetableDirectionWeek",
                                              base::Value::array({base::Value::dictionary(
                                                  {{"directionName", text("品川方面")},
                                                   {"direction", base::Value::dictionary({{"name", text("品川")}})}})})}})},
                   {"times", std::move(times)}})}})}});
}

inline base::Value stationRecord(const std::string& name, int code) {
  return base::Value::dictionary({{"name", name}, {"code", std::to_string(code)}});
}

// Every list of the store with entries, some documents long enough to run
// into overflow pages; saved.
inline void fillStore(VTMyDataManager& my, int perList = 4) {
  const char* const names[] = {"東京", "新宿", "渋谷", "品川", "上野", "池袋", "横浜", "大宮"};
  // Each list pairs the stations its own way, so that no two lists share a
  // title or a document.
  auto pair = [&](int i, int apart) {
    return base::Value::dictionary({{"SF", stationRecord(names[i % 8], 22828 + i)},
                                    {"ST", stationRecord(names[(i + apart) % 8], 23099 + i)}});
  };
  auto name = [&](int i) { return std::string(names[i % 8]); };
  for (int i = 0; i < perList; ++i) {
    const base::Value condition = pair(i, 3);
    const base::Value request = base::Value::dictionary(
        {{"FC", "100"}, {"SF", std::to_string(22828 + i)}, {"ST", std::to_string(23099 + i)}, {"SR", "0"}});
    const std::size_t size = i % 2 ? 9000 : 600;
    my.recordTransitConditionHistory(condition);
    my.recordTransitResultHistory(condition, request, routeDocument(name(i), name(i + 1), size));
    my.recordTimetableResultHistory(request, timetableDocument(name(i) + "駅", size));
    my.recordBusTimetableResultHistory(request, timetableDocument(name(i) + "駅前", size));

    auto c = my.insertNewForTransitConditionBookmark();
    c->setDataDictonary(pair(i, 5));
    auto r = my.insertNewForTransitResultBookmark();
    r->setConditionDictionary(pair(i, 2));
    r->setParamsDictionary(request);
    r->setResultDictionary(routeDocument(name(i), name(i + 2), size), request);
    auto t = my.insertNewForTimetableResultBookmark();
    t->setParamsDictionary(request);
    t->setResultDictionary(timetableDocument(name(i) + "駅 ", size));
    auto b = my.insertNewForBusTimetableResultBookmark();
    b->setParamsDictionary(request);
    b->setResultDictionary(timetableDocument(name(i) + "駅前 ", size));
    my.saveContext();
  }
}

// Flips the bits of one byte of a file in place.
inline void flipByte(const std::string& path, std::size_t at) {
  auto bytes = base::files::read(path);
  if (!bytes || at >= bytes->size()) return;
  (*bytes)[at] = static_cast<char>((*bytes)[at] ^ 0xFF);
  base::files::writeAtomically(path, *bytes);
}

}  // namespace tests::store
