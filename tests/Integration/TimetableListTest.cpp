// The station timetable list in the running application with the local
// gateway on the virtual clock: from the chosen station and direction to the
// day's departures on the service day's day type, scrolled to the next one;
// day types, the filter, saving into the drawer, the mail of the shown day,
// the cold launch that reopens it, the failures, the bus twin, and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Base/Archive.h"
#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTStationRecord.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTMyDataListViewController.h"
#include "Render/Renderer.h"
#include "Services/MailComposeViewController.h"
#include "ShellSupport.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableFilterViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"
#include "View/VTToast.h"

namespace {

using List = VTTimetableResultListViewController;

// A train departure of a pinned reply, its hour and minute as the reply writes them.
std::string train(const std::string& hour, const std::string& minute, const std::string& to, const std::string& kind,
                  const std::string& note = "") {
  // The raw literals nest, so the order of the appends matters. This one closes min and time but
  // leaves stationTo open, so that an optional stationName can still go inside it; the kind
  // literal below then closes stationTo. Swapping the steps would give broken JSON or a
  // destination outside stationTo.
  std::string out = R"({"stationTo":{"time":{"hour":{"~T":")" + hour + R"("},"min":{"~T":")" + minute + R"("}})";
  if (!to.empty()) out += R"(,"stationName":{"~T":")" + to + R"("})";
  out += R"(},"kind":{"~T":")" + kind + R"("})";
  if (!note.empty()) out += R"(,"trainNote":{"~T":")" + note + R"("})";
  // The key joins hour and minute without padding, so 6:00 gives K60 and 5:10 gives K510. Such
  // keys are not unique in general: 1:10 and 11:0 would both give K110.
  return out + R"(,"trainTimetableKey":{"~T":"K)" + hour + minute + R"("}})";
}
// Numbers go in unpadded, so 7:01 is written as hour 7 and minute 1, and the two-digit minute in
// the expected rows is the screen's own work. The string overload is there for times no int can
// carry, such as an hour of 99999999999.
std::string train(int hour, int minute, const std::string& to, const std::string& kind, const std::string& note = "") {
  return train(std::to_string(hour), std::to_string(minute), to, kind, note);
}

// An empty list gives an empty string, which makes an empty JSON array where it is inserted. The
// comma depends on the text gathered so far, so an empty first part would leave no comma behind
// it.
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

// A pinned "300" reply: a weekday and a Saturday with departures, a holiday
// whose direction entry reports that it has no timetable.
std::string pinnedReplyOf(const std::string& weekday, const std::string& saturday,
                          const std::string& stationCode = "22715") {
  // Wraps one day's departures in a timetable entry for the given weekPattern. The revision date
  // written here, 2025-4-1, is the one the label test expects as 2025年04月01日. The station code is
  // captured by reference, which holds because the lambda does not outlive this function.
  auto timetable = [&stationCode](const char* pattern, const std::string& data) {
    return std::string(R"({"timetableInfo":{"weekPattern":{"~T":")") + pattern +
           R"("},"revisionDate":{"year":{"~T":"2025"},"month":{"~T":"4"},"day":{"~T":"1"}},)"
           R"("station":{"~A":{"code":")" + stationCode + R"("},"stationName":{"~T":"渋谷"}},"line":{"lineName":{"~T":"テスト線"}},)"
           R"("direction":{"directionName":{"~T":"品川方面"}}},"timetableDataList":{"timetableData":[)" +
           data + "]}}";
  };
  // The direction list names three day types, but the timetable list below holds two, so the
  // holiday exists as a heading with status 3 and no departures. The three direction names differ
  // on purpose of the checks: a test can tell from the direction label which day the screen has
  // taken it from.
  return std::string(R"({"trainDoc":{"~A":{"status":"0"},"timetableListInfo":{"station":{"stationName":{"~T":"渋谷"}},)"
                     R"("line":{"lineName":{"~T":"テスト線"}},"timetableDirectionWeekList":{"timetableDirectionWeek":[)"
                     R"({"~A":{"status":"0"},"weekPattern":{"~T":"平日"},"directionName":{"~T":"品川方面"}},)"
                     R"({"~A":{"status":"0"},"weekPattern":{"~T":"土曜"},"directionName":{"~T":"土曜品川方面"}},)"
                     R"({"~A":{"status":"3"},"weekPattern":{"~T":"休日"},"directionName":{"~T":"休日品川方面"}}]}},)"
                     R"("timetableList":{"timetable":[)") +
         timetable("平日", weekday) + "," + timetable("土曜", saturday) + "]}}}";
}
std::string pinnedReply() {
  // Each departure serves a check: 5:10 carries the first-train note, 7:01 has a blank destination
  // of two spaces, 6:59 stands after 7:01 to break the hour order, and 0:10 lies past midnight.
  // The filter test counts destinations over this list and the Saturday one, so a change here
  // shifts its numbers too.
  const std::string weekday = join({train(5, 10, "大崎", "普通", "始発"), train(6, 58, "品川", "快速"),
                                    train(7, 1, "  ", "普通"), train(6, 59, "品川", "普通"), train(23, 55, "大崎", "普通"),
                                    train(0, 10, "品川", "普通")});
  // With the clock at 1:30, 0:20 has already gone and 1:40 is the next departure, though both
  // stand after 23:50 in the reply.
  const std::string saturday = join({train(6, 0, "品川", "普通"), train(23, 50, "品川", "普通"),
                                     train(0, 20, "大崎", "普通"), train(1, 40, "大崎", "快速")});
  return pinnedReplyOf(weekday, saturday);
}

