// Every text of the screens whole: a user's walk through the application from
// the tabs down, on the installed faces' metrics (what the running app
// measures with) and the local gateway's replies, with the text-fit check
// after every step and through every scroll position of the long lists.
// A cut that the layout itself asks for is listed in kExpectedCuts with its
// reason; any other cut, clip or overlap fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/TextFit.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"

namespace {

// A cut the layout asks for: the text (or its start) and why it may be cut.
struct ExpectedCut {
  ui::TextFitIssue::Kind kind;
  const char* text;  // the issue's text starts with this
  const char* reason;
};

using K = ui::TextFitIssue::Kind;

// None of the visited screens asks for a cut yet: an entry goes here, with
// its reason, when a screen's layout does (a long station name cut at its
// label, for one).
const std::vector<ExpectedCut> kExpectedCuts = {};

bool expected(const ui::TextFitIssue& issue) {
  return std::any_of(kExpectedCuts.begin(), kExpectedCuts.end(), [&](const ExpectedCut& e) {
    return e.kind == issue.kind && std::string_view(issue.text).starts_with(e.text);
  });
}

class TextFitSweep : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  }

  VTAppDelegate& start() {
    VTAppDelegate& d = launch();
    for (const auto& guide : VTGuideFunction::kGuides) base::UserDefaults::standard().set(guide.key, base::Value(false));
    return d;
  }

  // Checks the screen as it stands, then every scroll position of its
  // scroll views that reach past their frames.
  void check(const std::string& where) {
    ui::Window& window = *app->window();
    window.layoutIfNeeded();
    record(where);
    std::vector<ui::ScrollView*> scrolls;
    collectScrolls(window, scrolls);
    for (ui::ScrollView* s : scrolls) {
      const ui::Point start = s->contentOffset();
      const double page = std::max(40.0, s->bounds().height() - 40);
      const double end = s->contentSize().height + s->contentInset().bottom - s->bounds().height();
      for (double y = -s->contentInset().top; y < end + page; y += page) {
        s->setContentOffset(ui::Point(start.x, std::min(y, std::max(end, -s->contentInset().top))), false);
        window.layoutIfNeeded();
        record(where + " scrolled to " + std::to_string(static_cast<int>(y)));
      }
      s->setContentOffset(start, false);
      window.layoutIfNeeded();
    }
  }
  void record(const std::string& where) {
    for (const ui::TextFitIssue& issue : ui::checkTextFit(*app->window())) {
      if (expected(issue)) continue;
      std::string d = ui::describe(issue);
      if (seen.insert(d).second) found.push_back(where + ": " + d);
    }
  }
  static void collectScrolls(ui::View& v, std::vector<ui::ScrollView*>& out) {
    if (v.isHidden() || v.alpha() <= 0) return;
    if (auto* s = dynamic_cast<ui::ScrollView*>(&v)) {
      if (s->isScrollEnabled() && s->contentSize().height > s->bounds().height() + 1) out.push_back(s);
    }
    for (const auto& sub : v.subviews()) {
      if (sub) collectScrolls(*sub, out);
    }
  }
  void step(const std::string& script, const std::string& where) {
    EXPECT_TRUE(runScript(script)) << where;
    check(where);
  }

  std::set<std::string> seen;
  std::vector<std::string> found;
};

TEST_F(TextFitSweep, EveryScreenShowsItsTextsWhole) {
  start();
  check("route-search input");
  step("url velora://transfer?SF=20027&ST=20116&SEARCH=1; wait 3", "route 1 of 上野-成田空港");
  step("drag 300 300 20 300 0.3; wait 1", "route 2 of 上野-成田空港");
  step("tap \"徒歩ルート\"; wait 3", "walking map of route 2");
  step("tap \"閉じる\"; wait 1; drag 300 300 20 300 0.3; wait 1", "route 3 of 上野-成田空港");
  step("drag 300 300 20 300 0.3; wait 1", "route 4 of 上野-成田空港");
  step("tap \"閉じる\"; wait 1", "route-search input after a result");
  step("tap \"時刻表\"; wait 1", "timetable top");
  step("tap \"駅名選択\"; wait 1; type \"蒲田\"; wait 1", "station picker");
  step("tap 60 110; wait 1; tap \"検索\"; wait 2", "lines and directions of 蒲田");
  step("tap \"大宮方面\"; wait 2", "timetable list of 蒲田");
  step("tap 160 104; wait 1", "Saturday list of 蒲田");
  step("tap \"バス時刻表\"; wait 1", "bus timetable top");
  step("tap \"運行情報\"; wait 2", "service status");
  step("tap \"設定\"; wait 1", "settings");
  step("tap \"その他の設定\"; wait 1", "other settings");
  step("tap \"戻る\"; wait 1; tap \"報告（ご要望・不具合）\"; wait 1", "feedback form");
  std::string all;
  for (const std::string& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << all;
}

}  // namespace
