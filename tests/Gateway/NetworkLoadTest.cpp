// Reading a compiled timetable: a small file of every kind of record the
// planner walks, and files with one bad record, which are refused with the
// line that could not be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Network.h"

namespace {

using gateway::engine::Network;

// Two stations on one line, a change-free line with one train each way, a
// walk between them and a fare table.
std::vector<std::string> smallTimetable() {
  return {
      "VTT\t1",
      "H\t20261223",
      "S\t1\t甲\tこう\t35.000000\t139.000000",
      "S\t2\t乙\tおつ\t35.010000\t139.010000",
      "L\t9001\t甲乙線\t甲乙鉄道\tkoo\t0001\t\t乙方面\t甲方面\t0",
      "LS\t9001\t1\t0.0",
      "LS\t9001\t2\t1.2",
      "CHD\t5\t2",
      "W\t1\t2\t15\t1200",
      "P\t0\t各駅停車\t\t\t1,9001,1,0,0,1|2\t2,9001,1,3,3,1",
      "P\t1\t各駅停車\t\t\t2,9001,1,0,0,2\t1,9001,1,3,3,2",
      "T\t0\t0\t600\t7\t0\t0\t乙\t1",
      "T\t1\t0\t610\t7\t0\t0\t乙\t-1",
      "T\t2\t1\t620\t1\t1\t0\t甲\t-1",
      "FS\tkoo\t甲乙鉄道\tdistance\t\t2.85\t5.4\t2026-03-14",
      "FT\tkoo\t\t3:170:168:6000:3000;6:200:199:7000:3500",
      "EX\t1\t北口\t35.001000\t139.001000",
      "DATES\tlines.toml 2026-03-14\tfares.toml 2025-04-01",
  };
}

std::string writeTimetable(const std::vector<std::string>& records) {
  std::string text;
  for (const auto& r : records) text += r + "\n";
  EXPECT_TRUE(base::files::createDirectories(base::Paths::tmp()));
  const std::string path = base::Paths::join(base::Paths::tmp(), "timetable.tsv");
  EXPECT_TRUE(base::files::writeAtomically(path, text));
  return path;
}

TEST(NetworkLoadTest, EveryKindOfRecordIsReadAndTheTablesAreDerived) {
  std::string error;
  const auto n = Network::load(writeTimetable(smallTimetable()), &error);
  ASSERT_TRUE(n) << error;
  ASSERT_EQ(n->stations.size(), 2u);
  EXPECT_EQ(n->stations[0].name, "甲");
  EXPECT_EQ(n->stationByName("乙"), 1);
  ASSERT_EQ(n->lines.size(), 1u);
  EXPECT_EQ(n->lines[0].directions[1], "甲方面");
  EXPECT_EQ(n->lines[0].stations, (std::vector<int>{0, 1}));
  EXPECT_EQ(n->stations[0].lines, std::vector<int>{0});
  ASSERT_EQ(n->trips.size(), 3u);
  EXPECT_EQ(n->trips[1].prev, 0) << "the train that goes on as the next trip";
  EXPECT_EQ(n->patterns[1].direction, 1);
  // Platform alternatives cycle over the pattern's departures.
  EXPECT_EQ(n->platform(n->trips[0], 0), "1");
  EXPECT_EQ(n->platform(n->trips[1], 0), "2");
  EXPECT_EQ(n->dayKind(*gateway::engine::Date::parse("20261223")), gateway::engine::kHoliday);
  EXPECT_EQ(n->timetableDate, "20260314") << "the newest date of the data";
  // One stop point per station and line; the walk joins them both ways.
  ASSERT_EQ(n->stopPoints.size(), 2u);
  ASSERT_EQ(n->footpaths[0].size(), 1u);
  EXPECT_TRUE(n->footpaths[0][0].walk);
  EXPECT_EQ(n->footpaths[0][0].minutes, 15);
  ASSERT_EQ(n->fareSystems.at("koo").tables.size(), 1u);
  EXPECT_EQ(n->fareSystems.at("koo").tables[0].bands[1].ic, 199);
  ASSERT_EQ(n->stations[0].exits.size(), 1u);
  EXPECT_EQ(n->stations[0].exits[0].name, "北口");
}

TEST(NetworkLoadTest, ABadRecordIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::size_t line;  // 1-based line of the record replaced
    const char* record;
    const char* error;
  } cases[] = {
      {"another format", 1, "VTT\t2", ":1: unknown format version"},
      {"a short station", 3, "S\t1\t甲", ":3: short record S"},
      {"a code that is no number", 4, "S\tx\t乙\tおつ\t35.0\t139.0", ":4: not a number: x"},
      {"a latitude that is no number", 4, "S\t2\t乙\tおつ\tnorth\t139.0", ":4: not a number: north"},
      {"a line station off the stations", 7, "LS\t9001\t3\t1.2", ":7:"},
      {"a pattern point of no station", 10, "P\t0\t各駅停車\t\t\t1,9001,1,0,0,1\t5,9001,1,3,3,1", ":10:"},
      {"a pattern of one point", 10, "P\t0\t各駅停車\t\t\t1,9001,1,0,0,1", ":10: pattern of fewer than two points"},
      {"a trip of no pattern", 14, "T\t2\t7\t620\t1\t1\t0\t甲\t-1", ":14: trip of no pattern"},
      {"trips out of order", 14, "T\t5\t1\t620\t1\t1\t0\t甲\t-1", ":14: trips out of order"},
      {"a fare band short of its parts", 16, "FT\tkoo\t\t3:170:168", ":16: short record"},
      {"an exit of no station", 17, "EX\t9\t北口\t35.0\t139.0", ":17: exit of an unknown station"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto records = smallTimetable();
    records[c.line - 1] = c.record;
    std::string error;
    EXPECT_FALSE(Network::load(writeTimetable(records), &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }

  // A file without trips plans nothing.
  auto records = smallTimetable();
  std::erase_if(records, [](const std::string& r) { return r.rfind("T\t", 0) == 0; });
  std::string error;
  EXPECT_FALSE(Network::load(writeTimetable(records), &error));
  EXPECT_NE(error.find("no stations or no trips"), std::string::npos) << error;
  EXPECT_FALSE(Network::load(base::Paths::join(base::Paths::tmp(), "none.tsv"), &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// A loop of four stations: 丙 丁 戊 己 and round to 丙. Its trains name no
// end station while they come round again, and where they end otherwise.
TEST(NetworkLoadTest, LoopTrainsAreHeadedRoundTheLoopOrBoundWhereTheyEnd) {
  std::vector<std::string> records = smallTimetable();
  const std::vector<std::string> loop = {
      "S\t3\t丙\tへい\t35.020000\t139.000000",
      "S\t4\t丁\tてい\t35.030000\t139.000000",
      "S\t5\t戊\tぼ\t35.040000\t139.000000",
      "S\t6\t己\tき\t35.050000\t139.000000",
      "L\t9002\t環状線\t甲乙鉄道\tkoo\t0002\t\t外回り\t内回り\t1",
      "LS\t9002\t3\t0.0",
      "LS\t9002\t4\t1.0",
      "LS\t9002\t5\t2.0",
      "LS\t9002\t6\t3.0",
      "LS\t9002\t3\t4.0",
      "LH\t9002\t3\t丁・戊方面\t己・戊方面",
      "LH\t9002\t4\t戊・己方面\t丙・己方面",
      "LH\t9002\t5\t己・丙方面\t丁・丙方面",
      "LH\t9002\t6\t丙・丁方面\t戊・丁方面",
      // A lap, and a run that ends at 戊.
      "P\t2\t各駅停車\t\t\t3,9002,1,0,0,\t4,9002,1,2,2,\t5,9002,1,4,4,\t6,9002,1,6,6,\t3,9002,1,8,8,",
      "P\t3\t各駅停車\t\t\t3,9002,1,0,0,\t4,9002,1,2,2,\t5,9002,1,4,4,",
      // A train of two laps that ends at 戊 on its third, and a lone lap.
      "T\t3\t2\t600\t7\t0\t0\t\t4",
      "T\t4\t2\t608\t7\t0\t0\t\t5",
      "T\t5\t3\t616\t7\t0\t0\t\t-1",
      "T\t6\t2\t700\t7\t0\t0\t\t-1",
  };
  // Stations and the line before the patterns, patterns before the trips.
  const auto insertBefore = [&](const std::string& tag, const std::vector<std::string>& added) {
    const auto at = std::find_if(records.begin(), records.end(), [&](const std::string& r) { return r.rfind(tag, 0) == 0; });
    records.insert(at, added.begin(), added.end());
  };
  insertBefore("CHD", {loop.begin(), loop.begin() + 14});
  insertBefore("T\t0", {loop.begin() + 14, loop.begin() + 16});
  insertBefore("FS", {loop.begin() + 16, loop.end()});
  std::string error;
  const auto n = Network::load(writeTimetable(records), &error);
  ASSERT_TRUE(n) << error;
  struct Case {
    int trip, point;
    const char* boundFor;
  } cases[] = {
      {3, 1, "戊・己方面"},  // 丁, round again on the next lap
      {4, 1, "戊・己方面"},  // 丁 on the second lap: it comes to 丁 once more before 戊
      {4, 2, "戊"},          // 戊: it ends there when it comes round
      {4, 3, "戊"},          // 己: it ends before it comes round
      {6, 0, "丙"},          // a lone lap from 丙 back to 丙
      {6, 1, "丙"},
      {0, 0, "乙"},          // a line that is no loop: the trip's own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(n->boundFor(c.trip, c.point), c.boundFor) << "trip " << c.trip << " point " << c.point;
  }
}

}  // namespace
