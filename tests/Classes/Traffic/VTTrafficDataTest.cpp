// The service-status data: which status word a line shows, its time, the
// document kept, the attention marks by area and company and the report
// counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Model/VTSQLiteManager.h"
#include "Traffic/VTServiceStatusDocument.h"
#include "Traffic/VTTrafficData.h"

namespace {

// Feeds service-status documents and report-count replies, written as JSON, into the shared data
// object and reads back the status texts, times, attention marks and counts. The TrafficStatusPick
// tests call functions on a single entry or time text and need no stored state. The TrafficData
// tests that need a document use store(), which reads it, keeps it and then builds the marks from
// it. The object outlives each test, and clearing the status leaves the report counts in place.
base::Value texts(const std::vector<std::string>& items) {
  base::Value a = base::Value::array();
  for (const auto& t : items) a.append(t);
  return a;
}

class TrafficData : public ::testing::Test {
 protected:
  void SetUp() override { VTSQLiteManager::formatDataBase(); }
  VTTrafficData& data() { return VTTrafficData::sharedManager(); }
  void store(const std::string& json) {
    base::Value doc = VTServiceStatusDocument::read(json);
    // A document that is refused ends store() here, before anything is kept.
    ASSERT_TRUE(doc.isPresent()) << json;
    data().setTrafficData(std::move(doc));
    // The marks are worked out from the kept document, so this has to follow setTrafficData().
    data().setAttentionDataMap();
  }
};

// The words are taken in order, and a later one normally replaces the pick. 運転見合わせ, 運休 and バス代行
// are taken only while there is no pick yet. So in 運休, 遅延, バス代行, 運転再開 the pick goes from 運休 to 遅延,
// stays there for バス代行 and ends at 運転再開.
TEST(TrafficStatusPick, SuspensionWordsNeverReplaceAnEarlierPick) {
  struct Case {
    std::optional<std::vector<std::string>> array;  // nullopt: STATUS is the text below
    const char* text;
    std::optional<std::string> expected;
  } cases[] = {
      {std::nullopt, "運転見合わせ", "運転見合わせ"},
      {std::vector<std::string>{"運転見合わせ", "遅延"}, nullptr, "遅延"},
      {std::vector<std::string>{"遅延", "運転見合わせ"}, nullptr, "遅延"},
      {std::vector<std::string>{"運転見合わせ", "運休"}, nullptr, "運転見合わせ"},
      {std::vector<std::string>{"運休", "運転見合わせ", "バス代行"}, nullptr, "運休"},
      {std::vector<std::string>{"運休", "遅延", "バス代行", "運転再開"}, nullptr, "運転再開"},
      {std::vector<std::string>{}, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    base::Value entry = base::Value::dictionary();
    entry.set(VTTrafficData::kStatus, c.array ? texts(*c.array) : base::Value(c.text));
    EXPECT_EQ(VTTrafficData::statusPick(entry), c.expected) << base::json::write(entry);
  }
  EXPECT_EQ(VTTrafficData::statusPick(base::Value::dictionary()), std::nullopt) << "no STATUS";
}

// Word and time are chosen separately. In the second row the word is the first entry's, 遅延, while
// the time is the second entry's, 10:05, as the latest of the three. Without a usable word the
// general 運転状況 takes its place, with the time if there is one.
TEST(TrafficStatusPick, TextsOfALine) {
  struct Case {
    const char* entry;
    const char* expected;
  } cases[] = {
      {R"({"STATUS": "運転見合わせ", "TIME": "201512150905"})", "運転見合わせ(9:05)"},
      // The latest of the times, whichever word was picked.
      {R"({"STATUS": ["遅延", "運転見合わせ", "運休"], "TIME": ["201512150930", "201512151005", "201512150700"]})",
       "遅延(10:05)"},
      {R"({"STATUS": [], "TIME": "201512151900"})", "運転状況(19:00)"},
      // A time that cannot be read leaves the brackets out.
      {R"({"STATUS": "遅延"})", "遅延"},
      {R"({"STATUS": "遅延", "TIME": "2015121509"})", "遅延"},
      {R"({"STATUS": "遅延", "TIME": []})", "遅延"},
      {R"({"TIME": "201512150000"})", "運転状況(0:00)"},
      // An empty word is no word.
      {R"({"STATUS": "", "TIME": "201512151900"})", "運転状況(19:00)"},
      {R"({"STATUS": [""]})", "運転状況"},
      {R"({"STATUS": ["遅延", ""]})", "遅延"},
  };
  for (const auto& c : cases) EXPECT_EQ(VTTrafficData::entryStatusText(base::json::parse(c.entry)), c.expected) << c.entry;
}

// Of the twelve digits the last four count: the hour loses its leading zero and the minutes keep
// theirs, so "0905" gives "9:05". The minutes have to be below 60, but an hour past 23 is
// accepted, as in "25:10". In "20261217-5-5" the length is right, yet signs are not digits.
TEST(TrafficStatusPick, TimeFormat) {
  struct Case {
    const char* time;
    std::optional<std::string> expected;
  } cases[] = {{"201512150905", "9:05"}, {"201512151900", "19:00"}, {"201512150000", "0:00"},
               {"2015121509", std::nullopt}, {"2015121509050", std::nullopt}, {"", std::nullopt},
               // Twelve characters that are no time of day give none.
               {"20261217-5-5", std::nullopt}, {"2026121709ab", std::nullopt}, {"201512150960", std::nullopt},
               {"２０１５１２１５０９０５", std::nullopt}, {"201512152510", "25:10"}};
  for (const auto& c : cases) EXPECT_EQ(VTTrafficData::getTimeFormat(c.time), c.expected) << c.time;
}

TEST_F(TrafficData, OnlyAUsableDocumentIsKept) {
  // A document's own STATUS decides whether it is used: "1" is refused, and so is a document
  // without one, even where the time is readable.
  for (const char* body : {R"({"STATUS": "1", "TIME": "201512150905", "INFO": []})", R"({"TIME": "201512150905"})",
                           "not json", "", R"({"STATUS": 0})"}) {
    EXPECT_TRUE(VTServiceStatusDocument::read(body).isAbsent()) << body;
  }
  store(R"({"STATUS": "0", "TIME": "201512150905", "INFO": []})");
  EXPECT_EQ(data().getUpdateTime(), "9:05");
  // The document is present but lists no lines, so a line asked for has no information rather than
  // an empty text.
  EXPECT_EQ(data().statusText("00001001"), VTTrafficData::kNoInformation);
  data().clearData();
  EXPECT_EQ(data().getUpdateTime(), std::nullopt);
}

TEST_F(TrafficData, TheFirstEntryOfALineCountsAndLinesAreComparedAsText) {
  // The numeric LINE_ID 1002 is read as the text "1002" and found under it. Of the two entries for
  // 00001001 the first wins even though their words and times differ.
  store(R"({"STATUS": "0", "TIME": "201512150905", "INFO": [
      {"LINE_ID": "00001001", "STATUS": "遅延", "TIME": "201512150900"},
      {"LINE_ID": "00001001", "STATUS": "運休", "TIME": "201512150800"},
      {"LINE_ID": 1002, "STATUS": "運休", "TIME": "201512150800"}]})");
  EXPECT_EQ(data().statusText("00001001"), "遅延(9:00)");
  EXPECT_EQ(data().statusText("1001"), VTTrafficData::kNoInformation) << "a leading zero makes another line";
  EXPECT_EQ(data().statusText("1002"), "運休(8:00)");
}

