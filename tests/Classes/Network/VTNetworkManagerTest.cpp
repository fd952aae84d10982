#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Network/VTNetworkManager.h"
#include "UI/Application.h"
#include "Support/FinishRequests.h"
#include "Support/LoopbackServer.h"
#include "Support/ReplyGate.h"

namespace {

struct Event {
  std::string kind;  // "response", "error", "progress"
  std::string identifier;
  std::string body;
  int code = 0;
  std::uint64_t bytes = 0, maxBytes = 0;
};

class Recorder : public VTNetworkManagerDelegate {
 public:
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override {
    events.push_back({"response", request->identifier, body});
    if (onResponse) onResponse(request);
  }
  void httpResponseError(const base::http::Error& error,
                         const std::shared_ptr<VTNetworkRequestQueue>& request) override {
    events.push_back({"error", request->identifier, "", error.code});
  }
  void httpReceiveDataBytes(std::uint64_t bytes, std::uint64_t maxBytes,
                            const std::shared_ptr<VTNetworkRequestQueue>& request) override {
    events.push_back({"progress", request->identifier, "", 0, bytes, maxBytes});
  }
  std::vector<Event> finals() const {
    std::vector<Event> out;
    for (const auto& e : events) {
      if (e.kind != "progress") out.push_back(e);
    }
    return out;
  }
  std::vector<Event> events;
  std::function<void(const std::shared_ptr<VTNetworkRequestQueue>&)> onResponse;
};

class NetworkManager : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.get("/echo/(.*)", [this](const tests::HttpRequest& req, tests::HttpResponse& res) {
      std::lock_guard<std::mutex> g(mu_);
      received_.push_back(req.target);
      res.setContent(req.matches[1], "text/plain");
    });
    server_.post("/post", [this](const tests::HttpRequest& req, tests::HttpResponse& res) {
      std::lock_guard<std::mutex> g(mu_);
      received_.push_back(req.body);
      res.setContent("ok", "text/plain");
    });
    server_.get("/fail", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.status = 500;
      res.setContent("<html>Internal Server Error</html>", "text/html");
    });
    server_.get("/xlength", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setHeader("Xcontent-Length", "2048");
      res.setChunkedContentProvider("application/octet-stream", [](size_t offset, tests::DataSink& sink) {
        if (offset == 0) {
          std::string chunk(2048, 'x');
          sink.write(chunk.data(), chunk.size());
        } else {
          sink.done();
        }
        return true;
      });
    });
    server_.get("/nolength", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setChunkedContentProvider("application/octet-stream", [](size_t offset, tests::DataSink& sink) {
        if (offset == 0) {
          sink.write("abc", 3);
        } else {
          sink.done();
        }
        return true;
      });
    });
    // Answers only once released (or after five seconds).
    server_.get("/held", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
      held_.wait(std::chrono::seconds(5));
      res.setContent("held", "text/plain");
    });
    ASSERT_TRUE(server_.start());
  }
  void TearDown() override {
    held_.open();
    // What a test left under way ends here, while the server and what its
    // callbacks use are still there.
    tests::finishRequests();
  }

  std::vector<std::string> received() {
    std::lock_guard<std::mutex> g(mu_);
    return received_;
  }
  bool waitFor(const std::function<bool()>& pred) { return base::RunLoop::main().runUntil(pred, 10); }
  std::string url(const std::string& path) { return server_.baseURL() + path; }

  std::mutex mu_;
  tests::ReplyGate held_;
  std::vector<std::string> received_;
  // Made after what its handlers use, so that it stops before that goes.
  tests::LoopbackServer server_;
};

