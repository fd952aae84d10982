// The object store after damage to its file: a byte in any page, a row's
// value changed in place, a file zeroed or cut short, a full disk, and files
// of earlier versions. What still reads is kept, what is lost is only what
// the damaged page held, and the lists that lost entries are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Support/SqlitePages.h"
#include "Support/StoreDamage.h"

namespace {

namespace store = tests::store;

class StoreDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::calendar::dateFrom(2026, 12, 17, 9, 5));
    VTCoreDataManager::setModelName("VeloraTransit");
    base::SharedManagers::resetAll();
  }
  void TearDown() override { VTCoreDataManager::setStoreFailureHandler(nullptr); }

  VTMyDataManager& my() { return VTMyDataManager::sharedManager(); }
  std::string path() { return my().storePath(); }

  // A restart: a new context reads the file; what it found wrong is kept.
  std::optional<VTStoreProblem> reopen() {
    base::SharedManagers::resetAll();
    auto told = std::make_shared<std::optional<VTStoreProblem>>();
    VTCoreDataManager::setStoreFailureHandler([told](const VTStoreProblem& p) { *told = p; });
    EXPECT_TRUE(my().isStoreOpen()) << "the store opens";
    VTCoreDataManager::setStoreFailureHandler(nullptr);
    return *told;
  }

  // The store of a user with every list in use, as its file holds it.
  std::string filledStore() {
    store::fillStore(my());
    base::SharedManagers::resetAll();
    return *base::files::read(path());
  }

  // The store's file as these bytes, nothing left beside it by an earlier
  // damage, and no store open on it.
  bool putStoreFile(const std::string& bytes) {
    base::SharedManagers::resetAll();
    for (const char* suffix : {"", ".damaged"}) base::files::remove(path() + suffix);
    return base::files::writeAtomically(path(), bytes);
  }

  static std::set<std::string> toldLists(const std::optional<VTStoreProblem>& problem) {
    if (!problem) return {};
    return {problem->lists.begin(), problem->lists.end()};
  }
};

// The list entities whose rows a set of lost rows (entity to ids) takes.
std::set<std::string> listsOf(const store::Rows& lost) {
  std::set<std::string> lists;
  for (const auto& [entity, rows] : lost) {
    if (!rows.empty()) lists.insert(VTStoreSchema::listOf(entity));
  }
  return lists;
}

// Each list entry's document (list entity to entry id to data id).
std::map<std::string, std::map<std::int64_t, std::int64_t>> documentsOf(const std::string& path) {
  std::map<std::string, std::map<std::int64_t, std::int64_t>> out;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  for (const auto& e : VTStoreSchema::entities()) {
    if (!*e.dataEntity) continue;
    auto st = db->prepare("SELECT id, result FROM " + VTStoreSchema::quoted(e.name));
    while (st && st->step()) out[e.name][st->int64(0)] = st->int64(1);
  }
  return out;
}

// Every row a store keeps is one that was saved, as it was saved.
void expectOnlySavedRows(const store::Rows& kept, const store::Rows& saved) {
  for (const auto& [entity, rows] : kept) {
    for (const auto& [id, row] : rows) {
      const bool wasSaved = saved.count(entity) && saved.at(entity).count(id);
      EXPECT_TRUE(wasSaved) << entity << " " << id << " was never saved";
      if (wasSaved) {
        EXPECT_EQ(row, saved.at(entity).at(id)) << entity << " " << id << " is kept as saved";
      }
    }
  }
}

// Whether a list entry's document is not among the kept rows.
bool documentWent(const std::map<std::string, std::map<std::int64_t, std::int64_t>>& documents,
                  const store::Rows& kept, const std::string& entity, std::int64_t id) {
  return documents.count(entity) && documents.at(entity).count(id) &&
         !kept.at(VTStoreSchema::entityNamed(entity)->dataEntity).count(documents.at(entity).at(id));
}

}  // namespace

