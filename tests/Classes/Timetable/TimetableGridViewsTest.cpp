// The drawn grid of one train or bus: where each text and picture lands, in
// which colour and font, for the stop column, the time columns with their
// coupling marks, the headers and the footers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OneRunTestSupport.h"
#include "Timetable/VTTimetableGridViews.h"
#include "UI/GraphicsContext.h"

namespace {

using namespace onerun;
using D = VTTrainTimetableDocument;
using Grid = VTTimetableGrid;
using Text = ui::RecordingGraphicsContext::TextCall;

// Rows 0 and 5 belong to the header and the footer, which leaves rows 1 to 4 for the grid. Row r
// starts at y = 22 × (r − 1), so row 3 starts at 44.
const std::string kSixStops = section({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}});

// Draws the whole view into a recorder and returns the texts by value, since the recorder ends
// with the call. Positions are relative to the view's own bounds: the bus column placed at x = 76
// still reports its texts at x = 0.
std::vector<Text> draw(ui::View& view) {
  ui::RecordingGraphicsContext ctx;
  view.drawRect(ctx, view.bounds());
  return ctx.texts();
}

std::vector<ui::RecordingGraphicsContext::ImageCall> images(ui::View& view) {
  ui::RecordingGraphicsContext ctx;
  view.drawRect(ctx, view.bounds());
  return ctx.images();
}

// Text and rectangle must both match exactly, because one text can occur in several cells: "10:02"
// stands in rows 3 and 5 of one train. The result points into the given vector, so it is valid
// just as long as that vector; for a temporary, that is until the end of the full expression.
const Text* find(const std::vector<Text>& texts, const std::string& text, const ui::Rect& rect) {
  for (const auto& t : texts) {
    if (t.text == text && t.rect == rect) return &t;
  }
  return nullptr;
}

bool sameColour(const ui::Color& a, const ui::Color& b) { return a == b; }

// The column takes its height from the stop list, whatever height it was created with: six rows
// less the first and the last give 4 × 22 = 88. Names sit 5 points below the top of their row, so
// B in row 1 is at 5 and E in row 4 at 66 + 5 = 71.
TEST(TimetableGridTest, StopColumnRowsHeightAndSelection) {
  const base::Value doc = reply({kSixStops}, {});
  VTTrainTimeTableStationView2 column(ui::Rect(0, 0, 107, 0));
  column.setTimetableLineInfoList(D::lineInfoList(doc));
  EXPECT_EQ(column.frame().height(), 88) << "four middle rows of 22";
  EXPECT_EQ(column.stationNameDeparture(), "A");
  EXPECT_EQ(column.stationNameArrival(), "F");
  // The highest row number, not the number of rows; the footer is given such a number to find the
  // arrival.
  EXPECT_EQ(column.lastGroupId(), 5);
  column.setSelectedId(3);
  const auto texts = draw(column);
  ASSERT_EQ(texts.size(), 4u) << "the first and the last row are the labels'";
  EXPECT_TRUE(find(texts, "B", ui::Rect(6, 5, 100, 11)));
  EXPECT_TRUE(find(texts, "E", ui::Rect(6, 71, 100, 11)));
  EXPECT_EQ(texts[0].style.font, ui::Font::boldSystemFont(11));
  const auto pictures = images(column);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].rect, ui::Rect(0, 44, 108, 22)) << "behind row 3";

  // Two rows only: no height, nothing drawn.
  const base::Value two = reply({section({{0, "A"}, {1, "B"}})}, {});
  VTTrainTimeTableStationView2 shortColumn(ui::Rect(0, 0, 107, 0));
  shortColumn.setTimetableLineInfoList(D::lineInfoList(two));
  EXPECT_EQ(shortColumn.frame().height(), 0);
  EXPECT_TRUE(draw(shortColumn).empty());
  VTTrainTimeTableStationView2 empty(ui::Rect(0, 0, 107, 0));
  // A null list is accepted: the names have no value and the last row number is 0.
  empty.setTimetableLineInfoList(base::Value());
  EXPECT_EQ(empty.stationNameDeparture(), std::nullopt);
  EXPECT_EQ(empty.lastGroupId(), 0);
}

