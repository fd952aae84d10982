// The engine in the running local gateway: the request frame, fixtures that
// pin a reply, the bus-stop search path, and route replies read by the app's
// own client and readers for station pairs across the shipped network.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Base/Files.h"
#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Base/Url.h"
#include "EngineSupport.h"
#include "LocalGateway.h"
#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkManager.h"

namespace {

using namespace enginetest;

base::Value get(const gateway::LocalGateway& gw, const std::string& pathAndQuery, int* statusCode = nullptr) {
  base::http::Request r;
  r.url = gw.baseURL() + pathAndQuery;
  auto [resp, err] = base::http::fetchBlocking(r);
  if (!resp) return base::Value();
  if (statusCode) *statusCode = resp->status;
  return base::json::parse(resp->body);
}

std::string frame(const gateway::LocalGateway& gw, const std::string& rest) {
  return std::string(gateway::LocalGateway::kFramePath) + "?LKEY=" + gw.expectedCheckValue() + "&" + rest;
}

TEST(EngineGatewayTest, AnswersTheFrameUnlessAFixturePinsTheReply) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  const auto route = get(gw, frame(gw, "FC=100&SF=20001&ST=20015&DT=20250602&TM=0900&SR=0"));
  ASSERT_EQ(status(route), 0);
  EXPECT_EQ(text(lines(*mainRoutes(route)[0])[0]["lineName"]), "JR中央線快速");
  EXPECT_EQ(get(gw, std::string(gateway::LocalGateway::kFramePath) + "?LKEY=wrong&FC=100")["status"].text(), "NG");

  const auto dir = std::filesystem::temp_directory_path() / ("vt-engine-fixtures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(base::files::writeAtomically((dir / "100.json").string(), R"({"trainDoc":{"~A":{"status":"200"}}})"));
  gw.updateSettings([&](gateway::Settings& s) { s.fixturesDir = dir.string(); });
  EXPECT_EQ(status(get(gw, frame(gw, "FC=100&SF=20001&ST=20015"))), 200);
  // Codes without a fixture there still come from the engine.
  EXPECT_EQ(status(get(gw, frame(gw, "FC=301&SF=" + base::url::escapeComponent("新宿")))), 0);
  std::filesystem::remove_all(dir);
}

TEST(EngineGatewayTest, BusStopSearchOnItsOwnPathChecksTheFrame) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  const std::string q = "&FC=502&func=t_bus&q=" + base::url::escapeComponent("晴海");
  const auto hits = get(gw, std::string(gateway::kBusStopSearchPath) + "?LKEY=" + gw.expectedCheckValue() + q);
  ASSERT_TRUE(hits.isArray());
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(get(gw, std::string(gateway::kBusStopSearchPath) + "?LKEY=nope" + q)["status"].text(), "NG");
}

// The app's client on the gateway: replies come back on the main run loop.
class Collector : public VTNetworkManagerDelegate {
 public:
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override {
    bodies[request->identifier] = body;
  }
  void httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>& request) override {
    bodies[request->identifier] = "";
  }
  std::map<std::string, std::string> bodies;
};

// Minutes since 2025-01-01 of a station point or a route time node.
int absolute(const base::Value& node) {
  const auto date = gateway::engine::Date::fromYmd(number(node["date"]["year"]), number(node["date"]["month"]),
                                                   number(node["date"]["day"]));
  const int days = date ? date->days - gateway::engine::Date::fromYmd(2025, 1, 1)->days : 0;
  return days * 1440 + at(node);
}

TEST(EngineGatewayTest, RoutesBetweenShippedStationsAreConsistentForTheAppsReaders) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  VTGatewayRequest::setBaseURL(gw.baseURL());
  auto manager = VTNetworkManager::create();
  auto collector = std::make_shared<Collector>();

  // Station pairs spread over the whole slice, at four times of a weekday and
  // a Saturday.
  const auto& stations = engine().network().stations;
  const char* times[] = {"0600", "0845", "1330", "2240"};
  std::vector<std::string> sent;
  for (std::size_t i = 0, k = 0; i < stations.size(); i += 7, ++k) {
    const auto& from = stations[i];
    const auto& to = stations[(i * 31 + 17) % stations.size()];
    if (from.code == to.code) continue;
    base::Value params = base::Value::dictionary({{"FC", "100"},
                                                   {"SF", std::to_string(from.code)},
                                                   {"ST", std::to_string(to.code)},
                                                   {"DT", k % 2 ? "20250607" : "20250602"},
                                                   {"TM", times[k % 4]},
                                                   {"SR", k % 3 == 2 ? "1" : "0"}});
    const std::string id = from.name + "-" + to.name;
    manager->setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, collector, id));
    sent.push_back(id);
  }
  manager->requestStart();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return collector->bodies.size() == sent.size(); }, 60));
  VTGatewayRequest::setBaseURL("");

  for (const auto& id : sent) {
    SCOPED_TRACE(id);
    auto doc = base::json::parse(collector->bodies[id]);
    ASSERT_EQ(status(doc), 0);
    doc = VTTrainDocManager::correctsFarePosition(std::move(doc));
    const auto effective = VTTrainDocManager::checkEffective(doc, false);
    int fewestMinutes = 1 << 30, lowestFare = 1 << 30;
    for (const auto* route : mainRoutes(doc)) {
      const auto& ls = lines(*route);
      ASSERT_FALSE(ls.empty());
      // Times: the route's ends are those of its first and last lines; every
      // line leaves after the one before it arrived.
      EXPECT_EQ(absolute((*route)["departureTime"]), absolute(ls.front()["stationFrom"]));
      EXPECT_EQ(absolute((*route)["arrivalTime"]), absolute(ls.back()["stationTo"]));
      EXPECT_EQ(minutes(*route), absolute((*route)["arrivalTime"]) - absolute((*route)["departureTime"]));
      int previousArrival = absolute(ls.front()["stationFrom"]);
      int fares = 0, runs = 0;
      std::string previousGroup;
      for (const auto& l : ls) {
        EXPECT_GE(absolute(l["stationFrom"]), previousArrival);
        EXPECT_GE(absolute(l["stationTo"]), absolute(l["stationFrom"]));
        previousArrival = absolute(l["stationTo"]);
        fares += number(l["basicFare"]);
        // A change of train group is a transfer, walks between stations aside.
        if (attr(l, "groupId") != previousGroup && text(l["railKind"]) != "徒歩") ++runs;
        previousGroup = attr(l, "groupId");
      }
      // After the correction each fare section's amount stands once.
      EXPECT_EQ(fares, number((*route)["basicFare"]));
      EXPECT_EQ(number((*route)["fare"]), number((*route)["basicFare"]) + number((*route)["charge"]));
      EXPECT_EQ(number((*route)["transfer"]), std::max(0, runs - 1));
      fewestMinutes = std::min(fewestMinutes, minutes(*route));
      lowestFare = std::min(lowestFare, number((*route)["fare"]));
    }
    EXPECT_EQ(VTEffectiveRouteValues::time(effective), fewestMinutes);
    EXPECT_EQ(VTEffectiveRouteValues::fare(effective), lowestFare);
  }
}

}  // namespace