// One damaged byte in any page of a real store (the first byte of the page:
// a page's kind, the header, the next page of an overflow chain; byte 8: the
// first cell pointer of a leaf, which then points at some other row's bytes
// and reads as a row of a made-up id before the page's own rows; the middle
// and the last byte: cell pointers, row contents, checksums): the store opens;
// every row it keeps is the row that was saved; only the rows of the damaged
// page are lost (and the entries whose documents were there); every row that
// a lookup by id still reads is kept; each list that lost entries is told.
TEST_F(StoreDamage, OneDamagedByteInAnyPageLosesOnlyThatPagesRows) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  const tests::SqlitePages pages = tests::mapSqlitePages(good, store::tableRoots(path()));
  const auto documents = documentsOf(path());
  ASSERT_GT(pages.pageCount, 20u);
  std::size_t damagesThatLost = 0;
  for (std::uint32_t page = 1; page <= pages.pageCount; ++page) {
    for (const std::size_t within :
         {std::size_t{0}, std::size_t{8}, std::size_t{pages.pageSize / 2}, std::size_t{pages.pageSize - 1}}) {
      SCOPED_TRACE("page " + std::to_string(page) + ", byte " + std::to_string(within));
      std::string bad = good;
      bad[(page - 1) * pages.pageSize + within] ^= static_cast<char>(0xFF);
      ASSERT_TRUE(putStoreFile(bad));
      const store::Rows stillReading = store::rowsStillReading(path(), saved);

      const std::optional<VTStoreProblem> told = reopen();
      const store::Rows kept = store::readRows(path());
      // What may go: the damaged page's rows, and the entries whose
      // documents went with them.
      auto mayGo = pages.rowsAt(page);
      for (const auto& [list, entries] : documents) {
        const std::string data = VTStoreSchema::entityNamed(list)->dataEntity;
        for (const auto& [entry, document] : entries) {
          if (mayGo[data].count(document)) mayGo[list].insert(entry);
        }
      }
      store::Rows lost;
      for (const auto& [entity, rows] : saved) {
        for (const auto& [id, row] : rows) {
          const auto it = kept.at(entity).find(id);
          if (it != kept.at(entity).end()) {
            EXPECT_EQ(it->second, row) << entity << " " << id << " is kept as saved";
            continue;
          }
          lost[entity][id] = row;
          EXPECT_TRUE(mayGo[entity].count(id)) << entity << " " << id << " is lost, though not on the page";
          EXPECT_TRUE(!stillReading.count(entity) || !stillReading.at(entity).count(id) ||
                      documentWent(documents, kept, entity, id))
              << entity << " " << id << " still reads by its id";
        }
        for (const auto& [id, row] : kept.at(entity)) EXPECT_TRUE(rows.count(id)) << entity << " " << id << " was never saved";
      }
      const std::set<std::string> toldOf = toldLists(told);
      for (const std::string& list : listsOf(lost)) EXPECT_TRUE(toldOf.count(list)) << list << " is told";
      if (!lost.empty()) {
        ++damagesThatLost;
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kind, VTStoreProblem::Kind::Salvaged);
        EXPECT_EQ(base::files::read(path() + ".damaged"), bad) << "the damaged file is kept aside";
      }
    }
  }
  // The sweep did reach rows (a sweep that damaged nothing would pass too).
  EXPECT_GT(damagesThatLost, pages.pageCount / 2);
}

// A cell pointer sent off its page (byte 8 of a table's leaf page, the high
// byte of its first cell pointer): SQLite answers a row of nothing there, an
// id 0 without a single value. The store keeps no such row: every row it
// keeps is one that was saved, as it was saved.
TEST_F(StoreDamage, ACellPointerSentOffItsPageKeepsNoRowThatWasNeverSaved) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  const tests::SqlitePages pages = tests::mapSqlitePages(good, store::tableRoots(path()));
  for (std::uint32_t page = 2; page <= pages.pageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::string bad = good;
    bad[(page - 1) * pages.pageSize + 8] ^= static_cast<char>(0xFF);
    ASSERT_TRUE(putStoreFile(bad));
    reopen();
    expectOnlySavedRows(store::readRows(path()), saved);
  }
}

