// Every text of the screens whole: a user's walk through the application from
// the tabs down, on the installed faces' metrics (what the running app
// measures with) and the local gateway's replies, with the text-fit check
// after every step and through every scroll position of the long lists.
// The walks take the texts that reach the frames' limits: the longest
// station, line and direction names of the shipped data, the longest texts
// the gateway answers with (its notices, exits, status announcements and
// reports), times from after midnight to the last trains on the virtual
// clock, a commuter pass with its fare advice, a social account name with
// an underscore and a saved place named with emoji.
// A cut that the layout itself asks for is listed in kExpectedCuts with its
// reason; any other cut, clip or overlap fails the test. With
// $VT_SCREENSHOT_DIR set, the steps that name a picture write it there as
// fit-NAME.png (docs/screenshots keeps them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/UserDefaults.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Personal/VTGuideFunction.h"
#include "Place/VTPlaceViewController.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTExitAnnotation.h"
#include "RouteDetail/VTExitMapViewController.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "Services/Social.h"
#include "ShellSupport.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTTwitterManager.h"
#include "UI/AlertView.h"
#include "UI/EventDriver.h"
#include "UI/MapView.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/TextFit.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"

namespace {

// A cut the layout asks for: the text (or a part of it) and why it may be cut.
struct ExpectedCut {
  ui::TextFitIssue::Kind kind;
  const char* text;  // the issue's text holds this
  const char* reason;
};

using K = ui::TextFitIssue::Kind;

const std::vector<ExpectedCut> kExpectedCuts = {
    {K::Truncated, "羽田空港第2ターミナル行き",
     "a leg's kind and destination share one line of 178 points in the light face of 13: the longest "
     "destination of the shipped lines ends with the ellipsis"},
    {K::Truncated, "羽田空港第1・第2ターミナル",
     "the station timetable's title gives the station 200 points in the bold system face of 19: the "
     "longest station name of the shipped data ends with the ellipsis"},
};

bool expected(const ui::TextFitIssue& issue) {
  return std::any_of(kExpectedCuts.begin(), kExpectedCuts.end(), [&](const ExpectedCut& e) {
    return e.kind == issue.kind && issue.text.find(e.text) != std::string::npos;
  });
}

// The local time of a day of the shipped timetable (a Thursday).
base::Date tokyo(int hour, int minute) { return base::calendar::dateFrom(2026, 12, 17, hour, minute, 0, "Asia/Tokyo"); }

std::string tapAt(const ui::View& view, ui::Point local) {
  const ui::Point p = view.convertPoint(local, nullptr);
  return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}
std::string tapOn(const ui::View& view) { return tapAt(view, view.bounds().center()); }

class TextFitSweep : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    base::useVirtualClock(tokyo(9, 0));
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    if (dir && *dir) shots = dir;
    base::UserDefaults::standard().remove("VTMyDataTwitterAccount");
    base::files::removeAll(base::Paths::library() + "/Accounts");
    svc::AccountStore::setAccessGranted(true);
    VTTwitterManager::setAPIBaseURL(gateway.baseURL());
  }
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    VTTwitterManager::setAPIBaseURL("");
    ShellTest::TearDown();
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
  // Runs the script, then checks the screen; `picture` names its screenshot.
  void step(const std::string& script, const std::string& where, const std::string& picture = "") {
    EXPECT_TRUE(runScript(script)) << where;
    if (!picture.empty() && !shots.empty()) runScript("screenshot " + base::Paths::join(shots, "fit-" + picture + ".png"));
    check(where);
  }
  void expectAllWhole() {
    std::string all;
    for (const std::string& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
  }

  // "tap X Y" on the row of a list on screen that shows `text`, scrolled to
  // the middle first (a failure when no row shows it).
  std::string tapRowShowing(const std::string& text) {
    std::vector<ui::TableView*> tables;
    collectTables(*app->window(), tables);
    ui::EventDriver driver;
    for (ui::TableView* table : tables) {
      for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
          table->scrollToRowAtIndexPath(ui::IndexPath(section, row), ui::TableViewScrollPosition::Middle, false);
          if (ui::View* v = driver.findViewWithText(text)) return tapOn(*v);
        }
      }
    }
    ADD_FAILURE() << "no row shows " << text;
    return "wait 0";
  }
  static void collectTables(ui::View& v, std::vector<ui::TableView*>& out) {
    if (v.isHidden() || v.alpha() <= 0) return;
    if (auto* t = dynamic_cast<ui::TableView*>(&v)) out.push_back(t);
    for (const auto& sub : v.subviews()) {
      if (sub) collectTables(*sub, out);
    }
  }

  VTTransitResultController* result() {
    return dynamic_cast<VTTransitResultController*>(app->transitViewController()->topScreen());
  }
  ui::ViewController* presented() { return app->tabViewController()->presentedViewController(); }
  // "tap X Y" on a button of the result's toolbar.
  std::string tapToolbar(int tag) {
    VTTransitResultController* screen = result();
    ui::Button* button = screen ? screen->toolBarButton(tag) : nullptr;
    if (!button) {
      ADD_FAILURE() << "no result toolbar button " << tag;
      return "wait 0";
    }
    return tapOn(*button);
  }
  // Opens the drawer of the departure row of the first route and taps its
  // exit-map function.
  VTExitMapViewController* openExitMap() {
    VTTransitResultController* screen = result();
    if (!screen || screen->routeViewControllers().empty()) return nullptr;
    VTTransitRouteViewController& page = *screen->routeViewControllers().front();
    const auto& styles = page.cellStyles();
    const int row = static_cast<int>(std::find(styles.begin(), styles.end(), VTTransitStationCell::kStyleDeparture) -
                                     styles.begin());
    ui::TableView& table = *page.tableView();
    table.scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(0, row));
    EXPECT_TRUE(runScript(tapAt(table, ui::Point(r.origin.x + 250, r.midY())) + "; wait 0.5"));
    auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
    ui::Control* button = cell ? cell->functionButton(VTTransitStationCell::kExitMapTag) : nullptr;
    if (!button) return nullptr;
    EXPECT_TRUE(runScript(tapOn(*button) + "; wait 1"));
    return dynamic_cast<VTExitMapViewController*>(presented());
  }
  // Opens the callout of every exit of the map in turn.
  void checkEveryExit(VTExitMapViewController& map, const std::string& station) {
    ui::MapView& view = *map.mapView();
    int exits = 0;
    for (const auto& a : view.annotations()) {
      auto* exit = dynamic_cast<VTExitAnnotation*>(a.get());
      ui::AnnotationView* pin = exit ? view.viewForAnnotation(exit) : nullptr;
      if (!pin) continue;
      ++exits;
      step(tapAt(*pin, ui::Point(pin->bounds().width() / 2, 6)) + "; wait 0.5",
           "exit map of " + station + ", " + exit->title());
      EXPECT_TRUE(view.calloutView() && view.calloutView()->titleLabel().text() == exit->title()) << exit->title();
    }
    EXPECT_GT(exits, 1) << "the exits of " << station;
  }
  // A social account of the device, chosen for the app.
  static void chooseSocialAccount(const std::string& name) {
    auto account = svc::AccountStore().addAccount(svc::kAccountTypeIdentifierTwitter, name,
                                                  {"velora-consumer", "c-secret", "1234-token", "t-secret"});
    ASSERT_TRUE(account);
    VTTwitterManager::sharedManager().setTwitterAccount(account->identifier());
  }
  // The timetable tab's list of a station's direction, from the tab's top
  // screen down: the station typed by its reading and picked by its name (a
  // list the tab reopened is checked on the way back up).
  void openTimetable(const std::string& reading, const std::string& station, const std::string& direction,
                     const std::string& picture = "") {
    step("tap \"時刻表\"; wait 1", "timetable tab before " + station);
    for (int back = 0; back < 4 && ui::EventDriver().findViewWithText("戻る"); ++back) {
      step("tap \"戻る\"; wait 1", "timetable tab on the way up before " + station);
    }
    // The station button reads "駅名選択" until a station is chosen, then its name.
    step("tap 160 110; wait 1; type \"" + reading + "\"; wait 1", "station picker for " + reading);
    step(tapRowShowing(station) + "; wait 1; tap \"検索\"; wait 2", "lines and directions of " + station);
    step(tapRowShowing(direction) + "; wait 2", "timetable list of " + station + " " + direction, picture);
  }

  std::string shots;
  std::set<std::string> seen;
  std::vector<std::string> found;
};

