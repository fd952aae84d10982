// Queries of the local station database: small fixture databases that show
// each rule, and the shipped database for the data itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/Sqlite.h"
#include "BuildPaths.h"
#include "Model/VTSQLiteManager.h"
#include "Services/Location.h"

namespace {

std::string readSource(const std::string& name) {
  // Reads from the source resources, not from the build's output. A missing file is reported by
  // name and gives empty text, so the test goes on without dereferencing an empty optional.
  auto text = base::files::read(std::string(build::kResourceDir) + "/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

// An empty database with the shipped schema (the schema part of localdata.sql
// with every row removed), filled by the test.
class FixtureDatabase {
 public:
  explicit FixtureDatabase(const std::string& name = "fixture.db")
      : path_(base::Paths::join(base::Paths::tmp(), name)) {
    base::Paths::ensureContainer();
    base::files::remove(path_);
    db_ = base::sql::Database::open(path_, base::sql::Database::Mode::ReadWriteCreate);
    EXPECT_TRUE(db_);
    // A scratch file: no need to wait for the disk on every row.
    db_->exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");
    EXPECT_TRUE(db_->exec(readSource("localdata.sql")));
    // Only the tables that requiredTables() names are emptied. A table outside that list keeps the
    // rows the script gave it.
    for (const auto& table : VTSQLiteManager::requiredTables()) db_->exec("DELETE FROM " + table);
  }
  void exec(const std::string& sql) { EXPECT_TRUE(db_->exec(sql)) << sql << ": " << db_->lastError(); }
  // The code is always 30000 plus the id, so station 2 is found as 30002. Several readings or
  // other names go into one text, separated by ";", and each line id in rosen has a ";" in front
  // of it.
  void station(int id, const std::string& name, const std::string& ruby, const std::string& variant = "",
               double lat = 35.0, double lon = 139.0, const std::string& rosen = "") {
    auto s = db_->prepare("INSERT INTO station VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    ASSERT_TRUE(s);
    s->bind(1, id).bind(2, name).bind(3, ruby).bind(4, variant).bind(5, 30000 + id).bind(6, lat).bind(7, lon).bind(
        8, rosen);
    s->step();
    // An INSERT yields no row, so the result of step() says nothing about success and the failure
    // is asked for separately.
    EXPECT_FALSE(s->failed());
  }
  // One calendar row per day from..to (inclusive) with the real weekday;
  // the listed days ("yyyyMMdd") are holidays.
  void calendar(base::Date from, base::Date to, const std::set<std::string>& holidays) {
    for (base::Date d = from; d <= to; d = d.addingSeconds(86400)) {
      auto c = base::calendar::components(d);
      char ym[8], dd[4];
      std::snprintf(ym, sizeof ym, "%04d%02d", c.year, c.month);
      std::snprintf(dd, sizeof dd, "%02d", c.day);
      // The stored weekday counts from Sunday as 0, one less than the component: Tuesday is 3
      // there and "2" in the table. Month and day are padded text, "202505" and "06", and joined
      // they form the key looked up in holidays.
      auto s = db_->prepare("INSERT INTO calendar VALUES(?1, ?2, ?3, ?4)");
      s->bind(1, ym).bind(2, dd).bind(3, std::to_string(c.weekday - 1))
          .bind(4, holidays.count(std::string(ym) + dd) ? "1" : "0");
      s->step();
    }
  }
  std::shared_ptr<VTSQLiteManager> open() {
    // Closes the writing connection before the manager opens the file. Afterwards db_ is null, so
    // rows have to be added before the first call of open().
    db_.reset();
    return VTSQLiteManager::create(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<base::sql::Database> db_;
};

std::vector<std::string> names(const base::Value& rows) {
  std::vector<std::string> out;
  // The names are copied into strings, because the rows are usually a temporary that ends with the
  // calling expression.
  for (const auto& r : rows.items()) out.emplace_back(r["name"].string());
  return out;
}

base::Date day(int y, int m, int d, int hour = 0, int minute = 0) { return base::calendar::dateFrom(y, m, d, hour, minute); }

std::string shippedPath() { return std::string(build::kBuildResourceDir) + "/localdata.db"; }

}  // namespace

// ---- Name search -----------------------------------------------------------

TEST(VTSQLiteManagerNameSearch, ExactMatchesComeFirstThenGroupsInIdOrder) {
  FixtureDatabase f;
  f.station(1, "みなとみらい", "みなとみらい");       // name begins with the text
  f.station(2, "港", "みなと");                       // main reading equals the text
  f.station(3, "みなと", "みなと");                   // name equals the text
  f.station(4, "大江戸", "おおえど;みなとまち");      // another reading begins with it
  f.station(5, "臨海公園", "りんかいこうえん", "みなと公園");  // other name begins with it
  f.station(6, "湊", "こう;みなと");                  // only a second reading equals it
  f.station(7, "新港", "しんこう", "新港埠頭;みなと新港");     // an other name after ";"
  f.station(8, "海岸", "かいがん");                   // no match
  f.station(9, "みなと", "べつよみ");                 // the same name again: one row per name
  auto db = f.open();

  // Stations 2 and 3 equal the text and are put in front one after the other, so the later one,
  // みなと, ends up before 港. Next comes station 1, whose name begins with the text, and then
  // stations 4 to 7, which match through another reading or name, by id. Station 9 repeats a name
  // already listed and is dropped.
  EXPECT_EQ(names(db->getStationNameList2("みなと")),
            (std::vector<std::string>{"みなと", "港", "みなとみらい", "大江戸", "臨海公園", "湊", "新港"}));
  // The records carry the main reading only.
  auto rows = db->getStationNameList2("みなと");
  // The match came from the second reading, みなとまち, yet the record shows only the part before the
  // first ";".
  EXPECT_EQ(rows[3]["ruby"].string(), "おおえど");
  EXPECT_EQ(rows[0].keys(), (std::vector<std::string>{"name", "ruby"}));
}

TEST(VTSQLiteManagerNameSearch, DataListPutsExactMatchesInTheirOwnGroup) {
  FixtureDatabase f;
  f.station(1, "しぶやA", "しぶやえー");
  f.station(2, "渋谷", "しぶや");
  f.station(3, "西渋谷", "にししぶや;しぶや");
  auto db = f.open();
  // 渋谷 equals the text by its main reading and leads although its id is higher. しぶやA only begins
  // with it. 西渋谷 equals it by a second reading, which does not count as exact, so it comes last.
  EXPECT_EQ(names(db->getStationDataList("しぶや")), (std::vector<std::string>{"渋谷", "しぶやA", "西渋谷"}));
  // The list is kept in a variable because first refers into it.
  const base::Value list = db->getStationDataList("しぶや");
  const base::Value& first = list[0];
  // Codes and coordinates come out as text even though the table holds numbers: code 30002 becomes
  // "30002" and latitude 35 becomes "35.0".
  EXPECT_EQ(first["code"].string(), "30002");
  EXPECT_EQ(first["latitude"].string(), "35.0");
  EXPECT_TRUE(db->getStationDataList("").empty());
  EXPECT_EQ(names(db->getStationDateLiteList("しぶや")), names(db->getStationDataList("しぶや")));
}

TEST(VTSQLiteManagerNameSearch, LimitedListsStopAfterTheFiftyFirstRow) {
  FixtureDatabase f;
  for (int i = 1; i <= 60; ++i) f.station(i, "駅" + std::to_string(i), "えき" + std::to_string(i));
  auto db = f.open();
  EXPECT_EQ(db->getStationNameList("えき").size(), 51u);
  // The last entry is the 51st by id. Sorted as text, 駅10 would come before 駅2 and another name
  // would stand here. getStationNameList2 has no such limit and returns all 60.
  EXPECT_EQ(db->getStationNameList("えき").back(), "駅51");
  EXPECT_EQ(db->getStationDataList("えき").size(), 51u);
  EXPECT_EQ(db->getStationDateLiteList("えき").size(), 51u);
  EXPECT_EQ(db->getStationNameList2("えき").size(), 60u);
}

TEST(VTSQLiteManagerNameSearch, ShownHitsAreTheHeadOfTheWholeListWithItsCount) {
  FixtureDatabase f;
  for (int i = 1; i <= 60; ++i) f.station(i, "駅" + std::to_string(i), "えき" + std::to_string(i));
  // An exact match late in the table still comes first among the shown hits.
  f.station(61, "駅", "えき");
  auto db = f.open();
  const std::vector<std::string> whole = names(db->getStationNameList2("えき"));
  ASSERT_EQ(whole.size(), 61u);
  ASSERT_EQ(whole.front(), "駅");
  // The numbers cover nothing shown, part of the list, exactly all of it and more than there is.
  // The count stays 61 throughout, since it does not depend on how many records are asked for.
  for (std::size_t shown : {std::size_t(0), std::size_t(1), std::size_t(10), std::size_t(61), std::size_t(100)}) {
    SCOPED_TRACE(shown);
    const auto hits = db->getStationNameHits("えき", shown);
    EXPECT_EQ(hits.count, 61u);
    // min keeps the end iterator inside the list: for 100 shown hits the head stops at the 61 that
    // exist.
    const std::vector<std::string> head(whole.begin(), whole.begin() + static_cast<long>(std::min(shown, whole.size())));
    EXPECT_EQ(names(hits.records), head);
  }
  EXPECT_EQ(db->getStationNameHits("ぬ", 100).count, 0u);
}

TEST(VTSQLiteManagerNameSearch, TextWithSqlMeaningIsMatchedAsText) {
  FixtureDatabase f;
  f.station(1, "O'Hare", "おへあ");
  f.station(2, "東京", "とうきょう");
  f.station(3, "Tokyo\"Dome", "とうきょうどーむ");
  f.station(4, "100%駅", "ひゃくぱーせんと");
  f.station(5, "A_B", "えー_びー");
  auto db = f.open();
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"O'", {"O'Hare"}},
      {"' OR '1'='1", {}},
      {"'; DROP TABLE station; --", {}},
      {"\") OR 1=1 --", {}},
      {"Tokyo\"", {"Tokyo\"Dome"}},
      // LIKE's wildcards typed by the user stand for themselves.
      {"%", {}},
      {"_", {}},
      {"1_0", {}},
      {"100%", {"100%駅"}},
      {"A%", {}},
      {"A_", {"A_B"}},
      {"えー_", {"A_B"}},
      {"えーび", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(db->getStationNameList2(c.text)), c.expected) << c.text;
    // This lookup wants the whole name, so even a text that the search finds, such as "100%" for
    // 100%駅, gives an empty dictionary here.
    EXPECT_TRUE(db->stationDataForName(c.text).empty());
  }
  EXPECT_EQ(db->stationDataForName("東京")["code"].string(), "30002");
  EXPECT_EQ(names(db->getStationNameList2("とう")).size(), 2u) << "the table survived";
}

TEST(VTSQLiteManagerNameSearch, OtherReadingsComeFromTheFileOpenedLast) {
  FixtureDatabase f;
  f.station(1, "新橋", "しんばし", "汐留;しおどめ");
  auto db = f.open();
  // しお occurs only in the other names of 新橋, as しおどめ after the ";", so this hit depends on that
  // column having been read.
  EXPECT_EQ(names(db->getStationNameList2("しお")), std::vector<std::string>{"新橋"});
  // The file replaced while the connection is closed, as an update does.
  db->closeSQL();
  {
    // The writer lives in its own block, so it is closed before the manager opens the file again.
    auto writer = base::sql::Database::open(f.path(), base::sql::Database::Mode::ReadWrite);
    ASSERT_TRUE(writer && writer->exec("UPDATE station SET variantName = '汐留'; INSERT INTO station"
                                       " VALUES(2, '品川', 'しながわ;しおかぜ', '', 30002, 35, 139, '')"));
  }
  ASSERT_TRUE(db->openSQL());
  // After the change 新橋 has lost しおどめ and 品川 has gained しおかぜ. Entries kept from the first opening
  // would still answer 新橋. The next check shows that 汐留, which stayed, is still found.
  EXPECT_EQ(names(db->getStationNameList2("しお")), std::vector<std::string>{"品川"});
  EXPECT_EQ(names(db->getStationNameList2("汐")), std::vector<std::string>{"新橋"});
}

// The search as plain LIKE tests would answer it: every row of the five tests
// ordered by group and id, one per name (name, main reading, code). The
// typed "%" and "_" stand for themselves.
std::vector<std::string> likeSearch(const std::string& path, const std::string& text, bool exactGroup) {
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  // SQLite's LIKE ignores the case of ASCII letters while "=" does not. TOKYO therefore finds
  // "tokyo teleport" as a row that begins with the text, but not as an exact one.
  auto s = db->prepare(
      "SELECT name, ruby, 1, id, code FROM station WHERE ?4 AND name = ?1"
      " UNION ALL SELECT name, ruby, 1, id, code FROM station WHERE ?4 AND ruby = ?1"
      " UNION ALL SELECT name, ruby, 2, id, code FROM station WHERE name LIKE ?2 ESCAPE '!'"
      " UNION ALL SELECT name, ruby, 2, id, code FROM station WHERE ruby LIKE ?2 ESCAPE '!'"
      " UNION ALL SELECT name, ruby, 3, id, code FROM station"
      "  WHERE ruby LIKE ?3 ESCAPE '!' OR variantName LIKE ?2 ESCAPE '!' OR variantName LIKE ?3 ESCAPE '!'"
      " ORDER BY 3, 4");
  std::string literal;
  // "!" is the escape character and so has to be escaped itself. "100%" becomes "100!%", and only
  // the "%" appended below acts as a wildcard.
  for (const char c : text) literal += (c == '%' || c == '_' || c == '!') ? std::string{'!', c} : std::string{c};
  // The third pattern puts ";" before the text, which finds an entry after the first in a list of
  // readings or other names: "%;しお%" matches 汐留;しおどめ.
  s->bind(1, text).bind(2, literal + "%").bind(3, "%;" + literal + "%").bind(4, exactGroup ? 1 : 0);
  std::vector<std::string> rows;
  std::set<std::string> seen;
  while (s->step()) {
    // Rows arrive by group and then id, so the first row of a name is its best match, and later
    // ones are skipped even when they belong to a different station.
    if (!seen.insert(s->text(0)).second) continue;
    const std::string ruby = s->text(1);
    rows.push_back(s->text(0) + "|" + ruby.substr(0, ruby.find(';')) + "|" + s->text(4));
  }
  return rows;
}

TEST(VTSQLiteManagerNameSearch, EveryTextFindsWhatLikeTestsFindInTheSameOrder) {
  FixtureDatabase f;
  const std::vector<std::vector<std::string>> stations = {
      {"新宿", "しんじゅく", ""},
      {"新宿三丁目", "しんじゅくさんちょうめ", ""},
      {"西新宿", "にししんじゅく;しんじゅくにし", "新宿西口"},
      {"しんじゅく", "しんじゅく", ""},
      {"新橋", "しんばし", "汐留;しおどめ"},
      {"東京", "とうきょう;とーきょー", "Tokyo;東京駅"},
      {"Tokyo Big Sight", "とうきょうびっぐさいと", ""},
      {"tokyo teleport", "とうきょうてれぽーと", "TOKYO;てれぽーと"},
      {"100%駅", "ひゃくぱーせんと", ""},
      {"A_B", "えーびー", "a_b"},
      {"AxB", "えーえっくすびー", ""},
      {"渋谷", "しぶや", ";しぶやえき"},
      {"渋谷", "しぶやに", ""},  // the same name again
      {"池袋", "いけぶくろ", "いけ;ぶくろ"},
      {"駅;前", "えきまえ;まえ", ""},
      {"しんじゅく", "べつ;しん", "新"},  // the same name again
      {"ゼロ", "ぜろ", ""},
      {"半額_駅", "はんがく_えき;%はん", "%引き;_び"},
      {"1\\2", "いち\\に", ""},
      {"東中野", "ひがしなかの;なかの;;の", "中野東;;中"},
  };
  // Ids follow the order of the table above. That order decides the results within a group, so
  // inserting an entry shifts the ids and codes of those after it.
  for (std::size_t i = 0; i < stations.size(); ++i) {
    f.station(static_cast<int>(i) + 1, stations[i][0], stations[i][1], stations[i][2]);
  }
  auto listed = [](const base::Value& list) {
    std::vector<std::string> out;
    for (const auto& r : list.items()) {
      out.push_back(r["name"].text() + "|" + r["ruby"].text() + "|" + r["code"].text());
    }
    return out;
  };
  // Cuts the code but keeps the last bar: "新宿|しんじゅく|30001" becomes "新宿|しんじゅく|". The records
  // without a code that listed() joins end in the same way, so both sides can be compared.
  auto withoutCodes = [](std::vector<std::string> rows) {
    for (std::string& r : rows) r = r.substr(0, r.rfind('|') + 1);
    return rows;
  };
  // Several texts contain the separator or a wildcard. ";" alone finds 渋谷, whose other names begin
  // with it, and 東中野, where two stand side by side, so the separator has to match like any other
  // character.
  const std::string texts[] = {"し",    "しん", "しんじゅく", "新",   "新宿",  "東京", "とう", "tokyo", "TOKYO",
                               "Tok",   "to",   "t",          "%",    "100%",  "_",    "A_",   "a_b",   "ax",
                               "しお",  "て",   "えき",       ";",    "駅;",   ";まえ", "まえ", "ぶくろ", "いけ;ぶ",
                               "ん",    "しぶやえ", "0",     "ぜろ",  "ぜ",   "10_",   "1_0",   "%駅",
                               "はんがく_", "はんがく%", "%は", "_び", "は_", "%引", "\\", "1\\",
                               "いち\\", "なかの", "の", ";の", "中", ";中", "東", "中野東;", "!"};
  // The shipped indexes, then those of an older downloaded file (its
  // reading's index without the name) and none at all: the same answers.
  const char* indexChanges[] = {"", "DROP INDEX station_ruby; CREATE INDEX station_ruby ON station(ruby);",
                                "DROP INDEX station_name; DROP INDEX station_ruby; DROP INDEX station_name_prefix;"
                                " DROP INDEX station_ruby_prefix; DROP INDEX station_alternates;"};
  // The changes build on each other in one file: the last drops the station_ruby index that the
  // second made again. Their order therefore matters.
  for (const char* change : indexChanges) {
    SCOPED_TRACE(change);
    {
      auto writer = base::sql::Database::open(f.path(), base::sql::Database::Mode::ReadWrite);
      ASSERT_TRUE(writer && writer->exec(change)) << change;
    }
    auto db = f.open();
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      const std::vector<std::string> exactFirst = likeSearch(f.path(), text, true);
      // Only the first 51 rows are expected, the limit of the two place lists, and min covers
      // shorter results.
      std::vector<std::string> places(exactFirst.begin(), exactFirst.begin() + std::min<std::size_t>(exactFirst.size(), 51));
      EXPECT_EQ(listed(db->getStationDataList(text)), places);
      EXPECT_EQ(listed(db->getStationDateLiteList(text)), withoutCodes(places));
      // The picker's list: the exact matches of name or main reading put in
      // front, each before those found before it.
      std::vector<std::string> plain = withoutCodes(likeSearch(f.path(), text, false));
      std::vector<std::string> exact, rest;
      for (const std::string& r : plain) {
        const std::string name = r.substr(0, r.find('|'));
        // The reading lies between the first and the last bar. This split works because no name or
        // reading in the table contains "|".
        const std::string ruby = r.substr(r.find('|') + 1, r.rfind('|') - r.find('|') - 1);
        (name == text || ruby == text ? exact : rest).push_back(r);
      }
      // For しんじゅく the plain search gives 新宿, 新宿三丁目, しんじゅく and 西新宿. The first and third are exact,
      // by reading and by name. Reversed and put in front, they make しんじゅく, 新宿, 新宿三丁目, 西新宿.
      std::reverse(exact.begin(), exact.end());
      exact.insert(exact.end(), rest.begin(), rest.end());
      EXPECT_EQ(listed(db->getStationNameList2(text)), exact);
      // The count must cover all hits after repeated names are dropped, although only three
      // records are asked for.
      EXPECT_EQ(db->getStationNameHits(text, 3).count, plain.size());
    }
  }
}

// ---- Station lookups -------------------------------------------------------

TEST(VTSQLiteManagerStations, LookupsByCodeAndNameAnswerEmptyDictionaryWhenMissing) {
  FixtureDatabase f;
  f.station(1, "東京", "とうきょう;とーきょー", "", 35.681236, 139.767125);
  auto db = f.open();
  auto tokyo = db->stationDataForCode(30001);
  EXPECT_EQ(tokyo["name"].string(), "東京");
  EXPECT_EQ(tokyo["ruby"].string(), "とうきょう");
  EXPECT_EQ(tokyo["latitude"].string(), "35.681236");
  for (const auto& missing : {db->stationDataForCode(99999), db->stationDataForName("大阪")}) {
    // A missing station is an empty dictionary and not an absent value, so code that reads a key
    // from the result needs no separate case for it.
    EXPECT_TRUE(missing.isDictionary());
    EXPECT_TRUE(missing.empty());
  }
}

TEST(VTSQLiteManagerStations, LineStationsByContainedLineIdOrderedByReading) {
  FixtureDatabase f;
  f.station(1, "新橋", "しんばし", "", 35, 139, ";1001;3001");
  f.station(2, "上野", "うえの", "", 35, 139, ";1001");
  f.station(3, "浅草", "あさくさ", "", 35, 139, ";3001");
  // The same reading as an earlier station: after it, whatever its name.
  f.station(4, "あ駅", "うえの", "", 35, 139, ";1001");
  auto db = f.open();
  auto rows = db->getTrafficLineStationList("1001");
  // 上野 and あ駅 share the reading うえの and keep their id order, so あ駅 comes second although its name
  // would sort first. 新橋 follows with しんばし.
  EXPECT_EQ(names(rows), (std::vector<std::string>{"上野", "あ駅", "新橋"}));
  EXPECT_EQ(rows[2]["code"].string(), "30001");
  EXPECT_EQ(names(db->getTrafficLineStationList("3001")), (std::vector<std::string>{"浅草", "新橋"}));
  // An id taken from a report is contained literally.
  for (const char* id : {"", "%", "10_1", "%3001"}) EXPECT_TRUE(db->getTrafficLineStationList(id).empty()) << id;
}

TEST(VTSQLiteManagerStations, RegionSearchKeepsStationsAtMostTheDistanceAwayNearestFirst) {
  const double lat0 = 35.0, lon0 = 139.0;
  // Single-precision latitudes north of the centre at about 400 m, 999.8 m
  // and 1000.2 m.
  const double metresPerDegree = svc::greatCircleDistance({lat0, lon0}, {lat0 + 1, lon0});
  // The cast gives the value that single precision can hold. Near 35 degrees one float step is
  // about 0.4 m, so a station may lie some 0.2 m from the distance named, which the tolerance of
  // 0.5 further down allows for.
  auto latAt = [&](double metres) { return static_cast<double>(static_cast<float>(lat0 + metres / metresPerDegree)); };
  FixtureDatabase f;
  f.station(1, "遠い", "とおい", "", latAt(1000.2), lon0);
  f.station(2, "近い", "ちかい", "", latAt(400), lon0);
  f.station(3, "境", "さかい", "", latAt(999.8), lon0);
  auto db = f.open();
  // A delta of 0.01 degrees of latitude is about 1112 m, so all three stations lie inside the box
  // and the distance alone decides which are kept.
  VTSQLiteManager::Region region{lat0, lon0, 0.01, 0.01};

  auto rows = db->getStationsRegion(region, 1000);
  ASSERT_EQ(names(rows), (std::vector<std::string>{"近い", "境"}));
  EXPECT_TRUE(rows[1]["distance"].isReal());
  const double edge = rows[1]["distance"].doubleValue();
  EXPECT_NEAR(edge, 999.8, 0.5);
  EXPECT_EQ(rows[1]["ruby"].string(), "さかい");

  // A station exactly at the distance stays; a tenth of a metre less drops it.
  EXPECT_EQ(db->getStationsRegion(region, edge).size(), 2u);
  EXPECT_EQ(db->getStationsRegion(region, edge - 0.1).size(), 1u);
  EXPECT_EQ(db->getStationsRegion(region, 1000.1).size(), 2u);
  EXPECT_EQ(db->getStationsRegion(region, 1001).size(), 3u);
}

// A station's position as the position index holds it, off the globe (a
// damaged page of the index): the region's search and the map's box find the
// entry in the index's order, see it below the box's top and read the
// position from it. Such a station lies at no distance and has no place on
// the map: both leave it out, and the others stay.
TEST(VTSQLiteManagerStations, StationSearchesLeaveOutAPositionOffTheGlobe) {
  const double lat0 = 35.0, lon0 = 139.0, damagedAt = 35.003;
  FixtureDatabase f;
  f.station(1, "近い", "ちかい", "", 35.001, lon0);
  f.station(2, "中", "なか", "", 35.002, lon0);
  f.station(3, "壊れた", "こわれた", "", damagedAt, lon0);
  // Closes both the fixture's writer and the manager it returns, so the file is complete and no
  // connection holds it while its bytes are read and replaced.
  f.open().reset();
  const std::string good = *base::files::read(f.path());
  // SQLite keeps a real as eight bytes, most significant first.
  auto bytesOf = [](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::string out(8, '\0');
    // The first byte takes the top eight bits (shift 56) and the last the lowest (shift 0),
    // whatever byte order the machine itself uses.
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(bits >> (56 - 8 * i));
    return out;
  };
  for (const double offTheGlobe : {-3.76454944025168532564e+78, -1e30, -91.0}) {
    SCOPED_TRACE(offTheGlobe);
    // Of the two copies of the latitude, the index's: the one whose change a
    // lookup of the row by its id does not see.
    bool damaged = false;
    // The latitude's bytes occur more than once in the file. Each round changes one occurrence in
    // a fresh copy of the good bytes and reads the table row. If the row still shows 35.003, the
    // changed copy was the index's, and the loop stops with that file in place. Otherwise the row
    // itself was hit and the next occurrence is tried.
    for (std::size_t at = good.find(bytesOf(damagedAt)); at != std::string::npos && !damaged;
         at = good.find(bytesOf(damagedAt), at + 1)) {
      std::string bad = good;
      bad.replace(at, 8, bytesOf(offTheGlobe));
      ASSERT_TRUE(base::files::writeAtomically(f.path(), bad));
      auto raw = base::sql::Database::open(f.path(), base::sql::Database::Mode::ReadOnly);
      auto row = raw->prepare("SELECT latitude FROM station NOT INDEXED WHERE id = 3");
      damaged = row && row->step() && row->real(0) == damagedAt;
    }
    ASSERT_TRUE(damaged) << "the index's copy is found";
    auto db = VTSQLiteManager::create(f.path());
    const auto rows = db->getStationsRegion({lat0, lon0, 0.01, 0.01}, 1000);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"近い", "中"}));
    for (const auto& r : rows.items()) EXPECT_TRUE(std::isfinite(r["distance"].doubleValue()));
    EXPECT_EQ(names(db->searchStationList(lat0 + 0.01, lat0 - 0.01, lon0 + 0.01, lon0 - 0.01)),
              (std::vector<std::string>{"近い", "中"}));
  }
}

