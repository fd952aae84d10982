/*
 * Drives banner views through loading, tapping and closing, and checks which delegate calls come
 * out and in what order. A test picks the outcome through the static settings of AdBannerControl,
 * or points them at a loopback HTTP server, then sets a delegate and a unit and loads. The answer
 * arrives only when the main run loop is turned, so each test runs the loop before it reads the
 * recorded calls. The settings and the loop are shared by the whole process and are put back after
 * every test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Base/RunLoop.h"
#include "Services/AdBannerControl.h"
#include "Services/AdBannerView.h"
#include "Support/LoopbackServer.h"

namespace {

using svc::AdBannerControl;
using svc::AdBannerView;

// Keeps the calls in the order they arrive, so a test can compare the whole sequence and catch an
// extra or repeated call. A lastError of -1 means no failure was reported.
struct Screen : svc::AdBannerViewDelegate {
  std::vector<std::string> calls;
  int lastError = -1;
  void adViewDidReceiveAd(AdBannerView&) override { calls.push_back("receive"); }
  void didFailToReceiveAdWithError(AdBannerView&, const svc::Error& e) override {
    calls.push_back("fail");
    lastError = e.code;
  }
  void adViewWillPresentScreen(AdBannerView&) override { calls.push_back("present"); }
  void adViewDidDismissScreen(AdBannerView&) override { calls.push_back("dismiss"); }
  void adViewWillLeaveApplication(AdBannerView&) override { calls.push_back("leave"); }
};

class AdBannerViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AdBannerControl::setMode(AdBannerControl::Mode::Network);
    AdBannerControl::setBaseURL("");
    base::RunLoop::main().reset();
  }
};

TEST_F(AdBannerViewTest, DoubleSucceedsOrFailsOnCommandAlwaysLater) {
  struct Case {
    AdBannerControl::Mode mode;
    std::string unit;
    std::vector<std::string> calls;
    bool hasAd;
  } cases[] = {
      {AdBannerControl::Mode::Succeed, "/1234/velora/transit_top", {"receive"}, true},
      {AdBannerControl::Mode::Fail, "/1234/velora/transit_top", {"fail"}, false},
      {AdBannerControl::Mode::Succeed, "", {"fail"}, false},  // no unit: an invalid request
  };
  for (const auto& c : cases) {
    AdBannerControl::setMode(c.mode);
    auto view = std::make_shared<AdBannerView>(svc::kAdSizeMediumRectangle, ui::Point{10, 20});
    EXPECT_EQ(view->frame().size.height, 250);
    Screen screen;
    view->setDelegate(&screen);
    view->setAdUnitID(c.unit);
    view->loadRequest(svc::AdRequest::request());
    // Nothing may be reported from inside loadRequest itself: the caller hears the result only
    // once the loop runs.
    EXPECT_TRUE(screen.calls.empty());
    base::RunLoop::main().drain();
    EXPECT_EQ(screen.calls, c.calls) << c.unit;
    EXPECT_EQ(view->hasAd(), c.hasAd);
  }
}

TEST_F(AdBannerViewTest, FullScreenPageAndLeavingTheApp) {
  AdBannerControl::setMode(AdBannerControl::Mode::Succeed);
  AdBannerView view;
  Screen screen;
  view.setDelegate(&screen);
  view.tapBanner();  // nothing to tap yet
  view.setAdUnitID("/1234/velora/settings_top");
  view.loadRequest(svc::AdRequest::request());
  base::RunLoop::main().drain();
  view.tapBanner();
  view.tapBanner();  // already open
  view.closeAdScreen();
  view.closeAdScreen();
  view.leaveApplication();
  // Six taps, closes and leaves give three calls after the load: the tap before the ad, the second
  // tap and the second close add nothing.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"receive", "present", "dismiss", "leave"}));
}

TEST_F(AdBannerViewTest, GoneViewOrNewerLoadGetsNoStaleAnswer) {
  AdBannerControl::setMode(AdBannerControl::Mode::Fail);
  Screen screen;
  {
    // The view dies with its answer still pending, while the delegate lives on to show whether a
    // late call gets through.
    AdBannerView gone;
    gone.setDelegate(&screen);
    gone.setAdUnitID("/1/x");
    gone.loadRequest(svc::AdRequest::request());
  }
  base::RunLoop::main().drain();
  EXPECT_TRUE(screen.calls.empty());

  AdBannerView view;
  view.setDelegate(&screen);
  view.setAdUnitID("/1/x");
  view.loadRequest(svc::AdRequest::request());
  // The mode changes between the loads so that the answers differ: a stale first one would show up
  // as a fail beside the receive. The load count still includes the replaced request.
  AdBannerControl::setMode(AdBannerControl::Mode::Succeed);
  view.loadRequest(svc::AdRequest::request());
  base::RunLoop::main().drain();
  EXPECT_EQ(screen.calls, std::vector<std::string>{"receive"});
  EXPECT_EQ(view.loadCount(), 2);
}

TEST_F(AdBannerViewTest, LoadsTheCreativeWithItsTargetingFromTheAdHost) {
  std::string seenUnit, seenSize, seenStation, seenHostileKey;
  // Made after what its handler fills in, so that it stops before that goes.
  tests::LoopbackServer server;
  // Each targeting pair arrives as a parameter named t_ plus its key, so 22828 is read as t_22828.
  // The key a&size=1x1 must arrive escaped as one name; sent raw, it would split into t_a and a
  // second size.
  server.get("/ads/banner", [&](const tests::HttpRequest& req, tests::HttpResponse& res) {
    seenUnit = req.param("unit");
    seenSize = req.param("size");
    seenStation = req.param("t_22828");
    seenHostileKey = req.param("t_a&size=1x1");
    if (seenUnit == "/1234/none") {
      res.status = 204;
      return;
    }
    if (seenUnit == "/1234/html") {
      res.setContent("<html>", "text/html");
      return;
    }
    // Only the eight-byte PNG signature is real and the rest is filler, so a receive here does not
    // depend on a picture that can be decoded.
    res.setContent(std::string("\x89PNG\r\n\x1a\n", 8) + "rest", "image/png");
  });
  ASSERT_TRUE(server.start());
  AdBannerControl::setBaseURL(server.baseURL());
  struct Case {
    const char* unit;
    std::vector<std::string> calls;
    int error;
  } cases[] = {
      {"/1234/velora/timetable_top", {"receive"}, -1},
      {"/1234/none", {"fail"}, svc::kAdErrorNoFill},
      {"/1234/html", {"fail"}, svc::kAdErrorServer},
  };
  for (const auto& c : cases) {
    AdBannerView view;
    Screen screen;
    view.setDelegate(&screen);
    view.setAdUnitID(c.unit);
    auto request = svc::AdRequest::request();
    request.setCustomTargeting({{"22828", "station"}, {"a&size=1x1", "x"}});
    view.loadRequest(request);
    // The reply comes over a socket, so draining the loop once could finish too early. The wait
    // ends at the first call or at the limit, and a missing answer then fails the comparison below
    // instead of hanging.
    base::RunLoop::main().runUntil([&] { return !screen.calls.empty(); }, 5);
    EXPECT_EQ(screen.calls, c.calls) << c.unit;
    EXPECT_EQ(screen.lastError, c.error) << c.unit;
    EXPECT_EQ(seenUnit, c.unit);
    // The view was made without a size, so this is the default banner's width and height.
    EXPECT_EQ(seenSize, "320x50");
    EXPECT_EQ(seenStation, "station");
    EXPECT_EQ(seenHostileKey, "x") << "a targeting key cannot add parameters";
  }
}

}  // namespace
