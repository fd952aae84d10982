#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Base/Sqlite.h"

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

}  // namespace