// A pinned "500" reply: Saturday only, with destination marks and sign legends.
std::string pinnedBusReply() {
  // A non-empty mark becomes the name inside stationTo, so it has to be added before that object
  // is closed. Signs are passed as ready JSON objects. With key false the bus has no
  // trainTimetableKey at all; otherwise 6:05 gives B605.
  auto bus = [](int hour, int minute, const std::string& mark, const std::string& signs, bool key) {
    std::string out = R"({"stationTo":{"time":{"hour":{"~T":")" + std::to_string(hour) + R"("},"min":{"~T":")" +
                      std::to_string(minute) + R"("}})";
    if (!mark.empty()) out += R"(,"name":{"~T":")" + mark + R"("})";
    out += "}";
    if (!signs.empty()) out += R"(,"signList":{"sign":[)" + signs + "]}";
    if (key) out += R"(,"trainTimetableKey":{"~T":"B)" + std::to_string(hour * 100 + minute) + R"("})";
    return out + "}";
  };
  // The three buses cover the lookups. The first has no mark and two known sign codes. The second
  // has a listed mark, but its code 9 has no entry in signRemarkList, and the row test expects an
  // empty lower text for it although code 1 is known. The third has a mark that boundForList
  // lacks, no signs and no key.
  const std::string data = join({bus(6, 5, "", R"({"~T":"1"},{"~T":"2"})", true),
                                 bus(6, 40, "六", R"({"~T":"1"},{"~T":"9"})", true), bus(7, 10, "虎", "", false)});
  // The weekday appears in the direction list but has no entry under timetable, which is how the
  // bus test reaches the message row by switching the day. Unlike the train reply, there is no
  // revision date.
  return std::string(R"({"trainDoc":{"~A":{"status":"0"},"timetableListInfo":{"stationFrom":{"name":{"~T":"渋谷駅前"}},)"
                     R"("line":{"name":{"~T":"都01"}},"timetableDirectionWeekList":{"timetableDirectionWeek":[)"
                     R"({"weekPattern":{"~T":"平日"},"direction":{"name":{"~T":"新橋駅前行"}}},)"
                     R"({"weekPattern":{"~T":"土曜"},"direction":{"name":{"~T":"新橋駅前行"}}}]}},)"
                     R"("timetableList":{"timetable":[{"timetableInfo":{"weekPattern":{"~T":"土曜"},)"
                     R"("stationFrom":{"name":{"~T":"渋谷駅前"}},"line":{"name":{"~T":"都01"}},)"
                     R"("direction":{"name":{"~T":"新橋駅前行"}}},)"
                     R"("boundForList":{"boundFor":[{"shortName":{"~T":"無印"},"longName":{"~T":"新橋駅前行"}},)"
                     R"({"shortName":{"~T":"六"},"longName":{"~T":"六本木ヒルズ行"}}]},)"
                     R"("signRemarkList":{"signRemark":[{"code":{"~T":"1"},"longName":{"~T":"ノンステップ"}},)"
                     R"({"code":{"~T":"2"},"longName":{"~T":"深夜"}}]},)"
                     R"("timetableDataList":{"timetableData":[)") +
         data + "]}}]}}}";
}

class TimetableListTest : public ShellTest {
 protected:
  // The base class is set up first, then the clock is moved. A test that needs another moment
  // calls useVirtualClock again before it launches the app, because the list picks its day type
  // and its first row from the clock.
  void SetUp() override {
    ShellTest::SetUp();
    // Sunday 7 December 2025, 01:30: the service day is still Saturday.
    base::useVirtualClock(base::calendar::dateFrom(2025, 12, 7, 1, 30));
    svc::MailComposer::setCanSendMail(true);
    VTMyDataManager::sharedManager().removeStationHistoryAll();
  }
  // The flags are written before launch() so that the application finds them when it starts. Tests
  // also call this a second time in the same test as a cold launch: files and saved data of the
  // first run are still there, but screens have to be looked up again afterwards instead of
  // through earlier pointers.
  VTAppDelegate& launchWithoutGuides() {
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
    defaults.set(VTGuideFunction::kTimetable, base::Value(false));
    defaults.set(VTGuideFunction::kBusTimetable, base::Value(false));
    return launch();
  }
  VTTimetableViewController& container(int tab) {
    // Tab 1 is the train timetable and any other number gives the bus one, so callers have to pass
    // 1 or 2.
    return tab == 1 ? *app->timetableViewController() : *app->busTimetableViewController();
  }
  ui::NavigationController& navigation(int tab) { return *container(tab).navigation(); }
  // Gives null when another screen, such as the direction list or a departure's detail, is on top
  // of the tab's stack.
  List* list(int tab) { return dynamic_cast<List*>(navigation(tab).topViewController()); }
  // Taps the middle of a tab that is 64 points wide: index 1 gives x = 96, index 2 gives x = 160.
  // The wait lets the switch finish before the next step of a test.
  static bool tapTab(int index) { return runScript("tap " + std::to_string(32 + 64 * index) + " 545\nwait 0.6"); }
  static std::string toastText() {
    auto* label = VTToast::sharedManager().defaultLabel();
    // An empty string means either that there is no label yet or that its text is empty, so a test
    // can wait for a message by waiting for a non-empty result.
    return label ? label->text() : "";
  }
  static base::Value shibuya() { return VTSQLiteManager::sharedManager().stationDataForName("渋谷"); }
  static base::Value busstop() {
    // The code given here comes back as the SF parameter when a bus's route is opened, and the bus
    // test compares it.
    return base::Value::dictionary({{"name", "渋谷駅前"}, {"ruby", "しぶやえきまえ"}, {"code", "100201"}});
  }
  // Picks the place on the tab, searches and taps the first direction; waits for the list's reply.
  List* openList(int tab, base::Value place) {
    // The view is asked for only for its effect: the tab has not been shown yet, and the next line
    // already works with its top screen.
    container(tab).view();
    container(tab).topViewController()->selectStation(std::move(place), std::nullopt);
    EXPECT_TRUE(tapTab(tab));
    EXPECT_TRUE(runScript("tap \"検索\"\nwait 1"));
    auto* directions = dynamic_cast<VTTimetableDirectionViewController*>(navigation(tab).topViewController());
    if (!directions) return nullptr;
    // The row is chosen through the delegate method rather than by a touch, so this helper does
    // not depend on where the row lies. FailedRepliesShowTheirMessageAndLeaveTheList taps the real
    // row because it needs the touch and the slide.
    directions->tableViewDidSelectRowAtIndexPath(*directions->tableView(), ui::IndexPath(0, 0));
    EXPECT_TRUE(runScript("wait 0.6"));
    List* shown = list(tab);
    if (!shown) return nullptr;
    // Waiting for a dictionary presumes a reply that succeeds. A failed reply closes the list, so
    // shown would no longer be the screen on the stack; tests of failures go through these steps
    // on their own. The further 0.6 seconds let the screen settle before positions are compared.
    EXPECT_TRUE(runUntil([shown] { return shown->result().isDictionary(); }));
    base::RunLoop::main().advance(0.6);
    return shown;
  }
  // The rows of the shown day: "time upper lower" per departure.
  static std::vector<std::string> rows(List& screen) {
    std::vector<std::string> out;
    const VTDayTimetable* day = screen.currentTimetable();
    if (!day) return out;
    for (const auto& group : day->groups) {
      for (const auto& d : group) {
        const auto t = screen.rowTexts(d);
        // Both separators are written even when a part is empty, so expected strings keep their
        // trailing spaces: a bus without sign text reads "6:00 新橋駅前行 ", and one without
        // destination and signs ends in two spaces. The star marks a first train.
        out.push_back(t.time + " " + t.upper + " " + t.lower + (t.firstTrain ? " *" : ""));
      }
    }
    return out;
  }
  ui::ViewController* presented() { return app->tabViewController()->presentedViewController(); }
  // The table shows the row at its top, as far as the table can scroll.
  static void expectScrolledTo(List& screen, ui::IndexPath row) {
    ui::TableView& table = *screen.tableView();
    const double maxOffset = std::max(0.0, table.contentSize().height - table.bounds().height());
    // The row is expected 23 points below the table's top edge, unless the content ends too early.
    // For a row at y = 500 in a table 400 high with 600 of content, the largest offset is 200, so
    // 200 is expected and not 477. Content shorter than the table gives a limit of 0.
    EXPECT_DOUBLE_EQ(table.contentOffset().y, std::min(table.rectForRowAtIndexPath(row).y() - 23, maxOffset));
  }
};

}  // namespace