// The first cell pointer of a leaf of documents set to each value: it points
// elsewhere on its page, where SQLite reads a row of a made-up id before the
// page's own rows, and for many values that row's values read too. No
// made-up row is kept, and every row that a lookup by id still reads is (but
// for an entry whose document was the one the pointer lost).
TEST_F(StoreDamage, ACellPointerSentElsewhereOnItsPageLosesNoRowThatStillReads) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  const tests::SqlitePages pages = tests::mapSqlitePages(good, store::tableRoots(path()));
  const auto documents = documentsOf(path());
  const auto& table = pages.tables.at("ResultHistoryData");
  ASSERT_GE(table.rows.size(), 3u);
  std::uint32_t leaf = 0;  // the smallest page holding the first row: its leaf
  for (const auto& [page, rows] : table.rowsOfPage) {
    if (rows.count(*table.rows.begin()) && (!leaf || rows.size() < table.rowsOfPage.at(leaf).size())) leaf = page;
  }
  ASSERT_NE(leaf, 0u);
  std::size_t madeUpRowsThatRead = 0;
  for (int value = 0; value < 256; value += 3) {  // a byte's values, in a sample that keeps the test short
    const std::size_t at = (leaf - 1) * pages.pageSize + 8;
    if (good[at] == static_cast<char>(value)) continue;
    SCOPED_TRACE("byte 8 of page " + std::to_string(leaf) + " set to " + std::to_string(value));
    std::string bad = good;
    bad[at] = static_cast<char>(value);
    ASSERT_TRUE(putStoreFile(bad));
    const store::Rows stillReading = store::rowsStillReading(path(), saved);
    {
      // Whether the table reads whole, a made-up row first.
      auto db = base::sql::Database::open(path(), base::sql::Database::Mode::ReadOnly);
      auto st = db->prepare("SELECT rowid, data, parent, checksum FROM ResultHistoryData ORDER BY rowid");
      std::vector<std::int64_t> ids;
      while (st && st->step()) ids.push_back(st->int64(0));
      if (st && !st->failed() && !std::is_sorted(ids.begin(), ids.end())) ++madeUpRowsThatRead;
    }
    reopen();
    const store::Rows kept = store::readRows(path());
    expectOnlySavedRows(kept, saved);
    for (const auto& [entity, rows] : stillReading) {
      for (const auto& [id, row] : rows) {
        EXPECT_TRUE(kept.at(entity).count(id) || documentWent(documents, kept, entity, id))
            << entity << " " << id << " still reads by its id";
      }
    }
  }
  EXPECT_GT(madeUpRowsThatRead, 0u) << "some values make a row whose values read";
}

// A record's header size damaged (zero, or a varint's first byte with
// nothing after it): quick check and a lookup still pass, and SQLite reads
// the row as one with no values at all, no checksum either. That is no row
// any version writes: the store is salvaged without it and its list is told.
TEST_F(StoreDamage, ARowWhoseRecordReadsAsNothingIsLeftOutAndItsListTold) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  const tests::SqlitePages pages = tests::mapSqlitePages(good, store::tableRoots(path()));
  for (const char* table : {"TransitConditionHistory", "TransitResultBookmark", "ResultHistoryData"}) {
    for (const unsigned char size : {0x00, 0x80}) {
      SCOPED_TRACE(std::string(table) + ", header size byte " + std::to_string(size));
      const auto& records = pages.tables.at(table).recordAt;
      ASSERT_FALSE(records.empty());
      std::string bad = good;
      bad[records.begin()->second] = static_cast<char>(size);
      ASSERT_TRUE(putStoreFile(bad));
      const std::optional<VTStoreProblem> told = reopen();
      expectOnlySavedRows(store::readRows(path()), saved);
      EXPECT_TRUE(toldLists(told).count(VTStoreSchema::listOf(table))) << "its list is told";
    }
  }
}