TEST_F(TextFitSweep, EveryScreenShowsItsTextsWhole) {
  start();
  check("route-search input");
  step("url velora://transfer?SF=20027&ST=20116&SEARCH=1; wait 3", "route 1 of 上野-成田空港", "route-page");
  // The advice row opens the advice overlay; its second picture is the
  // route without paid expresses, whose long comment takes the long row.
  step("tap \"有料特急を使わないルート\"; wait 1", "advice overlay of route 1");
  step("drag 260 300 60 300 0.3; wait 1; tap 160 250; wait 1", "route 1 without paid expresses", "route-page-advice");
  step("drag 300 300 20 300 0.3; wait 1", "route 2 of 上野-成田空港");
  step("tap \"徒歩ルート\"; wait 3", "walking map of route 2", "walking-map");
  step("tap \"閉じる\"; wait 1; drag 300 300 20 300 0.3; wait 1", "route 3 of 上野-成田空港");
  step("drag 300 300 20 300 0.3; wait 1", "route 4 of 上野-成田空港");
  step("tap \"閉じる\"; wait 1", "route-search input after a result");
  step("url velora://transfer?SF=20007&ST=20015&SEARCH=1; wait 3", "route 1 of 品川-新宿");
  if (VTExitMapViewController* map = openExitMap()) {
    check("exit map of 品川");
    checkEveryExit(*map, "品川");
    step("tap \"閉じる\"; wait 1", "route 1 of 品川-新宿 after its exit map");
  } else {
    ADD_FAILURE() << "no exit map at 品川";
  }
  step("tap \"閉じる\"; wait 1", "route-search input after 品川");
  step("tap \"時刻表\"; wait 1", "timetable top");
  step("tap \"駅名選択\"; wait 1; type \"蒲田\"; wait 1", "station picker");
  step("tap 60 110; wait 1; tap \"検索\"; wait 2", "lines and directions of 蒲田");
  step("tap \"大宮方面\"; wait 2", "timetable list of 蒲田");
  step("tap 160 104; wait 1", "Saturday list of 蒲田");
  step("tap \"バス時刻表\"; wait 1", "bus timetable top");
  step("tap \"運行情報\"; wait 2", "service status");
  step("tap \"中央線快速\"; wait 2", "中央線快速 with its announcement and reports");
  step("tap \"設定\"; wait 1", "settings", "tab-bar-new");
  step("tap \"その他の設定\"; wait 1", "other settings");
  step("tap \"戻る\"; wait 1; tap \"報告（ご要望・不具合）\"; wait 1", "feedback form", "feedback-form");
  expectAllWhole();
}