TEST_F(TimetableListTest, FromTheDirectionToSaturdaysListScrolledToTheNextDepartureAtHalfPastOneOnSunday) {
  launchWithoutGuides();
  // The count is taken after the launch and compared with a later one, so the check speaks of the
  // requests made by opening the list and not of earlier ones.
  const int before = gateway.requestCount("300");
  List* screen = openList(1, shibuya());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(gateway.requestCount("300"), before + 1);
  EXPECT_EQ(screen->params()["FC"].string(), "300");
  EXPECT_EQ(screen->params()["DT"].string(), "20251207") << "the request asks for the calendar date";
  EXPECT_EQ(screen->selectedSegment(), 1) << "before 03:00 the Saturday's timetable is today's";
  EXPECT_EQ(screen->stationLabel()->text(), "渋谷");
  EXPECT_FALSE(screen->lineLabel()->text().empty());
  EXPECT_FALSE(screen->directionLabel()->text().empty());
  EXPECT_NE(screen->revisionDateLabel()->text().find("現在"), std::string::npos);
  // The resume key names this list while it is on top. Opening a departure clears it and coming
  // back sets it again, as checked further down; the cold launch tests depend on it to get back to
  // the list.
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableResult));

  // The top row is the first departure at or after 25:30 of the service day, else the first row.
  const VTDayTimetable* day = screen->currentTimetable();
  ASSERT_NE(day, nullptr);
  ASSERT_FALSE(day->groups.empty());
  // This test runs on the gateway's own reply, whose departures are not fixed here, so the
  // expected row is worked out from the data. The first row stands when no departure is late
  // enough.
  ui::IndexPath expected(0, 0);
  bool found = false;
  for (std::size_t g = 0; g < day->groups.size() && !found; ++g) {
    for (std::size_t r = 0; r < day->groups[g].size() && !found; ++r) {
      const base::Value& time = (*day->groups[g][r].node)["stationTo"]["time"];
      const int hour = std::stoi(std::string(time["hour"]["~T"].string()));
      // Hours before 3 belong to the end of the service day and are counted on from 24. So 1:40
      // becomes 2400 + 100 + 40 = 2540 and passes the limit of 2530, while 0:20 becomes 2420 and
      // 23:50 stays 2350, and both are passed over.
      const int value = (hour < 3 ? 2400 : 0) + hour * 100 + std::stoi(std::string(time["min"]["~T"].string()));
      if (value >= 2530) {
        expected = ui::IndexPath(static_cast<int>(g), static_cast<int>(r));
        found = true;
      }
    }
  }
  expectScrolledTo(*screen, expected);
  ui::TableView& table = *screen->tableView();

  // Recorded: the history's newest entry and the last-result file, both without the date in the key.
  auto history = VTMyDataManager::sharedManager().timetableResultHistoryArray();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history.front()->valueForKey("params").text().find("DT="), std::string::npos);
  base::Value last = base::archive::readFile(base::Paths::join(base::Paths::documents(), "LastTimetableResult.dat"));
  // The file keeps the parameters just as the screen holds them, and the cold launch compares the
  // reopened list against the same values. The history entry's text, in contrast, must not contain
  // DT=.
  EXPECT_EQ(last["params"], screen->params());
  EXPECT_EQ(last["name"].string(), "渋谷");

  // Another day type whose rows reach as far keeps the scroll offset and
  // shows that day (a shorter day is DaySwitchToAShorterDayShowsItsRows).
  const double offset = table.contentOffset().y;
  screen->segmentedControl()->tapSegment(0);
  EXPECT_EQ(screen->selectedSegment(), 0);
  // This guards the comparison below: were the weekday's list shorter, the table would have to
  // stop at its own end and an unchanged offset could not be expected.
  ASSERT_GE(table.maximumContentOffset().y, offset) << "the weekday's rows reach the Saturday's place";
  EXPECT_DOUBLE_EQ(table.contentOffset().y, offset);
  ASSERT_NE(screen->currentTimetable(), nullptr);
  EXPECT_NE(screen->currentTimetable(), day);
  EXPECT_EQ(screen->currentTimetable()->timetableInfo()["weekPattern"]["~T"].string(), "平日");

  // A departure opens the detail with its place in the day's list.
  ASSERT_GT(table.numberOfRowsInSection(0), 0);
  screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath(0, 0));
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* detail = dynamic_cast<VTTimetableResultInfoViewController*>(navigation(1).topViewController());
  ASSERT_NE(detail, nullptr);
  // The index handed to the detail comes from the departure itself, not from its section and row,
  // so it still fits when a filter or a left-out departure has moved the rows.
  EXPECT_EQ(detail->selectIndex(), screen->currentTimetable()->groups[0][0].index);
  EXPECT_EQ(detail->timetable()["timetableInfo"]["weekPattern"]["~T"].string(), "平日");
  EXPECT_EQ(VTResumeKey::read(), std::nullopt) << "the list is no longer on top";
  navigation(1).popViewController(true);
  ASSERT_TRUE(runScript("wait 0.6"));
  // Coming back from the detail must clear the row's selection, otherwise the row would stay
  // highlighted.
  EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kTimeTableResult));
}