// A byte of a saved row's value changed where SQLite does not look (the
// title of a saved route, its document): the row fails its checksum, is left
// out and its list told; the other entries stay as they were.
TEST_F(StoreDamage, ARowChangedInPlaceIsLeftOutAndItsListTold) {
  struct Case {
    const char* what;
    std::string find;  // bytes that only the entries of one list hold
    const char* list;
  };
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  // Each list pairs its stations apart by its own distance (fillStore).
  for (const Case& c : {Case{"a saved route's title", "新宿 - 品川", "TransitResultBookmark"},
                        Case{"a saved route's document", "新宿→品川 経路0", "TransitResultBookmark"},
                        Case{"a history condition's title", "渋谷 - 池袋", "TransitConditionHistory"},
                        Case{"a saved timetable's station", "渋谷駅 ", "TimetableResultBookmark"}}) {
    SCOPED_TRACE(c.what);
    const std::size_t at = good.find(c.find);
    ASSERT_NE(at, std::string::npos);
    std::string bad = good;
    bad[at] ^= 0x01;
    ASSERT_TRUE(putStoreFile(bad));

    const std::optional<VTStoreProblem> told = reopen();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->kind, VTStoreProblem::Kind::Salvaged);
    EXPECT_EQ(toldLists(told), std::set<std::string>{c.list});
    const store::Rows kept = store::readRows(path());
    std::size_t lost = 0;
    for (const auto& [entity, rows] : saved) {
      for (const auto& [id, row] : rows) {
        const auto it = kept.at(entity).find(id);
        if (it == kept.at(entity).end()) {
          ++lost;
          EXPECT_EQ(VTStoreSchema::listOf(entity), c.list);
        } else {
          EXPECT_EQ(it->second, row);
        }
      }
    }
    EXPECT_GE(lost, 1u);
    EXPECT_LE(lost, 2u) << "the entry, and its document when that was the damaged row";
  }
}

// Files plainly damaged past reading: zeroed, or cut short (to half, to one
// page). The damaged file goes aside, a store is begun with what still
// reads (the pages before the cut), and the user is told.
TEST_F(StoreDamage, ZeroedOrCutShortFilesAreMovedAsideAndBegunAnew) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  const std::size_t pageSize = 4096;
  struct Case {
    const char* what;
    std::string bytes;
  };
  for (const Case& c : {Case{"zeroed", std::string(good.size(), '\0')}, Case{"cut to half", good.substr(0, good.size() / 2)},
                        Case{"cut to its first page", good.substr(0, pageSize)},
                        Case{"cut inside the header", good.substr(0, 60)}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(putStoreFile(c.bytes));
    const std::optional<VTStoreProblem> told = reopen();
    ASSERT_TRUE(told);
    EXPECT_NE(told->kind, VTStoreProblem::Kind::Unreadable);
    EXPECT_FALSE(told->lists.empty());
    EXPECT_EQ(base::files::read(path() + ".damaged"), c.bytes);
    const store::Rows kept = store::readRows(path());
    for (const auto& [entity, rows] : kept) {
      for (const auto& [id, row] : rows) EXPECT_EQ(row, saved.at(entity).at(id));
    }
    // A new entry is kept.
    ASSERT_TRUE(my().recordTransitConditionHistory(base::Value::dictionary(
        {{"SF", store::stationRecord("東京", 22828)}, {"ST", store::stationRecord("新宿", 23099)}})));
    base::SharedManagers::resetAll();
    ASSERT_FALSE(my().transitConditionHistoryArray().empty());
    EXPECT_EQ(my().transitConditionHistoryArray().front()->valueForKey("title").string(), "東京 - 新宿");
  }
  // Half the file keeps the rows of its pages.
  base::SharedManagers::resetAll();
  ASSERT_TRUE(base::files::writeAtomically(path(), good.substr(0, good.size() / 2)));
  reopen();
  std::size_t kept = 0;
  for (const auto& [entity, rows] : store::readRows(path())) kept += rows.size();
  EXPECT_GT(kept, 0u);
}