TEST(VTSQLiteManagerStations, RegionBoxReachesTheFullDeltaOnEachSide) {
  FixtureDatabase f;
  f.station(1, "北内", "a", "", 35.0099, 139.0);
  f.station(2, "北外", "b", "", 35.0101, 139.0);
  f.station(3, "西内", "c", "", 35.0, 138.9901);
  f.station(4, "西外", "d", "", 35.0, 138.9899);
  auto db = f.open();
  // The distance of 10,000 km excludes nothing, so only the box decides. The delta applies to each
  // side: 35.0099 is in and 35.0101 is out. Halved, it would end at 35.005 and lose 北内.
  auto rows = db->getStationsRegion({35.0, 139.0, 0.01, 0.01}, 1e7);
  // Collected into a set because the order, by distance, is not what this case is about.
  std::set<std::string> found;
  for (const auto& n : names(rows)) found.insert(n);
  EXPECT_EQ(found, (std::set<std::string>{"北内", "西内"}));

  // The box search is strict on all four sides.
  auto box = db->searchStationList(35.0101, 34.99, 139.0 + 1e-9, 138.9899);
  // The arguments run top, bottom, right, left. 北外 lies exactly on the top edge and 西外 exactly on
  // the left one, so both are left out. The right edge is moved by 1e-9 so that longitude 139.0
  // falls inside.
  EXPECT_EQ(names(box), (std::vector<std::string>{"北内", "西内"}));
  EXPECT_EQ(box[0].keys(), (std::vector<std::string>{"name", "code", "latitude", "longitude", "rosen_code"}));
  EXPECT_TRUE(db->searchStationList(35.0101, 35.0, 139.0 + 1e-9, 138.9899).size() == 1u) << "35.0 is not above 35.0";
}

