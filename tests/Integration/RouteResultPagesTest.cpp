// The result screen makes a route page when the user can reach it (the one
// shown and its neighbours first, the others as the pager comes to them or
// while the main thread is idle), and writes the history and the last
// result after the first frame. A page made later must look and behave as
// one made at once, and the writes must land, in order, even when the app
// ends right after the reply or after a charge is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Archive.h"
#include "Base/Json.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDocManager.h"
#include "Model/VTTransitResultArchive.h"
#include "Network/VTNetworkRequestQueue.h"
#include "Render/FrameBuffer.h"
#include "RouteResultSupport.h"
#include "RouteSearch/VTTransitResultWriter.h"
#include "Sim/Simulator.h"
#include "UI/Window.h"

namespace {

constexpr int kPixelWidth = 640, kPixelHeight = 1136;

// The engine's reply for a search with many main routes.
std::string engineReply(const std::string& from, const std::string& to) {
  gateway::engine::Params p{{"FC", "100"}, {"SF", from}, {"ST", to}, {"DT", "20250602"},
                            {"TM", "0800"}, {"SR", "0"},  {"PN", "8"}};
  return gateway::engine::Engine::shared(gateway::defaultTimetablePath())->answer("100", p).value_or("");
}

// A result screen alone in a window of its own, as the network manager hands
// it a reply.
struct Screen {
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  std::shared_ptr<VTTransitResultController> screen = std::make_shared<VTTransitResultController>();
  std::shared_ptr<VTNetworkRequestQueue> request;

  Screen() {
    // A stored result without routes, so that loading the view sends nothing.
    screen->setResult(base::json::parse(R"({"trainDoc":{"~A":{"status":"0"}}})"));
    screen->setParams(base::Value::dictionary({{"FC", "100"}, {"SF", "20043"}, {"ST", "20142"}}));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    request = VTNetworkRequestQueue::getRequestQueueWithURLString("", screen, VTTransitResultController::kRequestIdentifier);
  }
  void reply(const std::string& body) { screen->httpResponse(body, request); }
  std::vector<std::uint8_t> frame() {
    window->layoutIfNeeded();
    render::FrameBuffer buffer(kPixelWidth, kPixelHeight, 2);
    buffer.draw(*window, ui::Color::white());
    const auto* bytes = buffer.data();
    return std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(buffer.stride()) * kPixelHeight);
  }
  // The frames of a swipe through every page, half a page a step (each
  // step shows parts of two pages), without letting the clock move.
  std::vector<std::vector<std::uint8_t>> swipeThrough() {
    std::vector<std::vector<std::uint8_t>> frames{frame()};
    const double end = static_cast<double>(screen->pageCount() - 1) * VTTransitResultController::kPageWidth;
    for (double x = VTTransitResultController::kPageWidth / 2; x <= end; x += VTTransitResultController::kPageWidth / 2) {
      screen->mainScrollView()->setContentOffset(ui::Point(x, 0), false);
      frames.push_back(frame());
    }
    return frames;
  }
};

class RouteResultPages : public RouteResult {
 protected:
  void SetUp() override {
    RouteResult::SetUp();
    sim::installRenderer();
  }
};

TEST_F(RouteResultPages, PagesMadeWhenReachedDrawAsPagesMadeAtOnce) {
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {{"engine, 東京 to 大阪空港", engineReply("20001", "20142")},
                        {"advice for all routes", fixture("route-suggestions.json")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.reply.empty());
    // One screen after the other, each in the key window of its time (the
    // status bar and the toasts are the key window's).
    struct Seen {
      std::vector<std::vector<std::uint8_t>> frames;
      std::size_t count = 0;
      bool lastMadeAtFirstFrame = false;
      bool suggestHidden = false;
      std::string title;
      int page = -1;
    };
    auto run = [&](bool atOnce) {
      Seen seen;
      Screen s;
      s.reply(c.reply);
      seen.count = s.screen->pageCount();
      if (atOnce) {
        EXPECT_EQ(s.screen->routeViewControllers().size(), seen.count);
      }
      seen.lastMadeAtFirstFrame = seen.count > 0 && s.screen->isPageMade(seen.count - 1);
      seen.suggestHidden = s.screen->suggestAllButton()->isHidden();
      seen.frames = s.swipeThrough();
      seen.title = s.screen->titleLabel()->text();
      seen.page = s.screen->pageControl()->currentPage();
      base::RunLoop::main().reset();
      return seen;
    };
    const Seen later = run(false);
    const Seen atOnce = run(true);
    ASSERT_GE(later.count, 4u);
    ASSERT_EQ(later.count, atOnce.count);
    // The reply made the last page only in the screen that made them all.
    EXPECT_FALSE(later.lastMadeAtFirstFrame);
    EXPECT_TRUE(atOnce.lastMadeAtFirstFrame);
    // The same suggestion button, pixels at every step of the swipe and titles.
    EXPECT_EQ(later.suggestHidden, atOnce.suggestHidden);
    ASSERT_EQ(later.frames.size(), atOnce.frames.size());
    for (std::size_t i = 0; i < later.frames.size(); ++i) {
      EXPECT_TRUE(later.frames[i] == atOnce.frames[i]) << "frame " << i << " of the swipe differs";
    }
    EXPECT_EQ(later.title, atOnce.title);
    EXPECT_EQ(later.page, static_cast<int>(later.count - 1));
    EXPECT_EQ(atOnce.page, later.page);
  }
}