// Values of every kind keep their checksum: nothing a save writes reads back
// as damage.
TEST_F(StoreDamage, ValuesOfEveryKindReadBackWithoutDamage) {
  const double dates[] = {0.0, -0.0, 1e300, std::numeric_limits<double>::infinity(), -1.5,
                          std::numeric_limits<double>::quiet_NaN(), 1798000000.25};
  const std::string titles[] = {"", std::string("a\0b", 3), "\xff\xfe not text", "東京 - 新宿",
                                std::string(5000, 'x')};
  int n = 0;
  for (double date : dates) {
    for (const std::string& title : titles) {
      auto o = my().insertNewForTransitConditionBookmark();
      o->setValue("title", title);
      o->setValue("data", base::Value::data(nullptr, 0));
      o->setValue("update", base::Date(date));
      if (n % 3 == 0) o->setValue("subtitle", base::Value::data("\0\1", 2));
      ++n;
    }
  }
  auto r = my().insertNewForTransitResultBookmark();
  r->setResultDictionary(base::Value::dictionary(), base::Value::dictionary());
  ASSERT_TRUE(my().saveContext());
  EXPECT_FALSE(reopen()) << "nothing is damaged";
  EXPECT_EQ(my().transitConditionBookmarkArray().size(), static_cast<std::size_t>(n));
  EXPECT_FALSE(base::files::exists(path() + ".damaged"));
}

// A store of an earlier version (no checksum column, user version 1): its
// rows read as they are and get checksums, so that damage to them is found
// from then on; the file stays one the earlier version reads (its version,
// its columns), and a row that version writes again (no checksum) reads.
TEST_F(StoreDamage, StoresOfEarlierVersionsReadAndStayReadableByThem) {
  base::Paths::ensureContainer();
  {
    auto db = base::sql::Database::open(path(), base::sql::Database::Mode::ReadWriteCreate);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("PRAGMA user_version = 1"));
    for (const auto& e : VTStoreSchema::entities()) {
      std::string sql = VTStoreSchema::createSql(e);
      sql = sql.substr(0, sql.rfind(", \"checksum\" BLOB)")) + ")";
      ASSERT_TRUE(db->exec(sql)) << sql;
    }
    ASSERT_TRUE(db->exec(
        "INSERT INTO TransitConditionHistory (id, title, subtitle, position, \"update\") VALUES"
        " (1, '東京 - 新宿', '経由:なし', 0, 1.0), (2, '品川 - 渋谷', '経由:なし', 1, 2.0)"));
  }
  EXPECT_FALSE(reopen());
  auto titles = [&] {
    std::vector<std::string> out;
    for (const auto& o : my().transitConditionHistoryArray()) out.emplace_back(o->valueForKey("title").string());
    return out;
  };
  EXPECT_EQ(titles(), (std::vector<std::string>{"品川 - 渋谷", "東京 - 新宿"}));
  {
    auto db = base::sql::Database::open(path(), base::sql::Database::Mode::ReadWrite);
    auto version = db->prepare("PRAGMA user_version");
    ASSERT_TRUE(version && version->step());
    EXPECT_EQ(version->int64(0), 1);
    auto old = db->prepare("SELECT id, title, subtitle, data, position, \"update\" FROM TransitConditionHistory");
    ASSERT_TRUE(old && old->step());
    // The earlier version writes whole rows of its columns.
    ASSERT_TRUE(db->exec("INSERT OR REPLACE INTO TransitConditionHistory (id, title, subtitle, position, \"update\")"
                         " VALUES (2, '上野 - 池袋', '経由:なし', 1, 3.0)"));
  }
  EXPECT_FALSE(reopen());
  EXPECT_EQ(titles(), (std::vector<std::string>{"上野 - 池袋", "東京 - 新宿"}));

  // Rows that now carry checksums: a changed byte is found.
  base::SharedManagers::resetAll();
  std::string bytes = *base::files::read(path());
  const std::size_t at = bytes.find("東京 - 新宿");
  ASSERT_NE(at, std::string::npos);
  bytes[at] ^= 0x01;
  ASSERT_TRUE(base::files::writeAtomically(path(), bytes));
  const auto told = reopen();
  ASSERT_TRUE(told);
  EXPECT_EQ(toldLists(told), std::set<std::string>{"TransitConditionHistory"});
  EXPECT_EQ(titles(), (std::vector<std::string>{"上野 - 池袋"}));
}