TEST_F(TrafficData, ALineListedInSeveralAreasMarksEachAreaAndPair) {
  store(R"({"STATUS": "0", "TIME": "201512150905", "INFO": [
      {"LINE_ID": "00002001", "STATUS": "遅延", "TIME": "201512150900"},
      {"LINE_ID": "99999999", "STATUS": "遅延", "TIME": "201512150900"}]})");
  // One delayed line is enough to mark all four areas it is listed in.
  for (const char* area : {"新幹線", "関東", "東海", "関西"}) EXPECT_TRUE(data().isAttentionArea(area)) << area;
  EXPECT_TRUE(data().isAttentionCompany("", "新幹線"));
  EXPECT_TRUE(data().isAttentionCompany("JR東海", "関東"));
  // Marks belong to the pair of company and area. 関東 is marked, but not for this company; in the
  // next check JR東海 is marked elsewhere, but not in 九州.
  EXPECT_FALSE(data().isAttentionCompany("JR東日本", "関東"));
  EXPECT_FALSE(data().isAttentionCompany("JR東海", "九州"));
  data().clearData();
  EXPECT_FALSE(data().isAttentionArea("関東"));
}

TEST_F(TrafficData, ReportCountsAreReplacedByEachReply) {
  // No reply yet is a different state from an empty reply. Nothing here resets the counts, so this
  // holds only while no earlier test in the process has set them.
  EXPECT_FALSE(data().reportCounts());
  // Of five entries two lines remain: 00001002 is listed twice and the later "7" replaces "1", and
  // the entries lacking a line id or a count are left out.
  data().setReportCounts(base::json::parse(R"({"result": [{"lineId": "00001001", "count": "3"},
      {"lineId": "00001002", "count": "1"}, {"lineId": "00001002", "count": "7"}, {"count": "2"}, {"lineId": "x"}]})"));
  ASSERT_TRUE(data().reportCounts());
  EXPECT_EQ(*data().reportCounts(),
            (std::map<std::string, std::string>{{"00001001", "3"}, {"00001002", "7"}}));
  // Counts are not part of the status: a new fetch keeps them until their reply.
  data().clearData();
  EXPECT_EQ(data().reportCounts()->size(), 2u);
  data().setReportCounts(base::json::parse(R"({"other": 1})"));
  // A reply without a result list still replaces the old counts, leaving a map that is present and
  // empty.
  EXPECT_TRUE(data().reportCounts()->empty());
}

// The count is shown as the line's badge: only a whole number of reports is one.
TEST_F(TrafficData, ReportCountsThatAreNoWholeNumberAreLeftOut) {
  // Zero is a whole number and keeps its badge, whether a count comes as a text or as a JSON
  // number makes no difference, and a number with anything after it, as in "1*", is dropped whole.
  struct Case {
    const char* count;  // as the reply's JSON writes it
    const char* shown;  // "" when the line gets no badge
  } cases[] = {{R"("12")", "12"}, {"4", "4"},       {R"("0")", "0"},  {R"("-3")", ""}, {"-1", ""},
               {R"("1*")", ""},   {R"("2.5")", ""}, {"1.5", ""},      {R"("")", ""},   {R"("abc")", ""}};
  for (const auto& c : cases) {
    // Each reply replaces the counts before it, so no row sees the badge of the previous one.
    data().setReportCounts(
        base::json::parse(std::string(R"({"result": [{"lineId": "00001001", "count": )") + c.count + "}]}"));
    ASSERT_TRUE(data().reportCounts());
    const auto& counts = *data().reportCounts();
    const auto found = counts.find("00001001");
    EXPECT_EQ(found == counts.end() ? "" : found->second, c.shown) << c.count;
  }
}

}  // namespace
