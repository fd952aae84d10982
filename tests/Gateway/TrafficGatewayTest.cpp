// Service status and reports on the local gateway: what it answers, what it
// keeps, and which reports it refuses for their content.
#include <gtest/gtest.h>

#include <string>

#include "Base/Http.h"
#include "Base/Json.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "LocalGateway.h"
#include "TrafficRoutes.h"

namespace {

// Sends one blocking GET and parses the body as JSON. The check value goes in first, and the rest
// is appended as it stands, so callers must escape any value that holds spaces, "&" or "#". A
// missing response yields a default Value instead of being dereferenced.
base::Value frame(const gateway::LocalGateway& gw, const std::string& rest) {
  base::http::Request r;
  r.url = gw.baseURL() + gateway::LocalGateway::kFramePath + "?LKEY=" + gw.expectedCheckValue() + "&" + rest;
  auto [resp, err] = base::http::fetchBlocking(r);
  return resp ? base::json::parse(resp->body) : base::Value();
}

// The text ends in "#e" plus the line id, which ties the report to a line: the default lands in
// the list for 00001001.
std::string report(const std::string& comment, const std::string& lineId = "00001001") {
  return "山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 " + comment + " " + build::kReportLinkURL +
         " #velora_r #e" + lineId;
}

TEST(TrafficGatewayTest, StatusCountsReportsAndLikes) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  const base::Value status = frame(gw, "FC=1000");
  EXPECT_EQ(status["STATUS"].string(), "0");
  EXPECT_EQ(status["TIME"].string().size(), 12u);
  EXPECT_GE(status["INFO"].size(), 1u);

  const base::Value list = frame(gw, "FC=1100&lineCode=00001001&limit=2");
  ASSERT_EQ(list["tweets"].size(), 2u) << "the limit holds";
  EXPECT_GT(list["tweets"][0]["createdAt"].intValue(), list["tweets"][1]["createdAt"].intValue()) << "newest first";
  const std::string id(list["tweets"][0]["statusId"].string());
  const std::int64_t likes = list["tweets"][0]["like"].intValue();
  EXPECT_EQ(frame(gw, "FC=1102&userId=x-iPhone&appId=ios&statusId=" + id)["status"].string(), "1");
  EXPECT_EQ(frame(gw, "FC=1102&statusId=nope")["status"].string(), "0");
  // Read from the gateway's own state: two like requests were sent, but only the one with a known
  // id counts, hence likes + 1.
  EXPECT_EQ(gw.traffic().reports("00001001")[0].like, likes + 1);

  // A posted report is listed and counted; the message arrives whole.
  const std::string message = report("混雑&userName=x");
  // Unescaped, the "&userName=x" inside the comment would end the message early and pass as a
  // parameter of its own.
  EXPECT_EQ(frame(gw, "FC=1103&message=" + base::url::escapeComponent(message) + "&userName=" +
                          base::url::escapeComponent("たろう"))["status"].string(),
            "1");
  const base::Value after = frame(gw, "FC=1100&lineCode=00001001&limit=10");
  EXPECT_EQ(after["tweets"][0]["message"].string(), message);
  EXPECT_EQ(after["tweets"][0]["userScreenName"].string(), "たろう");
  const base::Value counts = frame(gw, "FC=1101&id=line");
  bool counted = false;
  for (const auto& c : counts["result"].items()) {
    // The count equals the listed size only while the line holds no more reports than the limit of
    // 10 asked for above.
    counted = counted || (c["lineId"].string() == "00001001" && c["count"].string() == std::to_string(after["tweets"].size()));
  }
  EXPECT_TRUE(counted);
  // A guest report.
  EXPECT_EQ(frame(gw, "FC=1103&message=" + base::url::escapeComponent(report("")))["status"].string(), "1");
  // No userName was sent, so the gateway fills in the guest name; the newest report is at index 0.
  EXPECT_EQ(gw.traffic().reports("00001001")[0].userScreenName, "ゲスト");
}

TEST(TrafficGatewayTest, RefusesReportsForTheirContent) {
  struct Case {
    std::string comment;
    // "1" is accepted and "10" refused. Phone numbers are caught in full-width digits too, while
    // short numbers such as a delay or a platform pass.
    const char* status;
  } cases[] = {
      {"ホームが混雑", "1"},
      {"090-1234-5678に電話", "10"},
      {"０９０１２３４５６７８", "10"},
      {"3分遅れ 2番線", "1"},
      {"詳しくは http://example.com", "10"},
      {"www.example.com", "10"},
      {"バカ", "10"},
  };
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  for (const auto& c : cases) {
    EXPECT_EQ(frame(gw, "FC=1103&message=" + base::url::escapeComponent(report(c.comment)))["status"].string(), c.status)
        << c.comment;
  }
  // The report link itself is not a reason, and a text without a line id is malformed.
  EXPECT_FALSE(gateway::TrafficState::isRefused(report("")));
  EXPECT_EQ(frame(gw, "FC=1103&message=" + base::url::escapeComponent("山手線 外回り"))["status"].string(), "2");
  // Refused and malformed messages are kept as well: 7 cases plus the one without a line id make
  // 8. The direct isRefused call posts nothing.
  EXPECT_EQ(gw.traffic().receivedMessages().size(), std::size(cases) + 1);
}

}  // namespace
