/*
 * Runs the image downloader against a loopback HTTP server and checks sharing of transfers,
 * refusals, limits and what happens when the downloader goes away. Each ask hands over a
 * completion that fills an Outcome, and wait() runs the main loop until the given outcomes are
 * done. The server's handlers are set up before it starts, each path standing for one kind of
 * reply. The size limit and time-out belong to the downloader, so they apply to its later asks
 * too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Base/RunLoop.h"
#include "Services/ImageDownloader.h"
#include "Support/LoopbackServer.h"
#include "Support/ReplyGate.h"

namespace {

// The completion writes through this, so an Outcome has to outlive the download or the downloader
// that would answer it.
struct Outcome {
  bool done = false;
  std::optional<std::string> bytes;
  std::optional<svc::Error> error;
  std::thread::id thread;
  svc::ImageDownloader::Completion completion() {
    return [this](const std::optional<std::string>& b, const std::optional<svc::Error>& e) {
      done = true;
      bytes = b;
      error = e;
      thread = std::this_thread::get_id();
    };
  }
};

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.get("/icon.png", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
      ++hits_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // keeps the transfer open for joiners
      // 8 signature bytes and 100 filler bytes make the 108 the test expects, well under the limit
      // of 1000 set below.
      res.setContent(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x'), "image/png");
    });
    server_.get("/big.png", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      // 5000 bytes are five times the limit, so this reply ends as too large although the server
      // sends it in full.
      res.setContent(std::string(5000, 'x'), "image/png");
    });
    server_.get("/missing.png", [](const tests::HttpRequest&, tests::HttpResponse& res) { res.status = 404; });
    // Silent until the test ends, however late a loaded machine runs the
    // downloader's time-out.
    server_.get("/slow.png", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
      slow_.wait();
      res.setContent("late", "image/png");
    });
    ASSERT_TRUE(server_.start());
    downloader_.setMaxBytes(1000);
  }
  // Runs before the members are destroyed, so a /slow.png handler still waiting is let go before
  // the server is taken down.
  void TearDown() override { slow_.open(); }
  void wait(const std::vector<Outcome*>& outcomes) {
    // Gives up after 10 seconds without failing the test itself, so callers check the outcomes
    // afterwards.
    base::RunLoop::main().runUntil(
        [&] {
          for (auto* o : outcomes)
            if (!o->done) return false;
          return true;
        },
        10);
  }
  // Members are destroyed in reverse order: the downloader first, then the server, and last the
  // gate that one of the server's handlers waits on.
  tests::ReplyGate slow_;
  tests::LoopbackServer server_;
  std::atomic<int> hits_{0};
  svc::ImageDownloader downloader_;
};

TEST_F(ImageDownloaderTest, ConcurrentAsksShareOneTransfer) {
  Outcome a, b, c;
  std::string url = server_.baseURL() + "/icon.png";
  downloader_.download(url, a.completion());
  downloader_.download(url, b.completion());
  downloader_.download(url, c.completion());
  // Counted before the loop runs, while the transfer is still held: the second and third asks
  // joined the first.
  EXPECT_EQ(downloader_.activeTransfers(), 1u);
  wait({&a, &b, &c});
  EXPECT_EQ(hits_, 1);
  for (auto* o : {&a, &b, &c}) {
    ASSERT_TRUE(o->bytes);
    EXPECT_EQ(o->bytes->size(), 108u);
    EXPECT_EQ(o->thread, std::this_thread::get_id()) << "answers on the main loop";
  }
  // Once finished, a new ask makes a new transfer.
  Outcome d;
  downloader_.download(url, d.completion());
  wait({&d});
  // The second hit shows that the finished bytes are not kept for later asks.
  EXPECT_EQ(hits_, 2);
  EXPECT_EQ(downloader_.activeTransfers(), 0u);
}

TEST_F(ImageDownloaderTest, RefusalsAndFailures) {
  struct Case {
    std::string url;
    int code;
    // Short only where the time-out is the point: on a slow machine (or under
    // a sanitizer) a short one would end the other transfers before their
    // answer is read.
    double timeout = 30;
  } cases[] = {
      {"file:///etc/passwd", svc::kImageDownloadUnsupportedURL},
      {"ftp://127.0.0.1/icon.png", svc::kImageDownloadUnsupportedURL},
      {"not a url", svc::kImageDownloadBadURL},
      {"", svc::kImageDownloadBadURL},
      {server_.baseURL() + "/big.png", svc::kImageDownloadTooLarge},
      {server_.baseURL() + "/missing.png", svc::kImageDownloadBadServerResponse},
      {server_.baseURL() + "/slow.png", -1001, 0.3},
  };
  for (const auto& c : cases) {
    // Set in every round because all cases use the same downloader. Only /slow.png gets 0.3
    // seconds, and so ends with the time-out code -1001.
    downloader_.setTimeoutSeconds(c.timeout);
    Outcome o;
    downloader_.download(c.url, o.completion());
    // Holds also for addresses refused without any transfer, so a caller can finish its own set-up
    // before the completion runs.
    EXPECT_FALSE(o.done) << "never answered inside the call";
    wait({&o});
    ASSERT_TRUE(o.done) << c.url;
    EXPECT_FALSE(o.bytes) << c.url;
    ASSERT_TRUE(o.error) << c.url;
    EXPECT_EQ(o.error->code, c.code) << c.url;
  }
}

TEST_F(ImageDownloaderTest, DownloaderGoneBeforeTheAnswerTellsNobody) {
  Outcome o;
  {
    svc::ImageDownloader shortLived;
    shortLived.download(server_.baseURL() + "/icon.png", o.completion());
  }
  // The condition is never true, so the loop runs for the whole 0.3 seconds. That is longer than
  // the 50 ms the server holds the reply, which gives a stray answer time to show up.
  base::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(o.done);
}

}  // namespace