// ---- Catalogue and other lookups -------------------------------------------

TEST(VTSQLiteManagerCatalogue, AreasCompaniesAndLinesOncePerNameInIdOrderSupportedOnly) {
  FixtureDatabase f;
  f.exec(
      "INSERT INTO diainfo VALUES(1,'関東','JR東日本','山手線','1001',1),(2,'関東','東京メトロ','銀座線','3001',1),"
      "(3,'関東','JR東日本','中央線快速','1002',1),(4,'関西','JR東海','東海道新幹線','2001',1),"
      "(5,'東海','JR東海','東海道新幹線','2001',1),(6,'九州','JR九州','鹿児島本線','9001',0),"
      "(7,'関東','JR東日本','山手線','1001',1);"
      "INSERT INTO diainfo_company VALUES('1','JR東日本'),('2','JR東海');");
  auto db = f.open();
  // The last column marks a supported line. 九州 has only a row with 0 there, so neither the area
  // nor its companies are listed, while getTrafficLineData still finds its line.
  EXPECT_EQ(db->getTrafficAreaList(), (std::vector<std::string>{"関東", "関西", "東海"}));
  EXPECT_EQ(db->getTrafficCompanyList("関東"), (std::vector<std::string>{"JR東日本", "東京メトロ"}));
  auto lines = db->getTrafficLineList("関東", "JR東日本");
  // Rows 1 and 7 are the same line in the same area and company, so 山手線 appears once.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["line"].string(), "山手線");
  EXPECT_EQ(lines[1]["line_id"].string(), "1002");
  EXPECT_TRUE(db->getTrafficCompanyList("九州").empty());
  // Line data is not limited to supported lines: one row per area.
  EXPECT_EQ(db->getTrafficLineData("2001").size(), 2u);
  EXPECT_EQ(db->getTrafficLineData("9001")[0]["area"].string(), "九州");
  // The text may be part of a line's name, and each matching row gives its id: the line stands
  // under two areas, so the id comes twice. Callers have to expect duplicates.
  EXPECT_EQ(db->getTrafficLineId("東海道"), (std::vector<std::string>{"2001", "2001"}));
  // Report text is matched literally: no wildcards, no ASCII case folding, nothing for "".
  for (const char* text : {"", "%", "_", "山_線", "%線", "東海道%"}) {
    EXPECT_TRUE(db->getTrafficLineId(text).empty()) << text;
  }
  EXPECT_EQ(db->getTrafficLineId("山手線"), (std::vector<std::string>{"1001", "1001"}));

  // Id "0" gives the same company as "1", while "01" finds nothing, so ids are compared as text
  // and not as numbers.
  struct Case {
    const char* id;
    std::vector<std::string> expected;
  } cases[] = {{"0", {"JR東日本"}}, {"1", {"JR東日本"}}, {"2", {"JR東海"}}, {"3", {}}, {"01", {}}};
  for (const auto& c : cases) EXPECT_EQ(db->getTrafficInfoCompany(c.id), c.expected) << c.id;
}

