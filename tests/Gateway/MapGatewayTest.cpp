// The station exits ("401") and walking paths ("410") of the local gateway:
// what it answers for known and unknown stations and walks, and the
// failures the map screens must show.
#include <gtest/gtest.h>

#include <string>

#include "Base/Geo.h"
#include "Base/Http.h"
#include "Base/Json.h"
#include "Base/Files.h"
#include "LocalGateway.h"
#include "MapRoutes.h"

namespace {

base::Value frame(const gateway::LocalGateway& gw, const std::string& rest) {
  base::http::Request r;
  r.url = gw.baseURL() + gateway::LocalGateway::kFramePath + "?LKEY=" + gw.expectedCheckValue() + "&" + rest;
  auto [resp, err] = base::http::fetchBlocking(r);
  return resp ? base::json::parse(resp->body) : base::Value();
}

double metres(double lat1, double lng1, double lat2, double lng2) {
  return base::geo::greatCircleDistance(lat1, lng1, lat2, lng2);
}

TEST(MapGatewayTest, ExitsOfAStation) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  struct Case {
    std::string query;
    std::string errorCode;
    std::size_t exits;
    std::string firstName;
  } cases[] = {
      {"FC=401&ST=20001", "", 7, "丸の内北口"},   // 東京
      {"FC=401&ST=20015", "", 8, "東口"},         // 新宿
      {"FC=401&ST=20051", "", 0, ""},             // 高尾: a station without exit data
      {"FC=401&ST=10900", "", 0, ""},             // a place has no exits
      {"FC=401", "1", 0, ""},                      // no station
      {"FC=401&ST=..%2Fx", "1", 0, ""},            // not a code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const base::Value reply = frame(gw, c.query);
    ASSERT_TRUE(reply["errorCode"].isString());
    EXPECT_EQ(reply["errorCode"].string(), c.errorCode);
    EXPECT_EQ(reply["station"]["exits"].size(), c.exits);
    if (c.exits == 0) continue;
    const base::Value& first = reply["station"]["exits"][0];
    EXPECT_EQ(first["name"].string(), c.firstName);
    // Every exit lies by its station.
    for (const auto& exit : reply["station"]["exits"].items()) {
      EXPECT_TRUE(exit["latitude"].isReal() && exit["longitude"].isReal());
    }
  }
  const base::Value tokyo = frame(gw, "FC=401&ST=20001");
  for (const auto& exit : tokyo["station"]["exits"].items()) {
    EXPECT_LT(metres(exit["latitude"].doubleValue(), exit["longitude"].doubleValue(), 35.681236, 139.767125), 300)
        << exit["name"].string();
  }
}

TEST(MapGatewayTest, WalkingPaths) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  const std::string yurakucho = "35.675069", yurakuchoLng = "139.763328";
  const std::string ginza = "35.671989", ginzaLng = "139.763965";
  auto walk = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                  const std::string& coord = "wgs") {
    return frame(gw, "FC=410&stalati=" + a + "&stalong=" + b + "&endlati=" + c + "&endlong=" + d + "&coord=" + coord);
  };

  // A described path, and the same path walked the other way.
  const base::Value there = walk(yurakucho, yurakuchoLng, ginza, ginzaLng);
  EXPECT_EQ(there["errorCode"].string(), "");
  ASSERT_EQ(there["points"].size(), 5u);
  const base::Value back = walk(ginza, ginzaLng, yurakucho, yurakuchoLng);
  ASSERT_EQ(back["points"].size(), 5u);
  EXPECT_EQ(back["points"][0]["latitude"].doubleValue(), there["points"][4]["latitude"].doubleValue());
  EXPECT_LT(there["points"][0]["latitude"].doubleValue(), 35.675069) << "the first point is the start's side";
  EXPECT_GT(there["points"][0]["latitude"].doubleValue(), there["points"][4]["latitude"].doubleValue());

  // From a station's exit the path joins where it leads on: the point behind the exit is left out.
  EXPECT_EQ(walk("35.674380", "139.763920", ginza, ginzaLng)["points"].size(), 4u);

  // A walk no path describes follows the grid: points every 50 m or less,
  // none of them the ends, the first by the start and the last by the end.
  const base::Value grid = walk("35.681236", "139.767125", "35.676856", "139.770126");  // 東京 - 京橋
  EXPECT_EQ(grid["errorCode"].string(), "");
  ASSERT_GE(grid["points"].size(), 10u);
  const auto& points = grid["points"].items();
  EXPECT_LT(metres(35.681236, 139.767125, points.front()["latitude"].doubleValue(),
                   points.front()["longitude"].doubleValue()),
            gateway::kGridStepMeters + 1);
  EXPECT_LT(metres(35.676856, 139.770126, points.back()["latitude"].doubleValue(),
                   points.back()["longitude"].doubleValue()),
            gateway::kGridStepMeters + 1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_LE(metres(points[i - 1]["latitude"].doubleValue(), points[i - 1]["longitude"].doubleValue(),
                     points[i]["latitude"].doubleValue(), points[i]["longitude"].doubleValue()),
              gateway::kGridStepMeters + 1);
  }

  // Failures.
  struct Failure {
    std::string query;
    std::string errorCode;
  } failures[] = {
      {"FC=410&stalati=35.681236&stalong=139.767125&endlati=35.690921&endlong=139.700258&coord=wgs", "2"},  // 6 km
      {"FC=410&stalati=35.681236&stalong=139.767125&endlati=35.676856&coord=wgs", "1"},
      {"FC=410&stalati=abc&stalong=139.767125&endlati=35.676856&endlong=139.770126&coord=wgs", "1"},
      {"FC=410&stalati=135&stalong=139.767125&endlati=35.676856&endlong=139.770126&coord=wgs", "1"},
      {"FC=410&stalati=35.681236&stalong=139.767125&endlati=35.676856&endlong=139.770126&coord=tokyo", "1"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.query);
    const base::Value reply = frame(gw, f.query);
    EXPECT_EQ(reply["errorCode"].string(), f.errorCode);
    EXPECT_FALSE(reply.has("points"));
  }
}

TEST(MapGatewayTest, AFixtureFolderPinsTheReplies) {
  const std::string dir = base::Paths::join(base::Paths::tmp(), "map-gateway-fixtures");
  base::files::createDirectories(dir);
  ASSERT_TRUE(base::files::writeAtomically(base::Paths::join(dir, "401.json"), R"({"errorCode":"9"})"));
  gateway::Settings settings;
  settings.fixturesDir = dir;
  gateway::LocalGateway gw(settings);
  ASSERT_TRUE(gw.start());
  EXPECT_EQ(frame(gw, "FC=401&ST=20001")["errorCode"].string(), "9");
  // No pin for 410: the gateway's own paths.
  EXPECT_EQ(frame(gw, "FC=410&stalati=35.675069&stalong=139.763328&endlati=35.671989&endlong=139.763965&coord=wgs")
                ["points"].size(),
            5u);
  base::files::removeAll(dir);
}

}  // namespace
