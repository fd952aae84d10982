#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "AdRoutes.h"
#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "LocalGateway.h"
#include "Services/AdBannerControl.h"
#include "Services/AdBannerView.h"

namespace {

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

TEST(GatewayAdRoutesTest, ServesBannerPngsOfTheSlotSizes) {
  // Built into every gateway: nothing to add.
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  struct Case {
    const char* size;
    int status;
    std::uint32_t width, height;
  } cases[] = {{"320x50", 200, 640, 100}, {"300x250", 200, 600, 500}, {"1x1", 404, 0, 0}};
  for (const auto& c : cases) {
    base::http::Request r;
    r.url = gw.baseURL() + "/ads/banner?size=" + c.size + "&unit=%2F1234%2Fx";
    auto [resp, err] = base::http::fetchBlocking(r);
    ASSERT_TRUE(resp) << err.message;
    EXPECT_EQ(resp->status, c.status) << c.size;
    if (c.status != 200) continue;
    EXPECT_EQ(resp->header("Content-Type"), "image/png");
    ASSERT_GT(resp->body.size(), 33u);
    EXPECT_EQ(resp->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(resp->body.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(resp->body, 16), c.width);
    EXPECT_EQ(be32(resp->body, 20), c.height);
  }

  // The banner view loads it end to end.
  svc::AdBannerControl::setBaseURL(gw.baseURL());
  struct Screen : svc::AdBannerViewDelegate {
    int received = 0;
    void adViewDidReceiveAd(svc::AdBannerView&) override { ++received; }
  } screen;
  svc::AdBannerView view;
  view.setDelegate(&screen);
  view.setAdUnitID("/1234/velora/transit_top");
  view.loadRequest(svc::AdRequest::request());
  base::RunLoop::main().runUntil([&] { return screen.received > 0; }, 5);
  EXPECT_EQ(screen.received, 1);
  EXPECT_EQ(view.creativeBytes(), gateway::bannerPng(320, 50));
  svc::AdBannerControl::setBaseURL("");
}

TEST(GatewayRequestTest, RoutesSeeHeadersRawQueryAndBody) {
  std::mutex mutex;
  gateway::Request seen;
  // Made after what its route fills in, so that it stops before that goes.
  gateway::LocalGateway gw;
  gw.addRoute("POST", "/echo", [&](const gateway::Request& r) {
    std::lock_guard<std::mutex> lock(mutex);
    seen = r;
    return gateway::Response::json("{}");
  });
  ASSERT_TRUE(gw.start());
  base::http::Request r;
  r.method = "POST";
  r.url = gw.baseURL() + "/echo?a=1&b=x%20y";
  r.headers = {{"Authorization", "OAuth oauth_nonce=\"n\""},
               {"Content-Type", "application/x-www-form-urlencoded"},
               {"X-Trace-Id", "Abc"}};
  r.body = "c=%E6%9D%B1&d=1+1";
  auto [resp, err] = base::http::fetchBlocking(r);
  ASSERT_TRUE(resp) << err.message;
  EXPECT_EQ(resp->status, 200);

  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/echo");
  EXPECT_EQ(seen.query, "a=1&b=x%20y");
  EXPECT_EQ(seen.body, "c=%E6%9D%B1&d=1+1");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(seen.params, (Pairs{{"a", "1"}, {"b", "x y"}, {"c", "東"}, {"d", "1+1"}}));
  struct Case {
    const char* name;
    std::string value;
  } headers[] = {{"authorization", "OAuth oauth_nonce=\"n\""},
                 {"HOST", "127.0.0.1:" + std::to_string(gw.port())},
                 {"x-trace-ID", "Abc"},
                 {"X-Missing", ""}};
  for (const auto& h : headers) EXPECT_EQ(seen.header(h.name), h.value) << h.name;
}

// Clients that connect and never finish their request hold a worker only
// until the read time-out, and there are more workers than the usual crowd:
// a request sent meanwhile is answered long before its own time-out (once,
// 64 half-open connections held every answer for 40 s).
TEST(GatewayRequestTest, SlowClientsDoNotStarveTheOthers) {
  gateway::LocalGateway gw;
  gw.addRoute("GET", "/ping", [](const gateway::Request&) { return gateway::Response::json("{}"); });
  ASSERT_TRUE(gw.start());
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(gw.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    const char partial[] = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";  // the blank line never comes
    ASSERT_GT(::send(fd, partial, sizeof partial - 1, MSG_NOSIGNAL), 0);
  }
  base::http::Request r;
  r.url = gw.baseURL() + "/ping";
  r.timeoutSeconds = 10;
  auto [resp, err] = base::http::fetchBlocking(r);
  for (int fd : slow) ::close(fd);
  ASSERT_TRUE(resp) << err.message;
  EXPECT_EQ(resp->status, 200);
}

}  // namespace