// The width of 192 is three cells of 64: arrival, departure and platform. A text in row r has y =
// 22r − 19, so row 1 is at 3 and row 2 at 25. A passed stop has an arrow in both time cells. Row 5
// lands at 91, below the view's height of 88, and is still recorded.
TEST(TimetableGridTest, TimeColumnCellsAndSelection) {
  const base::Value doc = reply(
      {kSixStops}, {column({{0, "", "10:00", "1"}, {1, "skip", ""}, {2, "10:01", ""}, {3, "10:02", "10:02"},
                            {5, "10:02", "10:03", "2"}})});
  VTTrainTimeTableTimeView2 view(ui::Rect(0, 0, 192, 88));
  view.setTimetableTrainData(D::columns(doc).front());
  auto texts = draw(view);
  // Row 5: 22 × 5 − 19 = 91.
  for (const auto& [text, rect] : std::vector<std::pair<std::string, ui::Rect>>{
           {"10:02", ui::Rect(0, 91, 64, 14)}, {"10:03", ui::Rect(64, 91, 64, 14)}, {"2", ui::Rect(128, 91, 64, 14)},
           {"↓", ui::Rect(0, 3, 64, 14)}, {"↓", ui::Rect(64, 3, 64, 14)}, {"10:01", ui::Rect(0, 25, 64, 14)}}) {
    const Text* t = find(texts, text, rect);
    ASSERT_TRUE(t) << text << " " << rect.y();
    EXPECT_TRUE(sameColour(t->style.color, Grid::grey())) << text;
    EXPECT_EQ(t->style.font, ui::Font("HelveticaNeue", 14));
    EXPECT_EQ(t->style.alignment, ui::TextAlignment::Center);
  }
  // By the same formula row 0 would be at −19, so this looks for its departure exactly where it
  // would land.
  EXPECT_FALSE(find(texts, "10:00", ui::Rect(64, -19, 64, 14))) << "row 0 belongs to the header";
  EXPECT_TRUE(images(view).empty());

  view.setSelectedId(3);
  const auto pictures = images(view);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].rect, ui::Rect(0, 44, 192, 22));
  texts = draw(view);
  // Selection changes the text colour as well as the picture, and for the selected row alone: row
  // 3 turns white while row 2 stays grey.
  EXPECT_TRUE(sameColour(find(texts, "10:02", ui::Rect(0, 47, 64, 14))->style.color, ui::Color::white()));
  EXPECT_TRUE(sameColour(find(texts, "10:01", ui::Rect(0, 25, 64, 14))->style.color, Grid::grey()));
  // The departure of row 0 can be read from the column although the column does not draw it.
  EXPECT_EQ(view.stringForDipartureTime(), "10:00");
}

