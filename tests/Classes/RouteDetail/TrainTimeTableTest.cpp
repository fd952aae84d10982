// The one-train timetable's readers and geometry: the station rows of a line
// list, what each piece of a train shows, where the strips start and how
// high the card grows; and the request the route page makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Json.h"
#include "RouteDetail/VTRouteTrainTimetableRequest.h"
#include "RouteDetail/VTTrainTimeTableViews.h"
#include "RouteDetail/VTTransitTrainTableViewController.h"

namespace {

using Data = VTTrainTimeTableData;

std::vector<std::string> rowNames(const std::string& json) {
  const base::Value list = base::json::parse(json);
  std::vector<std::string> names;
  for (const base::Value* row : Data::stationRows(list)) names.push_back(Data::stationName(*row));
  return names;
}

std::string line(const std::vector<std::pair<int, std::string>>& stations) {
  std::string out = R"({"timetableStationInfoList":{"timetableStationInfo":[)";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    out += (i ? "," : "") + std::string(R"({"~A":{"groupId":")") + std::to_string(stations[i].first) +
           R"("},"station":{"stationName":{"~T":")" + stations[i].second + R"("}}})";
  }
  return out + "]}}";
}

TEST(TrainTimeTableDataTest, StationRowsOfALineList) {
  struct Case {
    std::string lines;
    std::vector<std::string> rows;
    double height;
  } cases[] = {
      // Where one line hands over to the next, the station makes one row.
      {line({{0, "東京"}, {1, "神田"}}) + "," + line({{1, "神田"}, {2, "秋葉原"}, {3, "上野"}}),
       {"東京", "神田", "秋葉原", "上野"}, 44},
      // Two entries in a row with one group id within a line: the first.
      {line({{0, "A"}, {1, "B"}, {1, "B'"}, {2, "C"}}), {"A", "B", "C"}, 22},
      {line({{0, "A"}, {1, "B"}}), {"A", "B"}, 0},
      // Fewer than two rows: no height below 0.
      {line({{0, "A"}}), {"A"}, 0},
      {"", {}, 0},
  };
  for (const auto& c : cases) {
    const std::string json = R"({"timetableLineInfo":[)" + c.lines + "]}";
    EXPECT_EQ(rowNames(json), c.rows) << c.lines;
    EXPECT_EQ(Data::stationColumnHeight(c.rows.size()), c.height) << c.lines;
  }
  EXPECT_TRUE(Data::stationRows(base::json::parse(R"({"timetableLineInfo":"odd"})")).empty());
}

TEST(TrainTimeTableDataTest, WhatEachPieceShowsOfATrain) {
  const base::Value train = base::json::parse(R"({"~A":{"selected":"false"},"timetableKey":{"~T":"K"},
    "timetableTrainStationInfo":[
      {"~A":{"groupId":"0"},"arrivalDepartureTime":[{"~A":{"type":"departure"},"time":{"hour":{"~T":"9"},"min":{"~T":"5"}}}]},
      {"~A":{"groupId":"1","type":"skip"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"9"},"min":{"~T":"7"}}}]},
      {"~A":{"groupId":"2"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"9"},"min":{"~T":"9"}}},
                                                   {"~A":{"type":"departure"},"time":{"hour":{"~T":"9"},"min":{"~T":"10"}}}]},
      {"~A":{"groupId":"3"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"9"},"min":{"~T":"12"}}}]},
      {"~A":{"groupId":"4"},"arrivalDepartureTime":[]},
      {"~A":{"groupId":"5"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"24"},"min":{"~T":"3"}}}]}]})");
  const auto infos = Data::stationInfos(train);
  ASSERT_EQ(infos.size(), 6u);
  const std::vector<std::string> shown = {"09:05", "↓", "09:10", "09:12", "", "24:03"};
  for (std::size_t i = 0; i < infos.size(); ++i) EXPECT_EQ(Data::timeText(*infos[i]), shown[i]) << i;
  EXPECT_EQ(Data::departureTime(train), "09:05");
  EXPECT_EQ(Data::arrivalTime(train, 5), "24:03");
  // A train that ends before the last row, or passes it, shows no arrival.
  EXPECT_EQ(Data::arrivalTime(train, 6), "");
  const base::Value passes = base::json::parse(
      R"({"timetableTrainStationInfo":[{"~A":{"groupId":"0"}},{"~A":{"groupId":"1","type":"skip"}}]})");
  EXPECT_EQ(Data::arrivalTime(passes, 1), "");
  // No entries, or none at the first row: no times, no crash.
  const base::Value empty = base::json::parse(R"({"kind":{"~T":"快速"},"timetableTrainStationInfo":[]})");
  EXPECT_EQ(Data::departureTime(empty), "");
  EXPECT_EQ(Data::arrivalTime(empty, 0), "");
  EXPECT_FALSE(Data::isChoosable(empty));
  EXPECT_TRUE(Data::isChoosable(train));
  EXPECT_FALSE(Data::isSelected(train));
  // Where the texts stand: entry i at 22 i - 19, the name of row r at 22 (r - 1) + 5.
  EXPECT_EQ(Data::timeY(1), 3);
  EXPECT_EQ(Data::timeY(3), 47);
  EXPECT_EQ(Data::nameY(1), 5);
  EXPECT_EQ(Data::nameY(3), 49);
}

