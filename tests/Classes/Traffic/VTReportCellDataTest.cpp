// Reports as the line detail shows them: the report text read word by word,
// the statuses' images and colours, the age text and the liked flag.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/DateFormatter.h"
#include "Base/RunLoop.h"
#include "Base/UserDefaults.h"
#include "BuildSettings.h"
#include "Model/VTSQLiteManager.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportManager.h"
#include "Traffic/VTReportMessageText.h"

namespace {

// Builds report records from dictionaries and checks what they give back: the words of the
// message, the images and colours chosen by status, the age text, the like count and the liked
// flag. Tests that vary only the message go through item() and parse(); those about other fields
// change or build the dictionary themselves. A message is usable only when the local database
// knows its line, and the liked flag comes from the stored list of likes, so the fixture resets
// both before each test. The two ReportAge tests need neither and run without the fixture.
const std::string kLink = build::kReportLinkURL;

base::Value item(const std::string& message) {
  // createdAt counts milliseconds: 1450137900000 here is read back as 1450137900 seconds by
  // getTweetDateValue().
  return base::Value::dictionary({{"message", message},
                                  {"statusId", "42"},
                                  {"userScreenName", "ゲスト"},
                                  {"userName", ""},
                                  {"createdAt", 1450137900000LL},
                                  {"profileImageUrlHttps", "/ios/info/image/icon_report.png"},
                                  {"like", 3}});
}

// Null stands for a message that cannot be used, so a test has to assert the pointer before it
// reads from the record.
std::shared_ptr<VTReportCellData> parse(const std::string& message) {
  return VTReportCellData::initWithDictionary(item(message));
}

class ReportRecords : public ::testing::Test {
 protected:
  // The likes live in the user defaults, so formatting the database does not remove them. Without
  // the second step, ids liked by an earlier test would still be there, and the test that counts
  // the list up to 101 would not start from zero.
  void SetUp() override {
    VTSQLiteManager::formatDataBase();
    base::UserDefaults::standard().remove(VTReportManager::kLikeListKey);
  }
};

TEST_F(ReportRecords, TheFormsTextReadsBackWordByWord) {
  // The head ends with a space and the tail begins with one. With no comment between them the two
  // spaces meet and enclose an empty word, which has to read as no comment rather than as an empty
  // text.
  const std::string head = "山手線 外回り 渋谷付近 混雑状況:座れない 運行状況:平常運転 ";
  const std::string tail = " " + kLink + " #velora_r #e12345678";
  auto r = parse(head + tail);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->getLineName(), "山手線");
  EXPECT_EQ(r->getDirection(), "外回り");
  EXPECT_EQ(r->getStation(), "渋谷付近");
  EXPECT_EQ(r->getCongestionStatus(), "座れない");
  EXPECT_EQ(r->getCongestionStatusImageName(), "ico_a_26");
  EXPECT_EQ(r->getCongestionStatusColor(), ui::Color::fromRGB255(209, 168, 0));
  EXPECT_EQ(r->getTrafficStatus(), "平常運転");
  EXPECT_EQ(r->getTrafficStatusIconImage(), "ico_a_30");
  EXPECT_EQ(r->getTrafficStatusColor(), ui::Color::fromRGB255(110, 192, 25));
  // The id is the last word without its first two units: "#e12345678" gives "12345678".
  EXPECT_EQ(r->getLineId(), "12345678");
  EXPECT_EQ(r->getComment(), std::nullopt) << "an empty comment leaves one blank";
  EXPECT_EQ(r->getStatusId(), "42");
  EXPECT_EQ(r->getLikeCount(), 3);
  EXPECT_EQ(r->getTweetDateValue().secondsSince1970(), 1450137900);

  // The comment may itself hold spaces, so it can span several words between the statuses and the
  // link. It comes back with the separating space still in front: " ホームが 混雑", not "ホームが 混雑".
  auto commented = parse(head + "ホームが 混雑" + tail);
  ASSERT_TRUE(commented);
  EXPECT_EQ(commented->getComment(), " ホームが 混雑");
  // An address in the comment stays, unless it stands where the link does.
  auto withAddress = parse(head + "http://example.com/a 見て" + tail);
  ASSERT_TRUE(withAddress);
  EXPECT_EQ(withAddress->getComment(), " http://example.com/a 見て");
}

