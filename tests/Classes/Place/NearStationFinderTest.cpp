// The near-station finder: its flat-earth distance truncated to
// 10 m, the 1000 m limit, database order, and the lines of the first
// stations found.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Base/Files.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "BuildPaths.h"
#include "Model/VTSQLiteManager.h"
#include "PickerTestSupport.h"
#include "Place/VTSearchNearStationManager.h"

using placetest::PickerTest;

namespace {

constexpr double kRad = 0.017453292519943295;
// Kilometres in a degree of latitude for a radius of 6378.137 km, about 111.32. The figure matters
// near the limit: with 111.195 the station placed at 1009.9 m would lie about 1011 m away by this
// radius and drop out.
constexpr double kKmPerDegree = kRad * 6378.137;

// One row to install. The lines text goes into rosen_code exactly as written, so a test can store
// odd semicolons or an empty list.
struct Placed {
  std::string name;
  double latitude, longitude;
  std::string lines;
};

// Replaces the installed database's stations by these (the line table stays the shipped one).
void installPlaced(const std::vector<Placed>& stations) {
  const std::string path = placetest::installedDatabasePath();
  // Drops the shared managers before their database file is replaced, so that the next query opens
  // the new one. Tests therefore fetch the finder after installing.
  base::SharedManagers::resetAll();
  base::files::remove(path);
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadWriteCreate);
  auto schema = base::files::read(std::string(build::kResourceDir) + "/localdata.sql");
  // A failed ASSERT returns from this helper alone, and the macro needs a function returning void.
  ASSERT_TRUE(db && schema && db->exec(*schema));
  // The script brings stations of its own, which are cleared here. The transaction opened in the
  // same call groups the inserts until the COMMIT below.
  ASSERT_TRUE(db->exec("DELETE FROM station; BEGIN;"));
  auto insert = db->prepare(
      "INSERT INTO station(id, name, ruby, code, latitude, longitude, rosen_code) VALUES(?1, ?2, 'よみ', ?3, ?4, ?5, ?6)");
  int id = 1;
  for (const Placed& s : stations) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset; on the first
    // pass the reset changes nothing.
    insert->reset();
    // Ids count up from 1 in list order, which makes the order of the list the database order the
    // tests expect. Codes follow them: 900001, 900002 and so on.
    insert->bind(1, id).bind(2, s.name).bind(3, 900000 + id).bind(4, s.latitude).bind(5, s.longitude).bind(6, s.lines);
    insert->step();
    ++id;
  }
  ASSERT_TRUE(db->exec("COMMIT;"));
}

// name:range of every record, in the order found.
std::vector<std::string> found(const base::Value& records) {
  // Keeps the finder's order rather than sorting, so comparing the result also checks the order.
  std::vector<std::string> out;
  for (const base::Value& r : records.items()) out.push_back(r["name"].text() + ":" + r["range"].text());
  return out;
}

std::vector<std::string> lineIds(const std::map<std::string, std::string>& lines) {
  std::vector<std::string> ids;
  // A std::map iterates by key, so the ids come out ascending whichever station supplied them
  // first.
  for (const auto& [id, name] : lines) ids.push_back(id);
  return ids;
}

using NearStationFinderTest = PickerTest;

}  // namespace

TEST_F(NearStationFinderTest, FindsTheStationsWithin1000MetresInDatabaseOrder) {
  struct Case {
    const char* where;
    svc::LocationCoordinate2D location;
    std::vector<std::string> expected;
  };
  // 神田 (1210 m), 銀座 (1060 m), 新大久保, 新宿御苑前 (1030 m) and 表参道 are in the box but too far.
  const Case cases[] = {
      {"Tokyo Station", {35.681236, 139.767125},
       {"東京:0", "有楽町:760", "三越前:880", "日本橋:580", "京橋:550", "大手町:630"}},
      {"Shinjuku", {35.690921, 139.700258}, {"代々木:880", "新宿:0", "新宿三丁目:420", "西新宿:760"}},
      {"Dogenzaka, Shibuya", {35.658034, 139.701636}, {"渋谷:0"}},
      {"Takanawa", {35.6284, 139.7387}, {"高輪ゲートウェイ:800", "品川:0"}},
      {"the sea off Boso", {34.5, 140.5}, {}},
  };
  // These searches run on the shipped database, which the fixture's SetUp puts back before each
  // test.
  for (const Case& c : cases) {
    EXPECT_EQ(found(VTSearchNearStationManager::sharedManager().searchStationDB(c.location)), c.expected) << c.where;
  }
  const base::Value tokyo = VTSearchNearStationManager::sharedManager().searchStationDB(svc::LocationCoordinate2D{35.681236, 139.767125});
  EXPECT_EQ(tokyo[0]["code"].string(), "20001");
  // The line list is handed over as stored, with its leading semicolon. It has no 00003001, so
  // where that id appears in the line search below, another station near Tokyo supplied it.
  EXPECT_EQ(tokyo[0]["rosen_code"].string(), ";00001001;00001002;00001003;00002001;00003002");
  EXPECT_EQ(tokyo[0]["latitude"].string(), "35.681236");
}