TEST(VTSQLiteManagerCatalogue, DirectionsOfTheFirstStationOfThatNameWithoutDuplicates) {
  FixtureDatabase f;
  f.station(1, "東京", "とうきょう");
  f.station(2, "東京", "とうきょう");  // a second row of the name is not used
  f.exec(
      "INSERT INTO diainfo VALUES(1,'関東','JR東海','東海道新幹線','2001',1),(2,'東海','JR東海','東海道新幹線','2001',1),"
      "(3,'関東','JR東日本','山手線','1001',1);"
      "INSERT INTO rosen_direction VALUES(30001,'1001','内回り;外回り'),(30001,'2001','新大阪方面'),"
      "(30002,'1001','別方面');");
  auto db = f.open();
  auto rows = db->getDirectionList("東京");
  // Only code 30001, the first 東京, is used, so 別方面 of 30002 does not appear. The Shinkansen stands
  // in the catalogue under two areas but gives one row. 山手線 leads although its catalogue row is
  // the last.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["line"].string(), "山手線");
  EXPECT_EQ(rows[0]["direction"].string(), "内回り;外回り");
  EXPECT_EQ(rows[1]["line_id"].string(), "2001");
  EXPECT_TRUE(db->getDirectionList("大阪").empty());
}

TEST(VTSQLiteManagerLookups, RevisionTravelPairsAndOptionServices) {
  FixtureDatabase f;
  f.exec(
      "INSERT INTO revision VALUES('ver1','old'),('ver2','A'),('ver2','B');"
      "INSERT INTO travel_station VALUES(20001, 20150);"
      "INSERT INTO option_service VALUES('keisei_skyliner_ios','0','止めた'),('keisei_skyliner_ios','1','予約'),"
      "('keisei_skyliner_ios','1','二つ目');");
  auto db = f.open();
  // Of the three rows the last one answers: neither "old" nor the first ver2 row, "A", is
  // returned.
  EXPECT_EQ(db->getLocalDataRevision(), "B");
  EXPECT_TRUE(db->isTravelStation(20001, 20150));
  EXPECT_FALSE(db->isTravelStation(20150, 20001)) << "the order counts";
  // The row marked '0' is passed over, and of the two marked '1' the first gives the name.
  EXPECT_EQ(db->getOptionServiceButtonName("keisei_skyliner_ios"), "予約");
  EXPECT_EQ(db->getOptionServiceButtonName("other"), std::nullopt);
}

