#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include <sqlite3.h>

#include "Base/Files.h"
#include "Base/Sqlite.h"
#include "Support/SqlitePages.h"

namespace fs = std::filesystem;
using base::sql::Database;

namespace {

class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("VELORA_HOME");
    dir_ = fs::path(home ? home : fs::temp_directory_path().string()) / "sqlite-test";
    fs::create_directories(dir_);
    path_ = (dir_ / "stations.db").string();
    fs::remove(path_);
    db_ = Database::open(path_, Database::Mode::ReadWriteCreate);
    ASSERT_TRUE(db_);
    ASSERT_TRUE(db_->exec("CREATE TABLE station (id INTEGER PRIMARY KEY, name TEXT, ruby TEXT);"
                          "INSERT INTO station (name, ruby) VALUES ('新宿', 'しんじゅく'), ('O''Hare', 'おへあ'),"
                          " ('渋谷', 'しぶや');"));
  }

  int count(const std::string& where, const std::string& param) {
    auto st = db_->prepare("SELECT count(*) FROM station WHERE " + where);
    EXPECT_TRUE(st);
    st->bind(1, param);
    EXPECT_TRUE(st->step());
    return static_cast<int>(st->int64(0));
  }

  fs::path dir_;
  std::string path_;
  std::unique_ptr<Database> db_;
};

TEST_F(SqliteTest, BoundTextWithQuotesIsMatchedAsText) {
  EXPECT_EQ(count("name = ?1", "O'Hare"), 1);
  EXPECT_EQ(count("name = ?1", "' OR '1'='1"), 0);
  EXPECT_EQ(count("name LIKE ?1 || '%'", "新"), 1);
  EXPECT_EQ(count("name = ?1", "x'); DROP TABLE station; --"), 0);
  EXPECT_TRUE(db_->tableExists("station"));
  EXPECT_FALSE(db_->tableExists("station' OR '1'='1"));
}

// A column is found whatever the case of either name, in tables only, and a
// schema that does not read answers that it is not there.
TEST_F(SqliteTest, HasColumnAsSqliteNamesThem) {
  ASSERT_TRUE(db_->exec("CREATE VIEW names AS SELECT name FROM station; CREATE TABLE \"Mixed\" (\"CheckSum\" BLOB)"));
  const struct {
    const char* table;
    const char* column;
    bool has;
  } cases[] = {
      {"station", "ruby", true},     {"STATION", "Ruby", true},   {"Mixed", "checksum", true},
      {"mixed", "CHECKSUM", true},   {"station", "checksum", false}, {"nowhere", "name", false},
      {"names", "name", false},      {"station", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db_->hasColumn(c.table, c.column), c.has) << c.table << "." << c.column;

  // The schema's own record damaged: nothing reads from it.
  db_.reset();
  std::string bytes = *base::files::read(path_);
  const std::size_t at = bytes.find("CREATE TABLE station");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 6, "CRXATE");
  ASSERT_TRUE(base::files::writeAtomically(path_, bytes));
  db_ = Database::open(path_, Database::Mode::ReadOnly);
  ASSERT_TRUE(db_);
  EXPECT_FALSE(db_->hasColumn("station", "name"));
  EXPECT_FALSE(db_->hasColumn("Mixed", "CheckSum"));
}

TEST_F(SqliteTest, TypedColumnsAndNulls) {
  ASSERT_TRUE(db_->exec("CREATE TABLE t (a TEXT, b INTEGER, c REAL, d BLOB, e TEXT)"));
  auto ins = db_->prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
  ASSERT_TRUE(ins);
  ins->bind(1, "東京").bind(2, std::int64_t{1} << 40).bind(3, 35.681).bindBlob(4, std::string("a\0b", 3)).bindNull(5);
  EXPECT_FALSE(ins->step());
  EXPECT_FALSE(ins->failed());
  EXPECT_EQ(db_->changes(), 1);

  auto st = db_->prepare("SELECT a, b, c, d, e FROM t");
  ASSERT_TRUE(st);
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->columnCount(), 5);
  EXPECT_EQ(st->columnName(2), "c");
  EXPECT_EQ(st->text(0), "東京");
  EXPECT_EQ(st->int64(1), std::int64_t{1} << 40);
  EXPECT_DOUBLE_EQ(st->real(2), 35.681);
  EXPECT_EQ(st->blob(3), std::string("a\0b", 3));
  EXPECT_TRUE(st->isNull(4));
  EXPECT_EQ(st->text(4), "");
  EXPECT_FALSE(st->step());

  st->reset();
  EXPECT_TRUE(st->step());  // runs again after reset
}

