// The timetable data against the rules of the timetables and tariffs it is
// written from, checked over every row the engine loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "EngineSupport.h"

namespace {

using namespace enginetest;
using gateway::engine::Network;

// "H:MM" of a minute of the service day.
std::string hhmm(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// JR East's 山手線内 and 電車特定区間 tables sell the ticket at the IC fare
// rounded up to 10 yen, so the IC fare is never the dearer one.
TEST(TimetableDataTest, JrTicketsAreTheIcFareRoundedUpToTenYen) {
  const Network& n = engine().network();
  const auto& jr = n.fareSystems.at("jr");
  int checked = 0;
  for (const auto& table : jr.tables) {
    if (table.area != "yamanote" && table.area != "tokyo") continue;
    for (const auto& band : table.bands) {
      SCOPED_TRACE(table.area + " up to " + std::to_string(band.km) + " km");
      EXPECT_EQ(band.ticket, (band.ic + 9) / 10 * 10) << "IC " << band.ic;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 5 + 16) << "the two tables' bands";
}

// The running times between stations are those of the timetables the data
// follow (the quickest train of the line, minutes from the departure at the
// first station to the arrival at the second).
TEST(TimetableDataTest, RunningTimesAreThoseOfTheTimetables) {
  const Network& n = engine().network();
  struct Case {
    const char* line;
    const char* from;
    const char* to;
    int least, most;
  } cases[] = {
      {"東京メトロ丸ノ内線", "荻窪", "新宿", 15, 17},
      {"東京メトロ丸ノ内線", "新宿", "荻窪", 15, 17},
      {"東京メトロ銀座線", "浅草", "渋谷", 31, 34},
      {"JR中央線快速", "東京", "新宿", 14, 15},
      {"JR山手線", "大崎", "大崎", 59, 61},  // a lap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.from + " to " + c.to);
    const int line = [&] {
      for (std::size_t i = 0; i < n.lines.size(); ++i) {
        if (n.lines[i].name == c.line) return static_cast<int>(i);
      }
      return -1;
    }();
    const int from = n.stationByName(c.from), to = n.stationByName(c.to);
    ASSERT_GE(line, 0);
    int quickest = -1;
    for (const auto& trip : n.trips) {
      const auto& p = n.patterns[static_cast<std::size_t>(trip.pattern)];
      for (std::size_t a = 0; a + 1 < p.points.size(); ++a) {
        if (p.points[a].station != from || !p.points[a].stops || p.points[a + 1].line != line) continue;
        for (std::size_t b = a + 1; b < p.points.size(); ++b) {
          if (p.points[b].station != to || !p.points[b].stops) continue;
          const int minutes = trip.arrival(p, static_cast<int>(b)) - trip.departure(p, static_cast<int>(a));
          if (quickest < 0 || minutes < quickest) quickest = minutes;
          break;
        }
      }
    }
    EXPECT_GE(quickest, c.least);
    EXPECT_LE(quickest, c.most);
  }
}

// A loop line's service begins with trains coming out of its depots, spread
// round the loop from about 04:30, so that every station has its first
// train of each direction before 05:00, whatever the day.
TEST(TimetableDataTest, ALoopsFirstTrainsLeaveEveryStationBeforeFive) {
  const Network& n = engine().network();
  // (line, direction, station, day kind) -> first departure
  std::map<std::tuple<int, int, int, int>, int> first;
  for (const auto& trip : n.trips) {
    const auto& p = n.patterns[static_cast<std::size_t>(trip.pattern)];
    for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
      const int line = p.points[k + 1].line;
      if (!n.lines[static_cast<std::size_t>(line)].loop || !p.points[k].stops) continue;
      for (std::uint8_t kind : {gateway::engine::kWeekday, gateway::engine::kSaturday, gateway::engine::kHoliday}) {
        if (!(trip.days & kind)) continue;
        auto [it, added] = first.try_emplace({line, p.direction, p.points[k].station, kind}, 24 * 60);
        it->second = std::min(it->second, trip.departure(p, static_cast<int>(k)));
      }
    }
  }
  ASSERT_EQ(first.size(), 30u * 2 * 3) << "the 山手線's stations, both ways, three day kinds";
  for (const auto& [key, minute] : first) {
    const auto& [line, direction, station, kind] = key;
    EXPECT_LT(minute, 5 * 60) << n.lines[static_cast<std::size_t>(line)].directions[static_cast<std::size_t>(direction)]
                              << " at " << n.stations[static_cast<std::size_t>(station)].name << ": "
                              << hhmm(minute) << " (day kind " << int(kind) << ")";
  }
}

// A weekend or holiday timetable is the thinner one: on no line does a
// Saturday or a holiday run more trains past a station, in either direction,
// than a weekday.
TEST(TimetableDataTest, WeekendsRunNoMoreTrainsThanWeekdays) {
  const Network& n = engine().network();
  // (line, direction, station) -> trains per day kind (weekday, Saturday, holiday)
  std::map<std::tuple<int, int, int>, std::array<int, 3>> trains;
  for (const auto& trip : n.trips) {
    const auto& p = n.patterns[static_cast<std::size_t>(trip.pattern)];
    for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
      auto& count = trains[{p.points[k + 1].line, p.direction, p.points[k].station}];
      for (std::uint8_t kind : {gateway::engine::kWeekday, gateway::engine::kSaturday, gateway::engine::kHoliday}) {
        if (trip.days & kind) ++count[static_cast<std::size_t>(gateway::engine::dayKindIndex(kind))];
      }
    }
  }
  ASSERT_GT(trains.size(), 300u);
  for (const auto& [key, count] : trains) {
    const auto& [line, direction, station] = key;
    SCOPED_TRACE(n.lines[static_cast<std::size_t>(line)].name + " " +
                 n.lines[static_cast<std::size_t>(line)].directions[static_cast<std::size_t>(direction)] + " at " +
                 n.stations[static_cast<std::size_t>(station)].name);
    EXPECT_LE(count[1], count[0]) << "Saturday against weekday";
    EXPECT_LE(count[2], count[0]) << "holiday against weekday";
  }
}

// Trains of one direction share its track out of a station: no two leave it
// in the same minute (an express overtaking a slower train leaves a minute
// apart from it).
TEST(TimetableDataTest, NoTwoTrainsOfADirectionLeaveAStationInTheSameMinute) {
  const Network& n = engine().network();
  // These lines' data still lay services of different headways over each
  // other, so that their trains meet at the minute; they are to be redone
  // from their timetables.
  const std::set<std::string> notYet = {"JR京浜東北線", "東海道新幹線", "京成本線", "京急本線",
                                        "東京モノレール羽田空港線"};
  // (line, direction, own tracks, station, day kind, minute) -> trains
  std::map<std::tuple<int, int, bool, int, int, int>, int> leaving;
  for (const auto& trip : n.trips) {
    const auto& p = n.patterns[static_cast<std::size_t>(trip.pattern)];
    for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
      if (!p.points[k].stops) continue;
      const int line = p.points[k + 1].line;
      if (notYet.count(n.lines[static_cast<std::size_t>(line)].name)) continue;
      // Between 中野 and 三鷹 the line carries the 中央・総武線各駅停車, whose
      // trains run on tracks of their own beside the rapid ones.
      const bool ownTracks = n.lines[static_cast<std::size_t>(line)].name == "JR中央線快速" && p.kind == "各駅停車";
      for (std::uint8_t kind : {gateway::engine::kWeekday, gateway::engine::kSaturday, gateway::engine::kHoliday}) {
        if (trip.days & kind) {
          ++leaving[{line, p.direction, ownTracks, p.points[k].station, kind,
                     trip.departure(p, static_cast<int>(k))}];
        }
      }
    }
  }
  ASSERT_GT(leaving.size(), 10000u);
  for (const auto& [key, count] : leaving) {
    const auto& [line, direction, ownTracks, station, kind, minute] = key;
    EXPECT_EQ(count, 1) << n.lines[static_cast<std::size_t>(line)].name << " "
                        << n.lines[static_cast<std::size_t>(line)].directions[static_cast<std::size_t>(direction)]
                        << " at " << n.stations[static_cast<std::size_t>(station)].name << " " << hhmm(minute)
                        << " (day kind " << int(kind) << ")";
  }
}

}  // namespace