TEST(VTSQLiteManagerLookups, ColourOfTheFirstFourCharactersOfThePalette) {
  FixtureDatabase f;
  f.exec("INSERT INTO rosen_color VALUES('0001','FF8000'),('0002','9acd32'),('0003','ZZ0000'),('0004','FFF');");
  auto db = f.open();
  auto orange = db->colorForSectionPalette("0001");
  ASSERT_TRUE(orange);
  EXPECT_DOUBLE_EQ(orange->r, 1.0);
  // "FF8000" splits into the bytes 255, 128 and 0, each divided by 255. The table holds no alpha,
  // and the result is fully opaque.
  EXPECT_DOUBLE_EQ(orange->g, 128 / 255.0);
  EXPECT_DOUBLE_EQ(orange->b, 0.0);
  EXPECT_DOUBLE_EQ(orange->a, 1.0);
  // Text after the fourth character is ignored, so "0001extra" finds 0001, but fewer than four
  // find nothing. Lower-case digits are accepted. 'ZZ0000' is not hexadecimal and 'FFF' is too
  // short, so both give no colour even though their rows exist.
  struct Case {
    const char* palette;
    bool found;
  } cases[] = {{"0001extra", true}, {"0002", true}, {"000", false}, {"", false},
               {"0003", false}, {"0004", false}, {"9999", false}};
  for (const auto& c : cases) EXPECT_EQ(db->colorForSectionPalette(c.palette).has_value(), c.found) << c.palette;
  EXPECT_EQ(db->colorForSectionPalette("0001xyz"), orange);
}

