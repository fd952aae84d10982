// The requests of the two maps a route page opens and the checks on their
// replies: which stations ask for exits, the pairs sent, and what a reply
// must hold to be drawn.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Base/Json.h"
#include "RouteDetail/VTExitInfoRequest.h"
#include "RouteDetail/VTMapReply.h"

namespace {

TEST(ExitInfoRequestTest, WhichStationsAskAndWhatIsSent) {
  struct Case {
    const char* code;
    bool asks;
  } cases[] = {{"20001", true}, {"10900", false}, {"10901", false}, {"", false}, {"109001", true}};
  for (const auto& c : cases) EXPECT_EQ(VTExitInfoRequest::asksForExits(c.code), c.asks) << c.code;

  const base::Value pairs = VTExitInfoRequest::make("20015");
  EXPECT_EQ(base::json::write(pairs), R"({"FC":"401","ST":"20015"})");
}

TEST(ExitInfoRequestTest, RepliesAreDrawnOnlyWhenTheyHoldReadableExits) {
  struct Case {
    const char* reply;
    std::optional<std::size_t> exits;  // nothing: a failure, the map changes nothing
  } cases[] = {
      {R"({"errorCode":"","station":{"exits":[{"name":"丸の内北口","latitude":35.6827,"longitude":139.7657}]}})", 1},
      // Numeric texts read like numbers.
      {R"({"errorCode":"","station":{"exits":[{"name":"A1","latitude":"35.6718","longitude":" 139.765"}]}})", 1},
      // An exit whose position cannot be read is left out, not pinned at 0,0.
      {R"({"errorCode":"","station":{"exits":[{"name":"x","latitude":"north","longitude":"139.7"},
          {"name":"y","latitude":35.6},{"name":"z","latitude":95,"longitude":139.7},
          {"name":"A4","latitude":35.6716,"longitude":139.7639}]}})", 1},
      {R"({"errorCode":"","station":{"exits":[]}})", 0},
      {R"({"errorCode":"","station":{}})", 0},
      {R"({"errorCode":"1","station":{"exits":[{"name":"A1","latitude":35.6,"longitude":139.7}]}})", std::nullopt},
      {R"({"errorCode":0,"station":{"exits":[{"name":"A1","latitude":35.6,"longitude":139.7}]}})", std::nullopt},
      {R"({"station":{"exits":[{"name":"A1","latitude":35.6,"longitude":139.7}]}})", std::nullopt},
      {R"(<html>busy</html>)", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto exits = VTExitInfoRequest::exits(base::json::parse(c.reply));
    ASSERT_EQ(exits.has_value(), c.exits.has_value());
    if (exits) {
      EXPECT_EQ(exits->size(), *c.exits);
    }
  }
  const auto read = VTExitInfoRequest::exits(base::json::parse(
      R"({"errorCode":"","station":{"exits":[{"name":"A1","latitude":"35.6718","longitude":139.765}]}})"));
  ASSERT_TRUE(read && read->size() == 1);
  EXPECT_EQ((*read)[0].name, "A1");
  EXPECT_DOUBLE_EQ((*read)[0].coordinate.latitude, 35.6718);
  EXPECT_DOUBLE_EQ((*read)[0].coordinate.longitude, 139.765);
}

}  // namespace