TEST_F(ReportRecords, WordCountsAndTheLineIdWord) {
  // When usable is false the record is null and the last two columns are not looked at. In a
  // usable row nullopt means that the getter has no value, as for the traffic status of the
  // two-word message, which ends before the status words.
  struct Case {
    std::string message;
    bool usable;
    std::optional<std::string> lineId;
    std::optional<std::string> trafficStatus;
  } cases[] = {
      // Five words or fewer: a record without a line id.
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転", true, std::nullopt, "平常運転"},
      {"山手線 外回り", true, std::nullopt, std::nullopt},
      // Six words: no tag, the sixth is the line-id word.
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #e00001001", true, "00001001", "平常運転"},
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #e0000100", false, std::nullopt, std::nullopt},
      // Seven: the tag is skipped.
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001", true, "00001001", "平常運転"},
      // The id is 8 UTF-16 units, whatever they are and whatever the first two units.
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r XX１２３４５６７８", true, "１２３４５６７８", "平常運転"},
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e😀😀😀😀", true, "😀😀😀😀", "平常運転"},
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e1234567", false, std::nullopt, std::nullopt},
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e123456789", false, std::nullopt, std::nullopt},
      {"山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #", false, std::nullopt, std::nullopt},
      // Status words: exactly one ":" gives a value; "" is a value that matches nothing.
      {"山手線 外回り 渋谷付近 混雑状況: 運行状況:a:b #velora_r #e00001001", true, "00001001", std::nullopt},
      // Lines the local database does not know, matched literally.
      {"JR/山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001", false, std::nullopt, std::nullopt},
      {"%線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001", false, std::nullopt, std::nullopt},
      {"/山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001", false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = parse(c.message);
    // The pointer is compared with the flag, since null is the right result for some rows. Those
    // rows then skip the getters, which need a record.
    ASSERT_EQ(r != nullptr, c.usable);
    if (!r) continue;
    EXPECT_EQ(r->getLineId(), c.lineId);
    EXPECT_EQ(r->getTrafficStatus(), c.trafficStatus);
  }
  // "混雑状況:" has its one colon but nothing after it, so the status is present and empty. It matches
  // no known status and gets the same answer as an unknown one: no image name, and black.
  auto empty = parse("山手線 外回り 渋谷付近 混雑状況: 運行状況:平常運転 #velora_r #e00001001");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getCongestionStatus(), "");
  EXPECT_EQ(empty->getCongestionStatusImageName(), "");
  EXPECT_EQ(empty->getCongestionStatusColor(), ui::Color::black());
  // A line name with "/" is looked up by its first part and shown whole.
  auto slashed = parse("京急/本線 品川方面 蒲田付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00005001");
  ASSERT_TRUE(slashed);
  EXPECT_EQ(slashed->getLineName(), "京急/本線");
  EXPECT_FALSE(VTReportCellData::initWithDictionary(base::Value::dictionary({{"statusId", "1"}}))) << "no message";
}