TEST_F(NetworkManager, RunsOneAtATimeInQueueOrder) {
  auto recorder = std::make_shared<Recorder>();
  auto manager = VTNetworkManager::create();
  // Held by the callback: an answer that comes after the test ended lands there.
  auto receivedAtCallback = std::make_shared<std::vector<std::size_t>>();
  recorder->onResponse = [this, receivedAtCallback](const std::shared_ptr<VTNetworkRequestQueue>&) {
    receivedAtCallback->push_back(received().size());
  };
  auto first = VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/one"), recorder, "first");
  auto second = VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/two"), recorder, "second");
  manager->setHttpRequestQueue(first).setHttpRequestQueue(second).setHttpRequestQueue(first);
  EXPECT_EQ(manager->queueCount(), 2u);
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  manager->requestStart();
  EXPECT_TRUE(manager->isConnection());
  EXPECT_TRUE(VTNetworkManager::isNetworkActivityVisible());
  EXPECT_TRUE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  manager->requestStart();  // under way: nothing changes
  EXPECT_EQ(manager->queueCount(), 2u);
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 2; }));
  auto finals = recorder->finals();
  EXPECT_EQ(finals[0].identifier, "first");
  EXPECT_EQ(finals[0].body, "one");
  EXPECT_EQ(finals[1].identifier, "second");
  EXPECT_EQ(finals[1].body, "two");
  // The second request reached the server only after the first callback returned.
  EXPECT_EQ(*receivedAtCallback, (std::vector<std::size_t>{1, 2}));
  EXPECT_FALSE(manager->isConnection());
  EXPECT_EQ(manager->queueCount(), 0u);
  EXPECT_FALSE(VTNetworkManager::isNetworkActivityVisible());
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

// The indicator shows while any manager runs: the first to finish does not
// hide it while another is still under way.
TEST_F(NetworkManager, ActivityIndicatorFollowsEveryRunningManager) {
  auto recorder = std::make_shared<Recorder>();
  auto slow = VTNetworkManager::create(), quick = VTNetworkManager::create();
  slow->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/held"), recorder, "slow"));
  quick->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/q"), recorder, "quick"));
  slow->requestStart();
  quick->requestStart();
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 1; }));
  EXPECT_EQ(recorder->finals()[0].identifier, "quick");
  EXPECT_TRUE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  held_.open();
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 2; }));
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

// A connection the platform cancels (code -999) reaches no requester; its
// request leaves the queue and the next one runs.
TEST_F(NetworkManager, CancelledRequestReachesNobodyAndQueueGoesOn) {
  auto recorder = std::make_shared<Recorder>();
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/held"), recorder, "held"));
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/next"), recorder, "next"));
  manager->requestStart();
  manager->cancelConnectionForTesting();
  ASSERT_TRUE(waitFor([&] { return !recorder->finals().empty(); }));
  ASSERT_TRUE(waitFor([&] { return !manager->isConnection(); }));
  auto finals = recorder->finals();
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals[0].kind, "response");
  EXPECT_EQ(finals[0].identifier, "next");
  EXPECT_EQ(manager->error().code, base::http::kCancelled);
  EXPECT_EQ(manager->queueCount(), 0u);
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_F(NetworkManager, RequestQueuedFromCallbackStartsAfterwards) {
  auto recorder = std::make_shared<Recorder>();
  auto& manager = VTNetworkManager::sharedManager();
  // Nothing of the test's frame: an answer may come after it ended.
  recorder->onResponse = [this, shared = &manager, weak = std::weak_ptr<Recorder>(recorder)](
                             const std::shared_ptr<VTNetworkRequestQueue>& request) {
    if (request->identifier != "first") return;
    shared->setHttpRequestQueue(
        VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/next"), weak.lock(), "next"));
    shared->requestStart();
  };
  manager.setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/a"), recorder, "first"));
  manager.requestStart();
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 2; }));
  EXPECT_EQ(recorder->finals()[1].body, "next");
}

TEST_F(NetworkManager, AnyStatusIsAReply) {
  auto recorder = std::make_shared<Recorder>();
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/fail"), recorder, "f"));
  manager->requestStart();
  ASSERT_TRUE(waitFor([&] { return !recorder->finals().empty(); }));
  EXPECT_EQ(recorder->finals()[0].kind, "response");
  EXPECT_EQ(recorder->finals()[0].body, "<html>Internal Server Error</html>");
}

TEST_F(NetworkManager, ExpectedLengthFromFallbackHeader) {
  struct Case {
    const char* path;
    std::uint64_t expected;
  } cases[] = {{"/xlength", 2048}, {"/nolength", 0}};
  for (const auto& c : cases) {
    auto recorder = std::make_shared<Recorder>();
    auto manager = VTNetworkManager::create();
    manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url(c.path), recorder, c.path));
    manager->requestStart();
    ASSERT_TRUE(waitFor([&] { return !recorder->finals().empty(); }));
    std::vector<Event> progress;
    for (const auto& e : recorder->events) {
      if (e.kind == "progress") progress.push_back(e);
    }
    ASSERT_FALSE(progress.empty()) << c.path;
    EXPECT_EQ(progress.back().maxBytes, c.expected) << c.path;
    EXPECT_EQ(recorder->events.back().kind, "response");
  }
}