// Thursday 17 December 2026 at 23:50: the weekday list opens scrolled to its
// last hour. Saturday has three trains and the holiday none: each switch
// keeps the place as far as the shorter day reaches, so its rows (or the
// holiday's "no train" row) are in sight at once, not only after a drag.
TEST_F(TimetableListTest, DaySwitchToAShorterDayShowsItsRows) {
  // Replaces the time from SetUp, and has to come before the launch. A Thursday evening makes the
  // weekday the opening day type, which is asserted below before any switch is made.
  base::useVirtualClock(base::calendar::dateFrom(2026, 12, 17, 23, 50, 0, "Asia/Tokyo"));
  std::vector<std::string> weekday;
  // Six departures an hour from 5:00 to 23:50 make 19 x 6 = 114 rows, long enough for the last
  // hour to lie far beyond the end of the Saturday list with its three rows.
  for (int hour = 5; hour <= 23; ++hour) {
    for (int minute = 0; minute < 60; minute += 10) weekday.push_back(train(hour, minute, "大宮", "普通"));
  }
  const std::string saturday = join({train(6, 0, "大宮", "普通"), train(12, 0, "大宮", "快速"), train(23, 0, "大宮", "普通")});
  auto timetable = [](const char* pattern, const std::string& data) {
    return std::string(R"({"timetableInfo":{"weekPattern":{"~T":")") + pattern +
           R"("},"station":{"~A":{"code":"22652"},"stationName":{"~T":"蒲田"}},"line":{"lineName":{"~T":"JR京浜東北線"}},)"
           R"("direction":{"directionName":{"~T":"大宮方面"}}},"timetableDataList":{"timetableData":[)" + data + "]}}";
  };
  // The holiday has status 0 here and an empty departure list, unlike the other pinned reply,
  // where it has status 3 and no timetable. That is why this test expects kNoTrain and not the
  // message about a timetable that was not found.
  const std::string reply =
      std::string(R"({"trainDoc":{"~A":{"status":"0"},"timetableListInfo":{"station":{"stationName":{"~T":"蒲田"}},)"
                  R"("line":{"lineName":{"~T":"JR京浜東北線"}},"timetableDirectionWeekList":{"timetableDirectionWeek":[)"
                  R"({"~A":{"status":"0"},"weekPattern":{"~T":"平日"},"directionName":{"~T":"大宮方面"}},)"
                  R"({"~A":{"status":"0"},"weekPattern":{"~T":"土曜"},"directionName":{"~T":"大宮方面"}},)"
                  R"({"~A":{"status":"0"},"weekPattern":{"~T":"休日"},"directionName":{"~T":"大宮方面"}}]}},)"
                  R"("timetableList":{"timetable":[)") +
      timetable("平日", join(weekday)) + "," + timetable("土曜", saturday) + "," + timetable("休日", "") + "]}}}";
  gateway.onFunction("300", [reply](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(reply);
  });
  launchWithoutGuides();
  List* screen = openList(1, VTSQLiteManager::sharedManager().stationDataForName("蒲田"));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->selectedSegment(), 0);
  ui::TableView& table = *screen->tableView();
  // Without a large offset at the start the switches below would prove nothing, as the shorter
  // lists would have no place to be pulled back from.
  ASSERT_GT(table.contentOffset().y, 2000) << "the weekday opens at its last hour";

  // The rows a person sees: the visible cells' texts that lie in the table's bounds.
  auto seen = [&table] {
    std::vector<std::string> out;
    const ui::Rect shown = table.bounds();
    for (const auto& cell : table.visibleCells()) {
      // Being listed as visible is not enough: a cell left at the old offset after a switch would
      // be listed yet out of sight. Frames and bounds are compared directly, so a cell counts when
      // it overlaps the part of the content now on show. Departure texts are read from labels in
      // the content view, and the cell's own text label is read as well.
      if (!cell->frame().intersects(shown)) continue;
      for (const auto& view : cell->contentView().subviews()) {
        auto* label = dynamic_cast<ui::Label*>(view.get());
        if (label && !label->isHidden() && !label->text().empty()) out.push_back(label->text());
      }
      if (!cell->textLabel().text().empty()) out.push_back(cell->textLabel().text());
    }
    return out;
  };
  auto has = [](const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  screen->segmentedControl()->tapSegment(1);
  base::RunLoop::main().advance(0.1);
  // The old offset lies past the end of the Saturday rows, so the table has to stop at its largest
  // offset. At that end the later trains are in sight; 6:00 may have scrolled off and is therefore
  // not asked for.
  EXPECT_DOUBLE_EQ(table.contentOffset().y, table.maximumContentOffset().y);
  const auto saturdayRows = seen();
  EXPECT_TRUE(has(saturdayRows, "12:00")) << testing::PrintToString(saturdayRows);
  EXPECT_TRUE(has(saturdayRows, "23:00")) << testing::PrintToString(saturdayRows);

  screen->segmentedControl()->tapSegment(2);
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(screen->messageText(), List::kNoTrain);
  EXPECT_DOUBLE_EQ(table.contentOffset().y, table.maximumContentOffset().y);
  EXPECT_TRUE(has(seen(), List::kNoTrain)) << testing::PrintToString(seen());
}

