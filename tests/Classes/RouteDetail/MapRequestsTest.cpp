// The requests of the two maps a route page opens and the checks on their
// replies: which stations ask for exits, the pairs sent, and what a reply
// must hold to be drawn.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Base/Json.h"
#include "RouteDetail/VTExitInfoRequest.h"
#include "RouteDetail/VTMapReply.h"
#include "RouteDetail/VTPointAnnotation.h"
#include "RouteDetail/VTWalkingRouteRequest.h"

namespace {

TEST(ExitInfoRequestTest, WhichStationsAskAndWhatIsSent) {
  // The last code begins with 10900 and yet asks for exits, so comparing the beginning of a code
  // is not enough to recognise a place. An empty code asks for nothing.
  struct Case {
    const char* code;
    bool asks;
  } cases[] = {{"20001", true}, {"10900", false}, {"10901", false}, {"", false}, {"109001", true}};
  for (const auto& c : cases) EXPECT_EQ(VTExitInfoRequest::asksForExits(c.code), c.asks) << c.code;

  const base::Value pairs = VTExitInfoRequest::make("20015");
  // The written text is compared as a whole, so the order of the pairs counts as well as their
  // values.
  EXPECT_EQ(base::json::write(pairs), R"({"FC":"401","ST":"20015"})");
}

TEST(ExitInfoRequestTest, RepliesAreDrawnOnlyWhenTheyHoldReadableExits) {
  // Zero exits and no value are different results: a reply with an empty or missing list was still
  // accepted, while no value stands for a failed one. To be accepted a reply has to carry
  // errorCode as an empty text; "1", the number 0 and a missing code all fail. In the reply with
  // four exits A4 alone remains, since the others have an unreadable latitude, no longitude, or a
  // latitude of 95, beyond the limit of 90.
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
    // The reply goes through the parser even when it is not JSON, so exits() has to cope with
    // whatever the parser gives for such text.
    const auto exits = VTExitInfoRequest::exits(base::json::parse(c.reply));
    // Has to stop the test on a mismatch, because the expected count is read below without another
    // check.
    ASSERT_EQ(exits.has_value(), c.exits.has_value());
    if (exits) {
      EXPECT_EQ(exits->size(), *c.exits);
    }
  }
  // One coordinate is a text and the other a number, to show that both forms in the same exit come
  // out as the same kind of value.
  const auto read = VTExitInfoRequest::exits(base::json::parse(
      R"({"errorCode":"","station":{"exits":[{"name":"A1","latitude":"35.6718","longitude":139.765}]}})"));
  // The size is looked at only once there is a value, and the entry is read only if exactly one
  // exists.
  ASSERT_TRUE(read && read->size() == 1);
  EXPECT_EQ((*read)[0].name, "A1");
  EXPECT_DOUBLE_EQ((*read)[0].coordinate.latitude, 35.6718);
  EXPECT_DOUBLE_EQ((*read)[0].coordinate.longitude, 139.765);
}

// A walking leg from 有楽町 to 銀座; either end may name a station exit.
base::Value walk(bool startExit, bool endExit, const std::string& startExitLatitude = "35.674380",
                 const std::string& endLongitude = "139.763965") {
  // Wraps a text the way the route document holds it, under the key ~T; attributes such as the
  // code sit under ~A.
  auto T = [](const std::string& t) { return base::Value::dictionary({{"~T", t}}); };
  // Builds one end of the walk. A null exit leaves stationExitInfo out, and the exit position
  // passed along with it is then ignored.
  auto end = [&](const std::string& name, const std::string& code, const std::string& lat, const std::string& lng,
                 const char* exit, const std::string& exitLat, const std::string& exitLng) {
    base::Value p = base::Value::dictionary({{"~A", base::Value::dictionary({{"code", code}})}});
    p.set("stationName", T(name));
    p.set("coordinate", base::Value::dictionary({{"latitude", T(lat)}, {"longitude", T(lng)}}));
    if (exit) {
      base::Value info = base::Value::dictionary({{"stationExitName", T(exit)}});
      info.set("coordinate", base::Value::dictionary({{"latitude", T(exitLat)}, {"longitude", T(exitLng)}}));
      p.set("stationExitInfo", std::move(info));
    }
    return p;
  };
  base::Value line = base::Value::dictionary({{"lineName", T("徒歩")}, {"railKind", T("徒歩")}});
  // The start latitude argument belongs to the exit, so it has an effect only with startExit set.
  // The end longitude belongs to the station itself and is used as the end's position when endExit
  // is off.
  line.set("stationFrom", end("有楽町", "20002", "35.6750694", "139.763328", startExit ? "銀座口" : nullptr,
                              startExitLatitude, "139.763920"));
  line.set("stationTo", end("銀座", "20084", "35.671989", endLongitude, endExit ? "A0" : nullptr, "35.672720",
                            "139.764100"));
  return line;
}