TEST(TimetableGridTest, CouplingAndSplittingMarks) {
  const base::Value doc = reply({kSixStops}, {column({{0, "", "10:00"}, {1, "10:05", "10:06"}, {2, "10:10", "10:11"},
                                                      {3, "10:15", "10:16"}, {4, "10:20", "10:21"}, {5, "10:30", ""}})});
  // The train is handed on as a pointer to both the column and the footer, so doc has to stay
  // alive until the last draw.
  const base::Value* train = D::columns(doc).front();
  // The keys are row numbers: C is row 2 and E is row 4, as in the two messages.
  D::AnnexationMap marks{{2, {D::kCoupling, "B", "Cで車両が連結されます"}}, {4, {D::kSplitting, "S", "Eで車両が切り離されます"}}};
  VTTrainTimeTableTimeView2 view(ui::Rect(0, 0, 192, 88));
  view.setTimetableTrainData(train);
  view.setAnnexationData(marks);

  // A button covers one cell of its row: row 2 starts at 22 and row 4 at 66. Coupling takes the
  // departure cell at x = 64, splitting the arrival cell at x = 0.
  const auto& buttons = view.annexationButtons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->frame(), ui::Rect(64, 22, 64, 22)) << "coupling: the departure cell of row 2";
  EXPECT_EQ(buttons[0]->layer().borderColor(), ui::Color::blue());
  EXPECT_EQ(buttons[0]->titleLabel().text(), "2");
  EXPECT_EQ(buttons[1]->frame(), ui::Rect(0, 66, 64, 22)) << "splitting: the arrival cell of row 4";
  EXPECT_EQ(buttons[1]->layer().borderColor(), ui::Color::red());
  EXPECT_EQ(buttons[1]->layer().borderWidth(), 1.0);

  const auto texts = draw(view);
  // Each mark is two characters, one in each half of its 21-point box.
  struct Mark {
    const char* upper;
    const char* lower;
    ui::Rect box;
    ui::Color color;
  };
  // The box is 14 wide against the right edge of its cell and starts one point below the top of
  // the row. For coupling that is 128 − 14 = 114 and 22 + 1 = 23, for splitting 64 − 14 = 50 and
  // 66 + 1 = 67. The halves are 10.5 high, so the lower character of the first mark is at 33.5.
  for (const Mark& m : {Mark{"連", "結", ui::Rect(114, 23, 14, 21), ui::Color::blue()},
                        Mark{"切", "離", ui::Rect(50, 67, 14, 21), ui::Color::red()}}) {
    SCOPED_TRACE(m.upper);
    const Text* top = find(texts, m.upper, ui::Rect(m.box.x(), m.box.y(), 14, 10.5));
    const Text* bottom = find(texts, m.lower, ui::Rect(m.box.x(), m.box.y() + 10.5, 14, 10.5));
    ASSERT_TRUE(top && bottom);
    for (const Text* t : {top, bottom}) {
      EXPECT_EQ(t->style.color, m.color);
      EXPECT_EQ(t->style.font, ui::Font("HelveticaNeue-Bold", 8));
    }
  }
  EXPECT_EQ(find(texts, "10:11", ui::Rect(64, 25, 64, 14))->style.color, Grid::grey()) << "the departure stays grey";
  // From the split on, every text is red; before it, grey.
  EXPECT_EQ(find(texts, "10:16", ui::Rect(64, 47, 64, 14))->style.color, Grid::grey());
  // Red starts with the arrival in the row of the split itself, so both times of row 4 change,
  // while the departure of row 3 is the last grey one.
  EXPECT_EQ(find(texts, "10:20", ui::Rect(0, 69, 64, 14))->style.color, ui::Color::red());
  EXPECT_EQ(find(texts, "10:21", ui::Rect(64, 69, 64, 14))->style.color, ui::Color::red());
  EXPECT_EQ(find(texts, "10:30", ui::Rect(0, 91, 64, 14))->style.color, ui::Color::red());

  // The footer of a train whose highest mark is a split arrives in red regular 16.
  VTTrainTimeTableFooterView2 footer(ui::Rect(0, 0, 192, 34));
  footer.setTimetableTrainData(train);
  // The footer shows the arrival at this row, so the number must be the last row of the grid.
  footer.setLastGroupId(5);
  footer.setAnnexationData(marks);
  auto footerTexts = draw(footer);
  ASSERT_EQ(footerTexts.size(), 1u);
  EXPECT_EQ(footerTexts[0].text, "10:30");
  EXPECT_EQ(footerTexts[0].rect, ui::Rect(0, 4, 64, 16));
  EXPECT_EQ(footerTexts[0].style.color, ui::Color::red());
  EXPECT_EQ(footerTexts[0].style.font, ui::Font("HelveticaNeue", 16));
  // The new marks replace the old ones. If they were merged, the split in row 4 would remain the
  // highest mark and the footer would stay red.
  footer.setAnnexationData({{2, {D::kCoupling, "B", ""}}});
  footerTexts = draw(footer);
  EXPECT_EQ(footerTexts[0].style.color, Grid::grey());
  EXPECT_EQ(footerTexts[0].style.font, ui::Font("HelveticaNeue-Bold", 16));
  // A train that ends before the last row: no arrival.
  footer.setLastGroupId(6);
  EXPECT_TRUE(draw(footer).empty());
}

