/*
 * Drives the object store through VTMyDataManager against a real SQLite file: inserting, ordering,
 * deleting, moving, saving, and living with a store that fails or is damaged. The fixture removes
 * the file and drops the shared managers, so a test starts from an empty store under a virtual
 * clock. Changes live in the manager's context until they are saved; reopen() drops that context,
 * so what is read afterwards comes from the file. Lists are compared by title and position, where
 * positions run from 0 without gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Archive.h"
#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

base::Value station(const std::string& name) { return base::Value::dictionary({{"name", name}, {"code", 1}}); }

// SV is set only when there are stations to pass through. A condition without them has no such
// key, which is the case that yields the "なし" subtitle.
base::Value condition(const std::string& from, const std::string& to, std::vector<std::string> via = {}) {
  base::Value c = base::Value::dictionary({{"SF", station(from)}, {"ST", station(to)}});
  base::Value sv = base::Value::array();
  for (const auto& v : via) sv.append(station(v));
  if (!via.empty()) c.set("SV", std::move(sv));
  return c;
}

std::vector<std::string> titles(const VTCoreDataManager::ObjectArray& objects) {
  std::vector<std::string> out;
  for (const auto& o : objects) out.emplace_back(o->valueForKey("title").string());
  return out;
}

std::vector<std::int64_t> positions(const VTCoreDataManager::ObjectArray& objects) {
  std::vector<std::int64_t> out;
  for (const auto& o : objects) out.push_back(o->valueForKey("position").intValue());
  return out;
}

class ObjectStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock stands still at this moment until a test advances it, so update times can be
    // compared for equality.
    base::useVirtualClock(base::calendar::dateFrom(2015, 3, 7, 9, 5));
    VTCoreDataManager::setModelName("VeloraTransit");
    // The manager is asked for its path first, then the file goes, then the manager is dropped.
    // The next store() call builds a new one that finds no file.
    base::files::remove(VTMyDataManager::sharedManager().storePath());
    base::SharedManagers::resetAll();
  }
  // The handler is static and may hold references to locals of the test that set it, so it must
  // not outlive that test.
  void TearDown() override { VTCoreDataManager::setStoreFailureHandler(nullptr); }
  VTMyDataManager& store() { return VTMyDataManager::sharedManager(); }
  // Entries A, B, C ... at positions 0 .. n-1, saved.
  void fill(int n) {
    for (int i = 0; i < n; ++i) {
      auto o = store().insertNewForTransitConditionBookmark();
      o->setValue("title", std::string(1, static_cast<char>('A' + i)));
    }
    // A failed ASSERT here returns from fill() only; the calling test goes on.
    ASSERT_TRUE(store().saveContext());
  }
  VTCoreDataManager::ObjectArray ascending() {
    return store().arrayForEntityhNmae("TransitConditionBookmark", "position", true);
  }
  // A restart: a new context reads the file.
  void reopen() { base::SharedManagers::resetAll(); }
};

TEST_F(ObjectStore, InsertTakesHighestPosition) {
  auto first = store().insertNewForTransitConditionBookmark();
  // An empty list gives 0, and each insert takes one above the highest, so five inserts end at 4.
  EXPECT_EQ(first->position(), 0);
  for (int i = 0; i < 4; ++i) store().insertNewForTransitConditionBookmark();
  EXPECT_EQ(store().countForEntityNmae("TransitConditionBookmark"), 5);
  EXPECT_EQ(positions(ascending()).back(), 4);
}

TEST_F(ObjectStore, PositionsAfterDeletesAndMoves) {
  fill(5);
  store().deleteObject(ascending()[2]);
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "B", "D", "E"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1, 2, 3}));
  ASSERT_TRUE(store().saveContext());
  reopen();
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "B", "D", "E"}));

  auto list = ascending();
  // The list was taken before the call, so its entries are B and E of A, B, D, E. Objects are
  // passed, not places, so renumbering after one removal does not shift the other.
  store().deleteObjects({list[1], list[3]});
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1}));
}

TEST_F(ObjectStore, DeletingTwoOfFiveRenumbersSurvivors) {
  fill(5);
  auto list = ascending();
  store().deleteObjects({list[1], list[3]});
  ASSERT_TRUE(store().saveContext());
  reopen();
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "C", "E"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(ObjectStore, MoveTakesOtherPlace) {
  fill(6);
  auto list = ascending();
  // Moving up: E goes from 4 to 1, and B, C and D each step down one place.
  store().movePositionFromObject(list[4], list[1]);
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "E", "B", "C", "D", "F"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
  // Moving down: A goes from 0 to 5 and ends behind F, while the five others each move up one.
  store().movePositionFromObject(ascending()[0], ascending()[5]);
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"E", "B", "C", "D", "F", "A"}));
}

TEST_F(ObjectStore, UpdateTimeFollowsRealChangesOnly) {
  auto o = store().insertNewForTransitConditionBookmark();
  const base::Date inserted = o->update();
  // Without this minute a stamp made by the move would equal the insert time and go unnoticed.
  base::RunLoop::main().advance(60);
  o->setPosition(3);
  EXPECT_EQ(o->update(), inserted) << "a move is no change of the entry";
  const base::Date stamped = inserted.addingSeconds(-3600);
  o->setUpdate(stamped);
  EXPECT_EQ(o->update(), stamped) << "setting the time does not stamp it anew";
  o->setValue("title", "x");
  EXPECT_EQ(o->update(), base::Date::now());
}

TEST_F(ObjectStore, ConditionTitlesAndArchives) {
  struct Case {
    base::Value condition;
    const char* title;
    const char* subtitle;
  } cases[] = {
      {condition("東京", "新宿", {"A", "B"}), "東京 - 新宿", "経由:A,B,"},
      {condition("東京", "新宿"), "東京 - 新宿", "経由:なし"},
  };
  for (const auto& c : cases) {
    auto o = store().insertNewForTransitConditionHistory();
    o->setDataDictonary(c.condition);
    EXPECT_EQ(o->title(), c.title);
    EXPECT_EQ(o->subtitle(), c.subtitle);
    EXPECT_EQ(o->dataDictionary(), c.condition);
  }
  auto a = store().insertNewForTransitConditionHistory();
  auto b = store().insertNewForTransitConditionHistory();
  a->setDataDictonary(condition("東京", "新宿"));
  b->setDataDictonary(condition("東京", "新宿"));
  EXPECT_TRUE(a->isEqualCondition(*b));
}

TEST_F(ObjectStore, RouteResultSubtitles) {
  // The result document keeps each text under a "~T" key. Its date parts are unpadded, so "3",
  // "7", "9" and "5" must come out as 03, 07, 09 and 05.
  base::Value doc = base::Value::dictionary({{"trainDoc", base::Value::dictionary({{"condition", base::Value::dictionary({
      {"stationFrom", base::Value::dictionary({{"stationName", base::Value::dictionary({{"~T", "東京"}})}})},
      {"stationTo", base::Value::dictionary({{"stationName", base::Value::dictionary({{"~T", "新宿"}})}})},
      {"date", base::Value::dictionary({{"year", base::Value::dictionary({{"~T", "2015"}})},
                                        {"month", base::Value::dictionary({{"~T", "3"}})},
                                        {"day", base::Value::dictionary({{"~T", "7"}})}})},
      {"time", base::Value::dictionary({{"hour", base::Value::dictionary({{"~T", "9"}})},
                                        {"min", base::Value::dictionary({{"~T", "5"}})}})}})}})}});
  // The ending depends on both codes: with FC 100, SR 0 gives 発, 1 gives 着 and 3 gives 始発 without
  // a time; FC 200 with SR 0 gives 終電. An SR outside these, here 9, leaves the date and its
  // trailing space.
  struct Case {
    const char* fc;
    const char* sr;
    const char* subtitle;
  } cases[] = {
      {"100", "0", "2015.03.07 09:05発"}, {"200", "0", "2015.03.07 終電"}, {"100", "3", "2015.03.07 始発"},
      {"100", "1", "2015.03.07 09:05着"}, {"100", "9", "2015.03.07 "},
  };
  for (const auto& c : cases) {
    base::Value request = base::Value::dictionary({{"FC", c.fc}, {"SR", c.sr}});
    EXPECT_EQ(VTTransitResultObject::subtitleForResult(doc, request), c.subtitle) << c.fc << "/" << c.sr;
  }
  EXPECT_EQ(VTTransitResultObject::titleForResult(doc), "東京 - 新宿");

  auto r = store().insertNewForTransitResultHistory();
  base::Value request = base::Value::dictionary({{"SR", "0"}, {"FC", "100"}});
  r->setParamsDictionary(request);
  r->setResultDictionary(doc, request);
  EXPECT_EQ(r->params(), "FC=100&SR=0");
  EXPECT_EQ(r->paramsDictionary(), base::Value::dictionary({{"FC", "100"}, {"SR", "0"}}));
  ASSERT_TRUE(store().saveContext());
  reopen();
  auto stored = std::dynamic_pointer_cast<VTTransitResultObject>(store().transitResultHistoryArray().at(0));
  EXPECT_EQ(stored->resultDictionary(), doc);
  EXPECT_EQ(stored->subtitle(), "2015.03.07 09:05発");
}

TEST_F(ObjectStore, FailedSaveRollsBackAndNextSaveWorks) {
  fill(2);
  // Another connection makes every insert fail, as a full disk would.
  auto other = base::sql::Database::open(store().storePath(), base::sql::Database::Mode::ReadWrite);
  ASSERT_TRUE(other);
  // The trigger belongs to the file, so it also stops the store's own connection. It refuses
  // inserts only, and the changed title of the held row would be accepted alone.
  ASSERT_TRUE(other->exec("CREATE TRIGGER refuse BEFORE INSERT ON TransitConditionBookmark "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  auto held = ascending()[0];
  held->setValue("title", "changed");
  auto added = store().insertNewForTransitConditionBookmark();
  added->setValue("title", "new");
  // One refused insert undoes the whole save: the held object reads its stored title again, the
  // added one counts as deleted, and no change is left pending that would make the next save fail
  // again.
  EXPECT_FALSE(store().saveContext());
  EXPECT_FALSE(store().hasChanges());
  EXPECT_EQ(held->valueForKey("title").string(), "A");
  EXPECT_TRUE(added->isDeleted());
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "B"}));

  ASSERT_TRUE(other->exec("DROP TRIGGER refuse"));
  store().insertNewForTransitConditionBookmark()->setValue("title", "C");
  EXPECT_TRUE(store().saveContext());
  reopen();
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ObjectStore, UnreadableStoreIsToldOnceAndAnswersEmpty) {
  base::Paths::ensureContainer();
  // 4096 bytes of "x" are no SQLite database, so the store cannot be read. The managers are reset
  // after the write so that the next call meets this file.
  ASSERT_TRUE(base::files::writeAtomically(store().storePath(), std::string(4096, 'x')));
  base::SharedManagers::resetAll();
  int told = 0;
  VTCoreDataManager::setStoreFailureHandler([&](const VTStoreProblem&) { ++told; });
  EXPECT_EQ(store().countForEntityNmae("TransitConditionHistory"), 0);
  EXPECT_TRUE(store().transitConditionHistoryArray().empty());
  store().insertNewForTransitConditionHistory()->setValue("title", "A");
  EXPECT_FALSE(store().saveContext());
  // Count, list, insert and save all met the same broken store, but the handler runs once.
  EXPECT_EQ(told, 1);

  // A failure that came before anyone listened is told when the handler is set.
  base::SharedManagers::resetAll();
  VTCoreDataManager::setStoreFailureHandler(nullptr);
  EXPECT_TRUE(store().transitConditionHistoryArray().empty());
  VTCoreDataManager::setStoreFailureHandler([&](const VTStoreProblem&) { ++told; });
  EXPECT_EQ(told, 2);
}

// A store damaged or written by another program: ids up to the largest,
// positions with gaps, repeats and extremes, a position that is not a
// number. The list reads in the order the positions give (equal ones by id),
// numbered again; a new entry takes a free id and stands above the others,
// and all of it reads back so after a restart.
TEST_F(ObjectStore, OddIdsAndPositionsOfAStoredListAreNumberedAgain) {
  fill(1);  // the store's tables
  {
    auto db = base::sql::Database::open(store().storePath(), base::sql::Database::Mode::ReadWrite);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->exec(
        "DELETE FROM TransitConditionBookmark;"
        "INSERT INTO TransitConditionBookmark (id, title, position) VALUES"
        " (9223372036854775807, 'top', 9223372036854775807), (1, 'low', -9223372036854775808),"
        " (2, 'text', 'x'), (3, 'again', 7), (4, 'repeat', 7), (5, 'none', NULL)"));
  }
  reopen();
  // "text" and "none" stand as if their position were 0: after the smallest integer, before the
  // two sevens, in id order 2 and 5. Sorting in SQLite would differ, since it puts NULL first and
  // text after numbers.
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"low", "text", "none", "again", "repeat", "top"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));

  auto added = store().insertNewForTransitConditionBookmark();
  added->setValue("title", "new");
  // One above the largest id would overflow 64 bits, so the new row gets 6, the free id next to 1
  // to 5.
  EXPECT_EQ(added->objectId(), 6);
  ASSERT_TRUE(store().saveContext());
  reopen();
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"low", "text", "none", "again", "repeat", "top", "new"}));
  EXPECT_EQ(positions(ascending()), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6}));
  store().deleteObject(ascending()[5]);
  ASSERT_TRUE(store().saveContext());
  reopen();
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"low", "text", "none", "again", "repeat", "new"}));
}

}  // namespace

namespace {

// Moves the first cell of a table's leaf page a few bytes below the page's
// content area: SQLite still reads the page, and an insert into it reports
// success while the new row lands where it can never be read again.
void damageFirstCellOf(const std::string& storePath, const std::string& table) {
  std::int64_t pageSize = 0, root = 0;
  {
    // Opened for reading in its own scope, so the connection is closed before the file is
    // rewritten.
    auto db = base::sql::Database::open(storePath, base::sql::Database::Mode::ReadOnly);
    ASSERT_NE(db, nullptr);
    auto size = db->prepare("PRAGMA page_size");
    ASSERT_TRUE(size && size->step());
    pageSize = size->int64(0);
    auto page = db->prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
    ASSERT_TRUE(page);
    page->bind(1, table);
    ASSERT_TRUE(page->step());
    root = page->int64(0);
  }
  auto bytes = base::files::read(storePath);
  ASSERT_TRUE(bytes);
  // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize.
  const auto at = static_cast<std::size_t>((root - 1) * pageSize);
  // The offsets below hold only for a leaf page, whose header is 8 bytes; an interior page has 12.
  // The table must therefore be small enough to fit on its root page.
  ASSERT_EQ(static_cast<unsigned char>((*bytes)[at]), 0x0D) << "a leaf page of a table";
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*bytes)[at + i]); };
  // Bytes 5 and 6 of the header give the start of the content area, high byte first. The first
  // cell pointer follows at byte 8 and is set 4 below that start: a start of 4000 would give 3996,
  // written as 0F 9C.
  const unsigned contentStart = (byte(5) << 8) | byte(6);
  const unsigned cell = contentStart - 4;
  (*bytes)[at + 8] = static_cast<char>(cell >> 8);
  (*bytes)[at + 9] = static_cast<char>(cell & 0xFF);
  ASSERT_TRUE(base::files::writeAtomically(storePath, *bytes));
}

}  // namespace

// A store whose history page is damaged: the lists that still read are
// kept, the damaged file is kept aside, and a history entry saved now reads
// back first after a restart (written into the damaged page it was lost,
// although its save reported success).
TEST_F(ObjectStore, DamagedPageKeepsWhatReadsAndANewEntryIsNotLost) {
  fill(2);
  ASSERT_TRUE(store().recordTransitConditionHistory(condition("東京", "新宿")));
  reopen();
  damageFirstCellOf(store().storePath(), "TransitConditionHistory");

  ASSERT_TRUE(store().recordTransitConditionHistory(condition("品川", "渋谷")));
  reopen();
  const auto history = store().transitConditionHistoryArray();
  ASSERT_FALSE(history.empty());
  // Only the front entry is checked; whether the older entry on the damaged page was recovered is
  // left open.
  EXPECT_EQ(history.front()->valueForKey("title").string(), "品川 - 渋谷");
  EXPECT_EQ(titles(ascending()), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(base::files::exists(store().storePath() + ".damaged"));
}