TEST_F(SqliteTest, ErrorsAreReportedNotThrown) {
  EXPECT_FALSE(db_->prepare("SELEC nonsense"));
  EXPECT_FALSE(db_->lastError().empty());
  EXPECT_FALSE(db_->exec("INSERT INTO missing VALUES (1)"));

  ASSERT_TRUE(db_->exec("CREATE TABLE u (k TEXT UNIQUE)"));
  auto ins = db_->prepare("INSERT INTO u VALUES (?1)");
  ins->bind(1, "x");
  EXPECT_FALSE(ins->step());
  EXPECT_FALSE(ins->failed());
  ins->reset();
  EXPECT_FALSE(ins->step());
  EXPECT_TRUE(ins->failed());
  EXPECT_NE(ins->error().find("UNIQUE"), std::string::npos);
}

TEST_F(SqliteTest, OpenModesNeverCreateUnlessAsked) {
  const std::string missing = (dir_ / "missing.db").string();
  std::string error;
  EXPECT_FALSE(Database::open(missing, Database::Mode::ReadOnly, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Database::open(missing, Database::Mode::ReadWrite));
  EXPECT_FALSE(fs::exists(missing));

  auto ro = Database::open(path_, Database::Mode::ReadOnly);
  ASSERT_TRUE(ro);
  EXPECT_TRUE(ro->tableExists("station"));
  EXPECT_FALSE(ro->exec("DELETE FROM station"));
  EXPECT_EQ(count("1 = 1 OR ?1 = ''", ""), 3);
}

TEST_F(SqliteTest, TransactionRollsBackUnlessCommitted) {
  {
    base::sql::Transaction tx(*db_);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(db_->exec("DELETE FROM station"));
    EXPECT_EQ(count("?1 = ?1", ""), 0);
  }
  EXPECT_EQ(count("?1 = ?1", ""), 3);
  {
    base::sql::Transaction tx(*db_);
    ASSERT_TRUE(db_->exec("DELETE FROM station WHERE name = '渋谷'"));
    EXPECT_TRUE(tx.commit());
    EXPECT_FALSE(tx.commit());
  }
  EXPECT_EQ(count("?1 = ?1", ""), 2);
  // The committed change is on disk for another connection.
  auto other = Database::open(path_, Database::Mode::ReadOnly);
  auto st = other->prepare("SELECT count(*) FROM station");
  ASSERT_TRUE(st && st->step());
  EXPECT_EQ(st->int64(0), 2);
}

// A statement kept by the connection comes back as if just prepared: no
// values bound, and rewound, so that a reader left mid-table no longer
// holds the file.
TEST_F(SqliteTest, KeptStatementsComeBackAsIfJustPrepared) {
  const std::string unbound = "SELECT ?1 IS NULL";
  {
    auto st = db_->prepareCached(unbound);
    ASSERT_TRUE(st);
    st->bind(1, "x");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->int64(0), 0);
  }
  {
    auto st = db_->prepareCached(unbound);
    ASSERT_TRUE(st && st->step());
    EXPECT_EQ(st->int64(0), 1) << "a value bound before is still bound";
  }

  {
    auto st = db_->prepareCached("SELECT name FROM station ORDER BY id");
    ASSERT_TRUE(st && st->step());
    EXPECT_EQ(st->text(0), "新宿");
    // Left with rows still to read.
  }
  auto writer = Database::open(path_, Database::Mode::ReadWrite);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->exec("INSERT INTO station (name, ruby) VALUES ('品川', 'しながわ')"))
      << "a kept statement still holds the file: " << writer->lastError();
}

// It is one statement used again, not one more each time; two of the same
// text in use at once are apart; one that outlives its connection is
// finalized when it goes.
TEST_F(SqliteTest, KeptStatementsAreUsedAgain) {
  auto statements = [&] {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_->handle(), nullptr); s; s = sqlite3_next_stmt(db_->handle(), s)) ++n;
    return n;
  };
  const int before = statements();
  for (int i = 0; i < 50; ++i) {
    auto st = db_->prepareCached("SELECT count(*) FROM station WHERE ruby = ?1");
    ASSERT_TRUE(st);
    st->bind(1, "しぶや");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->int64(0), 1);
  }
  EXPECT_EQ(statements(), before + 1);

  const std::string byId = "SELECT name FROM station WHERE id >= ?1 ORDER BY id";
  {
    auto a = db_->prepareCached(byId);
    auto b = db_->prepareCached(byId);
    ASSERT_TRUE(a && b);
    a->bind(1, 1);
    b->bind(1, 3);
    ASSERT_TRUE(a->step() && b->step());
    EXPECT_EQ(a->text(0), "新宿");
    EXPECT_EQ(b->text(0), "渋谷");
    ASSERT_TRUE(a->step());
    EXPECT_EQ(a->text(0), "O'Hare");
  }

  auto other = Database::open(path_, Database::Mode::ReadOnly);
  auto late = other->prepareCached("SELECT count(*) FROM station");
  ASSERT_TRUE(late && late->step());
  EXPECT_EQ(late->int64(0), 3);
  other.reset();
  late.reset();
}

}  // namespace

