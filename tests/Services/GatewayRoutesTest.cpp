#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdRoutes.h"
#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "HttpServer.h"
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

// A connection to the gateway made as a client would, with the raw bytes.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes; a hang guard of its own, far above
  // anything a working server takes, turns a hang into a failure.
  std::string readAll() {
    timeval guard{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    std::string answer;
    char buf[16384];
    for (;;) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      answer.append(buf, static_cast<std::size_t>(n));
    }
    return answer;
  }
  // Whether the server has closed or reset the connection within `wait`.
  bool closedByServer(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    pollfd event{fd_, POLLIN | POLLRDHUP, 0};
    if (::poll(&event, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    const ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Requests as a client's bytes, and the answer's status line and what it
// must hold: the gateway answers every route the same whatever its HTTP
// layer, and refuses what is no request.
TEST(GatewayRequestTest, AnswersRawRequestsAsRoutesSay) {
  gateway::LocalGateway gw;
  ASSERT_TRUE(gw.start());
  const std::string frame = gateway::LocalGateway::kFramePath;
  const std::string notices = "LKEY=" + gw.expectedCheckValue() + "&FC=3000";
  auto chunked = [](const std::string& body) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
  };
  struct Case {
    const char* what;
    std::string request;
    std::string statusLine;  // the first line of the answer
    std::string contains;    // in the answer's head or body ("" = nothing asked)
    bool emptyBody;
  } cases[] = {
      {"a page", "GET /ios/info/faq.html HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK",
       "Content-Type: text/html; charset=utf-8", false},
      {"an escaped path", "GET /ios/info%2Ffaq.html HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", "<html", false},
      {"HTTP/1.0", "GET /ios/info/faq.html HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", "Connection: close", false},
      {"no such path", "GET /no/such/path HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found",
       "{\"status\":\"NG\"}", false},
      {"a HEAD, answered without its body", "HEAD /no/such/path HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 404 Not Found", "Content-Length: 15", true},
      {"a form body", "POST " + frame + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(notices.size()) +
                          "\r\n\r\n" + notices,
       "HTTP/1.1 200 OK", "\"updated\"", false},
      {"a chunked form body", "POST " + frame + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                  chunked(notices),
       "HTTP/1.1 200 OK", "\"updated\"", false},
      // The client waits for the interim answer before it sends the body.
      {"a body asked for", "POST " + frame + " HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                               std::to_string(notices.size()) + "\r\n\r\n" + notices,
       "HTTP/1.1 100 Continue", "HTTP/1.1 200 OK", false},
      {"a method no route takes", "PUT /ios/info/faq.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 404 Not Found", "", true},
      {"no method", "BREW /x HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request", "", true},
      {"no request", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request", "", true},
      {"a target too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 414 URI Too Long", "", true},
  };
  for (const auto& c : cases) {
    RawClient client(gw.port());
    ASSERT_TRUE(client.connected()) << c.what;
    ASSERT_TRUE(client.send(c.request)) << c.what;
    const std::string answer = client.readAll();
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), c.statusLine) << c.what << ": " << answer.substr(0, 200);
    EXPECT_NE(answer.find(c.contains), std::string::npos) << c.what << ": " << answer.substr(0, 200);
    const auto headEnd = answer.rfind("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << c.what;
    EXPECT_EQ(answer.size() == headEnd + 4, c.emptyBody) << c.what << ": " << answer.substr(0, 200);
    // Without the socket the same bytes get the same answer (but the
    // interim one, which only a waiting client needs).
    static const std::string kInterim = "HTTP/1.1 100 Continue\r\n\r\n";
    const std::string final = answer.compare(0, kInterim.size(), kInterim) == 0 ? answer.substr(kInterim.size()) : answer;
    EXPECT_EQ(gw.answerBytesForTesting(c.request), final) << c.what;
  }
  // Bytes that end before the request does are a client that stopped
  // halfway: no answer.
  for (const char* cut : {"GET /ios/info/faq.html HTTP/1.1\r\nHo", "POST /x HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc", ""}) {
    EXPECT_EQ(gw.answerBytesForTesting(cut), "") << cut;
  }
}

// Clients that connect and send nothing, or only part of a request, cost
// the gateway no thread: a request from another client is answered while
// every one of them is still connected, far more of them than the gateway
// has workers. (It once gave each connection a worker thread until its read
// time-out, so a crowd of them held every answer until most had been
// dropped: 100 such connections delayed a page by 7 s, 200 timed most
// requests out.)
TEST(GatewayRequestTest, SlowClientsDoNotStarveTheOthers) {
  gateway::LocalGateway gw;
  gw.addRoute("GET", "/ping", [](const gateway::Request&) { return gateway::Response::json("{}"); });
  ASSERT_TRUE(gw.start());
  std::vector<std::unique_ptr<RawClient>> crowd;
  for (int i = 0; i < 300; ++i) {
    auto client = std::make_unique<RawClient>(gw.port());
    ASSERT_TRUE(client->connected());
    // Every other one starts a request whose blank line never comes.
    if (i % 2) {
      ASSERT_TRUE(client->send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    crowd.push_back(std::move(client));
  }
  base::http::Request r;
  r.url = gw.baseURL() + "/ping";
  r.timeoutSeconds = 30;  // only a hang guard
  auto [resp, err] = base::http::fetchBlocking(r);
  ASSERT_TRUE(resp) << err.message;
  EXPECT_EQ(resp->status, 200);
  int dropped = 0;
  for (auto& client : crowd) dropped += client->closedByServer() ? 1 : 0;
  EXPECT_EQ(dropped, 0) << "the answer waited for slow clients to be dropped";
}

// The deadline bounds the whole request, not each read: a client that keeps
// sending a byte now and then is dropped all the same (one that dripped its
// head a byte at a time once held its connection for as long as it liked).
TEST(GatewayHttpServerTest, ADrippingClientIsDroppedAtTheRequestDeadline) {
  gateway::HttpLimits limits;
  limits.requestDeadline = std::chrono::milliseconds(200);
  gateway::HttpServer server([](const gateway::HttpRequest&) { return gateway::HttpAnswer{200, "text/plain", "ok"}; },
                             limits);
  ASSERT_TRUE(server.start(0));
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  const std::string head = "GET /ping HTTP/1.1\r\nX-Pad: " + std::string(4000, 'a');
  bool dropped = false;
  // A byte every few milliseconds, far within any time-out of a single read;
  // the head is long enough to outlast the deadline many times.
  for (std::size_t i = 0; i < head.size() && !dropped; ++i) {
    dropped = !client.send(head.substr(i, 1)) || client.closedByServer(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(dropped);
  // Others are still served.
  RawClient other(server.port());
  ASSERT_TRUE(other.send("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string answer = other.readAll();
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
  EXPECT_EQ(answer.substr(answer.size() - 2), "ok");
}

}  // namespace