TEST(TrainTimeTableDataTest, ThePiecesOfATrainLightUpTogether) {
  const base::Value choosable = base::json::parse(R"({"timetableKey":{"~T":"K"}})");
  const base::Value other = base::json::parse(R"({})");
  const base::Value own = base::json::parse(R"({"~A":{"selected":"true"}})");
  auto time = std::make_shared<VTTrainTimeTableTimeView>(ui::Rect(0, 0, 64, 66));
  auto header = std::make_shared<VTTrainTimeTableHeaderView>(ui::Rect(0, 0, 64, 65));
  auto footer = std::make_shared<VTTrainTimeTableFooterView>(ui::Rect(0, 0, 64, 34));
  time->setLickedControls({header.get(), footer.get()});
  header->setLickedControls({time.get(), footer.get()});
  footer->setLickedControls({time.get(), header.get()});
  for (auto* piece : std::vector<VTTrainTimeTableTrainControl*>{time.get(), header.get(), footer.get()}) {
    piece->setTimetableTrainData(&choosable);
  }
  EXPECT_EQ(time->textColor(), ui::Color::white(0.2));
  // The finger is on the time column: all three light and go out together.
  ASSERT_EQ(time->hitTest(ui::Point(10, 10), nullptr), time.get());
  time->setHighlighted(true);
  EXPECT_TRUE(header->isHighlighted());
  EXPECT_TRUE(footer->isHighlighted());
  EXPECT_EQ(footer->textColor(), ui::Color::white());
  time->setHighlighted(false);
  EXPECT_FALSE(header->isHighlighted());
  EXPECT_FALSE(footer->isHighlighted());
  // A train that cannot be chosen is light grey; the route's own is white from the start.
  header->setTimetableTrainData(&other);
  EXPECT_EQ(header->textColor(), ui::Color::white(0.6));
  footer->setTimetableTrainData(&own);
  EXPECT_TRUE(footer->isSelected());
  EXPECT_EQ(footer->textColor(), ui::Color::white());
}

TEST(TrainTableGeometryTest, TheStripsStartAtTheSelectedTrain) {
  struct Case {
    std::int64_t selected;
    double timeInset, contentWidth, boundsWidth, headerInset;
    double x;
  } cases[] = {
      {0, 0, 64 * 8, 213, 0, 0},
      {2, 0, 64 * 8, 213, 0, 128},
      {7, 0, 64 * 8, 213, 0, 64 * 8 - 213},  // held at the end of the content
      {2, 0, 64 * 2, 213, 0, 0},            // fewer trains than fill the strip
      {0, 0, 0, 213, 0, 0},                 // no trains
      {3, 10, 64 * 8, 213, 0, 192 - 20},    // the grid's inset counts twice, as on the platform
      {0, 10, 64 * 8, 213, 5, -5},          // never beyond the header's inset
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VTTransitTrainTableViewController::firstOffset(c.selected, c.timeInset, c.contentWidth, c.boundsWidth,
                                                             c.headerInset),
              c.x)
        << c.selected << " " << c.contentWidth;
  }
}

TEST(TrainTableGeometryTest, TheCardTakesTheRowsAndStripsUpToTheScreen) {
  struct Case {
    double viewHeight;
    bool belowStatusBar;
    double stationHeight;
    double card;
  } cases[] = {
      {568, true, 66, 66 + 65 + 34},
      {568, true, 600, 568 - 64},
      {568, false, 600, 568 - 44},
      {480, true, 0, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VTTransitTrainTableViewController::cardHeight(c.viewHeight, c.belowStatusBar, c.stationHeight, 65, 34),
              c.card);
  }
}

TEST(RouteTrainTimetableRequestTest, TheSearchWithTheRoutesKeyAndTheLegsLink) {
  const base::Value search = base::Value::dictionary(
      {{"SF", "20001"}, {"ST", "20015"}, {"FC", "100"}, {"FM", "1"}, {"BL", "0000000003EA"}, {"SI", "x"}});
  const base::Value request = VTRouteTrainTimetableRequest::make(search, "VT01-5", "12-20250602-3-7");
  EXPECT_EQ(request["TX"].text(), "0000000012-20250602-3-70000000F000F");
  EXPECT_EQ(request["FT"].text(), "VT01-5");
  EXPECT_EQ(request["FC"].text(), "101");
  // Nothing of the search is dropped.
  for (const char* key : {"SF", "ST", "FM", "BL", "SI"}) EXPECT_EQ(request[key].text(), search[key].text()) << key;
}

}  // namespace