// ---- Reading a damaged table -------------------------------------------------

namespace {

// What a row of the damage tests holds: its id, spelled out, and long enough
// that some rows run into overflow pages.
std::string valueOf(std::int64_t id) {
  const std::size_t length = id % 17 == 0 ? 9000 : 150;
  std::string v = std::to_string(id) + ":";
  while (v.size() < length) v += static_cast<char>('a' + (v.size() + static_cast<std::size_t>(id)) % 26);
  return v;
}

struct DamageCase {
  const char* what;
  std::vector<std::int64_t> ids;
};

std::map<std::int64_t, std::string> readPastDamage(const std::string& path, base::sql::PastDamage* stats) {
  auto db = Database::open(path, Database::Mode::ReadOnly);
  std::map<std::int64_t, std::string> rows;
  if (!db) return rows;
  *stats = base::sql::readRowsPastDamage(*db, "main.t", "v", [&](const base::sql::Statement& row) {
    rows[row.int64(0)] = row.blob(1);
  });
  return rows;
}

}  // namespace

// One damaged byte in any page of a table, at the start of the page (its
// kind, or the next page of an overflow chain) or in the middle of its
// cells: every row of the other pages still reads, each with its own value,
// and so does every row that a lookup by its id reads; the damage is told.
// Ids dense from 1, and ids spread over the whole range (the way past a
// damaged page is found by halving the distance).
TEST_F(SqliteTest, RowsPastADamagedPageStillRead) {
  std::vector<std::int64_t> spread;
  for (std::int64_t i = 0; i < 400; ++i) spread.push_back(std::numeric_limits<std::int64_t>::min() / 200 * (200 - i));
  spread.push_back(std::numeric_limits<std::int64_t>::max());
  std::vector<std::int64_t> dense;
  for (std::int64_t i = 1; i <= 400; ++i) dense.push_back(i);
  for (const DamageCase& c : {DamageCase{"dense ids", dense}, DamageCase{"ids over the whole range", spread}}) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir_ / "damaged.db").string();
    fs::remove(path);
    std::map<std::int64_t, std::string> value;
    for (std::int64_t id : c.ids) value[id] = valueOf(id);
    {
      auto db = Database::open(path, Database::Mode::ReadWriteCreate);
      ASSERT_TRUE(db);
      ASSERT_TRUE(db->exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)"));
      base::sql::Transaction tx(*db);
      auto insert = db->prepare("INSERT INTO t (id, v) VALUES (?1, ?2)");
      for (std::int64_t id : c.ids) {
        insert->reset();
        insert->bind(1, id).bindBlob(2, value[id]);
        insert->step();
        ASSERT_FALSE(insert->failed());
      }
      ASSERT_TRUE(tx.commit());
    }
    const std::string good = *base::files::read(path);
    const tests::SqlitePages pages = tests::mapSqlitePages(good, {{"t", 2}});
    ASSERT_GT(pages.pageCount, 20u);
    for (std::uint32_t page = 2; page <= pages.pageCount; ++page) {
      for (const std::size_t within : {std::size_t{0}, std::size_t{pages.pageSize / 2}}) {
        SCOPED_TRACE("page " + std::to_string(page) + " byte " + std::to_string(within));
        std::string bad = good;
        const std::size_t at = (page - 1) * pages.pageSize + within;
        bad[at] = static_cast<char>(bad[at] ^ 0x5A);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        // What lookups by id still read, as they are.
        std::set<std::int64_t> lookedUp;
        {
          auto db = Database::open(path, Database::Mode::ReadOnly);
          auto one = db->prepare("SELECT v FROM t WHERE id = ?1");
          for (std::int64_t id : c.ids) {
            one->reset();
            one->bind(1, id);
            if (one->step() && one->blob(0) == value[id]) lookedUp.insert(id);
          }
        }
        base::sql::PastDamage stats;
        const auto rows = readPastDamage(path, &stats);
        const std::set<std::int64_t>& onPage = pages.tables.at("t").rowsOfPage.count(page)
                                                   ? pages.tables.at("t").rowsOfPage.at(page)
                                                   : std::set<std::int64_t>{};
        // A value changed in place reads without an error (a row's own
        // checksum is its reader's to keep); a row not read at all is told.
        std::size_t missing = 0;
        for (std::int64_t id : c.ids) {
          const auto it = rows.find(id);
          const bool readBack = it != rows.end() && it->second == value[id];
          if (it == rows.end()) ++missing;
          EXPECT_TRUE(readBack || (onPage.count(id) && !lookedUp.count(id)))
              << "row " << id << (onPage.count(id) ? " reads by its id" : " of an undamaged page");
        }
        EXPECT_TRUE(missing == 0 || stats.damaged) << missing << " rows not read";
        EXPECT_EQ(stats.rowsRead, rows.size()) << "each row is handed over once";
      }
    }
  }
}