// Two trains on the same six rows: the first leaves from row 0 and fills in the values, the second
// joins at row 2 and gets the labels alone. The number in the title comes from the tag, so tag 1
// gives "(1)情報".
TEST(TimetableGridTest, HeaderValuesOnlyFromTheFirstRow) {
  const base::Value doc = reply({kSixStops}, {column({{0, "", "09:58", "3"}, {5, "10:30", ""}}),
                                              column({{2, "10:10", "10:11"}, {5, "10:30", ""}})});
  VTTrainTimeTableHeaderView2 header(ui::Rect(0, 0, 192, 65));
  header.setTag(1);
  header.setTimetableTrainData(D::columns(doc)[0]);
  auto texts = draw(header);
  for (const auto& [text, rect] : std::vector<std::pair<std::string, ui::Rect>>{{"(1)情報", ui::Rect(0, 3, 192, 11)},
                                                                              {"到着", ui::Rect(0, 21, 64, 11)},
                                                                              {"出発", ui::Rect(64, 21, 64, 11)},
                                                                              {"番線", ui::Rect(128, 21, 64, 11)}}) {
    const Text* t = find(texts, text, rect);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->style.font, ui::Font::systemFont(11));
    EXPECT_EQ(t->style.color, Grid::grey());
  }
  const Text* departure = find(texts, "09:58", ui::Rect(64, 39, 64, 11));
  ASSERT_TRUE(departure);
  EXPECT_EQ(departure->style.font, ui::Font("HelveticaNeue-Bold", 16));
  EXPECT_EQ(departure->style.color, Grid::grey());
  EXPECT_TRUE(find(texts, "3", ui::Rect(128, 39, 64, 11)));
  // The background picture is there before any selection, unlike in the time column, which has
  // none until a row is selected.
  ASSERT_EQ(images(header).size(), 1u);
  EXPECT_EQ(images(header)[0].rect, ui::Rect(0, 0, 192, 65));
  header.setSelected(true);
  // The temporary vector from draw lives until the end of this statement, so the pointer from find
  // can be followed here but not kept.
  EXPECT_EQ(find(draw(header), "09:58", ui::Rect(64, 39, 64, 11))->style.color, ui::Color::white());

  // A train that joins later: the labels without values.
  VTTrainTimeTableHeaderView2 later(ui::Rect(0, 0, 192, 65));
  later.setTag(2);
  later.setTimetableTrainData(D::columns(doc)[1]);
  texts = draw(later);
  // The four are the title and the three cell labels, so neither a time nor a platform was drawn.
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_TRUE(find(texts, "(2)情報", ui::Rect(0, 3, 192, 11)));
}