// A damaged store of an earlier version (no checksums yet) is salvaged: its
// rows get their checksums in the new store. A value whose record gives it
// another kind than its column's (a text column answering the number 0, as a
// damaged record's header makes it) is stored as its column takes it, and
// its checksum must be of that; a row that reads as nothing is no row any
// version wrote. The salvaged store then opens as it is, nothing told again.
TEST_F(StoreDamage, ASalvagedStoreOfAnEarlierVersionOpensAsItWasLeft) {
  base::Paths::ensureContainer();
  const auto earlier = [](const VTStoreSchema::Entity& e) {
    const std::string sql = VTStoreSchema::createSql(e);
    return sql.substr(0, sql.rfind(", \"checksum\" BLOB)")) + ")";
  };
  {
    auto db = base::sql::Database::open(path(), base::sql::Database::Mode::ReadWriteCreate);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("PRAGMA user_version = 1"));
    for (const auto& e : VTStoreSchema::entities()) {
      std::string sql = earlier(e);
      // The title's kind left out at first, so that the number stays one.
      if (e.name == std::string("TransitConditionHistory")) sql.replace(sql.find("\"title\" TEXT"), 12, "\"title\"");
      ASSERT_TRUE(db->exec(sql)) << sql;
    }
    ASSERT_TRUE(db->exec("INSERT INTO TransitConditionHistory (id, title, subtitle, position, \"update\") VALUES"
                         " (1, '東京 - 新宿', '経由:なし', 0, 1.0), (2, 0, '経由:なし', 1, 2.0), (3, NULL, NULL, NULL, NULL)"));
    ASSERT_TRUE(db->exec("PRAGMA writable_schema = ON"));
    auto statement = db->prepare("UPDATE sqlite_master SET sql = ?1 WHERE name = 'TransitConditionHistory'");
    ASSERT_TRUE(statement) << db->lastError();
    statement->bind(1, earlier(*VTStoreSchema::entityNamed("TransitConditionHistory")));
    statement->step();
    ASSERT_FALSE(statement->failed());
  }
  base::SharedManagers::resetAll();
  std::string bytes = *base::files::read(path());
  bytes[(store::tableRoots(path()).at("TransitResultBookmark") - 1) * 4096] ^= static_cast<char>(0xFF);
  ASSERT_TRUE(base::files::writeAtomically(path(), bytes));

  EXPECT_TRUE(reopen()) << "the damage is told";
  const store::Rows kept = store::readRows(path());
  ASSERT_TRUE(kept.count("TransitConditionHistory"));
  EXPECT_TRUE(kept.at("TransitConditionHistory").count(1));
  EXPECT_FALSE(kept.at("TransitConditionHistory").count(3)) << "the row of nothing is left out";
  const std::string salvaged = *base::files::read(path());
  const auto again = reopen();
  EXPECT_FALSE(again) << "the salvaged store opens as it is";
  EXPECT_EQ(store::readRows(path()), kept);
  base::SharedManagers::resetAll();
  EXPECT_EQ(*base::files::read(path()), salvaged) << "and is not salvaged again";
}