TEST_F(TimetableListTest, PinnedReplyRowsFilterSaveMailAndColdLaunch) {
  // The steps of this test build on one another. The filter set in the middle is still on when the
  // day is mailed, and the saved entry is what the relaunched list finds as its bookmark, so steps
  // cannot be reordered freely.
  gateway.onFunction("300", [](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(pinnedReply());
  });
  launchWithoutGuides();
  List* screen = openList(1, shibuya());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->selectedSegment(), 1);
  EXPECT_EQ(screen->directionLabel()->text(), "土曜品川方面");
  EXPECT_EQ(screen->revisionDateLabel()->text(), "2025年04月01日 現在");
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"6:00 普通 品川行き", "23:50 普通 品川行き", "0:20 普通 大崎行き",
                                                     "1:40 快速 大崎行き"}));
  // 25:30 on the service day: the next departure is 1:40.
  ui::TableView& table = *screen->tableView();
  // (A short day cannot bring its last hour to the top: the row is in view.)
  const ui::Rect next = table.rectForRowAtIndexPath(ui::IndexPath(3, 0));
  EXPECT_GE(next.y(), table.contentOffset().y);
  EXPECT_LE(next.maxY(), table.contentOffset().y + table.bounds().height());
  EXPECT_EQ(screen->sectionIndexTitlesForTableView(table), (std::vector<std::string>{"6", "23", "0", "1"}));
  EXPECT_EQ(screen->tableViewTitleForHeaderInSection(table, 2), std::optional<std::string>("0 時"));
  // The banner has a section of its own after the last hour group, so with four groups its index
  // is 4, the one asked for on the next line.
  EXPECT_EQ(screen->numberOfSectionsInTableView(table), 5) << "four hours and the banner";
  EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, ui::IndexPath(4, 0)), 250);

  // Weekday: out of order hours make groups of their own; a train without a
  // destination goes to the direction, a heading that takes no "行き".
  screen->segmentedControl()->tapSegment(0);
  EXPECT_EQ(screen->directionLabel()->text(), "品川方面");
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"5:10 普通 大崎行き *", "6:58 快速 品川行き", "7:01 普通 品川方面",
                                                     "6:59 普通 品川行き", "23:55 普通 大崎行き", "0:10 普通 品川行き"}));
  EXPECT_EQ(screen->sectionIndexTitlesForTableView(table), (std::vector<std::string>{"5", "6", "7", "6", "23", "0"}));
  // Holiday: no timetable, the day's status tells why.
  screen->segmentedControl()->tapSegment(2);
  // Without departures the message takes one section in place of the hour groups, and the banner
  // follows it, which makes two.
  EXPECT_EQ(screen->numberOfSectionsInTableView(table), 2);
  EXPECT_EQ(screen->messageText(), "指定された時刻表が見つかりませんでした。");
  EXPECT_EQ(screen->revisionDateLabel()->text(), "");

  // The filter: destinations and kinds of every day, the most frequent first.
  screen->segmentedControl()->tapSegment(0);
  screen->pushFilterOpen();
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* filter = dynamic_cast<VTTimetableFilterViewController*>(presented());
  ASSERT_NE(filter, nullptr);
  // Counts run over both days. 品川 has three weekday and two Saturday trains, 5 in all; 大崎 has two
  // and two, 4; the train with the blank destination counts once under the direction's name. Among
  // the kinds 普通 comes to 8 and 快速 to 2.
  EXPECT_EQ(filter->boundForArray(), (std::vector<std::string>{"品川", "大崎", "品川方面"}));
  EXPECT_EQ(filter->boundForCounts().at("品川"), 5);
  EXPECT_EQ(filter->kindNameArray(), (std::vector<std::string>{"普通", "快速"}));
  EXPECT_TRUE(filter->hasFirstTrain());
  EXPECT_EQ(filter->doneButton()->title(), "完了");
  ui::TableView& rowsTable = *filter->tableView();
  // There is one row more than the three destinations. Row 0 stands before them and loses its tick
  // as soon as one destination is unticked, so 品川, the most frequent, is row 1.
  EXPECT_EQ(filter->tableViewNumberOfRowsInSection(rowsTable, 1), 4);
  // Untick 品川 and apply.
  filter->tableViewDidSelectRowAtIndexPath(rowsTable, ui::IndexPath(1, 1));
  EXPECT_FALSE(filter->isTicked(ui::IndexPath(1, 1)));
  EXPECT_FALSE(filter->isTicked(ui::IndexPath(1, 0)));
  EXPECT_TRUE(filter->doneButton()->isEnabled());
  filter->pushDoneButton();
  ASSERT_TRUE(runScript("wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
  // The names are matched whole: hiding 品川 leaves the 7:01 train, which is listed under 品川方面.
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"5:10 普通 大崎行き *", "7:01 普通 品川方面", "23:55 普通 大崎行き"}));
  // The first row shown is the second departure of the day: the detail gets index 2.
  EXPECT_EQ(screen->currentTimetable()->groups[1][0].index, 2);

  // Reopened: the selection shows, Done reads "すべて解除"; unticking every kind is refused.
  screen->pushFilterOpen();
  ASSERT_TRUE(runScript("wait 0.6"));
  filter = dynamic_cast<VTTimetableFilterViewController*>(presented());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->doneButton()->title(), "すべて解除");
  EXPECT_FALSE(filter->isTicked(ui::IndexPath(1, 1)));
  // Row 0 of the kinds section acts on the whole section: with both kinds ticked, one tap clears
  // them together.
  filter->tableViewDidSelectRowAtIndexPath(*filter->tableView(), ui::IndexPath(2, 0));
  EXPECT_FALSE(filter->doneButton()->isEnabled()) << "no kind is left";
  // The handler is called directly although the button is disabled, and it is expected to refuse
  // with an alert and leave the filter screen open.
  filter->pushDoneButton();
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "行き先と種別は最低１つずつチェックしてください");
  ui::AlertView::topAlert()->tapButtonWithTitle("OK");
  base::RunLoop::main().advance(0.5);
  // Cancel keeps the list's selection.
  filter->pushCanselButton();
  ASSERT_TRUE(runScript("wait 0.6"));
  // The filter stores what is hidden, not what is shown, so the set holds the one destination that
  // was unticked. The kind unticked before the cancel has not reached the list.
  EXPECT_EQ(screen->filter().boundFor, std::set<std::string>{"品川"});

  // Share: the mail holds the shown day without what the filter hides.
  screen->pushToolBarButton(List::kShareTag);
  ASSERT_TRUE(runScript("wait 0.5"));
  ASSERT_NE(ui::ActionSheet::topSheet(), nullptr);
  EXPECT_EQ(ui::ActionSheet::topSheet()->title(), "連携");
  ASSERT_TRUE(runScript("tap \"メールで送る\"\nwait 1"));
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->message().subject, "渋谷 [テスト線] 品川方面");
  EXPECT_NE(composer->message().body.find("23:55"), std::string::npos);
  // 6:58 goes to 品川, which the filter hides, while 23:55 goes to 大崎. Both are weekday trains, so
  // the pair tells the filter's effect from that of the chosen day.
  EXPECT_EQ(composer->message().body.find("6:58"), std::string::npos) << composer->message().body;
  composer->send();
  base::RunLoop::main().advance(1);

  // Save: into the drawer's saved list; again: overwritten.
  screen->pushToolBarButton(List::kSaveTag);
  EXPECT_EQ(toastText(), "時刻表を保存しました");
  screen->pushToolBarButton(List::kSaveTag);
  EXPECT_EQ(toastText(), "保存されていた時刻表を上書きしました");
  VTMyDataListViewController& drawer = *container(1).myDataViewController();
  drawer.reloadData();
  // Two saves of the same timetable leave one entry, since the second replaces the first.
  ASSERT_EQ(drawer.savedEntries().size(), 1u);
  EXPECT_EQ(drawer.savedEntries().front()->valueForKey("stationName").text(), "渋谷");
  EXPECT_EQ(drawer.recentEntries().size(), 1u);

  // A cold launch reopens the list from its file, without a request, on the same day type.
  const base::Value params = screen->params().clone();
  const int requests = gateway.requestCount("300");
  launchWithoutGuides();
  ASSERT_TRUE(runScript("wait 1"));
  EXPECT_EQ(app->tabViewController()->selectedIndex(), 1);
  List* reopened = list(1);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->params(), params);
  EXPECT_EQ(gateway.requestCount("300"), requests);
  // The weekday was on show before the relaunch, yet Saturday is expected: the new list opens on
  // the day type of the service day, as the clock is still in the night to Sunday.
  EXPECT_EQ(reopened->selectedSegment(), 1);
  EXPECT_TRUE(reopened->isBookmarked());
  EXPECT_EQ(rows(*reopened).size(), 4u) << "a new list starts without a filter";
  // Reloading a saved timetable updates it silently, and says so.
  reopened->pushReloadButton();
  // Both conditions are needed. The reload drops the old reply at once, so a timetable present
  // after one more request has to come from the new reply. The short advance below gives the toast
  // time to appear.
  ASSERT_TRUE(runUntil([&] { return gateway.requestCount("300") == requests + 1 && reopened->currentTimetable(); }));
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(toastText(), "保存されていた時刻表を更新しました");
}

