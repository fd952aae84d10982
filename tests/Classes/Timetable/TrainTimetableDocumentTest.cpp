// The one-train and one-bus request and reply: the pairs sent, the checks on
// a reply, the stop rows, the selected row, the coupling marks and the
// information text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Json.h"
#include "Timetable/VTTrainTimetableDocument.h"
#include "OneRunTestSupport.h"

namespace {

using namespace onerun;
using D = VTTrainTimetableDocument;
using Form = D::Form;

// The expected dictionary is compared as a whole, so a key too many fails the test as surely as a
// missing or wrong one.
TEST(TrainTimetableRequestTest, FixedKeysAndDefaults) {
  // Opened from a departure at 7:05 on a Saturday: the detail's keys go out,
  // the station timetable's own keys travel on, the fixed ones overwrite.
  const base::Value given = base::Value::dictionary(
      {{"FC", "300"}, {"NF", "1"}, {"DT", "20261219"}, {"D", "L0010"}, {"TX", "12-20261219"}, {"SF", "22828"},
       {"DW", "1"}, {"TM", "0705"}});
  // Given pairs are copied first and the fixed ones laid over them. FC goes from 300 to 315 and NF
  // from 1 to 0, while DT, D, TX, SF, DW and TM come through unchanged.
  const base::Value train = D::makeEngineParameter(&given, Form::Train);
  const base::Value expected = base::Value::dictionary(
      {{"FC", "315"}, {"NF", "0"}, {"DT", "20261219"}, {"D", "L0010"}, {"TX", "12-20261219"}, {"SF", "22828"},
       {"DW", "1"}, {"TM", "0705"}, {"V", "180"}, {"PN", "-1"}, {"CHAR", "2"}, {"AN", "-1"}, {"FA", "0"},
       {"TR", "1"}, {"PC", "0"}, {"SN", "0"}});
  EXPECT_EQ(train, expected);
  EXPECT_EQ(given["FC"].text(), "300") << "the opener's dictionary is left as it was";

  const base::Value none = D::makeEngineParameter(nullptr, Form::Train);
  // With no opener, only these keys take defaults that an opener could have supplied. The first
  // element is spelled std::pair because a bare brace has no type of its own; it fixes the element
  // type for the others.
  for (const auto& [key, value] : {std::pair{"TM", "-1"}, {"SF", ""}, {"D", "1"}, {"DW", "1"}, {"TX", "0"}}) {
    EXPECT_EQ(none[key].text(), value) << key;
  }
  // A bus: its two fixed keys and three defaults, nothing of the train's.
  const base::Value busGiven = base::Value::dictionary({{"TX", "B7"}, {"SF", "9001"}, {"DW", "2"}});
  // FC and TR are written whatever the opener sent. Full equality also shows that the train's V,
  // PN, CHAR and TM defaults do not leak into a bus request.
  EXPECT_EQ(D::makeEngineParameter(&busGiven, Form::Bus),
            base::Value::dictionary({{"TX", "B7"}, {"SF", "9001"}, {"DW", "2"}, {"FC", "515"}, {"TR", "0"}}));
  EXPECT_EQ(D::makeEngineParameter(nullptr, Form::Bus),
            base::Value::dictionary({{"FC", "515"}, {"TR", "0"}, {"SF", ""}, {"DW", "1"}, {"TX", "0"}}));
}

// A reply passes two checks in order: its own top-level status, then the status in the attributes
// of trainDoc. The NG row carries an inner status of 0 and is still refused, so the outer check
// has to come first.
TEST(TrainTimetableRequestTest, ReplyChecks) {
  using O = D::ReplyCheck::Outcome;
  // The message is optional because success has none, which differs from an empty text. Seconds
  // goes with the message: 4.0 for a refusal, 1.0 for a failure and 0 when nothing is shown.
  struct Case {
    std::string body;
    O outcome;
    std::optional<std::string> message;
    double seconds;
  } cases[] = {
      {R"({"trainDoc":{"~A":{"status":"0"}}})", O::Success, std::nullopt, 0},
      // Refused as a whole, whatever trainDoc holds.
      {R"({"status":"NG","trainDoc":{"~A":{"status":"0"}}})", O::Refused, D::kRefusedMessage, 4.0},
      {R"({"trainDoc":{"~A":{"status":"1"}}})", O::Failed, "指定された駅が見つかりませんでした。", 1.0},
      {R"({"trainDoc":{"~A":{"status":"3"}}})", O::Failed, "指定した列車が見つかりませんでした。", 1.0},
      {R"({"trainDoc":{"~A":{"status":"200"}}})", O::Failed,
       "システムが混雑しています。しばらくしてもう一度お試しください。", 1.0},
      {R"({"trainDoc":{"~A":{"status":"42"}}})", O::Failed, "結果が取得できませんでした。", 1.0},
      // Not JSON, or no status at all: the table's text, never an empty toast.
      {"<html>502 Bad Gateway</html>", O::Failed, "結果が取得できませんでした。", 1.0},
      {R"({"trainDoc":{}})", O::Failed, "結果が取得できませんでした。", 1.0},
  };
  for (const auto& c : cases) {
    base::Value result;
    const auto check = D::checkReply(c.body, result);
    EXPECT_EQ(check.outcome, c.outcome) << c.body;
    EXPECT_EQ(check.message, c.message) << c.body;
    EXPECT_EQ(check.seconds, c.seconds) << c.body;
    // The result must be a dictionary on every path, even for the HTML body, so that later lookups
    // by key find an empty reply and not some other type.
    EXPECT_TRUE(result.isDictionary()) << c.body;
  }
}

TEST(TrainTimetableDocumentTest, StopRowsMergeByRowNumber) {
  // Two sections sharing their connecting stop: one row, the first section's node.
  const base::Value doc = reply({section({{0, "東京"}, {1, "品川"}, {2, "横浜"}}),
                                 section({{2, "横浜(乗換)"}, {3, "大船"}, {4, "小田原"}})},
                                {});
  // The rows come back as pointers to nodes, not as texts, so names and row numbers are read from
  // them through stopName and rowNumber with the same form.
  const auto rows = D::stopRows(D::lineInfoList(doc), Form::Train);
  std::vector<std::string> names;
  for (const auto* row : rows) names.push_back(D::stopName(*row, Form::Train));
  // Six stops go in and five rows come out. Row 2 appears in both sections, and the name kept is
  // 横浜 from the first, not 横浜(乗換) from the second.
  EXPECT_EQ(names, (std::vector<std::string>{"東京", "品川", "横浜", "大船", "小田原"}));
  // Text where the list of sections belongs gives no rows and no failure.
  EXPECT_TRUE(D::stopRows(base::json::parse(R"({"timetableLineInfo":"odd"})"), Form::Train).empty());
  // A bus carries its row numbers as child nodes.
  const base::Value bus = base::json::parse(R"({"timetableLineInfo":[{"timetableStationInfoList":{"timetableStationInfo":[
      {"groupId":{"~T":"0"},"station":{"name":{"~T":"駅前"}}},{"groupId":{"~T":"1"},"station":{"name":{"~T":"市役所"}}},
      {"groupId":{"~T":"1"},"station":{"name":{"~T":"市役所"}}},{"station":{"name":{"~T":"no number"}}}]}}]})");
  const auto busRows = D::stopRows(bus, Form::Bus);
  // Four nodes give three rows: 0, then 1 with its repeat merged, then the node without a number.
  // That last one keeps its own row although its number reads as 0, the same as the first row's.
  // The size is asserted because index 2 is used next.
  ASSERT_EQ(busRows.size(), 3u);
  EXPECT_EQ(D::rowNumber(*busRows[2], Form::Bus), 0) << "a missing row number reads as 0";
}