// A column's name in a table's statement with a letter of another case (one
// byte of the table list): SQLite takes names in either case, so the table,
// its rows and their checksums read as they did. The store opens with every
// row as saved and nothing told, and is not taken for one of an earlier
// version whose checksum column is still to be added.
TEST_F(StoreDamage, AColumnNameInAnotherCaseReadsAsItWas) {
  const std::string good = filledStore();
  const store::Rows saved = store::readRows(path());
  for (const std::string column : {"\"checksum\" BLOB)", "\"title\" TEXT", "\"update\" REAL", "parent INTEGER"}) {
    for (const std::string table : {"\"TransitResultBookmark\" (", "\"BusTimetableHistoryData\" ("}) {
      SCOPED_TRACE(column + " of " + table);
      const std::size_t statement = good.find("CREATE TABLE " + table);
      ASSERT_NE(statement, std::string::npos);
      const std::size_t at = good.find(column, statement);
      if (at == std::string::npos || at > good.find(')', statement)) continue;  // not a column of this table
      std::string bad = good;
      bad[at + 4] = static_cast<char>(std::toupper(static_cast<unsigned char>(bad[at + 4])));
      ASSERT_TRUE(putStoreFile(bad));
      EXPECT_FALSE(reopen());
      EXPECT_EQ(store::readRows(path()), saved);
    }
  }
  // Such a table damaged as well is still one whose rows all carry a
  // checksum: a row of nothing that a cell pointer sent off its page answers
  // is not kept.
  const std::size_t statement = good.find("CREATE TABLE \"TransitResultBookmark\" (");
  std::string bad = good;
  bad[good.find("\"checksum\" BLOB)", statement) + 4] = 'C';
  bad[(store::tableRoots(path()).at("TransitResultBookmark") - 1) * 4096 + 8] ^= static_cast<char>(0xFF);
  ASSERT_TRUE(putStoreFile(bad));
  reopen();
  expectOnlySavedRows(store::readRows(path()), saved);
}

// A damaged store found while the storage is full cannot be rebuilt, also
// after an earlier damaged store was rebuilt in the same process: the
// problem says the disk is full (not that the data is lost) and the damaged
// file stays as it was; once there is room it is rebuilt from what reads.
TEST_F(StoreDamage, ADamagedStoreFoundOnAFullDiskIsToldAsSuch) {
  const std::string good = filledStore();
  const std::size_t at = good.find("新宿 - 品川");
  ASSERT_NE(at, std::string::npos);
  std::string bad = good;
  bad[at] ^= 0x01;
  auto damage = [&] {
    base::SharedManagers::resetAll();
    ASSERT_TRUE(base::files::writeAtomically(path(), bad));
    base::files::remove(path() + ".damaged");
  };
  damage();
  std::optional<VTStoreProblem> told = reopen();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->kind, VTStoreProblem::Kind::Salvaged);

  damage();
  base::files::setStorageFullForTesting(true);
  base::SharedManagers::resetAll();
  auto full = std::make_shared<std::optional<VTStoreProblem>>();
  VTCoreDataManager::setStoreFailureHandler([full](const VTStoreProblem& p) { *full = p; });
  EXPECT_FALSE(my().isStoreOpen());
  VTCoreDataManager::setStoreFailureHandler(nullptr);
  base::files::setStorageFullForTesting(false);
  ASSERT_TRUE(*full);
  EXPECT_EQ((*full)->kind, VTStoreProblem::Kind::DiskFull);
  EXPECT_EQ(base::files::read(path()), bad);
  EXPECT_FALSE(base::files::exists(path() + ".damaged"));

  told = reopen();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->kind, VTStoreProblem::Kind::Salvaged);
  EXPECT_EQ(toldLists(told), std::set<std::string>{"TransitResultBookmark"});
}

// With the device's storage full the store cannot be made: the problem says
// so (not that the store's structure changed); once there is room it opens.
TEST_F(StoreDamage, AFullDiskIsToldAsSuch) {
  base::Paths::ensureContainer();
  base::files::setStorageFullForTesting(true);
  base::SharedManagers::resetAll();
  auto told = std::make_shared<std::optional<VTStoreProblem>>();
  VTCoreDataManager::setStoreFailureHandler([told](const VTStoreProblem& p) { *told = p; });
  EXPECT_FALSE(my().isStoreOpen());
  ASSERT_TRUE(*told);
  EXPECT_EQ((*told)->kind, VTStoreProblem::Kind::DiskFull);
  EXPECT_TRUE(VTStoreAlert::endsApp(**told));
  EXPECT_EQ(VTStoreAlert::message(**told).find("再インストール"), std::string::npos);
  base::files::setStorageFullForTesting(false);
  EXPECT_FALSE(reopen());
  EXPECT_TRUE(my().recordTransitConditionHistory(base::Value::dictionary(
      {{"SF", store::stationRecord("東京", 22828)}, {"ST", store::stationRecord("新宿", 23099)}})));
}
