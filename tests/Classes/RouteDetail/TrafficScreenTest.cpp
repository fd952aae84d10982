// The service status along a route: the date texts of the notices, the
// avoided lines' codes and when the avoid-lines button is offered.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "RouteDetailTestSupport.h"
#include "RouteDetail/VTTransitTrafficViewController.h"
#include "View/VTLabel.h"

namespace {

using namespace rd;
using Traffic = VTTransitTrafficViewController;

// Both texts come from one string read as year, month, day, hour and minute. Month, day and hour
// lose a leading zero while the minute keeps two digits, so 201501010000 style input ends in 0:00.
// Length alone is not enough: "2015-12-15 09" has 13 characters but is refused for its separators,
// and full-width digits are refused too.
TEST(TrafficTexts, DateTimesOfTheHeaderAndTheNotices) {
  struct Case {
    const char* dateTime;
    // nullopt means that no text can be made, which is distinct from an empty text.
    std::optional<std::string> update, published;
  };
  const Case cases[] = {
      {"201512150905", "2015年12月15日 9:05 更新", "12月15日 9:05 発表"},
      {"201512150740", "2015年12月15日 7:40 更新", "12月15日 7:40 発表"},
      {"202501010000", "2025年1月1日 0:00 更新", "1月1日 0:00 発表"},
      {"2015121509051", "2015年12月15日 9:05 更新", "12月15日 9:05 発表"},  // a trailing extra is ignored
      {"20151215090", std::nullopt, std::nullopt},
      {"2015", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"2015-12-15 09", std::nullopt, std::nullopt},
      {"２０１５１２１５０９０５", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Traffic::updateText(c.dateTime), c.update) << c.dateTime;
    EXPECT_EQ(Traffic::publishedText(c.dateTime), c.published) << c.dateTime;
  }
}

// Each code is decimal text turned into four upper-case hex digits and joined in list order: 10
// gives 000A and 291 gives 0123, hence 000A0123. A code outside 0 to 65535 or not purely decimal
// is skipped, and the others still count.
TEST(TrafficTexts, AvoidedLinesTakeFourHexDigitsEach) {
  struct Case {
    std::vector<std::string> codes;
    std::string text;
  };
  const Case cases[] = {
      {{"10", "291"}, "000A0123"},
      {{"12", "305"}, "000C0131"},
      {{"0", "65535"}, "0000FFFF"},
      {{"65536", "12"}, "000C"},          // would take five digits
      {{"-1", "12"}, "000C"},
      {{"1e3", "abc", "", " 12"}, ""},   // not decimal numbers
      {{"99999999999999999999"}, ""},    // beyond any integer
      {{}, ""},
  };
  for (const auto& c : cases) {
    // Built anew on each pass, because the list is moved into the line below.
    base::Value list = base::Value::array();
    for (const auto& code : c.codes) list.append(T(code));
    base::Value line = base::Value::dictionary(
        {{"blockLineCodeList", base::Value::dictionary({{"blockLineCode", std::move(list)}})}});
    EXPECT_EQ(Traffic::blockLineCodeText(line), c.text) << c.codes.size();
  }
  // A line without any code list gives the same empty text as an empty list.
  EXPECT_EQ(Traffic::blockLineCodeText(base::Value::dictionary()), "");
}

class TrafficScreen : public RouteDetailTest {
 protected:
  // The default notices hold two details with the same id 7, so a test can tell which one is
  // taken. The result, the line and the flag are all set before view() is called.
  std::shared_ptr<Traffic> open(const std::string& lineJson, bool repeatOk = true, const char* notices = nullptr) {
    base::Value doc = document(base::Value::array());
    doc.child("trainDoc").set("trafficInfoNotice", base::json::parse(notices ? notices : R"({
      "dateTime":{"~T":"201512150905"},
      "trafficInfoList":[{"~A":{"company":"1"},"trafficInfoDetail":[
        {"~A":{"id":"7"},"lineName":{"~T":"最初"},"infoDetailList":{"infoDetail":[
          {"dateTime":{"~T":"201512150740"},"text":{"~T":"あ"}}]}},
        {"~A":{"id":"7"},"lineName":{"~T":"二番目"},"infoDetailList":{"infoDetail":[
          {"dateTime":{"~T":"201512150741"},"text":{"~T":"い"}}]}}]}]})"));
    auto screen = std::make_shared<Traffic>();
    screen->setResult(doc);
    screen->setLine(base::json::parse(lineJson));
    screen->set_repeatOk(repeatOk);
    screen->view();
    return screen;
  }
  // Counts direct subviews only; the cast gives null for other view types, which adds 0.
  static std::size_t labels(ui::View& v) {
    std::size_t n = 0;
    for (const auto& s : v.subviews()) n += dynamic_cast<VTLabel*>(s.get()) != nullptr;
    return n;
  }
};

TEST_F(TrafficScreen, TheAvoidLinesButtonIsOfferedOnlyWithCodesForARepeatableSearch) {
  const std::string codes = R"("blockLineCodeList":{"blockLineCode":[{"~T":"12"}]})";
  const std::string id = R"("trafficInfo":{"ID":[{"~T":"7"}]})";
  // The temporary screen lives until the end of the full expression, so the button is still valid
  // when asked.
  EXPECT_TRUE(open("{" + id + "," + codes + "}")->rerouteButton()->isEnabled());
  EXPECT_FALSE(open("{" + id + "," + codes + "}", false)->rerouteButton()->isEnabled());
  // The mere presence of blockLineStatus, even as an empty object, disables the button.
  EXPECT_FALSE(open("{" + id + "," + codes + R"(,"blockLineStatus":{}})")->rerouteButton()->isEnabled());
  EXPECT_FALSE(open("{" + id + "}")->rerouteButton()->isEnabled());
  // 70000 does not fit four hex digits, so the list is not empty but its code text is.
  EXPECT_FALSE(open("{" + id + R"(,"blockLineCodeList":{"blockLineCode":[{"~T":"70000"}]}})")
                   ->rerouteButton()
                   ->isEnabled());
}

TEST_F(TrafficScreen, OnlyTheFirstDetailOfTheLineAndNothingForAnUnknownLine) {
  auto screen = open(R"({"trafficInfo":{"ID":[{"~T":"7"}]}})");
  EXPECT_EQ(screen->lineNameLabel()->text(), "最初");
  EXPECT_EQ(labels(*screen->scrollView()), 3u);  // the company, one date, one text
  // Measured from the name label, so the check holds wherever that label stands.
  EXPECT_EQ(screen->headerLabel()->frame(), ui::Rect(0, screen->lineNameLabel()->frame().y() + 126, 320, 23));

  // An id without a notice, an empty id list and no trafficInfo at all end alike.
  for (const char* line : {R"({"trafficInfo":{"ID":[{"~T":"8"}]}})", R"({"trafficInfo":{"ID":[]}})", R"({})"}) {
    auto none = open(line);
    EXPECT_EQ(none->lineNameLabel()->text(), "") << line;
    EXPECT_EQ(labels(*none->scrollView()), 0u) << line;
    // The header time belongs to the notices as a whole, so it shows even when the line matches
    // none.
    EXPECT_EQ(none->headerTimeLabel()->text(), "2015年12月15日 9:05 更新") << line;
  }
  // Odd notices: short times, no company name, no texts.
  auto odd = open(R"({"trafficInfo":{"ID":[{"~T":"7"}]}})", true, R"({"dateTime":{"~T":"20"},
      "trafficInfoList":[{"~A":{"company":"no-such"},"trafficInfoDetail":[{"~A":{"id":"7"},
        "infoDetailList":{"infoDetail":[{"dateTime":{"~T":"1"}}]}}]}]})");
  // "20" is too short for an update text, so the label is left empty.
  EXPECT_EQ(odd->headerTimeLabel()->text(), "");
  // Missing texts still get their labels: company, date and text make three.
  EXPECT_EQ(labels(*odd->scrollView()), 3u);
}

}  // namespace