TEST_F(NearStationFinderTest, TheDistanceIsTruncatedToTenMetresAndTheLimitIsInclusive) {
  const double lat0 = 35, lon0 = 139;
  // A degree of longitude shrinks with the cosine of the latitude: at 35 degrees it is about 91.19
  // km, so one kilometre east is about 0.01097 degrees.
  const double eastPerKm = 1 / (std::cos(lat0 * kRad) * kKmPerDegree);
  // The limit is applied after truncation: 1009.9 m and 1000.5 m become 1000 and pass, 1015 m
  // becomes 1010 and is dropped, 999 m becomes 990. The nearer southern station still follows the
  // northern one, as it was inserted later.
  installPlaced({
      {"北1009.9", lat0 + 1.0099 / kKmPerDegree, lon0, ";1001"},
      {"東1015", lat0, lon0 + 1.015 * eastPerKm, ";1001"},
      {"南999", lat0 - 0.999 / kKmPerDegree, lon0, ";1001"},
      {"西1000.5", lat0, lon0 - 1.0005 * eastPerKm, ";1001"},
  });
  EXPECT_EQ(found(VTSearchNearStationManager::sharedManager().searchStationDB(svc::LocationCoordinate2D{lat0, lon0})),
            (std::vector<std::string>{"北1009.9:1000", "南999:990", "西1000.5:1000"}));
}

TEST_F(NearStationFinderTest, AnAbsentLocationCountsAsZeroZero) {
  // From 0, 0 the first station is about 111 m away on each axis, 157 m in a straight line, which
  // truncates to 150.
  installPlaced({{"null island", 0.001, 0.001, ";1001"}, {"Tokyo", 35.681236, 139.767125, ";1001"}});
  EXPECT_EQ(found(VTSearchNearStationManager::sharedManager().searchStationDB(std::nullopt)),
            (std::vector<std::string>{"null island:150"}));
}

TEST_F(NearStationFinderTest, LinesOfTheNearStationsByTheirIds) {
  VTSearchNearStationManager& finder = VTSearchNearStationManager::sharedManager();
  // The second argument caps how many stations are looked at. Tokyo has six in range, so 22 takes
  // in the lot.
  const auto tokyo = finder.searchLineIdLoction(svc::LocationCoordinate2D{35.681236, 139.767125}, 22);
  EXPECT_EQ(lineIds(tokyo), (std::vector<std::string>{"00001001", "00001002", "00001003", "00002001", "00003001", "00003002"}));
  EXPECT_EQ(tokyo.at("00001001"), "山手線");
  EXPECT_EQ(tokyo.at("00002001"), "東海道新幹線");  // two rows: the first one's name
  EXPECT_EQ(tokyo.at("00003001"), "銀座線");
  // Only the first station (東京) looked at.
  EXPECT_EQ(lineIds(finder.searchLineIdLoction(svc::LocationCoordinate2D{35.681236, 139.767125}, 1)),
            (std::vector<std::string>{"00001001", "00001002", "00001003", "00002001", "00003002"}));
  EXPECT_TRUE(finder.searchLineIdLoction(svc::LocationCoordinate2D{34.5, 140.5}, 22).empty());
}

TEST_F(NearStationFinderTest, LineListsAreReadAsTheyAreStored) {
  struct Case {
    const char* what;
    std::vector<Placed> stations;
    std::size_t maxCount;
    std::vector<std::string> expected;
  };
  // The stations sit 0.001 degrees of longitude apart, about 91 m, so distance excludes none of
  // them. In the second case c is about 182 m away and in range; its line is missing because the
  // empty list of b stops the scan first.
  const Case cases[] = {
      {"semicolons leading, doubled or none give the same ids",
       {{"a", 35, 139, ";;00001001;;00003001;"}, {"b", 35, 139.001, "00001002"}}, 22, {"00001001", "00001002", "00003001"}},
      {"a station without lines ends the scan",
       {{"a", 35, 139, ";00001001"}, {"b", 35, 139.001, ""}, {"c", 35, 139.002, ";00003001"}}, 22, {"00001001"}},
      {"an unknown id adds nothing", {{"a", 35, 139, ";99999999;00001003"}}, 22, {"00001003"}},
      {"two stations on one line give one entry",
       {{"a", 35, 139, ";00001001"}, {"b", 35, 139.001, ";00001001"}}, 22, {"00001001"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh database, and the finder is fetched again after it.
    installPlaced(c.stations);
    EXPECT_EQ(lineIds(VTSearchNearStationManager::sharedManager().searchLineIdLoction(
                  svc::LocationCoordinate2D{35, 139}, c.maxCount)),
              c.expected)
        << c.what;
  }
}

TEST_F(NearStationFinderTest, OnlyTheFirstMaxCountStationsInDatabaseOrderGiveLines) {
  // 30 stations 10 m apart in the database's order; the first 22 are on
  // lines 00001001, the rest on 00003001.
  std::vector<Placed> stations;
  // The last station is about 264 m from the search point, so the 1000 m limit drops none of the
  // 30.
  for (int i = 0; i < 30; ++i) {
    stations.push_back({"s" + std::to_string(i), 35, 139 + 0.0001 * i, i < 22 ? ";00001001" : ";00003001"});
  }
  installPlaced(stations);
  VTSearchNearStationManager& finder = VTSearchNearStationManager::sharedManager();
  // The station search itself has no such cap and returns the 30; the count limits just the line
  // search.
  EXPECT_EQ(finder.searchStationDB(svc::LocationCoordinate2D{35, 139}).size(), 30u);
  EXPECT_EQ(lineIds(finder.searchLineIdLoction(svc::LocationCoordinate2D{35, 139}, 22)), (std::vector<std::string>{"00001001"}));
  // The 23rd station, s22, is the first on 00003001, so raising the cap by one brings in the
  // second line.
  EXPECT_EQ(lineIds(finder.searchLineIdLoction(svc::LocationCoordinate2D{35, 139}, 23)),
            (std::vector<std::string>{"00001001", "00003001"}));
}