TEST_F(NetworkManager, FailureReportedThenQueueGoesOn) {
  // A port nothing listens on: bind a server, note its port, stop it.
  tests::LoopbackServer closed;
  ASSERT_TRUE(closed.start());
  std::string deadURL = closed.baseURL() + "/x";
  closed.stop();

  auto recorder = std::make_shared<Recorder>();
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(deadURL, recorder, "dead"));
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/alive"), recorder, "alive"));
  manager->requestStart();
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 2; }));
  auto finals = recorder->finals();
  EXPECT_EQ(finals[0].kind, "error");
  EXPECT_EQ(finals[0].identifier, "dead");
  EXPECT_NE(finals[0].code, 0);
  EXPECT_EQ(finals[1].kind, "response");
  EXPECT_EQ(finals[1].body, "alive");
  EXPECT_NE(manager->error().code, 0);
}

TEST_F(NetworkManager, JapaneseEscapedInUrlButNotInPostBody) {
  auto recorder = std::make_shared<Recorder>();
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/x?name=東京 駅&v=%26"), recorder, "get"));
  manager->setHttpRequestQueue(
      VTNetworkRequestQueue::getRequestQueueWithURLString(url("/post"), 1, "message=東京&x=1", recorder, "post"));
  manager->requestStart();
  ASSERT_TRUE(waitFor([&] { return recorder->finals().size() == 2; }));
  auto got = received();
  ASSERT_EQ(got.size(), 2u);
  // Non-ASCII and blanks escaped once; an existing escape kept as it is.
  EXPECT_EQ(got[0], "/echo/x?name=%E6%9D%B1%E4%BA%AC%20%E9%A7%85&v=%26");
  EXPECT_EQ(got[1], "message=東京&x=1");
}

TEST_F(NetworkManager, PrivateManagerOutlivesItsOwner) {
  auto recorder = std::make_shared<Recorder>();
  std::weak_ptr<VTNetworkManager> weak;
  {
    auto manager = VTNetworkManager::create();
    weak = manager;
    manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url("/echo/kept"), recorder, "k"));
    manager->requestStart();
  }
  EXPECT_FALSE(weak.expired());
  ASSERT_TRUE(waitFor([&] { return !recorder->finals().empty(); }));
  EXPECT_EQ(recorder->finals()[0].body, "kept");
  // Once idle it lets itself go (and the requester with it).
  base::RunLoop::main().runUntil([&] { return weak.expired(); }, 2);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(recorder.use_count(), 1);
}

// A request given up unanswered (its reply dropped with the run loop's
// queued work, or abandoned while under way, as at the end of a process)
// lets go of its manager and requester: nothing stays alive waiting for an
// answer that will never come. The answered case runs several times, each
// looking the moment the request is no longer in flight: the transfer's
// thread must have let go of the callbacks by then (they hold the app's
// objects, which go on the main thread only).
TEST_F(NetworkManager, AGivenUpRequestLetsGoOfItsManagerAndRequester) {
  struct Case {
    const char* what;
    const char* path;
    bool answeredFirst;  // the reply is queued on the loop when given up
  };
  std::vector<Case> cases(20, Case{"reply dropped from the loop", "/echo/late", true});
  cases.push_back(Case{"request abandoned under way", "/held", false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<VTNetworkManager> weak;
    {
      auto manager = VTNetworkManager::create();
      weak = manager;
      manager->setHttpRequestQueue(VTNetworkRequestQueue::getRequestQueueWithURLString(url(c.path), recorder, "g"));
      manager->requestStart();
    }
    if (c.answeredFirst) {
      // Waits in real time without running the loop: the reply is posted, not delivered.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (base::http::inFlightCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
      ASSERT_EQ(base::http::inFlightCount(), 0u);
    }
    base::http::abandonAll();
    base::RunLoop::main().reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(recorder.use_count(), 1);
    EXPECT_TRUE(recorder->events.empty());
  }
}

}  // namespace
