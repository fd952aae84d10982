// The object store's SQLite file (the histories and saved lists of route
// conditions, route results and timetables) after damage. The input damages
// a real store, one filled as a user's once per process: its first byte's
// low bit clear, the rest says where the file is cut (bit 1, then three
// bytes of length), whether a save follows (bit 2), and which bytes change
// (four bytes each: three of offset, one of the new value). With the low bit set, the input is the whole file
// (an SQLite file's first byte, "S", is odd).
//
// A damaged store opens: it may refuse only when the damage reached its
// version number or every table's first page. It keeps no row other than as
// saved (when one byte changed), keeps every row that a lookup by id still
// reads (but for an entry whose document was lost), and a history entry
// whose save reports success is there, first in its list, when it is opened
// again. Any file at all is
// opened or refused without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTStationRecord.h"
#include "Model/VTStoreSchema.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

namespace schema = VTStoreSchema;
using Rows = std::map<std::string, std::map<std::int64_t, std::string>>;

constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kVersionAt = 60;  // the header's user version, four bytes

base::Value condition(const std::string& from, const std::string& to) {
  return VTTransitCondition::make(VTStationRecord::make(from, "", "22828", "35.681", "139.767"),
                                  VTStationRecord::make(to, "", "23099", "35.690", "139.700"));
}

base::Value document(const std::string& name, std::size_t size) {
  base::Value items = base::Value::array();
  while (items.size() * 24 < size) items.append(name + std::to_string(items.size()));
  auto text = [](const std::string& t) { return base::Value::dictionary({{"~T", t}}); };
  return base::Value::dictionary(
      {{"trainDoc", base::Value::dictionary({{"condition", base::Value::dictionary({{"stationFrom", text(name)}})},
                                             {"timetableListInfo",
                                              base::Value::dictionary({{"station", text(name)}, {"items", std::move(items)}})}})}});
}

// Every list with an entry, one document long enough for an overflow chain.
void fill(VTMyDataManager& my) {
  const base::Value request = base::Value::dictionary({{"FC", "100"}, {"SF", "22828"}, {"ST", "23099"}});
  my.recordTransitConditionHistory(condition("東京", "新宿"));
  my.recordTransitResultHistory(condition("渋谷", "品川"), request, document("経路", 5000));
  my.recordTimetableResultHistory(request, document("時刻", 120));
  my.recordBusTimetableResultHistory(request, document("バス", 120));
  my.insertNewForTransitConditionBookmark()->setDataDictonary(condition("上野", "池袋"));
  auto r = my.insertNewForTransitResultBookmark();
  r->setConditionDictionary(condition("横浜", "大宮"));
  r->setParamsDictionary(request);
  r->setResultDictionary(document("保存経路", 120), request);
  auto t = my.insertNewForTimetableResultBookmark();
  t->setParamsDictionary(request);
  t->setResultDictionary(document("保存時刻", 120));
  auto b = my.insertNewForBusTimetableResultBookmark();
  b->setParamsDictionary(request);
  b->setResultDictionary(document("保存バス", 120));
  check(my.saveContext(), "the store is filled");
}

std::string encoded(const schema::Entity& e, const base::sql::Statement& row) {
  std::string out;
  for (int i = 0; i <= schema::columnCount(e); ++i) {
    out += std::to_string(static_cast<int>(row.type(i))) + ":";
    out += row.type(i) == base::sql::Statement::Type::Real ? std::to_string(row.real(i)) : row.blob(i);
    out += "|";
  }
  return out;
}

std::string selectAll(const schema::Entity& e) {
  return "SELECT " + schema::columnList(e) + ", " + schema::quoted(schema::kChecksumColumn) + " FROM " +
         schema::quoted(e.name);
}

bool holds(const Rows& rows, const std::string& entity, std::int64_t id) {
  const auto table = rows.find(entity);
  return table != rows.end() && table->second.count(id);
}

Rows readRows(const std::string& path) {
  Rows rows;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  // One lock for every read, not one per statement.
  std::optional<base::sql::Transaction> reading;
  if (db) reading.emplace(*db);
  for (const auto& e : schema::entities()) {
    auto st = db ? db->prepare(selectAll(e)) : std::nullopt;
    while (st && st->step()) rows[e.name][st->int64(0)] = encoded(e, *st);
  }
  return rows;
}