// The row is found by departure time, and columns are searched in order. For 10:05 the first
// column matches at row 2 and the second at row 1; the answer is 2, so column order counts before
// row number.
TEST(TrainTimetableDocumentTest, SelectedRow) {
  const std::string sections = section({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}});
  // Two columns both leave at 10:05, at different stops: the first column's stop.
  const base::Value doc = reply({sections}, {column({{0, "", "09:50"}, {1, "09:58", "09:59"}, {2, "10:04", "10:05"}}),
                                             column({{1, "10:04", "10:05"}, {3, "10:20", ""}})});
  struct Case {
    const base::Value* document;
    base::Value departure;
    std::int64_t row;
  } cases[] = {
      {&doc, departure("10", "5"), 2},
      {&doc, departure("9", "50"), 0},
      // An arrival at that time does not count.
      {&doc, departure("9", "58"), -1},
      {&doc, departure("23", "00"), -1},
      {&doc, base::Value(), -1},
  };
  for (const auto& c : cases) {
    // A case without a departure is passed as a null pointer, which must give -1 like a time that
    // no column has. The minute 5 also has to match the 10:05 of the columns.
    EXPECT_EQ(D::checkSelectGroupId(*c.document, c.departure.isPresent() ? &c.departure : nullptr, Form::Train), c.row)
        << base::json::write(c.departure);
  }
  // This time does have a row in the reply above, so the -1 below can come only from the empty
  // reply.
  const base::Value chosen = departure("10", "5");
  EXPECT_EQ(D::checkSelectGroupId(base::Value::dictionary(), &chosen, Form::Train), -1) << "no reply";

  // Bus: only where the bus stop asked for begins a run of its row.
  const base::Value bus = base::json::parse(R"({"trainDoc":{"~A":{"status":"0"},
    "condition":{"stationFrom":{"code":{"~T":"9002"}}},
    "lineTimetable":{"timetableLineInfoList":{"timetableLineInfo":[{"timetableStationInfoList":{"timetableStationInfo":[
      {"groupId":{"~T":"0"},"station":{"name":{"~T":"駅前"},"code":{"~T":"9001"}}},
      {"groupId":{"~T":"1"},"station":{"name":{"~T":"市役所"},"code":{"~T":"9002"}}},
      {"groupId":{"~T":"2"},"station":{"name":{"~T":"病院"},"code":{"~T":"9003"}}}]}}]},
    "timetableTrainDataList":{"timetableTrainData":[{"timetableTrainStationInfo":[
      {"groupId":{"~T":"0"},"arrivalDepartureTime":[{"type":{"~T":"departure"},"time":{"hour":{"~T":"8"},"min":{"~T":"0"}}}]},
      {"groupId":{"~T":"1"},"arrivalDepartureTime":[{"type":{"~T":"departure"},"time":{"hour":{"~T":"8"},"min":{"~T":"5"}}}]},
      {"groupId":{"~T":"2"},"arrivalDepartureTime":[{"type":{"~T":"arrival"},"time":{"hour":{"~T":"8"},"min":{"~T":"9"}}}]}]}]}}}})");
  const base::Value at805 = departure("8", "05");
  const base::Value at800 = departure("8", "00");
  // The 8:05 departure is at row 1, whose code 9002 is also the code in condition.stationFrom, so
  // both conditions hold.
  EXPECT_EQ(D::checkSelectGroupId(bus, &at805, Form::Bus), 1);
  EXPECT_EQ(D::checkSelectGroupId(bus, &at800, Form::Bus), -1) << "a departure at another stop's code";
}