// A failed reply shows its message and closes the list, which may still be
// sliding in: the direction screen under it is shown whole again.
TEST_F(TimetableListTest, FailedRepliesShowTheirMessageAndLeaveTheList) {
  // The tab decides which function is answered and which place is chosen, and the body is sent as
  // it stands. An empty body, a refusal and a busy server have messages of their own, while broken
  // JSON, a missing status and status 5 share one.
  struct Case {
    const char* name;
    int tab;
    const char* body;
    const char* message;
  } cases[] = {
      {"no body", 1, "", "取得できませんでした。"},
      {"refused", 1, R"({"status":"NG"})", "検索できませんでした。端末の日付が正しく設定されているかを確認してください。"},
      {"busy", 1, R"({"trainDoc":{"~A":{"status":"200"}}})", "システムが混雑しています。しばらくしてもう一度お試しください。"},
      {"error", 1, R"({"trainDoc":{"~A":{"status":"5"}}})", "時刻表が取得できませんでした。"},
      {"not JSON", 1, "<html>", "時刻表が取得できませんでした。"},
      {"no status", 1, R"({"trainDoc":{}})", "時刻表が取得できませんでした。"},
      {"bus, not JSON", 2, "<html>", "時刻表が取得できませんでした。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler keeps its own copy of the body, so it does not depend on the loop variable. It
    // is set before the launch, and every case starts the application anew.
    const std::string body = c.body;
    gateway.onFunction(c.tab == 1 ? "300" : "500", [body](const gateway::Request&, gateway::LocalGateway&) {
      return gateway::Response::json(body);
    });
    launchWithoutGuides();
    container(c.tab).view();
    container(c.tab).topViewController()->selectStation(c.tab == 1 ? shibuya() : busstop(), std::nullopt);
    ASSERT_TRUE(tapTab(c.tab));
    ASSERT_TRUE(runScript("tap \"検索\"\nwait 1"));
    ui::NavigationController& stack = navigation(c.tab);
    auto* directions = dynamic_cast<VTTimetableDirectionViewController*>(stack.topViewController());
    ASSERT_NE(directions, nullptr);
    ui::TableView* table = directions->tableView();
    ASSERT_GT(table->numberOfRowsInSection(0), 0);
    // The direction's row, tapped as a person does: the list slides in.
    const ui::Rect row = table->convertRect(table->rectForRowAtIndexPath(ui::IndexPath(0, 0)), nullptr);
    // The row's middle is converted to window coordinates because the script taps the window. No
    // wait follows the tap, so the failure may arrive while the list is still sliding in.
    ASSERT_TRUE(runScript("tap 160 " + std::to_string(static_cast<int>(row.midY()))));
    ASSERT_TRUE(runUntil([&] { return stack.topViewController() == directions && !toastText().empty(); }));
    EXPECT_EQ(toastText(), c.message);
    // A failed search leaves no trace in the history.
    EXPECT_TRUE(VTMyDataManager::sharedManager().timetableResultHistoryArray().empty());
    base::RunLoop::main().advance(1);
    EXPECT_EQ(directions->view()->superview(), stack.view());
    EXPECT_TRUE(directions->isAppeared());
    // The direction screen has to fill the area below the top 64 points. The frame and the
    // presentation frame are compared separately: the first shows where the view belongs, the
    // second where it is drawn, so a slide that stopped halfway would show up.
    const ui::Rect below(0, 64, stack.view()->bounds().width(), stack.view()->bounds().height() - 64);
    EXPECT_EQ(directions->view()->frame(), below);
    EXPECT_EQ(directions->view()->presentationFrame(), below);
    std::vector<ui::View*> screens;
    // Only subviews owned by a view controller are gathered, which leaves out the bar and other
    // parts of the stack. The list's view must be gone and the direction screen's the one that
    // remains.
    for (const auto& v : stack.view()->subviews()) {
      if (v->viewController()) screens.push_back(v.get());
    }
    EXPECT_EQ(screens, std::vector<ui::View*>{directions->view()});
  }
}

TEST_F(TimetableListTest, BusListShowsFullDestinationsAndSignsAndOpensTheOneBusViewOfTheShownDay) {
  launchWithoutGuides();
  List* screen = openList(2, busstop());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->params()["FC"].string(), "500");
  EXPECT_EQ(screen->toolbarButton(3), nullptr) << "no filter on the bus tab";
  EXPECT_EQ(screen->revisionDateLabel(), nullptr);
  EXPECT_EQ(screen->stationLabel()->text(), "渋谷駅前");
  EXPECT_EQ(screen->selectedSegment(), 1);
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kBusTimeTableResult));
  ASSERT_NE(screen->currentTimetable(), nullptr);
  ASSERT_FALSE(screen->currentTimetable()->groups.empty());
  EXPECT_FALSE(VTMyDataManager::sharedManager().busTimetableResultHistoryArray().empty());
  // The engine's own reply: an unmarked bus shows the terminal of its direction,
  // the last weekday buses the stop where they turn.
  EXPECT_EQ(rows(*screen).front(), "6:00 新橋駅前行 ");
  screen->segmentedControl()->tapSegment(0);
  const std::vector<std::string> weekday = rows(*screen);
  // The last three rows are cut off by stepping back from the end, which needs at least three
  // rows.
  ASSERT_GE(weekday.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(weekday.end() - 3, weekday.end()),
            (std::vector<std::string>{"22:45 新橋駅前行 ", "23:00 六本木駅前行 ", "23:20 六本木駅前行 "}));
  screen->segmentedControl()->tapSegment(1);

  screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath(0, 0));
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* oneBus = dynamic_cast<VTBusTimetableOneBusViewController*>(navigation(2).topViewController());
  ASSERT_NE(oneBus, nullptr);
  // The value is the number of the chosen segment, 1 for Saturday. Going back to that segment just
  // before is what makes it differ from the weekday looked at in between.
  EXPECT_EQ(oneBus->params()["DW"].string(), "1") << "the shown day type, whatever today is";
  EXPECT_EQ(oneBus->params()["SF"].string(), "100201");
  EXPECT_FALSE(oneBus->params()["TX"].string().empty());
  navigation(2).popViewController(true);
  ASSERT_TRUE(runScript("wait 0.6"));

  // A reload drops the reply at once: a save before the new one arrives has nothing to save.
  screen->pushReloadButton();
  screen->pushToolBarButton(List::kSaveTag);
  EXPECT_EQ(toastText(), "保存できません");
  ASSERT_TRUE(runUntil([screen] { return screen->result().isDictionary(); }));
  screen->pushToolBarButton(List::kSaveTag);
  EXPECT_EQ(toastText(), "時刻表を保存しました");
  EXPECT_EQ(VTMyDataManager::sharedManager().busTimetableResultBookmarkArray().size(), 1u);

  // Rows of a pinned reply: full destinations by mark ("無印" for none), sign legends in order.
  gateway.onFunction("500", [](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(pinnedBusReply());
  });
  screen->pushReloadButton();
  ASSERT_TRUE(runUntil([screen] { return screen->currentTimetable() != nullptr; }));
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"6:05 新橋駅前行 ノンステップ / 深夜", "6:40 六本木ヒルズ行 ",
                                                     "7:10  "}));
  // A bus without a key has no route to open.
  screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath(1, 0));
  EXPECT_EQ(toastText(), "運行経路をサポートしておりません");
  EXPECT_EQ(navigation(2).topViewController(), screen);
  EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());
  // The weekday has no timetable: the message row, whose tap says the same.
  screen->segmentedControl()->tapSegment(0);
  EXPECT_EQ(screen->messageText(), "運行するバスはありません");
  // The message row can be tapped like a departure but has none behind it, so nothing may be
  // pushed onto the stack.
  screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath(0, 0));
  EXPECT_EQ(navigation(2).topViewController(), screen);
}