// The settings pages with their longest states: a chosen social account
// with an underscore in its name, the notices, the feedback form's office
// hours, and the commuter page without a pass and with one; the pass's fare
// advice in red under a route's summary.
TEST_F(TextFitSweep, TheSettingsPagesAndThePassShowTheirTextsWhole) {
  chooseSocialAccount("tabibito_one");
  start();
  step("tap \"設定\"; wait 1; tap \"アカウント設定\"; wait 1", "account menu");
  step("tap \"Twitter\"; wait 1", "account choice", "account-choice");
  step("tap \"戻る\"; wait 1; tap \"戻る\"; wait 1; tap \"検索条件\"; wait 1", "route-search settings");
  step(tapRowShowing("登録されていません") + "; wait 1", "commuter page without a pass", "commuter-page-empty");
  step("tap 30 42; wait 1; tap \"戻る\"; wait 1; tap \"お知らせ\"; wait 1", "notices");
  step("tap 160 100; wait 1", "a notice");
  step("tap \"戻る\"; wait 1; tap \"戻る\"; wait 1; tap \"報告（ご要望・不具合）\"; wait 1", "feedback form");
  step("tap \"閉じる\"; wait 1; tap \"このアプリについて\"; wait 1", "about");

  // A pass from 東京 to 新宿, registered from a route's fares.
  step("tap \"乗換案内\"; wait 1; url velora://transfer?SF=20001&ST=20015&SEARCH=1; wait 3", "route 1 of 東京-新宿");
  step(tapToolbar(VTTransitResultController::kTagCommuter) + "; wait 1", "commuter fares of 東京-新宿");
  ASSERT_TRUE(runScript("tap \"登録\"; wait 0.5"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  check("the alert asking to register the pass");
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("登録"));
  step("wait 1", "the alert of the registered pass");
  ASSERT_TRUE(runScript("tap \"OK\"; wait 0.5; tap \"閉じる\"; wait 1"));
  ASSERT_TRUE(VTMyDataManager::sharedManager().isCommuterSetting());
  // 東京 to 中野 runs past the pass: the fare outside it, and the advice
  // that the IC card would be cheaper, in red under the note.
  step("url velora://transfer?SF=20001&ST=20033&SEARCH=1; wait 3", "route 1 of 東京-中野 with the pass", "summary-advice");
  step("tap \"閉じる\"; wait 1; tap \"設定\"; wait 1; tap \"検索条件\"; wait 1", "route-search settings with the pass");
  step(tapRowShowing("東京 → 新宿") + "; wait 1", "commuter page with the pass", "commuter-page");
  expectAllWhole();
}

// A report's comment composer titled with the chosen account's name, which
// has an underscore, reached from the line with the longest announcement
// and report.
TEST_F(TextFitSweep, TheReportComposerShowsTheAccountWhole) {
  chooseSocialAccount("tabibito_one");
  start();
  step("tap \"運行情報\"; wait 2; tap \"中央線快速\"; wait 2", "中央線快速");
  // The gateway's longest report of the line, from 三鷹, and its detail.
  step(tapRowShowing("三鷹付近") + "; wait 1", "a report of 中央線快速", "report-detail");
  // Its back button reads the line's name.
  step("tap 30 42; wait 1; tap \"リポートする\"; wait 1", "stations of a report");
  step(tapRowShowing("東京") + "; wait 1", "directions of a report from 東京");
  step("tap \"高尾方面\"; wait 2", "report form");
  step(std::string("tap \"") + VTReportFormViewController::kCommentPlaceholder + "\"; wait 2", "comment composer",
       "report-composer");
  expectAllWhole();
}

// The times of the whole service day: the route pages and a station's
// timetable opened after midnight, at the first trains, at noon and at the
// last trains, each list scrolled from its first departure to its last.
TEST_F(TextFitSweep, TimesOfTheWholeDayShowWhole) {
  struct Moment {
    int hour, minute;
    const char* picture;
  };
  const Moment moments[] = {{0, 10, ""}, {4, 50, ""}, {12, 0, ""}, {23, 0, "timetable-2300"}, {23, 50, ""}};
  for (const Moment& m : moments) {
    const std::string at = std::to_string(m.hour) + ":" + (m.minute < 10 ? "0" : "") + std::to_string(m.minute);
    base::useVirtualClock(tokyo(m.hour, m.minute));
    start();
    step("url velora://transfer?SF=20001&ST=20015&SEARCH=1; wait 3", "route 1 of 東京-新宿 at " + at);
    step("drag 300 300 20 300 0.3; wait 1", "route 2 of 東京-新宿 at " + at);
    step("tap \"閉じる\"; wait 1", "route-search input at " + at);
    openTimetable("とうきょう", "東京", "高尾方面", m.picture);
  }
  expectAllWhole();
}

// The longest names of the shipped stations, lines and directions, and of
// the exits the gateway answers with.
TEST_F(TextFitSweep, TheLongestNamesShowWhole) {
  start();
  step("url velora://transfer?SF=20004&ST=20121&SEARCH=1; wait 3", "route 1 of 浜松町-羽田空港第1・第2ターミナル");
  step("drag 300 300 20 300 0.3; wait 1", "route 2 of 浜松町-羽田空港第1・第2ターミナル");
  step("tap \"閉じる\"; wait 1; url velora://transfer?SF=20121&ST=20108&SEARCH=1; wait 3",
       "route 1 of 羽田空港第1・第2ターミナル-京成上野");
  step("tap \"閉じる\"; wait 1; url velora://transfer?SF=20015&ST=20019&SEARCH=1; wait 3", "route 1 of 新宿-池袋");
  if (VTExitMapViewController* map = openExitMap()) {
    checkEveryExit(*map, "新宿");
    ASSERT_TRUE(runScript("tap \"閉じる\"; wait 1"));
  } else {
    ADD_FAILURE() << "no exit map at 新宿";
  }
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 1"));
  openTimetable("はままつちょう", "浜松町", "羽田空港方面");
  openTimetable("にっぽり", "日暮里", "京成上野方面");
  openTimetable("はねだ", "羽田空港第1・第2ターミナル", "京急蒲田方面");
  expectAllWhole();
}

// A saved place named with emoji, through the picker, the input and the
// route from it.
TEST_F(TextFitSweep, ANameWithEmojiShowsWhole) {
  start();
  base::Value home = VTPlaceViewController::placeForPlace(base::Value::dictionary(
      {{"address", "東京都渋谷区道玄坂周辺"}, {"latitude", "35.658034"}, {"longitude", "139.701636"}}));
  VTMutablePlaceRecord(home).setName("🏠 実家 🐈");
  VTMutablePlaceRecord(home).setCode("-1");
  VTMyDataManager::sharedManager().putStationBookmark(home);
  step("tap \"出発\"; wait 1", "station picker with the saved place", "emoji-name");
  step("tap \"🏠 実家 🐈\"; wait 1", "route-search input from the place");
  step("tap \"到着\"; wait 1; type \"しんじゅく\"; wait 1; tap \"新宿\"; wait 1", "route-search input to 新宿");
  step("tap \"検索\"; wait 3", "route 1 from the place");
  expectAllWhole();
}

}  // namespace