// Each annexation names the stops where a second train joins and leaves. The start gives a
// coupling mark and the end a splitting mark, but a start on the first row or an end on the last
// gives none, since nothing changes on the way there.
TEST(TrainTimetableDocumentTest, CouplingMap) {
  // Rows A(0) .. F(5); the column runs to `last`.
  const std::string sections = section({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}});
  // Stops are given by name, so the code under test has to find their rows itself. The pieces hold
  // no outer brackets and can be joined with commas into one list.
  auto annexation = [](const std::string& from, const std::string& to, const std::string& key) {
    return R"({"trainTimetableKey":{"~T":")" + key + R"("},"stationFrom":{"stationName":{"~T":")" + from +
           R"("}},"stationTo":{"stationName":{"~T":")" + to + R"("}}})";
  };
  using M = D::AnnexationMap;
  // A mark holds its kind, the key of the other train and a sentence that begins with the name of
  // the stop. Keys 2 and 4 in the expected maps are rows C and E.
  const D::Annexation splitC{D::kSplitting, "K", "Cで車両が切り離されます"};
  const D::Annexation coupleC{D::kCoupling, "K", "Cで車両が連結されます"};
  const D::Annexation splitE{D::kSplitting, "K", "Eで車両が切り離されます"};
  struct Case {
    const char* what;
    int last;
    std::string annexations;
    M expected;
  } cases[] = {
      {"from the first row to a middle row of a train that runs on: split there", 5, annexation("A", "C", "K"),
       M{{2, splitC}}},
      {"from the first row to beyond the column's own end: no mark", 1, annexation("A", "C", "K"), M{}},
      {"joining at a middle row and running to the last row: one coupling", 5, annexation("C", "F", "K"),
       M{{2, coupleC}}},
      {"joining at a middle row, leaving at a later middle row: both", 5, annexation("C", "E", "K"),
       M{{2, coupleC}, {4, splitE}}},
      {"an end the rows do not know: nothing", 5, annexation("C", "Z", "K"), M{}},
      {"a start the rows do not know, leaving at a middle row: the split alone", 5, annexation("Z", "E", "K"),
       M{{4, splitE}}},
      {"a later entry for the same row replaces the earlier", 5,
       annexation("C", "F", "X") + "," + annexation("C", "F", "K"), M{{2, coupleC}}},
      {"a list where a single node belongs ends the reading", 5,
       annexation("C", "F", "K") + R"(,{"trainTimetableKey":[{"~T":"Y"}]},)" + annexation("A", "E", "Z"),
       M{{2, coupleC}}},
  };
  for (const auto& c : cases) {
    std::vector<Stop> stops;
    // The first stop has no arrival and the last no departure. With last at 1 the column ends at
    // B, so an annexation up to C reaches past it and leaves no mark.
    for (int r = 0; r <= c.last; ++r) stops.push_back({r, r ? "10:00" : "", r < c.last ? "10:01" : ""});
    const base::Value doc = reply({sections}, {column(stops, R"("annexationTrain":[)" + c.annexations + "]")});
    // The rows come from the whole section, A to F, however short the column is. C therefore stays
    // a known row even where this train does not reach it.
    const auto rows = D::stopRows(D::lineInfoList(doc), Form::Train);
    // In the last case the entry after the malformed one would have put a split at row 4. The map
    // holds only row 2, so reading stops there and keeps what it already had.
    EXPECT_EQ(D::annexationData(*D::columns(doc).front(), rows), c.expected) << c.what;
  }
}