TEST_F(TimetableListTest, BusTimetableMailedSavedAndReopenedByAColdLaunch) {
  gateway.onFunction("500", [](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(pinnedBusReply());
  });
  launchWithoutGuides();
  List* screen = openList(2, busstop());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->selectedSegment(), 1);
  EXPECT_EQ(screen->directionLabel()->text(), "新橋駅前行");

  // The mail names each bus's full destination.
  screen->pushToolBarButton(List::kShareTag);
  ASSERT_TRUE(runScript("wait 0.5\ntap \"メールで送る\"\nwait 1"));
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->message().subject, "渋谷駅前 [都01] 新橋駅前行");
  EXPECT_NE(composer->message().body.find("6:05 新橋駅前行"), std::string::npos) << composer->message().body;
  EXPECT_NE(composer->message().body.find("6:40 六本木ヒルズ行"), std::string::npos);
  composer->send();
  base::RunLoop::main().advance(1);

  screen->pushToolBarButton(List::kSaveTag);
  EXPECT_EQ(toastText(), "時刻表を保存しました");
  VTMyDataListViewController& drawer = *container(2).myDataViewController();
  drawer.reloadData();
  ASSERT_EQ(drawer.savedEntries().size(), 1u);
  // A saved bus timetable stores its place under busstopName, where a train's entry uses
  // stationName.
  EXPECT_EQ(drawer.savedEntries().front()->valueForKey("busstopName").text(), "渋谷駅前");

  // As in the train test, the parameters and the request count are taken before the relaunch. An
  // unchanged count afterwards shows that the three rows came from the stored reply and not from
  // the gateway.
  const base::Value params = screen->params().clone();
  const int requests = gateway.requestCount("500");
  launchWithoutGuides();
  ASSERT_TRUE(runScript("wait 1"));
  EXPECT_EQ(app->tabViewController()->selectedIndex(), 2);
  List* reopened = list(2);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->params(), params);
  EXPECT_EQ(gateway.requestCount("500"), requests);
  EXPECT_EQ(rows(*reopened).size(), 3u);
  EXPECT_EQ(VTResumeKey::read(), std::optional<std::string>(VTResumeKey::kBusTimeTableResult));
}

