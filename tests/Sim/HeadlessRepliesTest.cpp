// The headless runner's `wait` on a virtual clock also waits, in real time and
// capped, for the replies of requests in flight: what a tap asked the
// gateway for is on screen after `wait`.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Sim/ScriptRunner.h"
#include "Support/LoopbackServer.h"
#include "Support/ReplyGate.h"

namespace {

// A screen whose tap asks a slow server; the reply lands in `shown`.
class AskingDevice : public sim::Device {
 public:
  explicit AskingDevice(std::string url) : url_(std::move(url)) {}
  std::vector<std::string> shown;

  void touchEnded(ui::Point) override {
    base::http::Request r;
    r.url = url_;
    base::http::Callbacks cb;
    cb.onComplete = [this](base::http::Response response) { shown.push_back(response.body); };
    base::http::send(std::move(r), std::move(cb));
  }
  ui::View* screenView() override { return nullptr; }
  void touchBegan(ui::Point) override {}
  void touchMoved(ui::Point) override {}
  std::optional<ui::Point> findText(const std::string&) override { return std::nullopt; }
  void typeText(const std::string&) override {}
  void deleteBackward() override {}
  void returnKey() override {}
  void setOrientation(sim::Orientation) override {}
  sim::Orientation orientation() const override { return sim::Orientation::Portrait; }
  void shake() override {}
  void enterBackground() override {}
  void enterForeground() override {}
  bool isInBackground() const override { return false; }
  void openURL(const std::string&) override {}

 private:
  std::string url_;
};

class HeadlessReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    base::RunLoop::main().bindToCurrentThread();
    base::useVirtualClock(base::Date(1'700'000'000));
    server.get("/slow", [](const tests::HttpRequest& req, tests::HttpResponse& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.param("ms"))));
      res.setContent("経路が見つかりました", "text/plain");
    });
    // A reply that is still on its way for as long as a test needs it to be,
    // however slowly a loaded machine runs the test meanwhile.
    server.get("/held", [this](const tests::HttpRequest&, tests::HttpResponse& res) {
      held_.wait();
      res.setContent("経路が見つかりました", "text/plain");
    });
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    // Let any reply still on its way land before the next test.
    releaseHeldReply();
    sim::ScriptRunner::awaitReplies(sim::ScriptRunner::kReplyWaitSeconds);
    base::RunLoop::main().reset();
    base::setClock(nullptr);
  }
  AskingDevice& device(int ms) {
    device_ = std::make_unique<AskingDevice>(server.baseURL() + "/slow?ms=" + std::to_string(ms));
    return *device_;
  }
  AskingDevice& deviceWithAHeldReply() {
    device_ = std::make_unique<AskingDevice>(server.baseURL() + "/held");
    return *device_;
  }
  void releaseHeldReply() { held_.open(); }
  tests::ReplyGate held_;
  tests::LoopbackServer server;
  // Outlives TearDown, where replies still on their way land.
  std::unique_ptr<AskingDevice> device_;
};

TEST_F(HeadlessReplies, WaitShowsTheReplyOfWhatTheTapAsked) {
  AskingDevice& device = this->device(300);
  auto runner = sim::ScriptRunner::headless(device, [](const std::string&) { return true; });
  ASSERT_TRUE(runner.run(sim::parseScript("tap 10 10\nwait 1")));
  EXPECT_EQ(device.shown, (std::vector<std::string>{"経路が見つかりました"}));
}

TEST_F(HeadlessReplies, WithoutWaitingTheVirtualSecondPassesBeforeTheReply) {
  AskingDevice& device = deviceWithAHeldReply();
  sim::ScriptRunner runner(
      device,
      [](double s) {
        base::RunLoop::main().drain();
        base::RunLoop::main().advance(s);
      },
      [](const std::string&) { return true; });
  ASSERT_TRUE(runner.run(sim::parseScript("tap 10 10\nwait 1")));
  EXPECT_TRUE(device.shown.empty());
  releaseHeldReply();
}

TEST_F(HeadlessReplies, TheWaitForRepliesIsCapped) {
  AskingDevice& device = deviceWithAHeldReply();
  device.touchEnded(ui::Point(0, 0));
  // The reply is held far longer than the cap: the wait gives up without it.
  EXPECT_FALSE(sim::ScriptRunner::awaitReplies(0.2));
  EXPECT_TRUE(device.shown.empty());
  releaseHeldReply();
  EXPECT_TRUE(sim::ScriptRunner::awaitReplies(sim::ScriptRunner::kReplyWaitSeconds));
  EXPECT_EQ(device.shown.size(), 1u);
}

}  // namespace