// The saved rows that a lookup by id reads unchanged from the file as it is.
Rows stillReading(const std::string& path, const Rows& saved) {
  Rows rows;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  std::optional<base::sql::Transaction> reading;
  if (db) reading.emplace(*db);
  for (const auto& e : schema::entities()) {
    auto st = db ? db->prepare(selectAll(e) + " WHERE id = ?1") : std::nullopt;
    if (!st || !saved.count(e.name)) continue;
    for (const auto& [id, row] : saved.at(e.name)) {
      st->reset();
      st->bind(1, id);
      if (st->step() && encoded(e, *st) == row) rows[e.name][id] = row;
    }
  }
  return rows;
}

struct Original {
  std::string bytes;
  Rows rows;
  std::vector<std::size_t> rootOffsets;  // the first byte of each table's first page
  // Each list entry's document (list to entry to data id).
  std::map<std::string, std::map<std::int64_t, std::int64_t>> documents;
};

const Original& original() {
  static const Original made = [] {
    useFuzzFolderAsHome(getenv("VELORA_LOG") != nullptr);
    // Station names for the records come from here, not from a database.
    VTMyDataManager::setStationLookup([](std::int64_t) { return base::Value(); });
    base::SharedManagers::resetAll();
    const std::string path = VTMyDataManager::sharedManager().storePath();
    base::files::remove(path);
    fill(VTMyDataManager::sharedManager());
    base::SharedManagers::resetAll();
    Original o;
    o.bytes = *base::files::read(path);
    o.rows = readRows(path);
    auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
    auto roots = db->prepare("SELECT rootpage FROM sqlite_master WHERE type = 'table'");
    while (roots && roots->step()) o.rootOffsets.push_back((static_cast<std::size_t>(roots->int64(0)) - 1) * kPageSize);
    for (const auto& e : schema::entities()) {
      if (!*e.dataEntity) continue;
      auto st = db->prepare("SELECT id, result FROM " + schema::quoted(e.name));
      while (st && st->step()) o.documents[e.name][st->int64(0)] = st->int64(1);
    }
    return o;
  }();
  return made;
}

// Reads everything a list screen and a reopened entry read.
void readAll(VTMyDataManager& my) {
  for (const auto& list : {my.transitConditionHistoryArray(), my.transitConditionBookmarkArray()}) {
    for (const auto& o : list) {
      auto& c = static_cast<VTTransitConditionObject&>(*o);
      (void)c.title();
      (void)VTTransitConditionObject::stringSubTitleForDictionary(c.dataDictionary());
    }
  }
  for (const auto& list : {my.transitResultHistoryArray(), my.transitResultBookmarkArray()}) {
    for (const auto& o : list) {
      auto& r = static_cast<VTTransitResultObject&>(*o);
      (void)VTTransitResultObject::subtitleForResult(r.resultDictionary(), r.paramsDictionary());
      (void)r.conditionDictionary();
      if (auto data = r.result()) (void)data->parent();
    }
  }
  for (const auto& list : {my.timetableResultHistoryArray(), my.timetableResultBookmarkArray()}) {
    for (const auto& o : list) (void)static_cast<VTTimetableResultObject&>(*o).resultDictionary();
  }
  for (const auto& list : {my.busTimetableResultHistoryArray(), my.busTimetableResultBookmarkArray()}) {
    for (const auto& o : list) (void)static_cast<VTBusTimetableResultObject&>(*o).resultDictionary();
  }
}

}  // namespace