TEST_F(ReportRecords, StatusImagesAndColoursByValue) {
  const ui::Color green = ui::Color::fromRGB255(110, 192, 25), amber = ui::Color::fromRGB255(209, 168, 0),
                  red = ui::Color::fromRGB255(232, 58, 34);
  // The last row is a value outside the known six. It shows the fallback, an empty image name and
  // black, instead of a neighbour's image.
  struct Congestion {
    const char* value;
    const char* image;
    ui::Color color;
  } congestion[] = {{"ガラガラ", "ico_a_24", green},   {"座れる", "ico_a_25", green},     {"座れない", "ico_a_26", amber},
                    {"混んでいる", "ico_a_27", amber}, {"圧迫される", "ico_a_28", red}, {"乗れない", "ico_a_29", red},
                    {"選択しない", "", ui::Color::black()}};
  for (const auto& c : congestion) {
    auto r = parse(std::string("山手線 外回り 渋谷付近 混雑状況:") + c.value + " 運行状況:平常運転 #velora_r #e00001001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getCongestionStatusImageName(), c.image) << c.value;
    EXPECT_EQ(r->getCongestionStatusColor(), c.color) << c.value;
  }
  // One status picks three different images, for the cell, the check and the icon, but a single
  // colour. The whole value has to match: "遅延" alone is only the beginning of the three delay
  // texts and falls back to empty names and black.
  struct Operation {
    const char* value;
    const char* cell;
    const char* check;
    const char* icon;
    ui::Color color;
  } operation[] = {{"平常運転", "oth_a_36", "ico_a_20", "ico_a_30", green},
                   {"運転再開", "oth_a_36", "ico_a_20", "ico_a_30", green},
                   {"遅延(～10分)", "oth_a_38", "ico_a_22", "ico_a_31", amber},
                   {"遅延(～30分)", "oth_a_38", "ico_a_22", "ico_a_31", amber},
                   {"遅延(30分～)", "oth_a_38", "ico_a_22", "ico_a_31", amber},
                   {"運転見合わせ", "oth_a_37", "ico_a_21", "ico_a_32", red},
                   {"遅延", "", "", "", ui::Color::black()}};
  for (const auto& o : operation) {
    auto r = parse(std::string("山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:") + o.value + " #velora_r #e00001001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getTrafficStatusCellImage(), o.cell) << o.value;
    EXPECT_EQ(r->getTrafficStatusCheckImage(), o.check) << o.value;
    EXPECT_EQ(r->getTrafficStatusIconImage(), o.icon) << o.value;
    EXPECT_EQ(r->getTrafficStatusColor(), o.color) << o.value;
  }
}

TEST(ReportAge, TextsByAge) {
  const base::Date posted(1450137900);  // 2015-12-15 09:05 in Tokyo
  // Ages are rounded to the nearest unit, not cut off: 23 h 59 min gives 24 hours, and 89 s gives
  // 1 minute. Of the two halves here, 90 s (1.5 minutes) gives 2 and 2.5 hours also gives 2, as
  // rounding to the even number does. Minutes are used up to 60 and hours at 61; from 24 hours on
  // the date takes over.
  struct Case {
    double age;
    std::string expected;
  } cases[] = {
      {23 * 3600 + 59 * 60, "24時間前"},
      {24 * 3600, base::formatDate(posted, "M月d日 H時m分")},
      {61 * 60, "1時間前"},
      {2.5 * 3600, "2時間前"},
      {60 * 60, "60分前"},
      {89, "1分前"},
      {90, "2分前"},
      {0, "0分前"},
      // A report stamped ahead of the device's clock was posted just now.
      {-300, "0分前"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VTReportCellData::ageText(posted, posted.addingSeconds(c.age)), c.expected) << c.age;
  }
  // The 24-hour row above builds its expectation with the formatter, so this literal is what fixes
  // the wording: no leading zeros, and the hour as in Tokyo.
  EXPECT_EQ(VTReportCellData::ageText(posted, posted.addingSeconds(2 * 86400)), "12月15日 9時5分");
}

TEST(ReportAge, NewForTwoHours) {
  // isNewReport() takes only the text and measures it against the current time, so the clock is
  // held still to make the two-hour limit exact.
  base::useVirtualClock(base::Date(1450137900));
  const auto text = [](double secondsAgo) {
    // The pattern writes day and month names, and the fixed en_US locale keeps them in English
    // whatever the device's language.
    return base::formatDate(base::Date::now().addingSeconds(-secondsAgo), "EEE, dd MMM yyyy HH:mm:ss ZZZ", "en_US");
  };
  EXPECT_TRUE(VTReportCellData::isNewReport(text(600)));
  EXPECT_FALSE(VTReportCellData::isNewReport(text(3 * 3600)));
  // The limit itself is already too old: 7200 seconds is exactly two hours.
  EXPECT_FALSE(VTReportCellData::isNewReport(text(7200)));
  // This is the very minute the clock stands at, written in another format. It would count as new
  // if it were read, so the false shows that an unreadable date is never new.
  EXPECT_FALSE(VTReportCellData::isNewReport("2015-12-15 09:05"));
  // The clock is shared by the whole process and has to be put back for later tests. The checks
  // above are EXPECTs, which do not leave the test early, so this line is reached even when one
  // fails.
  base::setClock(std::make_shared<base::RealClock>());
}

TEST_F(ReportRecords, MissingFieldsReadAsNothing) {
  // No status id, date or image address, and a like count that is a word: the record is still
  // usable, with 0, the epoch and an empty text in their place.
  base::Value bare = base::Value::dictionary(
      {{"message", "山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001"}, {"like", "many"}});
  auto r = VTReportCellData::initWithDictionary(bare);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->getLikeCount(), 0);
  EXPECT_EQ(r->getTweetDateValue().secondsSince1970(), 0);
  EXPECT_EQ(r->getIconUrl(), "");
  EXPECT_FALSE(r->getIsLike());
}

// The count is shown beside the like button and goes up by one on a like:
// a reply's count below zero reads as none, and one at the top of the range
// stays there (adding to it overflowed).
TEST_F(ReportRecords, LikeCountsAreNeverNegativeAndTakeOneMoreLike) {
  // The input is a double so that the table can hold counts far outside 64 bits. 1e300 is read as
  // INT64_MAX, and one more like leaves it there.
  struct Case {
    double like;
    std::int64_t read, afterLike;
  } cases[] = {{3, 3, 4}, {0, 0, 1}, {-5, 0, 1}, {-1e300, 0, 1}, {1e300, INT64_MAX, INT64_MAX}};
  for (const auto& c : cases) {
    base::Value value = item("山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001");
    value.set("like", c.like);
    auto r = VTReportCellData::initWithDictionary(value);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getLikeCount(), c.read) << c.like;
    // A like changes two things together, the count and the flag.
    r->addLike();
    EXPECT_EQ(r->getLikeCount(), c.afterLike) << c.like;
    EXPECT_TRUE(r->getIsLike());
  }
}