TEST(TrainTimetableDocumentTest, InformationText) {
  const base::Value doc = reply(
      {section({{0, "A"}, {1, "B"}})},
      {column({{0, "", "10:00"}, {1, "10:05", ""}},
              R"("kind":{"~T":"快速"},"startingStation":{"~T":"東京"},"boundFor":{"~T":"大船"},)"
              R"("changeDate":{"~T":"12月1日から"},"trainRemark":[{"~A":{"type":"note"},"~T":"グリーン車"},)"
              R"({"~A":{"type":"time_change"},"~T":"hidden"},{"~A":{"type":"rezervecode"},"~T":"hidden"}])"),
       column({{0, "", "10:00"}}, R"("trainGo":{"~T":"12"},"boundFor":{"~T":"熱海"})"),
       column({{0, "", "10:00"}}, R"("kind":{"~T":"特急"},"trainGo":{"~T":"3"})")});
  // Every column gets a numbered block closed by a blank line. A train number shows only together
  // with a kind: the third gives 特急 3号, while the second has number 12 but no kind and shows just
  // its destination. Of the remarks, the time_change and rezervecode types are dropped.
  EXPECT_EQ(D::informationText(doc, Form::Train),
            "(1)情報\n快速\n東京発\n大船行き\n12月1日から\nグリーン車\n\n"
            "(2)情報\n熱海行き\n\n"
            "(3)情報\n特急 3号\n\n");
  // Without a reply there is no text at all, which a caller can tell apart from an empty one.
  EXPECT_EQ(D::informationText(base::Value::dictionary(), Form::Train), std::nullopt);

  const base::Value bus = base::json::parse(R"({"trainDoc":{"lineTimetable":{
    "timetableLineInfoList":{"timetableLineInfo":[
      {"line":{"name":{"~T":"駅前線"}},"companyList":{"company":[{"name":{"~T":"市営バス"}},{"name":{"~T":"共同運行"}}]}},
      {"companyList":{"company":[{"name":{"~T":"北部交通"}}]}}]},
    "timetableTrainDataList":{"timetableTrainData":[{"signList":{"sign":[{"~T":"◆ 深夜便"},"odd",{"~T":"never"}]}},
                                                    {"signList":{"sign":[{"~T":"not read"}]}}]}}}})");
  // Within a section the companies come before the line name, though the reply has them the other
  // way round. The plain string among the signs ends that list, so the sign behind it is lost, and
  // only the first train's signs are read.
  EXPECT_EQ(D::informationText(bus, Form::Bus), "バス詳細\n\n情報\n・市営バス\n・共同運行\n・駅前線\n・北部交通\n・◆ 深夜便\n");
}

}  // namespace