// ---- Lines on the map ------------------------------------------------------

// The order tables as the build writes them (their rows removed).
void addLineOrderTables(FixtureDatabase& f) {
  auto text = base::files::read(std::string(build::kBuildResourceDir) + "/line_order.sql");
  ASSERT_TRUE(text);
  f.exec(*text);
  f.exec("DELETE FROM rosen_line; DELETE FROM rosen_station;");
}

TEST(VTSQLiteManagerLineCourses, StationsInLineOrderInThePalettesColourWithoutUnknownStations) {
  FixtureDatabase f;
  addLineOrderTables(f);
  f.station(1, "甲", "こう", "", 35.1, 139.1, ";00000001");
  f.station(2, "乙", "おつ", "", 35.2, 139.2, ";00000001;00000002");
  f.station(3, "丙", "へい", "", 35.3, 139.3, ";00000001");
  f.station(4, "丁", "てい", "", 0, 0, ";00000002");  // no position
  f.exec("INSERT INTO rosen_color VALUES('0001','FF8000');");
  f.exec("INSERT INTO rosen_line VALUES('00000001','0001'),('00000002','0099');");
  // Rows out of order; 39999 is no station; the loop back to 30001.
  f.exec("INSERT INTO rosen_station VALUES('00000001',2,30003),('00000001',0,30001),('00000001',1,30002),"
         "('00000001',3,39999),('00000001',4,30001),"
         "('00000002',0,30002),('00000002',1,30004),('00000003',0,30003),('00000003',1,30001);");
  auto db = f.open();
  const auto courses = db->getLineCourses();
  ASSERT_EQ(courses.size(), 3u);
  EXPECT_EQ(courses[0].lineId, "00000001");
  ASSERT_TRUE(courses[0].color);
  EXPECT_DOUBLE_EQ(courses[0].color->g, 128 / 255.0);
  using P = std::pair<double, double>;
  // Sorted by the middle column the codes are 30001, 30002, 30003, 39999, 30001. The unknown 39999
  // is skipped, and the repeated first station stays as the point that closes the loop.
  EXPECT_EQ(courses[0].points, (std::vector<P>{{35.1, 139.1}, {35.2, 139.2}, {35.3, 139.3}, {35.1, 139.1}}));
  EXPECT_EQ(courses[1].lineId, "00000002");
  EXPECT_FALSE(courses[1].color) << "a palette rosen_color does not know";
  // The other station of this line, 30004, has no position and is dropped, which leaves a course
  // of a single point. Whatever draws a course has to cope with that.
  EXPECT_EQ(courses[1].points, (std::vector<P>{{35.2, 139.2}}));
  EXPECT_EQ(courses[2].lineId, "00000003");
  EXPECT_FALSE(courses[2].color) << "a line rosen_line does not list";
  EXPECT_EQ(courses[2].points.size(), 2u);

  const auto marks = db->getStationMarks();
  ASSERT_EQ(marks.size(), 3u) << "the station without a position is left out";
  EXPECT_EQ(marks[1].name, "乙");
  EXPECT_EQ(marks[1].lineCount, 2);
  EXPECT_EQ(marks[0].lineCount, 1);
}