TEST(WalkingRouteRequestTest, TheEndsOfTheWalkAndThePairsSent) {
  // An end that names an exit takes the exit's position, and the exit's name goes before から or へ
  // in the subtitle. In the hand-over the exit follows the station's name after a blank, as in
  // "有楽町 銀座口".
  struct Case {
    bool startExit, endExit;
    const char* startSubtitle;
    const char* endSubtitle;
    // Near 139 single-precision values lie about 0.000015 apart, so 139.763328 goes out as
    // 139.763321; near 35 the step is about 0.000004. Computing in double would change these
    // texts.
    const char* request;
    const char* bgn;
    const char* edn;
    const char* bg;
    const char* ed;
  } cases[] = {
      // The start's seven decimals go out as six after single precision; the hand-over keeps the text.
      {false, false, "から", "へ",
       R"({"FC":"410","stalati":"35.675068","stalong":"139.763321","endlati":"35.671989","endlong":"139.763962","coord":"wgs"})",
       "有楽町", "銀座", "35.6750694,139.763328", "35.671989,139.763965"},
      {true, false, "銀座口 から", "へ",
       R"({"FC":"410","stalati":"35.674381","stalong":"139.763916","endlati":"35.671989","endlong":"139.763962","coord":"wgs"})",
       "有楽町 銀座口", "銀座", "35.674380,139.763920", "35.671989,139.763965"},
      {false, true, "から", "A0 へ",
       R"({"FC":"410","stalati":"35.675068","stalong":"139.763321","endlati":"35.672722","endlong":"139.764099","coord":"wgs"})",
       "有楽町", "銀座 A0", "35.6750694,139.763328", "35.672720,139.764100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bgn + std::string(" > ") + c.edn);
    const base::Value line = walk(c.startExit, c.endExit);
    // The flag picks the end: true for stationFrom, false for stationTo.
    const auto from = VTWalkingRouteRequest::end(line, true);
    const auto to = VTWalkingRouteRequest::end(line, false);
    // The name stays that of the station even when the position is that of its exit.
    EXPECT_EQ(from.name, "有楽町");
    EXPECT_EQ(to.name, "銀座");
    EXPECT_EQ(from.subtitle, c.startSubtitle);
    EXPECT_EQ(to.subtitle, c.endSubtitle);
    ASSERT_TRUE(from.position && to.position);
    EXPECT_EQ(base::json::write(VTWalkingRouteRequest::make(*from.position, *to.position)), c.request);
    // Made from the line and not from the positions read above, which is how the document's own
    // digits are kept.
    const base::Value handOver = VTNavigationHandover::make(line);
    EXPECT_EQ(handOver["TYPE"].string(), "RS");
    EXPECT_EQ(handOver["RC"].string(), "3");
    EXPECT_EQ(handOver["BGN"].string(), c.bgn);
    EXPECT_EQ(handOver["EDN"].string(), c.edn);
    EXPECT_EQ(handOver["BG"].string(), c.bg);
    EXPECT_EQ(handOver["ED"].string(), c.ed);
    // The six pairs checked above are the whole hand-over, so an added key would fail here.
    EXPECT_EQ(handOver.size(), 6u);
  }
}

// An end whose position text is not a place on the earth has no position,
// so no pin and no path request are made of it.
TEST(WalkingRouteRequestTest, AnEndWhosePositionDoesNotReadHasNone) {
  // Each row spoils at most one end, and the other must still read. The limits themselves count as
  // places, as -90 and -180 show, while 90.5 and 180.000001 are outside. In single precision
  // 180.000001 would round to 180, so the range has to be checked before the value is narrowed for
  // the request.
  struct Case {
    const char* startExitLatitude;
    const char* endLongitude;
    bool startReads, endReads;
  } cases[] = {
      {"35.674380", "139.763965", true, true},  {"nan", "139.763965", false, true},
      {"-nan", "139.763965", false, true},      {"inf", "139.763965", false, true},
      {"90.5", "139.763965", false, true},      {"", "139.763965", false, true},
      {"北緯35度", "139.763965", false, true},  {"35.674380", "180.000001", true, false},
      {"35.674380", "NaN", true, false},        {"-90", "-180", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.startExitLatitude) + " / " + c.endLongitude);
    // The start needs its exit here, because the latitude under test is put into the exit's
    // position.
    const base::Value line = walk(true, false, c.startExitLatitude, c.endLongitude);
    const auto from = VTWalkingRouteRequest::end(line, true);
    const auto to = VTWalkingRouteRequest::end(line, false);
    EXPECT_EQ(from.position.has_value(), c.startReads);
    EXPECT_EQ(to.position.has_value(), c.endReads);
    // The raw text is kept beside the missing position, so even "nan" or an empty text comes back
    // unchanged.
    EXPECT_EQ(from.latitudeText, c.startExitLatitude) << "the text stays as the document gives it";
  }
}