// Two of libFuzzer's defaults cost most of each run here, and are set off
// before the caller's flags (which win):
// - SQLite keeps memory across connections (its caches, the file system it
//   registers), so runs often end with more allocated than freed though
//   nothing leaked, and libFuzzer would search the whole heap for a leak
//   after each of them. Leaks are looked for once, when the process ends.
// - The entropic schedule's bookkeeping of each feature a run touches.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Original& saved = original();
  const bool raw = data[0] & 1;
  std::string bytes;
  bool versionChanged = false;
  std::set<std::size_t> changed;
  std::size_t cut = saved.bytes.size();
  if (raw) {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  } else {
    bytes = saved.bytes;
    std::size_t at = 1;
    if ((data[0] & 2) && size >= 4) {
      cut = (data[1] | data[2] << 8 | static_cast<std::size_t>(data[3]) << 16) % (bytes.size() + 1);
      at = 4;
    }
    for (; at + 4 <= size; at += 4) {
      const std::size_t offset = (data[at] | data[at + 1] << 8 | static_cast<std::size_t>(data[at + 2]) << 16) %
                                 bytes.size();
      if (bytes[offset] == static_cast<char>(data[at + 3])) continue;
      bytes[offset] = static_cast<char>(data[at + 3]);
      changed.insert(offset);
      versionChanged = versionChanged || (offset >= kVersionAt && offset < kVersionAt + 4);
    }
    bytes.resize(cut);
  }

  base::SharedManagers::resetAll();
  const std::string path = VTMyDataManager::sharedManager().storePath();
  for (const char* suffix : {"", "-journal", ".damaged", ".damaged-journal"}) base::files::remove(path + suffix);
  writeInputFile(path, bytes);
  const Rows reading = raw ? Rows() : stillReading(path, saved.rows);

  base::SharedManagers::resetAll();
  auto problem = std::make_shared<std::optional<VTStoreProblem>>();
  VTCoreDataManager::setStoreFailureHandler([problem](const VTStoreProblem& p) { *problem = p; });
  VTMyDataManager& my = VTMyDataManager::sharedManager();
  const bool open = my.isStoreOpen();
  VTCoreDataManager::setStoreFailureHandler(nullptr);
  readAll(my);
  if (!open && raw) return 0;
  if (!open) {
    bool everyRootHit = true;
    for (std::size_t root : saved.rootOffsets) everyRootHit = everyRootHit && (changed.count(root) || root >= cut);
    check(*problem && (*problem)->kind == VTStoreProblem::Kind::Unreadable && (versionChanged || everyRootHit),
          "a damaged store opens unless its version or every table's first page is damaged");
    return 0;
  }
  if (!raw) {
    // Straight from the file the store opened (mended or not).
    const Rows kept = readRows(path);
    for (const auto& [entity, rows] : kept) {
      for (const auto& [id, row] : rows) {
        // A row changed in two places (a value, and its checksum's kind) reads as a row of an earlier version.
        if (changed.size() <= 1 && cut == saved.bytes.size()) {
          check(holds(saved.rows, entity, id) && saved.rows.at(entity).at(id) == row,
                "a row is kept only as it was saved");
        }
      }
    }
    for (const auto& [entity, rows] : reading) {
      for (const auto& [id, row] : rows) {
        if (holds(kept, entity, id)) continue;
        const auto list = saved.documents.find(entity);
        const bool documentLost = list != saved.documents.end() && list->second.count(id) &&
                                  !holds(kept, schema::entityNamed(entity)->dataEntity, list->second.at(id));
        check(documentLost, "a row that still reads by its id is kept");
      }
    }
  }
  // Saving after the damage, and reading it back after a restart, only when
  // the input asks (bit 2): it doubles the cost of a run.
  if (!(data[0] & 4)) {
    base::SharedManagers::resetAll();
    return 0;
  }
  // Moving the entries of a list about touches every position it holds.
  const auto bookmarks = my.transitResultBookmarkArray();
  if (bookmarks.size() >= 2) my.movePositionFromObject(bookmarks.front(), bookmarks.back());
  const bool recorded = my.recordTransitConditionHistory(condition("品川", "渋谷"));

  base::SharedManagers::resetAll();
  VTMyDataManager& again = VTMyDataManager::sharedManager();
  readAll(again);
  if (recorded) {
    const auto history = again.transitConditionHistoryArray();
    check(!history.empty(), "a saved entry is kept");
    const auto& first = static_cast<VTTransitConditionObject&>(*history.front());
    check(base::archive::encode(first.dataDictionary()) == base::archive::encode(condition("品川", "渋谷")),
          "the saved entry reads back first in its list");
  }
  base::SharedManagers::resetAll();
  return 0;
}