// Pages not yet made come while the main thread is idle, in page order
// behind the pages already there, and a re-drawing starts over.
TEST_F(RouteResultPages, TheOtherPagesComeWhileTheMainThreadIsIdle) {
  Screen s;
  s.reply(engineReply("20001", "20142"));
  const std::size_t count = s.screen->pageCount();
  ASSERT_GE(count, 4u);
  EXPECT_FALSE(s.screen->isPageMade(3));
  base::RunLoop::main().advance(2);
  for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(s.screen->isPageMade(i)) << i;
  // The pager holds the page views in page order.
  std::vector<double> xs;
  for (const auto& v : s.screen->mainScrollView()->subviews()) {
    for (std::size_t i = 0; i < count; ++i) {
      if (s.screen->routeViewControllers()[i]->view() == v.get()) xs.push_back(v->frame().x());
    }
  }
  ASSERT_EQ(xs.size(), count);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

// Opened at a given page (a reopened last result), that page and its
// neighbours are there at once and the page shows the asked sub-route.
TEST_F(RouteResultPages, ADefaultPageIsMadeAndShown) {
  Screen s;
  s.screen->setDefaultRouteId(2);
  s.reply(engineReply("20001", "20142"));
  ASSERT_GE(s.screen->pageCount(), 5u);
  for (std::size_t i : {0u, 1u, 2u, 3u}) EXPECT_TRUE(s.screen->isPageMade(i)) << i;
  EXPECT_FALSE(s.screen->isPageMade(s.screen->pageCount() - 1));
  EXPECT_EQ(s.screen->defaultRouteId(), 0);
  base::RunLoop::main().advance(1);
  ASSERT_NE(s.screen->currentViewController(), nullptr);
  EXPECT_EQ(s.screen->currentViewController()->routeId(), 2);
}

// The history entry and the last result are written after the reply's
// first frame, and an end of the app right after the reply still keeps both.
TEST_F(RouteResultPages, TheWritesOfAReplyLandAfterItsFrameAndSurviveAnEndRightAfterIt) {
  launch();
  Screen s;
  const std::string body = engineReply("20001", "20142");
  s.reply(body);
  const std::string file = base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kLastResultFile);
  EXPECT_TRUE(VTTransitResultWriter::sharedManager().hasPending());
  // The process ends before the run loop turns again.
  ui::Application::shared().delegate()->applicationWillTerminate(ui::Application::shared());
  EXPECT_FALSE(VTTransitResultWriter::sharedManager().hasPending());
  const base::Value last = base::archive::readFile(file);
  EXPECT_TRUE(VTTransitResultArchive(last).result() == s.screen->result());
  EXPECT_EQ(VTMyDataManager::sharedManager().transitResultHistoryArray().size(), 1u);

  // A second reply on the same screen, then the app goes to the background:
  // the file holds the newer document, and its history entry replaced the
  // first (the same request), as it would in the reply's own turn.
  s.reply(engineReply("20001", "20015"));
  ASSERT_FALSE(s.screen->result() == VTTransitResultArchive(last).result());
  ui::Application::shared().enterBackground();
  EXPECT_TRUE(VTTransitResultArchive(base::archive::readFile(file)).result() == s.screen->result());
  EXPECT_EQ(VTMyDataManager::sharedManager().transitResultHistoryArray().size(), 1u);
}

}  // namespace