TEST_F(ReportRecords, TheLikedListKeepsTheNewest101) {
  VTReportManager& likes = VTReportManager::sharedManager();
  // Ids "0" to "99" are all different, so each adds an entry and the list holds 100.
  for (int i = 0; i < 100; ++i) likes.setStatusId(std::to_string(i));
  EXPECT_EQ(base::UserDefaults::standard().array(VTReportManager::kLikeListKey).size(), 100u);
  likes.setStatusId("100");
  EXPECT_EQ(base::UserDefaults::standard().array(VTReportManager::kLikeListKey).size(), 101u) << "100 grows to 101";
  EXPECT_TRUE(likes.isStatusId("0"));
  // This would be the 102nd entry, so the oldest, "0", is dropped and the size stays at 101.
  likes.setStatusId("101");
  const base::Value list = base::UserDefaults::standard().array(VTReportManager::kLikeListKey);
  EXPECT_EQ(list.size(), 101u);
  // Entries are stored as "key" plus the id, oldest first: with "0" gone, the first is id 1 and
  // the last is id 101.
  EXPECT_EQ(list[0].string(), "key1");
  EXPECT_EQ(list[100].string(), "key101");
  EXPECT_FALSE(likes.isStatusId("0")) << "the oldest like is gone";
  EXPECT_TRUE(likes.isStatusId("101"));
  EXPECT_FALSE(likes.isStatusId("101x")) << "compared whole";
  // A record of a liked report comes liked.
  auto r = VTReportCellData::initWithDictionary(base::Value::dictionary(
      {{"message", "山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001"}, {"statusId", "101"}}));
  // The flag is already set when the record is built, by finding its statusId in the stored list;
  // addLike() is not called here.
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->getIsLike());
}

}  // namespace