TEST(VTSQLiteManagerLineCourses, ADatabaseWithoutAReadableOrderHasNoLinesButItsStations) {
  struct Case {
    const char* what;
    const char* sql;
  } cases[] = {
      {"a download made before the order tables", ""},
      {"the station order without the lines", "CREATE TABLE rosen_station(line_id TEXT, seq INTEGER, code INTEGER);"
                                               "INSERT INTO rosen_station VALUES('00000001',0,30001);"},
      {"an order table of other columns", "CREATE TABLE rosen_line(line_id TEXT, palette_id TEXT);"
                                          "CREATE TABLE rosen_station(line TEXT, position INTEGER);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDatabase f;
    f.station(1, "甲", "こう", "", 35.1, 139.1, ";00000001");
    // The first case runs no SQL. The fixture's schema comes without the order tables, which
    // stands for the older download.
    if (*c.sql) f.exec(c.sql);
    auto db = f.open();
    EXPECT_TRUE(db->getLineCourses().empty());
    EXPECT_EQ(db->getStationMarks().size(), 1u);
    EXPECT_EQ(db->stationDataForCode(30001)["name"].string(), "甲");
  }
}

// ---- Holiday calendar ------------------------------------------------------

class ShippedCalendar : public ::testing::Test {
 protected:
  // Created anew for each test of the fixture. The tests below only read, so they work on the
  // shipped file itself and not on a copy.
  std::shared_ptr<VTSQLiteManager> db = VTSQLiteManager::create(shippedPath());
};

TEST_F(ShippedCalendar, CheckHolidayClassifiesDays) {
  // The answer is 0 for a Sunday or holiday, 1 for a Saturday and 2 for any other day. The holiday
  // counts first: 3 May 2025 is a Saturday and still gives 0.
  struct Case {
    base::Date date;
    int expected;
  } cases[] = {
      {day(2025, 5, 3), 0},    // Constitution Day on a Saturday
      {day(2025, 5, 6), 0},    // substitute holiday, Tuesday
      {day(2025, 5, 4, 12), 0},  // Sunday
      {day(2025, 5, 10), 1},   // Saturday
      {day(2025, 5, 7), 2},    // Wednesday
      {day(2030, 6, 1), 1},    // outside the table: the real Saturday
      {day(2030, 6, 2), 0},    // outside the table: the real Sunday
      {day(2030, 6, 3), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(db->checkHoliday(c.date), c.expected) << c.date.secondsSince1970();
  // One minute before midnight still belongs to the 6th. The record holds padded text, and week
  // "2" is Tuesday counted from Sunday as 0.
  auto record = db->getSQLCalenderWithDate(day(2025, 5, 6, 23, 59));
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["year_month"].string(), "202505");
  EXPECT_EQ((*record)["day"].string(), "06");
  EXPECT_EQ((*record)["week"].string(), "2");
  EXPECT_EQ((*record)["holiday"].string(), "1");
  EXPECT_FALSE(db->getSQLCalenderWithDate(day(2031, 1, 1)));
}

TEST_F(ShippedCalendar, NextDaysOfEachKind) {
  // The given day itself counts when it fits. Saturday and Sunday keep the time of day, while the
  // weekday, and a holiday taken from the table, start at midnight. Outside the table the next
  // holiday is simply the next Sunday and keeps the time: 5 June 2030 at 7:00 gives 9 June at
  // 7:00.
  struct Case {
    const char* what;
    base::Date date;
    std::optional<base::Date> weekday;
    base::Date holiday, saturday, sunday;
  } cases[] = {
      // Saturday, last day of January: the first weekday of February.
      {"2026-01-31 Sat", day(2026, 1, 31, 10, 30), day(2026, 2, 2), day(2026, 2, 1), day(2026, 1, 31, 10, 30),
       day(2026, 2, 1, 10, 30)},
      // Golden Week: holidays until the 6th.
      {"2025-05-02 Fri", day(2025, 5, 2, 8), day(2025, 5, 2), day(2025, 5, 3), day(2025, 5, 3, 8), day(2025, 5, 4, 8)},
      {"2025-05-03 Sat", day(2025, 5, 3, 8), day(2025, 5, 7), day(2025, 5, 3), day(2025, 5, 3, 8), day(2025, 5, 4, 8)},
      // On a Sunday: that Sunday, at the start of the day.
      {"2025-05-04 Sun", day(2025, 5, 4, 15), day(2025, 5, 7), day(2025, 5, 4), day(2025, 5, 10, 15),
       day(2025, 5, 4, 15)},
      // New year: 31 December looks into January.
      {"2025-12-31 Wed", day(2025, 12, 31, 9), day(2025, 12, 31), day(2026, 1, 1), day(2026, 1, 3, 9),
       day(2026, 1, 4, 9)},
      // Outside the table: the real next weekday, Saturday and Sunday.
      {"2030-06-05 Wed", day(2030, 6, 5, 7), day(2030, 6, 5), day(2030, 6, 9, 7), day(2030, 6, 8, 7), day(2030, 6, 9, 7)},
      {"2030-06-08 Sat", day(2030, 6, 8, 7), day(2030, 6, 10), day(2030, 6, 9, 7), day(2030, 6, 8, 7), day(2030, 6, 9, 7)},
      {"2030-06-09 Sun", day(2030, 6, 9, 7), day(2030, 6, 10), day(2030, 6, 9, 7), day(2030, 6, 15, 7), day(2030, 6, 9, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db->getNextWeekDay(c.date), c.weekday);
    EXPECT_EQ(db->getNextHoliday(c.date), c.holiday);
    EXPECT_EQ(db->getNextSaturday(c.date), c.saturday);
    EXPECT_EQ(db->getNextSunday(c.date), c.sunday);
  }
}

TEST(VTSQLiteManagerCalendar, NextMonthWindowDependsOnTheDayOfTheMonth) {
  // January to March 2025 with every day a holiday except the listed working
  // days, so each search finds only what its window allows.
  std::set<std::string> allHolidays;
  for (base::Date d = day(2024, 12, 1); d <= day(2025, 3, 31); d = d.addingSeconds(86400)) {
    auto c = base::calendar::components(d);
    char key[12];
    // The key has the form of the fixture's holiday keys, year, month and day padded to eight
    // digits, so that erasing a working day by its text finds it.
    std::snprintf(key, sizeof key, "%04d%02d%02d", c.year, c.month, c.day);
    allHolidays.insert(key);
  }
  // 1 January plus 31 days is 1 February, where 20 days would stay in January. 31 January plus 20
  // days is 20 February, where 31 days would already be in March. 20 March reaches April, past the
  // table, and with no working day left in March the real weekday, Tuesday 1 April, answers.
  struct Case {
    const char* what;
    base::Date date;
    std::vector<std::string> workingDays;
    std::optional<base::Date> expected;
  } cases[] = {
      // On the 1st to the 14th the window reaches the month of 31 days later.
      {"1 Jan -> February", day(2025, 1, 1), {"20250203"}, day(2025, 2, 3)},
      {"14 Jan -> February", day(2025, 1, 14), {"20250228"}, day(2025, 2, 28)},
      {"14 Jan, not March", day(2025, 1, 14), {"20250303"}, std::nullopt},
      // From the 15th, of 20 days later: from 31 January that is February, not March.
      {"15 Jan -> February", day(2025, 1, 15), {"20250203"}, day(2025, 2, 3)},
      {"31 Jan -> February", day(2025, 1, 31), {"20250228"}, day(2025, 2, 28)},
      {"31 Jan, not March", day(2025, 1, 31), {"20250303"}, std::nullopt},
      // Days before the date do not count.
      {"20 Jan, not 17 Jan", day(2025, 1, 20), {"20250117"}, std::nullopt},
      // 31 December looks into January of the next year.
      {"31 Dec -> January", day(2024, 12, 31), {"20250106"}, day(2025, 1, 6)},
      // A window past the table's end: its holidays, then the real weekdays.
      {"20 Mar -> past the table", day(2025, 3, 20), {}, day(2025, 4, 1)},
      {"20 Mar, a working day first", day(2025, 3, 20), {"20250328"}, day(2025, 3, 28)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> holidays = allHolidays;
    for (const auto& w : c.workingDays) holidays.erase(w);
    // Each case builds the same file name again. The constructor deletes the earlier one, so no
    // working day carries over from the case before.
    FixtureDatabase f;
    f.calendar(day(2024, 12, 1), day(2025, 3, 31), holidays);
    auto db = f.open();
    EXPECT_EQ(db->getNextWeekDay(c.date), c.expected);
  }
}

// ---- The shipped database --------------------------------------------------

TEST(VTSQLiteManagerShippedData, LinesStationsAndColoursAreComplete) {
  auto db = VTSQLiteManager::create(shippedPath());
  ASSERT_TRUE(db->isOpen());
  struct Line {
    const char* lineId;
    const char* name;
    std::size_t stations;
    const char* palette;
    const char* color;
  } lines[] = {
      {"00001001", "山手線", 30, "0001", "80C241"},
      {"00003001", "銀座線", 19, "0005", "FF9500"},
      {"00003002", "丸ノ内線", 25, "0006", "F62E36"},
      {"00002001", "東海道新幹線", 17, "0004", "0072BA"},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(db->getTrafficLineStationList(l.lineId).size(), l.stations);
    auto data = db->getTrafficLineData(l.lineId);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0]["line"].string(), l.name);
    auto color = db->colorForSectionPalette(l.palette);
    ASSERT_TRUE(color);
    // The colour is read as one number, red on top: "80C241" gives 0x80 = 128 for red after the
    // shift by 16 and 0x41 = 65 for blue from the low byte.
    const unsigned long v = std::strtoul(l.color, nullptr, 16);
    EXPECT_DOUBLE_EQ(color->r, ((v >> 16) & 255) / 255.0);
    EXPECT_DOUBLE_EQ(color->b, (v & 255) / 255.0);
  }
  EXPECT_EQ(db->getTrafficLineData("00002001").size(), 4u) << "listed under 新幹線, 関東, 東海 and 関西";
  // The first area holds the Shinkansen without a company.
  EXPECT_EQ(db->getTrafficAreaList(), (std::vector<std::string>{"新幹線", "関東", "東海", "関西"}));
  // The company of this area is empty text and not a missing entry. It has to be passed on as it
  // is to getTrafficLineList, as the loop below does.
  EXPECT_EQ(db->getTrafficCompanyList("新幹線"), (std::vector<std::string>{""}));
  // Every line id is eight characters, the length reports carry.
  for (const auto& area : db->getTrafficAreaList()) {
    for (const auto& company : db->getTrafficCompanyList(area)) {
      // Held in a variable so that the rows the loop refers to live as long as the loop.
      const base::Value list = db->getTrafficLineList(area, company);
      for (const auto& row : list.items()) {
        EXPECT_EQ(row["line_id"].string().size(), 8u) << row["line"].string();
      }
    }
  }
  EXPECT_EQ(db->getTrafficInfoCompany("0"), db->getTrafficInfoCompany("1"));
  EXPECT_TRUE(db->getLocalDataRevision());
  EXPECT_TRUE(db->getOptionServiceButtonName("keisei_skyliner_ios"));

  auto tokyo = db->stationDataForName("東京");
  EXPECT_EQ(tokyo["ruby"].string(), "とうきょう");
  // Station records carry the code as text, while isTravelStation takes numbers, departure first,
  // so both codes are converted.
  EXPECT_TRUE(db->isTravelStation(std::stoll(std::string(tokyo["code"].string())),
                                  std::stoll(std::string(db->stationDataForName("新大阪")["code"].string()))));
  EXPECT_EQ(names(db->getStationNameList2("なりたくうこう")).front(), "成田空港");
  EXPECT_EQ(names(db->getStationNameList2("伊丹")), (std::vector<std::string>{"大阪空港"}));
  auto ueno = db->getDirectionList("上野");
  EXPECT_EQ(ueno.size(), 3u);

  // Near Tokyo station: Tokyo itself first, then its neighbours.
  auto near = db->getStationsRegion({35.681236, 139.767125, 0.02, 0.02}, 1000);
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(near[0]["name"].string(), "東京");
}

TEST(VTSQLiteManagerShippedData, EveryLineRunsThroughAllItsStationsInItsColour) {
  auto db = VTSQLiteManager::create(shippedPath());
  const auto courses = db->getLineCourses();
  std::set<std::string> withCourse;
  for (const auto& course : courses) {
    SCOPED_TRACE(course.lineId);
    withCourse.insert(course.lineId);
    EXPECT_TRUE(course.color) << "every line has its palette's colour";
    // Every station that lists the line lies on its course, once (a loop's
    // first station closes it).
    const base::Value stations = db->getTrafficLineStationList(course.lineId);
    std::size_t expected = stations.size();
    // A loop repeats its first station as its last point, so it has one point more than stations:
    // 30 stations on the Yamanote line make 31 points.
    if (course.points.front() == course.points.back()) ++expected;
    EXPECT_EQ(course.points.size(), expected);
    for (const auto& station : stations.items()) {
      const base::Value record = db->stationDataForCode(std::stoll(std::string(station["code"].string())));
      const std::pair<double, double> position(std::stod(std::string(record["latitude"].string())),
                                               std::stod(std::string(record["longitude"].string())));
      // The positions are compared exactly. The text in the station record must therefore keep
      // every digit needed to read back the same double that the course holds.
      EXPECT_NE(std::find(course.points.begin(), course.points.end(), position), course.points.end())
          << station["name"].string();
    }
  }
  // Every line of the catalogue has its course.
  auto raw = base::sql::Database::open(shippedPath(), base::sql::Database::Mode::ReadOnly);
  std::set<std::string> lineIds;
  for (auto s = raw->prepare("SELECT line_id FROM diainfo"); s->step();) lineIds.insert(s->text(0));
  // Equal sets mean both directions hold: no catalogue line lacks a course, and no course belongs
  // to a line the catalogue does not know.
  EXPECT_EQ(withCourse, lineIds);
  // The Yamanote line is a loop: 30 stations and back to Tokyo.
  auto yamanote = std::find_if(courses.begin(), courses.end(), [](const auto& c) { return c.lineId == "00001001"; });
  ASSERT_NE(yamanote, courses.end());
  EXPECT_EQ(yamanote->points.size(), 31u);
  EXPECT_EQ(yamanote->points.front(), yamanote->points.back());
  auto count = raw->prepare("SELECT COUNT(*) FROM station");
  ASSERT_TRUE(count && count->step());
  // getStationMarks leaves out stations without a position, so matching the plain row count shows
  // that every shipped station has one.
  EXPECT_EQ(static_cast<std::int64_t>(db->getStationMarks().size()), count->int64(0));
}

TEST(VTSQLiteManagerShippedData, EveryRowIsWellFormed) {
  auto db = base::sql::Database::open(shippedPath(), base::sql::Database::Mode::ReadOnly);
  ASSERT_TRUE(db);
  std::set<std::string> lineIds;
  for (auto s = db->prepare("SELECT line_id FROM diainfo"); s->step();) lineIds.insert(s->text(0));
  // This local set hides the helper function of the same name for the rest of the test.
  std::set<std::string> names, codes;
  auto s = db->prepare("SELECT name, ruby, code, latitude, longitude, rosen_code FROM station");
  while (s->step()) {
    const std::string name = s->text(0);
    SCOPED_TRACE(name);
    EXPECT_TRUE(names.insert(name).second) << "duplicate name";
    EXPECT_TRUE(codes.insert(s->text(2)).second) << "duplicate code";
    EXPECT_GT(s->int64(2), 0);
    // Readings are hiragana (and the long-vowel mark), readings separated by ";".
    const std::string ruby = s->text(1);
    EXPECT_FALSE(ruby.empty());
    for (std::size_t i = 0; i < ruby.size();) {
      if (ruby[i] == ';') {
        ++i;
        continue;
      }
      // Guards the two bytes read after this one: a character cut off at the end of the text would
      // otherwise be read past its end.
      ASSERT_LE(i + 3, ruby.size());
      // Puts the three UTF-8 bytes together: あ is E3 81 82, which gives 0x3000 | 0x40 | 0x02 =
      // 0x3042, inside the hiragana range. 0x30FC is the long-vowel mark.
      const unsigned cp = ((ruby[i] & 0x0F) << 12) | ((ruby[i + 1] & 0x3F) << 6) | (ruby[i + 2] & 0x3F);
      EXPECT_TRUE((cp >= 0x3041 && cp <= 0x3096) || cp == 0x30FC) << ruby;
      i += 3;
    }
    EXPECT_GT(s->real(3), 24.0);
    EXPECT_LT(s->real(3), 46.0);
    EXPECT_GT(s->real(4), 122.0);
    EXPECT_LT(s->real(4), 146.0);
    const std::string rosen = s->text(5);
    ASSERT_FALSE(rosen.empty());
    // Each entry is ";" and eight characters, nine in all. In a text of 18 the ids start at 1 and
    // 10, and 19 ends the loop. A shorter rest at the end would not be a known id and fails as
    // well.
    for (std::size_t start = 1; start <= rosen.size(); start += 9) {
      EXPECT_EQ(rosen[start - 1], ';');
      EXPECT_TRUE(lineIds.count(rosen.substr(start, 8))) << rosen;
    }
  }
  EXPECT_GE(names.size(), 140u);
  // Year and month joined with the padded day sort as text in date order, so MIN and MAX give the
  // first and last day. 2025 to 2028 with one leap year is 4 * 365 + 1 = 1461 rows.
  auto days = db->prepare("SELECT COUNT(*), MIN(year_month || day), MAX(year_month || day) FROM calendar");
  ASSERT_TRUE(days->step());
  EXPECT_EQ(days->int64(0), 1461);
  EXPECT_EQ(days->text(1), "20250101");
  EXPECT_EQ(days->text(2), "20281231");
}