TEST(TimetableGridTest, BusPieces) {
  // Written out instead of built with the helpers, because the bus reply has another shape: row
  // number and type are child elements with "~T" rather than attributes under "~A", and a stop has
  // "name" directly in place of "stationName". The hours have one digit, and the views pad them:
  // "8" and "4" become 08:04.
  const base::Value doc = base::json::parse(R"({"trainDoc":{"lineTimetable":{
    "timetableLineInfoList":{"timetableLineInfo":[{"timetableStationInfoList":{"timetableStationInfo":[
      {"groupId":{"~T":"0"},"station":{"name":{"~T":"駅前"}}},{"groupId":{"~T":"1"},"station":{"name":{"~T":"市役所"}}},
      {"groupId":{"~T":"2"},"station":{"name":{"~T":"病院"}}},{"groupId":{"~T":"3"},"station":{"name":{"~T":"終点"}}}]}}]},
    "timetableTrainDataList":{"timetableTrainData":[{"timetableTrainStationInfo":[
      {"groupId":{"~T":"0"},"arrivalDepartureTime":[{"type":{"~T":"departure"},"time":{"hour":{"~T":"8"},"min":{"~T":"0"}}}]},
      {"groupId":{"~T":"1"},"arrivalDepartureTime":[{"type":{"~T":"arrival"},"time":{"hour":{"~T":"8"},"min":{"~T":"4"}}},
                                                   {"type":{"~T":"departure"},"time":{"hour":{"~T":"8"},"min":{"~T":"5"}}}]},
      {"groupId":{"~T":"2"},"type":{"~T":"skip"}},
      {"groupId":{"~T":"3"},"arrivalDepartureTime":[{"type":{"~T":"arrival"},"time":{"hour":{"~T":"8"},"min":{"~T":"9"}}}]}]}]}}}})");
  const base::Value* bus = D::columns(doc).front();
  VTBusTimeTableBusstopView stops(ui::Rect(0, 0, 185, 0));
  stops.setTimetableLineInfoList(D::lineInfoList(doc));
  stops.setSelectedId(1);
  // Four rows less the first and the last leave two, 2 × 22 = 44.
  EXPECT_EQ(stops.frame().height(), 44);
  EXPECT_TRUE(find(draw(stops), "市役所", ui::Rect(6, 5, 180, 11)));
  EXPECT_EQ(images(stops)[0].rect, ui::Rect(0, 0, 188, 22));

  // A bus row has one cell over the full width of 120 rather than three. Row 1 has both an arrival
  // at 8:04 and a departure at 8:05, yet it gives a single text.
  VTBusTimeTableTimeView2 time(ui::Rect(76, 0, 120, 44));
  time.setTimetableTrainData(bus);
  time.setSelectedId(1);
  auto texts = draw(time);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(find(texts, "08:04", ui::Rect(0, 3, 120, 14))) << "the first arrival or departure of the stop";
  EXPECT_EQ(find(texts, "08:04", ui::Rect(0, 3, 120, 14))->style.color, ui::Color::white());
  EXPECT_TRUE(find(texts, "↓", ui::Rect(0, 25, 120, 14)));
  EXPECT_EQ(find(texts, "↓", ui::Rect(0, 25, 120, 14))->style.color, Grid::grey());
  EXPECT_EQ(images(time)[0].rect, ui::Rect(0, 0, 120, 22));

  VTBusTimeTableHeaderView2 header(ui::Rect(76, 0, 120, 65));
  header.setTimetableTrainData(bus);
  texts = draw(header);
  EXPECT_TRUE(find(texts, "時刻", ui::Rect(0, 11, 120, 22)));
  EXPECT_EQ(find(texts, "時刻", ui::Rect(0, 11, 120, 22))->style.font, ui::Font::systemFont(14));
  EXPECT_TRUE(find(texts, "08:00", ui::Rect(0, 39, 120, 11)));
  EXPECT_EQ(images(header)[0].rect, ui::Rect(0, 0, 120, 65));

  VTBusTimeTableFooterView2 footer(ui::Rect(76, 0, 120, 34));
  footer.setTimetableTrainData(bus);
  // Row 3 is the terminus of this bus, and its arrival at 8:09 is what the footer shows.
  footer.setLastGroupId(3);
  texts = draw(footer);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rect, ui::Rect(0, 4, 120, 16));
  EXPECT_EQ(texts[0].text, "08:09");
  EXPECT_EQ(texts[0].style.color, Grid::grey());
}

TEST(TimetableGridTest, HighlightPassesOnFromTheTouchedPiece) {
  VTTrainTimeTableTimeView2 time(ui::Rect(0, 0, 192, 88));
  VTTrainTimeTableHeaderView2 header(ui::Rect(0, 0, 192, 65));
  // The linked header follows the column's highlight, but not before the column itself has been
  // touched.
  time.setLickedControls({&header});
  time.setHighlighted(true);
  EXPECT_FALSE(header.isHighlighted()) << "no touch on the column";
  // The hit test is needed for its effect, not just its result: it marks the column as the touched
  // piece. The next call sets a highlight that is already on, so passing it on must not depend on
  // the value having changed.
  ASSERT_EQ(time.hitTest(ui::Point(10, 10), nullptr), &time);
  time.setHighlighted(true);
  EXPECT_TRUE(header.isHighlighted());
}

}  // namespace
