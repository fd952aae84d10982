/*
 * Drives the HTTP client over real sockets against a server on the loopback interface.
 * http::send() returns before its callbacks run; they arrive while the test runs RunLoop::main(),
 * so a Recorder collects them and waitForEnd() keeps the loop going until a response or an error
 * is in. HttpTest supplies the routes and requests, and RawAnswer takes its place where the reply
 * must hold malformed header bytes. fetchBlocking() returns its result directly and needs neither
 * loop nor Recorder.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Support/LoopbackServer.h"
#include "Support/ReplyGate.h"

namespace http = base::http;
using base::RunLoop;

namespace {

constexpr std::size_t kTrickleChunks = 16;

// Records every callback of one request, and whether each arrived on the
// main (test) thread.
struct Recorder {
  std::vector<std::string> events;
  std::optional<http::Response> response;
  std::optional<http::Error> error;
  int headStatus = 0;
  http::Headers headHeaders;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  bool offMainThread = false;
  // Taken when the Recorder is built, so it must be built on the thread that runs the main loop.
  std::thread::id mainThread = std::this_thread::get_id();

  // The callbacks hold a pointer to this Recorder, so it must stay alive and in place until the
  // request has ended or been abandoned.
  http::Callbacks callbacks() {
    http::Callbacks cb;
    cb.onResponse = [this](int status, const http::Headers& headers) {
      note("response");
      headStatus = status;
      headHeaders = headers;
    };
    cb.onProgress = [this](std::uint64_t received, std::uint64_t expected) {
      // A run of progress calls becomes a single event, because their number depends on how the
      // bytes happen to arrive. Tests can then compare the order of events exactly, and the
      // progress list still holds every pair.
      if (events.empty() || events.back() != "progress") note("progress");
      progress.emplace_back(received, expected);
    };
    cb.onComplete = [this](http::Response r) {
      note("complete");
      response = std::move(r);
    };
    cb.onError = [this](http::Error e) {
      note("error");
      error = std::move(e);
    };
    return cb;
  }

  void note(const std::string& event) {
    events.push_back(event);
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
  }
  bool ended() const { return response || error; }
  // The seconds are a ceiling, not a delay: the loop stops as soon as the request has ended, and
  // the result is false if the time runs out first.
  bool waitForEnd(double seconds = 10) {
    return RunLoop::main().runUntil([this] { return ended(); }, seconds);
  }
};

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.get("/hello", [](const tests::HttpRequest& req, tests::HttpResponse& res) {
      res.setHeader("X-Velora", "yes");
      res.setContent("こんにちは " + req.param("name"), "text/plain; charset=utf-8");
    });
    server_.post("/echo", [](const tests::HttpRequest& req, tests::HttpResponse& res) {
      // Sends parts of the request back as response headers, so a test can see from the reply what
      // the client put on the wire.
      res.setHeader("X-Method", req.method);
      res.setHeader("X-Content-Type", req.header("Content-Type"));
      res.setHeader("X-Token", req.header("X-Token"));
      res.setContent(req.body, "application/octet-stream");
    });
    server_.get("/fail", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.status = 500;
      res.setContent("<html>boom</html>", "text/html");
    });
    server_.get("/big", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setContent(std::string(300000, 'x'), "application/zip");
    });
    server_.get("/chunked", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      // The provider is called again with the number of bytes already sent: 0, 1000 and 2000 each
      // add a chunk and 3000 ends the body. No Content-Length goes out, so the client cannot know
      // the total in advance.
      res.setChunkedContentProvider("text/plain", [](size_t offset, tests::DataSink& sink) {
        if (offset >= 3000) {
          sink.done();
        } else {
          std::string chunk(1000, 'c');
          sink.write(chunk.data(), chunk.size());
        }
        return true;
      });
    });
    server_.get("/old", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setHeader("X-Old", "1");
      // The address is relative, so the client has to resolve it against the request's own.
      res.setRedirect("/hello?name=redirected");
    });
    server_.get("/loop", [](const tests::HttpRequest&, tests::HttpResponse& res) { res.setRedirect("/loop"); });
    // Silent until the test ends: a time-out shorter than any answer,
    // however late a loaded machine runs the transfer's worker.
    server_.get("/silent", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
      silent_.wait();
      res.setContent("late", "text/plain");
    });
    server_.get("/slow", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      // Long enough for a test to cancel or abandon the request first, and shorter than the one
      // second for which those tests then listen, so a late answer would show up in their events.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      res.setContent("late", "text/plain");
    });
    // Sixteen chunks 50 ms apart, or one chunk and then two seconds of
    // silence: far from the test's half-second time-out either way, so a
    // loaded machine that runs a thread late does not turn one into the other.
    server_.get("/trickle", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setChunkedContentProvider("text/plain", [](size_t offset, tests::DataSink& sink) {
        // The first chunk goes out at once. Each chunk is a single byte, so the offset is also the
        // number of chunks sent.
        if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (offset >= kTrickleChunks) {
          sink.done();
        } else {
          sink.write("t", 1);
        }
        return true;
      });
    });
    server_.get("/stall", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setChunkedContentProvider("text/plain", [](size_t offset, tests::DataSink& sink) {
        if (offset > 0) {
          std::this_thread::sleep_for(std::chrono::seconds(2));
          sink.done();
        } else {
          sink.write("s", 1);
        }
        return true;
      });
    });
    // A fatal failure in SetUp keeps the test body from running against a server that is not
    // there.
    ASSERT_TRUE(server_.start());
  }

  http::Request request(const std::string& path) {
    http::Request r;
    r.url = server_.baseURL() + path;
    return r;
  }
  // Releases a /silent handler that still waits, before the members are destroyed; otherwise
  // nobody would be left to open the gate.
  void TearDown() override { silent_.open(); }

  // Declared before server_, so it is destroyed after it, and handlers can use the gate for as
  // long as the server exists.
  tests::ReplyGate silent_;
  tests::LoopbackServer server_;
};

TEST_F(HttpTest, GetDeliversHeadThenBodyOnTheMainThread) {
  Recorder rec;
  // The escapes are the UTF-8 bytes of 駅, which the server decodes and puts into its greeting.
  http::send(request("/hello?name=%E9%A7%85"), rec.callbacks());
  EXPECT_TRUE(rec.events.empty());  // nothing runs before the loop does
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.response) << rec.error->message;
  EXPECT_EQ(rec.events, (std::vector<std::string>{"response", "progress", "complete"}));
  EXPECT_FALSE(rec.offMainThread);
  EXPECT_EQ(rec.headStatus, 200);
  EXPECT_EQ(rec.response->status, 200);
  EXPECT_EQ(rec.response->body, "こんにちは 駅");
  // Field names are looked up without regard to case, and a missing field reads as an empty
  // string.
  EXPECT_EQ(rec.response->header("x-velora"), "yes");
  EXPECT_EQ(rec.response->header("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(rec.response->header("X-Missing"), "");
  EXPECT_EQ(rec.response->headers, rec.headHeaders);
}

TEST_F(HttpTest, PostSendsTheBodyBytesAsTheyAre) {
  Recorder rec;
  http::Request r = request("/echo");
  r.method = "POST";
  static const char kBody[] = "FC=5000&message=日本語 100%\0end";
  // The explicit length keeps the NUL inside the body; building the string from the pointer alone
  // would stop there. The minus one drops the literal's own terminator.
  r.body = std::string(kBody, sizeof kBody - 1);
  // The line break in the X-Evil value would, if sent as it is, begin a second X-Token field. The
  // echoed token must still be "abc".
  r.headers = {{"X-Token", "abc"}, {"X-Evil", "a\r\nX-Token: injected"}};
  http::send(r, rec.callbacks());
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.response);
  EXPECT_EQ(rec.response->body, r.body);
  EXPECT_EQ(rec.response->header("X-Method"), "POST");
  // The request sets no Content-Type, so this is the client's default for a body.
  EXPECT_EQ(rec.response->header("X-Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(rec.response->header("X-Token"), "abc");
}

TEST_F(HttpTest, ErrorStatusStillCompletesWithItsBody) {
  Recorder rec;
  http::send(request("/fail"), rec.callbacks());
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.response);
  // An HTTP error status is still a reply; onError is for requests that got none.
  EXPECT_FALSE(rec.error);
  EXPECT_EQ(rec.response->status, 500);
  EXPECT_EQ(rec.response->body, "<html>boom</html>");
}

TEST_F(HttpTest, ProgressReportsContentLengthOrZero) {
  Recorder big;
  Recorder chunked;
  http::send(request("/big"), big.callbacks());
  http::send(request("/chunked"), chunked.callbacks());
  // Both requests are under way together. Waiting for the first also delivers callbacks of the
  // second, so the next wait may return at once.
  ASSERT_TRUE(big.waitForEnd());
  ASSERT_TRUE(chunked.waitForEnd());

  ASSERT_TRUE(big.response);
  ASSERT_FALSE(big.progress.empty());
  for (std::size_t i = 0; i < big.progress.size(); ++i) {
    EXPECT_EQ(big.progress[i].second, 300000u);
    if (i > 0) {
      // The count must grow strictly: a call that repeats the previous total fails here.
      EXPECT_GT(big.progress[i].first, big.progress[i - 1].first);
    }
  }
  EXPECT_EQ(big.progress.back().first, 300000u);
  EXPECT_EQ(big.response->body.size(), 300000u);

  ASSERT_TRUE(chunked.response);
  EXPECT_EQ(chunked.response->body, std::string(3000, 'c'));
  // A total of 0 means that the length is unknown; the received count is still exact.
  EXPECT_EQ(chunked.progress.back(), (std::pair<std::uint64_t, std::uint64_t>{3000, 0}));
}

TEST_F(HttpTest, FollowsRedirectsButNotForever) {
  Recorder rec;
  http::send(request("/old"), rec.callbacks());
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.response);
  EXPECT_EQ(rec.response->status, 200);
  EXPECT_EQ(rec.response->body, "こんにちは redirected");
  EXPECT_EQ(rec.response->header("X-Old"), "");  // only the final response's fields

  Recorder loop;
  // The route redirects to itself, so the request can end only through the client's own limit on
  // hops.
  http::send(request("/loop"), loop.callbacks());
  ASSERT_TRUE(loop.waitForEnd());
  ASSERT_TRUE(loop.error);
  EXPECT_EQ(loop.error->code, http::kHTTPTooManyRedirects);
}

// A caller that checks each hop sees every redirect's absolute address; a
// refused one is the reply, and the address it names is never asked.
TEST_F(HttpTest, RedirectHopsAreFollowedOnlyWhenTheCallerAllows) {
  server_.get("/offsite", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
    // Names the same server by another host name. A check on the address sees a different host,
    // yet the test needs no outside network.
    res.setRedirect("http://localhost:" + std::to_string(server_.port()) + "/hello?name=offsite");
  });
  // Shared with the callback, so the list lives as long as the request keeps a copy of it.
  auto asked = std::make_shared<std::vector<std::string>>();
  for (const bool allowLocalhost : {false, true}) {
    SCOPED_TRACE(allowLocalhost);
    asked->clear();
    for (const char* path : {"/old", "/offsite"}) {
      SCOPED_TRACE(path);
      http::Request r = request(path);
      r.allowRedirect = [asked, allowLocalhost](const std::string& url) {
        asked->push_back(url);
        return url.rfind("http://127.0.0.1:", 0) == 0 || (allowLocalhost && url.rfind("http://localhost:", 0) == 0);
      };
      Recorder rec;
      http::send(r, rec.callbacks());
      ASSERT_TRUE(rec.waitForEnd());
      ASSERT_TRUE(rec.response);
      if (std::string(path) == "/old" || allowLocalhost) {
        EXPECT_EQ(rec.response->status, 200);
        EXPECT_EQ(rec.response->body, std::string("こんにちは ") + (std::string(path) == "/old" ? "redirected" : "offsite"));
      } else {
        EXPECT_EQ(rec.response->status, 302) << "the refused redirect is the reply";
      }
    }
    // One question for each of the two paths, and the same two in both passes: the request's first
    // address is not asked about, and a refused hop is still reported.
    ASSERT_EQ(asked->size(), 2u);
    EXPECT_EQ((*asked)[0], server_.baseURL() + "/hello?name=redirected");
    EXPECT_EQ((*asked)[1], "http://localhost:" + std::to_string(server_.port()) + "/hello?name=offsite");
  }
  // Blocking fetches check their hops the same way.
  http::Request r = request("/offsite");
  r.allowRedirect = [](const std::string&) { return false; };
  auto [response, error] = http::fetchBlocking(r);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 302);
}

TEST_F(HttpTest, TimesOutWhenTheServerIsSilent) {
  Recorder rec;
  http::Request r = request("/silent");
  r.timeoutSeconds = 0.2;
  http::send(r, rec.callbacks());
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.error);
  EXPECT_EQ(rec.error->code, http::kTimedOut);
  // The server sent no head, so no response event comes before the error.
  EXPECT_EQ(rec.events, std::vector<std::string>{"error"});
}

TEST_F(HttpTest, TimeOutCountsIdleTimeNotTheWholeTransfer) {
  Recorder steady;
  http::Request r = request("/trickle");
  r.timeoutSeconds = 0.5;  // shorter than the whole transfer, longer than each gap
  http::send(r, steady.callbacks());
  ASSERT_TRUE(steady.waitForEnd());
  ASSERT_TRUE(steady.response) << steady.error->message;
  EXPECT_EQ(steady.response->body, std::string(kTrickleChunks, 't'));

  Recorder stalled;
  // One byte arrives, then two seconds of silence against a limit of half a second. The head and
  // the byte are reported first, and the error follows them.
  r = request("/stall");
  r.timeoutSeconds = 0.5;
  http::send(r, stalled.callbacks());
  ASSERT_TRUE(stalled.waitForEnd());
  ASSERT_TRUE(stalled.error);
  EXPECT_EQ(stalled.error->code, http::kTimedOut);
  EXPECT_EQ(stalled.events, (std::vector<std::string>{"response", "progress", "error"}));
}

TEST_F(HttpTest, CancelReportsCancelledOnceAndNothingElse) {
  Recorder rec;
  http::RequestId id = http::send(request("/slow"), rec.callbacks());
  http::cancel(id);
  ASSERT_TRUE(rec.waitForEnd());
  ASSERT_TRUE(rec.error);
  EXPECT_EQ(rec.error->code, http::kCancelled);
  // Give the server time to answer: the cancelled request stays silent.
  RunLoop::main().runUntil([] { return false; }, 1.0);
  EXPECT_EQ(rec.events, std::vector<std::string>{"error"});
  // This id has ended, and the next was not handed out to this test; neither call may produce
  // another event.
  http::cancel(id);  // harmless once ended
  http::cancel(987654321);
  RunLoop::main().drain();
  EXPECT_EQ(rec.events.size(), 1u);
}

// What a test does at its end: every request under way ends as cancelled
// and nothing of it is left to arrive later.
TEST_F(HttpTest, CancelAllEndsEveryRequestUnderWay) {
  Recorder first, second;
  http::send(request("/slow"), first.callbacks());
  http::send(request("/slow"), second.callbacks());
  // The result is the number of requests ended. The count in flight is down to zero before the
  // loop runs again.
  EXPECT_EQ(http::cancelAll(), 2u);
  EXPECT_EQ(http::inFlightCount(), 0u);
  ASSERT_TRUE(first.waitForEnd());
  ASSERT_TRUE(second.waitForEnd());
  for (const Recorder* rec : {&first, &second}) {
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code, http::kCancelled);
  }
  EXPECT_EQ(http::cancelAll(), 0u);
  RunLoop::main().runUntil([] { return false; }, 1.0);
  EXPECT_EQ(first.events, std::vector<std::string>{"error"});
  EXPECT_EQ(second.events, std::vector<std::string>{"error"});
}

// Requests given up with the process (between tests) never answer, even
// once the server does, and what their callbacks hold goes at once.
TEST_F(HttpTest, AbandonedRequestsStaySilentAndLetGoOfTheirCallbacks) {
  Recorder rec;
  // Stands for an object that a callback keeps alive. The weak pointer watches it without owning
  // it, so expired() tells when the last owner is gone.
  auto requester = std::make_shared<int>(1);
  const std::weak_ptr<int> held = requester;
  http::Callbacks callbacks = rec.callbacks();
  // Wraps the recorder's own callback and adds the shared pointer to its captures. After the reset
  // below, the callbacks are the sole owner, and they must be moved into send(): a copy left in
  // this test would keep the object alive and make the check fail.
  callbacks.onComplete = [requester, complete = callbacks.onComplete](http::Response r) { complete(std::move(r)); };
  requester.reset();
  http::send(request("/slow"), std::move(callbacks));
  http::abandonAll();
  // Checked before the loop runs, so the release cannot depend on a later turn of it.
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(http::inFlightCount(), 0u);
  RunLoop::main().runUntil([] { return false; }, 1.0);  // the server answers meanwhile
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(HttpTest, TransportErrorsUseThePlatformCodes) {
  // Starting and stopping a server yields a port on which nothing listens, so the connection is
  // refused at once instead of running into a time-out.
  tests::LoopbackServer closed;
  ASSERT_TRUE(closed.start());
  const std::string closedURL = closed.baseURL() + "/x";
  closed.stop();

  // The empty address and the one with a space in its host are malformed. The file and gopher
  // addresses are well formed, but the client does not take their schemes, which has a code of its
  // own.
  struct {
    std::string url;
    int code;
  } cases[] = {
      {closedURL, http::kCannotConnectToHost},
      {"", http::kBadURL},
      {"http://bad host/", http::kBadURL},
      {"file:///etc/passwd", http::kUnsupportedURL},
      {"gopher://127.0.0.1/", http::kUnsupportedURL},
  };
  for (const auto& c : cases) {
    Recorder rec;
    http::Request r;
    r.url = c.url;
    http::send(r, rec.callbacks());
    ASSERT_TRUE(rec.waitForEnd()) << c.url;
    ASSERT_TRUE(rec.error) << c.url;
    EXPECT_EQ(rec.error->code, c.code) << c.url << ": " << rec.error->message;
    EXPECT_EQ(rec.events, std::vector<std::string>{"error"});
  }
}

TEST_F(HttpTest, FetchBlockingWorksWithoutTheRunLoop) {
  // The call holds up the test thread, so the loop cannot run meanwhile; a client that needed it
  // would hang here.
  auto [response, error] = http::fetchBlocking(request("/hello?name=x"));
  ASSERT_TRUE(response) << error.message;
  EXPECT_EQ(response->body, "こんにちは x");

  http::Request slow = request("/silent");
  slow.timeoutSeconds = 0.2;
  auto [none, timeout] = http::fetchBlocking(slow);
  EXPECT_FALSE(none);
  EXPECT_EQ(timeout.code, http::kTimedOut);
}

// A server that answers one connection with the bytes given, whatever was
// asked, and closes it: heads no real server library would write.
class RawAnswer {
 public:
  explicit RawAnswer(std::string bytes) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port 0 lets the system pick a free port, and getsockname() reads it back. Listening starts
    // before the thread does, so a client can connect even if accept() has not been reached yet.
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd_, 1) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port_ = ntohs(addr.sin_port);
    }
    thread_ = std::thread([this, bytes = std::move(bytes)] {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string head;
      char buf[1024];
      // Reads up to the blank line that ends the request's head before answering. Closing a socket
      // with unread input can reset the connection and lose the answer on its way.
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
      }
      (void)send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      shutdown(c, SHUT_RDWR);
      close(c);
    });
  }
  ~RawAnswer() {
    // On Linux this wakes an accept() that is still waiting, so the thread ends even if no client
    // came and join() returns. The descriptor is closed after the join, because its number could
    // otherwise be reused while the thread still works with it.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(HttpHeaderReading, MalformedFieldsNeverCarryLineBreaksOrNamelessValues) {
  RawAnswer server(
      "HTTP/1.1 200 OK\r\n"
      "X-Folded: a\r\n"
      "  b\r\n"
      "\tc: d\r\n"
      "Set-Cookie: k=v\rInjected: yes\r\n"
      ": nameless\r\n"
      "Bad Name: spaced\r\n"
      "Content-Length: 2\r\n"
      "\r\n"
      "ok");
  http::Request request;
  request.url = server.url();
  auto [response, error] = http::fetchBlocking(request);
  ASSERT_TRUE(response) << error.message;
  // Continuation lines are joined with one space, even the one that looks like a field of its own.
  // The lone carriage return becomes a space, so "Injected" stays part of the cookie's value. The
  // field without a name and the one with a space in its name are dropped.
  const http::Headers expected = {{"X-Folded", "a b c: d"},
                                  {"Set-Cookie", "k=v Injected: yes"},
                                  {"Content-Length", "2"}};
  EXPECT_EQ(response->headers, expected);
  EXPECT_EQ(response->body, "ok");
}

}  // namespace