TEST(WalkingRouteRequestTest, WhatAReplyGivesTheLine) {
  // An empty error code does not prove success: a reply without the key and one that is not JSON
  // also give "", but with failed set. Code that uses the path therefore has to look at failed
  // first. No points with failed unset is a valid result, whether the list is empty or missing.
  struct Case {
    const char* reply;
    bool failed;
    const char* errorCode;
    std::size_t points;
  } cases[] = {
      {R"({"errorCode":"","points":[{"latitude":35.6747,"longitude":139.7631},{"latitude":"35.6742","longitude":"139.76345"}]})",
       false, "", 2},
      {R"({"errorCode":"","points":[]})", false, "", 0},
      {R"({"errorCode":""})", false, "", 0},
      // A point that cannot be read is left out.
      {R"({"errorCode":"","points":[{"latitude":"x","longitude":139.7},{"latitude":35.6742},{"latitude":35.6742,"longitude":139.76345}]})",
       false, "", 1},
      // A failed reply draws the straight line, whatever points it carries.
      {R"({"errorCode":"2","points":[{"latitude":35.6747,"longitude":139.7631}]})", true, "2", 0},
      {R"({"points":[{"latitude":35.6747,"longitude":139.7631}]})", true, "", 0},
      {R"(Service Unavailable)", true, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto path = VTWalkingRouteRequest::path(base::json::parse(c.reply));
    EXPECT_EQ(path.failed, c.failed);
    EXPECT_EQ(path.errorCode, c.errorCode);
    // For a failed reply the count is 0 even if the reply held a readable point, so the points
    // cannot be drawn by mistake.
    EXPECT_EQ(path.points.size(), c.points);
  }
}

}  // namespace

// A bare point on a map: where it is set, with no title or subtitle to show.
TEST(PointAnnotationTest, AMovablePointWithoutTexts) {
  // Made without a position or texts; the coordinate comes from the setter alone.
  VTPointAnnotation point;
  point.setCoordinate(ui::LocationCoordinate2D(35.681236, 139.767125));
  EXPECT_DOUBLE_EQ(point.coordinate().latitude, 35.681236);
  EXPECT_DOUBLE_EQ(point.coordinate().longitude, 139.767125);
  // A second call replaces the first position, which is what makes the point movable.
  point.setCoordinate(ui::LocationCoordinate2D(35.690921, 139.700258));
  EXPECT_DOUBLE_EQ(point.coordinate().latitude, 35.690921);
  EXPECT_TRUE(point.title().empty());
  EXPECT_TRUE(point.subtitle().empty());
}