TEST_F(TimetableListTest, Screenshots) {
  // The renderer and the snapshotter are put in place before the launch so that the screenshots
  // have something to draw with. The pictures are written but not compared; a step fails when its
  // script does.
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  // An unset variable and an empty one both lead to the shots folder under the temporary
  // directory. The folder is created before the first picture is written into it.
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  gateway.onFunction("300", [](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(pinnedReply());
  });
  launchWithoutGuides();
  List* screen = openList(1, shibuya());
  ASSERT_NE(screen, nullptr);
  // The list opens on Saturday, scrolled towards its next train. The picture is to show the
  // weekday from its first row, so both the day and the offset are set.
  screen->segmentedControl()->tapSegment(0);
  screen->tableView()->setContentOffset(ui::Point(0, 0));
  EXPECT_TRUE(runScript("wait 0.5\nscreenshot " + base::Paths::join(folder, "timetable-list.png")));
  screen->pushFilterOpen();
  EXPECT_TRUE(runScript("wait 0.8\nscreenshot " + base::Paths::join(folder, "timetable-filter.png")));
  // The filter is closed without animation so that it no longer covers the tabs when openList taps
  // the bus tab.
  presented()->dismissViewController(false);

  List* bus = openList(2, busstop());
  ASSERT_NE(bus, nullptr);
  EXPECT_TRUE(runScript("wait 0.5\nscreenshot " + base::Paths::join(folder, "bus-timetable-list.png")));
}

// Departures whose time is no time of the service day (an hour of
// "99999999999" or "-1", a minute of 75) are left out of the list, the
// detail's wheel and so of its count-down and its hand-over to the route
// search; the others keep their places.
TEST_F(TimetableListTest, DeparturesAtNoTimeOfTheDayAreNeitherListedNorCountedNorHandedOver) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  VTAppDelegate& d = launchWithoutGuides();
  // The reply is given the code that the database holds for the chosen station instead of the
  // default one, so that the station picked and the station in the reply agree when the departure
  // is handed to the route search.
  const std::string code = VTStationRecord(shibuya()).code();
  ASSERT_FALSE(code.empty());
  // Of the six departures, those at positions 1, 2 and 3 have impossible times. The ones kept are
  // at positions 0, 4 and 5, and these numbers must not close up when the others are left out.
  const std::string saturday =
      join({train(6, 0, "品川", "普通"), train("99999999999", "0", "品川", "普通"), train("-1", "10", "大崎", "普通"),
            train("7", "75", "品川", "快速"), train(23, 50, "品川", "普通"), train(1, 40, "大崎", "快速")});
  gateway.onFunction("300", [saturday, code](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(pinnedReplyOf(train(5, 10, "大崎", "普通"), saturday, code));
  });
  List* screen = openList(1, shibuya());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->selectedSegment(), 1);
  ui::TableView& table = *screen->tableView();
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"6:00 普通 品川行き", "23:50 普通 品川行き", "1:40 快速 大崎行き"}));
  EXPECT_EQ(screen->sectionIndexTitlesForTableView(table), (std::vector<std::string>{"6", "23", "1"}));
  EXPECT_TRUE(runScript("wait 0.5\nscreenshot " + base::Paths::join(folder, "timetable-list-odd-times.png")));

  // 1:40, the sixth train of the reply, opens the detail on its own row.
  screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath(2, 0));
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* detail = dynamic_cast<VTTimetableResultInfoViewController*>(navigation(1).topViewController());
  ASSERT_NE(detail, nullptr);
  // Two numberings meet here. The detail's index counts the reply's departures, so 1:40 is 5,
  // while the wheel counts the rows it shows, so the same train is row 2 there.
  EXPECT_EQ(detail->selectIndex(), 5);
  ui::PickerView& wheel = *detail->pickerView();
  std::vector<std::string> times;
  for (int row = 0; row < detail->pickerViewNumberOfRowsInComponent(wheel, 0); ++row) {
    auto cell = std::dynamic_pointer_cast<VTTimetableInfoPickerCell>(detail->pickerViewViewForRow(wheel, row, 0, nullptr));
    ASSERT_NE(cell, nullptr);
    times.push_back(cell->timeLabel()->text());
  }
  EXPECT_EQ(times, (std::vector<std::string>{"6:00", "23:50", "1:40"}));
  EXPECT_EQ(wheel.selectedRowInComponent(0), 2);
  // Just after 01:30 on the service day of Saturday: under ten minutes to go.
  base::RunLoop::main().advance(1);
  // Now is rounded down to the whole second, as the label shows whole seconds. At 1:30:05.6, for
  // instance, 595 seconds are left, written as 00:09:55. The bounds below keep the hour part of
  // the expected text at 00.
  const int left = static_cast<int>(base::calendar::dateFrom(2025, 12, 7, 1, 40).secondsSince1970() -
                                    std::floor(base::Date::now().secondsSince1970()));
  ASSERT_GT(left, 0);
  ASSERT_LE(left, 600);
  char expected[32];
  std::snprintf(expected, sizeof expected, "00:%02d:%02d", left / 60, left % 60);
  EXPECT_EQ(detail->countDownLabel()->text(), expected);
  EXPECT_TRUE(runScript("screenshot " + base::Paths::join(folder, "departure-detail-odd-times.png")));

  // The route search takes 1:40 of that night.
  const ui::Point button = detail->view()->convertPoint(ui::Point(86, 253 + 67 + 19), nullptr);
  ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(button.x)) + " " +
                        std::to_string(static_cast<int>(button.y)) + "\nwait 0.3"));
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  const auto date = d.transitViewController()->topViewController()->selectDateValue();
  ASSERT_TRUE(date);
  // The train is listed under Saturday, but 1:40 falls on the calendar's Sunday, so the search
  // must receive the 7th and not the 6th.
  EXPECT_EQ(AddFormatter::stringWithFormat(*date, "yyyy-MM-dd HH:mm"), "2025-12-07 01:40");
}
