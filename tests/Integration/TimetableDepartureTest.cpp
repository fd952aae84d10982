// A departure of a station timetable through the real application and the
// local gateway, on the virtual clock: its detail counts down to the
// departure, hands it to the route-search input, opens the train's stops
// ("315"), a coupled train and back; a bus's stops ("515"). Screenshots go
// to $VT_SCREENSHOT_DIR when set, else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>

#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Common/AddFormatter.h"
#include "Engine.h"
#include "EngineRoutes.h"
#include "LocalGateway.h"
#include "Base/UserDefaults.h"
#include "Model/VTRouteDocument.h"
#include "Personal/VTGuideFunction.h"
#include "Render/Renderer.h"
#include "Reminder/VTMailToManager.h"
#include "Services/MailComposeViewController.h"
#include "ShellSupport.h"
#include "Timetable/VTTimetableAlermViewController.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/ScreenImage.h"
#include "View/VTToast.h"

namespace {

using Doc = VTRouteDocument;

base::Value engineReply(const std::string& fc, const gateway::engine::Params& params) {
  auto body = gateway::engine::Engine::shared(gateway::defaultTimetablePath())->answer(fc, params);
  return base::json::parse(body.value_or(""));
}

base::Date at(int y, int mo, int d, int h, int mi, int s = 0) { return base::calendar::dateFrom(y, mo, d, h, mi, s); }

// Two trains running together from 東京 to 新横浜, where A goes on to 熱海 and B to 八王子.
const char* kTrainA = R"({"trainDoc":{"~A":{"status":"0"},"lineTimetable":{
  "timetableLineInfoList":{"timetableLineInfo":[{"timetableStationInfoList":{"timetableStationInfo":[
    {"~A":{"groupId":"0"},"station":{"stationName":{"~T":"東京"}}},{"~A":{"groupId":"1"},"station":{"stationName":{"~T":"品川"}}},
    {"~A":{"groupId":"2"},"station":{"stationName":{"~T":"新横浜"}}},{"~A":{"groupId":"3"},"station":{"stationName":{"~T":"小田原"}}},
    {"~A":{"groupId":"4"},"station":{"stationName":{"~T":"熱海"}}}]}}]},
  "timetableTrainDataList":{"timetableTrainData":[{"kind":{"~T":"快速"},"trainGo":{"~T":"7"},"boundFor":{"~T":"熱海"},
    "annexationTrain":[{"trainTimetableKey":{"~T":"B"},"stationFrom":{"stationName":{"~T":"東京"}},"stationTo":{"stationName":{"~T":"新横浜"}}}],
    "timetableTrainStationInfo":[
    {"~A":{"groupId":"0"},"arrivalDepartureTime":[{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"0"}},"platformNumber":{"~T":"9"}}]},
    {"~A":{"groupId":"1"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"10"},"min":{"~T":"7"}}},{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"8"}}}]},
    {"~A":{"groupId":"2"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"10"},"min":{"~T":"18"}}},{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"20"}}}]},
    {"~A":{"groupId":"3","type":"skip"},"arrivalDepartureTime":[]},
    {"~A":{"groupId":"4"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"11"},"min":{"~T":"5"}}}]}]}]}}}})";
const char* kTrainB = R"({"trainDoc":{"~A":{"status":"0"},"lineTimetable":{
  "timetableLineInfoList":{"timetableLineInfo":[{"timetableStationInfoList":{"timetableStationInfo":[
    {"~A":{"groupId":"0"},"station":{"stationName":{"~T":"東京"}}},{"~A":{"groupId":"1"},"station":{"stationName":{"~T":"品川"}}},
    {"~A":{"groupId":"2"},"station":{"stationName":{"~T":"新横浜"}}},{"~A":{"groupId":"3"},"station":{"stationName":{"~T":"町田"}}},
    {"~A":{"groupId":"4"},"station":{"stationName":{"~T":"八王子"}}}]}}]},
  "timetableTrainDataList":{"timetableTrainData":[{"kind":{"~T":"快速"},"trainGo":{"~T":"1007"},
    "annexationTrain":[{"trainTimetableKey":{"~T":"A"},"stationFrom":{"stationName":{"~T":"東京"}},"stationTo":{"stationName":{"~T":"新横浜"}}}],
    "timetableTrainStationInfo":[
    {"~A":{"groupId":"0"},"arrivalDepartureTime":[{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"0"}}}]},
    {"~A":{"groupId":"1"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"10"},"min":{"~T":"7"}}},{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"8"}}}]},
    {"~A":{"groupId":"2"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"10"},"min":{"~T":"18"}}},{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"22"}}}]},
    {"~A":{"groupId":"3"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"10"},"min":{"~T":"40"}}},{"~A":{"type":"departure"},"time":{"hour":{"~T":"10"},"min":{"~T":"41"}}}]},
    {"~A":{"groupId":"4"},"arrivalDepartureTime":[{"~A":{"type":"arrival"},"time":{"hour":{"~T":"11"},"min":{"~T":"2"}}}]}]}]}}}})";

// Three trains over ten stops, each stopping everywhere.
std::string threeTrains() {
  std::string stops, columns;
  for (int r = 0; r < 10; ++r) {
    stops += (r ? "," : "") + std::string(R"({"~A":{"groupId":")") + std::to_string(r) +
             R"("},"station":{"stationName":{"~T":"駅)" + std::to_string(r) + R"("}}})";
  }
  for (int c = 0; c < 3; ++c) {
    std::string column;
    for (int r = 0; r < 10; ++r) {
      const std::string t = R"("time":{"hour":{"~T":")" + std::to_string(10 + c) + R"("},"min":{"~T":")" +
                            std::to_string(r * 5) + R"("}})";
      column += (r ? "," : "") + std::string(R"({"~A":{"groupId":")") + std::to_string(r) +
                R"("},"arrivalDepartureTime":[{"~A":{"type":")" + (r == 9 ? "arrival" : "departure") + R"("},)" + t + "}]}";
    }
    columns += (c ? "," : "") + std::string(R"({"timetableTrainStationInfo":[)") + column + "]}";
  }
  return R"({"trainDoc":{"~A":{"status":"0"},"lineTimetable":{"timetableLineInfoList":{"timetableLineInfo":[)"
         R"({"timetableStationInfoList":{"timetableStationInfo":[)" + stops +
         R"(]}}]},"timetableTrainDataList":{"timetableTrainData":[)" + columns + "]}}}}";
}

class TimetableDepartureTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    gateway.onFunction("315", [this](const gateway::Request& request, gateway::LocalGateway&) {
      gateway::engine::Params p;
      for (const auto& [k, v] : request.params) p.emplace(k, v);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        trainRequests_.push_back(p);
      }
      const std::string tx = request.param("TX");
      if (tx == "A") return gateway::Response::json(kTrainA);
      if (tx == "B") return gateway::Response::json(kTrainB);
      if (tx == "C") return gateway::Response::json(threeTrains());
      auto body = gateway::engine::Engine::shared(gateway::defaultTimetablePath())->answer("315", p);
      return gateway::Response::json(body.value_or(""));
    });
  }
  // A launch past the first one: no guides over the tabs.
  VTAppDelegate& launchWithoutGuides() {
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
    defaults.set(VTGuideFunction::kTimetable, base::Value(false));
    defaults.set(VTGuideFunction::kBusTimetable, base::Value(false));
    return launch();
  }
  std::string shot(const std::string& name) { return base::Paths::join(folder, name); }
  // A picture of the screen once the replies in flight have landed, without
  // moving the clock: the launch's daily check, whose reply puts "NEW" on the
  // settings tab, races the screen's own request, so a picture taken before
  // it lands differs from run to run.
  bool screenshot(const std::string& name) { return runScript("wait 0\nscreenshot " + shot(name)); }
  std::vector<gateway::engine::Params> trainRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return trainRequests_;
  }
  ui::NavigationController& trainStack(VTAppDelegate& d) {
    d.TopAndSelect(1);
    base::RunLoop::main().drain();
    return *d.timetableViewController()->navigation();
  }
  // 東京 on the tab's top screen, "検索", its first direction: the list once
  // its timetable is in and drawn (nullptr, with the step that failed, when not).
  VTTimetableResultListViewController* openTokyoFirstDirection(VTAppDelegate& d, ui::NavigationController& nav) {
    d.timetableViewController()->topViewController()->selectStation(
        VTSQLiteManager::sharedManager().stationDataForName("東京"), std::nullopt);
    EXPECT_TRUE(runScript("tap \"検索\"\nwait 1"));
    auto* directions = top<VTTimetableDirectionViewController>(nav);
    EXPECT_TRUE(directions) << "the directions of 東京 are shown";
    if (!directions) return nullptr;
    directions->tableViewDidSelectRowAtIndexPath(*directions->tableView(), ui::IndexPath(0, 0));
    EXPECT_TRUE(runScript("wait 0.6"));
    auto* list = top<VTTimetableResultListViewController>(nav);
    EXPECT_TRUE(list) << "the first direction's list is shown";
    if (!list || !runUntil([list] { return list->currentTimetable() != nullptr; })) return nullptr;
    base::RunLoop::main().advance(0.6);
    return list;
  }
  template <typename T>
  static T* top(ui::NavigationController& nav) {
    return dynamic_cast<T*>(nav.topViewController());
  }
  static bool gridBuilt(ui::NavigationController& nav) {
    auto* screen = top<VTTimetableOneRunViewController>(nav);
    return screen && screen->stopColumn();
  }
  // Taps the middle of a view, as a finger would.
  static bool tapView(ui::View& view) {
    const ui::Rect r = view.convertRect(view.bounds(), nullptr);
    return runScript("tap " + std::to_string(static_cast<int>(r.midX())) + " " +
                     std::to_string(static_cast<int>(r.midY())));
  }

  // How many pixels of the view's picture (scale 2) inside `area` (points)
  // pass `inColour`: whether a text was drawn there at all.
  static int pixelsIn(ui::View& view, const ui::Rect& area, const std::function<bool(const ui::Color&)>& inColour) {
    auto picture = render::Renderer::snapshot(view, 2);
    int count = 0;
    for (int y = static_cast<int>(area.y() * 2); y < static_cast<int>(area.maxY() * 2); ++y) {
      for (int x = static_cast<int>(area.x() * 2); x < static_cast<int>(area.maxX() * 2); ++x) {
        if (inColour(picture->pixelAt(x, y))) ++count;
      }
    }
    return count;
  }
  static bool reddish(const ui::Color& c) { return c.a > 0.5 && c.r > 0.6 && c.g < 0.4 && c.b < 0.4; }
  static bool whitish(const ui::Color& c) { return c.a > 0.5 && c.r > 0.85 && c.g > 0.85 && c.b > 0.85; }

  // Answers the alert on screen with its button of that title.
  static void pressAlertButton(const std::string& title) {
    ASSERT_TRUE(runScript("wait 0.3"));
    ui::AlertView* alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->tapButtonWithTitle(title)) << title;
    base::RunLoop::main().drain();
  }

  std::string folder;
  std::mutex mutex_;
  std::vector<gateway::engine::Params> trainRequests_;
};

// The weekday timetable of 東京 on its first line and direction, as the
// timetable list holds it, made for Wednesday 16 December 2026.
struct StationTimetable {
  std::string code;
  base::Value params;
  base::Value reply;
  const base::Value& weekday() const { return *Doc::nodes(Doc::trainDoc(reply)["timetableList"]["timetable"]).front(); }
};

StationTimetable tokyoTimetable() {
  const base::Value directions = engineReply("301", {{"SF", "東京"}});
  const auto& info = Doc::nodes(Doc::trainDoc(directions)["timetableStationInfoList"]["timetableStationInfo"]);
  const base::Value& line = *Doc::nodes((*info.front())["lineStationInfoList"]["lineStationInfo"]).front();
  const std::string direction = Doc::attrText(*Doc::nodes(line["direction"]).front(), "code");
  const std::string code = Doc::attrText((*info.front())["station"], "code");
  StationTimetable t;
  t.code = code;
  t.params = base::Value::dictionary({{"FC", "300"}, {"SF", code}, {"D", direction}, {"DT", "20261216"}});
  t.reply = engineReply("300", {{"SF", code}, {"D", direction}, {"DT", "20261216"}});
  return t;
}

}  // namespace

TEST_F(TimetableDepartureTest, DetailCountsDownHandsOverAndOpensTheTrain) {
  const StationTimetable timetable = tokyoTimetable();
  const base::Value& weekday = timetable.weekday();
  ASSERT_EQ(Doc::text(weekday["timetableInfo"]["weekPattern"]), "平日");
  // The first train at 10:00 or later.
  const auto trains = Doc::nodes(weekday["timetableDataList"]["timetableData"]);
  int index = -1;
  for (std::size_t i = 0; i < trains.size() && index < 0; ++i) {
    if (Doc::integer((*trains[i])["stationTo"]["time"]["hour"]) >= 10) index = static_cast<int>(i);
  }
  ASSERT_GE(index, 0);
  const base::Value& train = *trains[static_cast<std::size_t>(index)];
  const int hour = static_cast<int>(Doc::integer(train["stationTo"]["time"]["hour"]));
  const int minute = static_cast<int>(Doc::integer(train["stationTo"]["time"]["min"]));

  base::VirtualClock& clock = base::useVirtualClock(at(2026, 12, 16, hour, minute).addingSeconds(-60));
  svc::MailComposer::setCanSendMail(true);
  VTAppDelegate& d = launchWithoutGuides();
  ui::NavigationController& nav = trainStack(d);

  // 東京, its first direction, the list of today (a Wednesday), a tap on the train.
  auto* list = openTokyoFirstDirection(d, nav);
  ASSERT_TRUE(list);
  std::optional<ui::IndexPath> row;
  const auto& groups = list->currentTimetable()->groups;
  for (std::size_t g = 0; g < groups.size() && !row; ++g) {
    for (std::size_t r = 0; r < groups[g].size(); ++r) {
      if (groups[g][r].index == index) row = ui::IndexPath(static_cast<int>(g), static_cast<int>(r));
    }
  }
  ASSERT_TRUE(row);
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), *row);
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* detail = top<VTTimetableResultInfoViewController>(nav);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->stationLabel()->text(), "東京");
  EXPECT_EQ(detail->weekLabel()->text(), "平日");
  EXPECT_EQ(detail->pickerView()->selectedRowInComponent(0), index);
  // The first text comes with the first tick.
  EXPECT_EQ(detail->countDownLabel()->text(), "--:--:--");
  // Five seconds before the train the wheel comes to rest on it again: the
  // count-down restarts and then ticks once a second down to zero.
  clock.set(at(2026, 12, 16, hour, minute).addingSeconds(-5));
  detail->pickerViewDidSelectRow(*detail->pickerView(), index, 0);
  base::RunLoop::main().advance(1.0);
  EXPECT_EQ(detail->countDownLabel()->text(), "00:00:04");
  EXPECT_EQ(detail->countDownLabel()->textColor(), ui::Color::fromRGB255(51, 102, 153));
  base::RunLoop::main().advance(4.0);
  EXPECT_EQ(detail->countDownLabel()->text(), "00:00:00");
  EXPECT_EQ(detail->countDownLabel()->textColor(), ui::Color::darkGray());
  base::RunLoop::main().advance(3.0);
  EXPECT_EQ(detail->countDownLabel()->text(), "00:00:00") << "a departed train never counts negative";
  ASSERT_TRUE(screenshot("departure-detail.png"));

  // The alarm sheet shows the train the screen was opened on and only closes.
  ASSERT_TRUE(runScript("tap 112 " + std::to_string(static_cast<int>(
                                          detail->toolBarView()->convertRect(detail->toolBarView()->bounds(), nullptr)
                                              .midY()))));
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* sheet = dynamic_cast<VTTimetableAlermViewController*>(d.tabViewController()->presentedViewController());
  ASSERT_TRUE(sheet);
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", hour, minute);
  EXPECT_EQ(sheet->timeLabel()->text(), hhmm);
  // The Save title shows on its blue button.
  ui::View& save = *sheet->saveButton()->itemView();
  EXPECT_GT(pixelsIn(save, save.bounds(), whitish), 0);
  ASSERT_TRUE(screenshot("departure-alarm-sheet.png"));
  ASSERT_TRUE(runScript("tap \"保存\"\nwait 0.6"));
  EXPECT_FALSE(d.tabViewController()->presentedViewController());

  // Share: the departure's text by mail.
  ASSERT_TRUE(runScript("tap 40 " + std::to_string(static_cast<int>(
                                         detail->toolBarView()->convertRect(detail->toolBarView()->bounds(), nullptr)
                                             .midY())) +
                        "\nwait 0.5"));
  ASSERT_NE(ui::ActionSheet::topSheet(), nullptr);
  EXPECT_EQ(ui::ActionSheet::topSheet()->title(), "連携");
  ASSERT_TRUE(runScript("tap \"メールで送る\"\nwait 1"));
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(d.tabViewController()->presentedViewController());
  ASSERT_NE(composer, nullptr);
  char subject[32];
  std::snprintf(subject, sizeof subject, "時刻表[%d:%02d発]", hour, minute);
  EXPECT_EQ(composer->message().subject, subject);
  EXPECT_EQ(composer->message().body.rfind("東京 [" + Doc::text(weekday["timetableInfo"]["line"]["lineName"]) + "]\n", 0),
            0u)
      << composer->message().body;
  composer->send();
  base::RunLoop::main().advance(1);

  // The stops of the train: the station's row is selected.
  ASSERT_TRUE(runScript("tap \"一列車時刻表\"\nwait 0.6"));
  ASSERT_TRUE(runUntil([&] { return gridBuilt(nav); }));
  auto* oneTrain = top<VTTimetableTrainViewController>(nav);
  ASSERT_TRUE(oneTrain);
  // A copy: the list is made anew on each call.
  const auto requests = trainRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& sent = requests.front();
  EXPECT_EQ(sent.at("FC"), "315");
  EXPECT_EQ(sent.at("TX"), Doc::text(train["trainTimetableKey"])) << "the key goes out as the reply wrote it";
  EXPECT_EQ(sent.at("SF"), timetable.code);
  EXPECT_EQ(sent.at("DW"), "0");
  char tm[8];
  std::snprintf(tm, sizeof tm, "%02d%02d", hour, minute);
  EXPECT_EQ(sent.at("TM"), tm);
  EXPECT_EQ(sent.at("DT"), "20261216");
  // The selected row is 東京's, where the departure was chosen.
  const auto& rows = oneTrain->stationView()->stationList();
  ASSERT_GE(oneTrain->selectedGroup(), 0);
  ASSERT_LT(static_cast<std::size_t>(oneTrain->selectedGroup()), rows.size());
  EXPECT_EQ(VTTrainTimetableDocument::stopName(*rows[static_cast<std::size_t>(oneTrain->selectedGroup())],
                                               VTTrainTimetableDocument::Form::Train),
            "東京");
  EXPECT_EQ(oneTrain->stationView()->selectedId(), oneTrain->selectedGroup());
  ASSERT_FALSE(oneTrain->timeViews().empty());
  EXPECT_EQ(static_cast<VTTrainTimeTableTimeView2&>(*oneTrain->timeViews().front()).selectedId(),
            oneTrain->selectedGroup());
  ASSERT_TRUE(runScript("wait 0.6\nscreenshot " + shot("one-train.png")));

  // Back on the detail, the route search takes the departure.
  nav.popViewController(false);
  base::RunLoop::main().drain();
  // (The tab bar's first slot has the same title: tap the button itself.)
  const ui::Point button = detail->view()->convertPoint(ui::Point(86, 253 + 67 + 19), nullptr);
  ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(button.x)) + " " +
                        std::to_string(static_cast<int>(button.y)) + "\nwait 0.3"));
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  const base::Value ends = inputEnds(d);
  EXPECT_EQ(ends["SF"]["name"].text(), "東京");
  const auto date = d.transitViewController()->topViewController()->selectDateValue();
  ASSERT_TRUE(date);
  EXPECT_EQ(AddFormatter::stringWithFormat(*date, "yyyy-MM-dd HH:mm"),
            AddFormatter::stringWithFormat(at(2026, 12, 16, hour, minute), "yyyy-MM-dd HH:mm"));
}

// The loop line's trains name a heading ("品川・渋谷方面") while they run on
// round the loop, and the station they end at otherwise: the list, the
// departure's wheel and its mail, and the timetable's mail read them as a
// printed timetable does, a heading without "行き", an end with it.
TEST_F(TimetableDepartureTest, TheLoopLinesHeadingsAndEndsReadAsAPrintedTimetable) {
  base::useVirtualClock(at(2026, 12, 16, 10, 0));
  svc::MailComposer::setCanSendMail(true);
  VTAppDelegate& d = launchWithoutGuides();
  ui::NavigationController& nav = trainStack(d);
  // 時刻表 → 東京 → 検索 → JR山手線 外回り.
  auto* list = openTokyoFirstDirection(d, nav);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->lineLabel()->text(), "JR山手線");

  // The rows' destinations: the heading as it is, the ends with "行き".
  std::optional<ui::IndexPath> heading;
  std::set<std::string> shown;
  const auto& groups = list->currentTimetable()->groups;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t r = 0; r < groups[g].size(); ++r) {
      const std::string lower = list->rowTexts(groups[g][r]).lower;
      shown.insert(lower);
      if (!heading && lower == "品川・渋谷方面" && list->rowTexts(groups[g][r]).time.rfind("10:", 0) == 0) {
        heading = ui::IndexPath(static_cast<int>(g), static_cast<int>(r));
      }
    }
  }
  EXPECT_EQ(shown, (std::set<std::string>{"品川・渋谷方面", "池袋行き", "大崎行き"}));
  ASSERT_TRUE(heading);

  // The timetable's mail: "10:00発 各駅停車 品川・渋谷方面".
  const base::Value day = list->currentTimetable()->toValue();
  const std::optional<std::string> mail = VTMailToManager::makeTimetableBody(&day);
  ASSERT_TRUE(mail);
  EXPECT_NE(mail->find("発 各駅停車 品川・渋谷方面\n"), std::string::npos) << *mail;
  EXPECT_EQ(mail->find("方面行き"), std::string::npos) << *mail;

  // The departure's wheel row and its mail.
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), *heading);
  ASSERT_TRUE(runScript("wait 0.6"));
  auto* detail = top<VTTimetableResultInfoViewController>(nav);
  ASSERT_TRUE(detail);
  const int row = detail->pickerView()->selectedRowInComponent(0);
  auto wheelRow =
      std::dynamic_pointer_cast<VTTimetableInfoPickerCell>(detail->pickerViewViewForRow(*detail->pickerView(), row, 0, nullptr));
  ASSERT_TRUE(wheelRow);
  EXPECT_EQ(wheelRow->sttoLabel()->text(), "品川・渋谷方面");
  ASSERT_TRUE(runScript("tap 40 " + std::to_string(static_cast<int>(
                                         detail->toolBarView()->convertRect(detail->toolBarView()->bounds(), nullptr)
                                             .midY())) +
                        "\nwait 0.5"));
  ASSERT_TRUE(runScript("tap \"メールで送る\"\nwait 1"));
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(d.tabViewController()->presentedViewController());
  ASSERT_NE(composer, nullptr);
  EXPECT_NE(composer->message().body.find("\n品川・渋谷方面\n"), std::string::npos) << composer->message().body;
  EXPECT_EQ(composer->message().body.find("方面行き"), std::string::npos) << composer->message().body;
  composer->send();
  base::RunLoop::main().advance(1);
}

// After midnight the night's trains are still those of the evening's service
// day: the gateway dates that day's timetable with it, so the list opens on
// it and its departures count down until 03:00.
TEST_F(TimetableDepartureTest, SaturdayNightsTrainsCountDownAfterMidnight) {
  struct Case {
    int hour, minute;
    const char* train;      // the departure tapped, as its row shows it
    const char* countDown;  // at the first tick, half a minute and a second later
    ui::Color colour;
  } cases[] = {
      {0, 10, "0:15", "00:04:29", ui::Color::fromRGB255(51, 102, 153)},
      {2, 59, "0:33", "00:00:00", ui::Color::darkGray()},  // the last train has left: running, never negative
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.train);
    // Sunday 20 December 2026.
    base::VirtualClock& clock = base::useVirtualClock(at(2026, 12, 20, c.hour, c.minute));
    VTAppDelegate& d = launchWithoutGuides();
    ui::NavigationController& nav = trainStack(d);
    nav.popToRootViewController(false);
    base::RunLoop::main().drain();

    // 時刻表 → 東京 → 検索 → JR山手線 外回り.
    auto* list = openTokyoFirstDirection(d, nav);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lineLabel()->text(), "JR山手線");
    EXPECT_EQ(list->directionLabel()->text(), "外回り");
    EXPECT_EQ(list->selectedSegment(), 1) << "Saturday's timetable is today's until 03:00";

    // A finger on the departure's row.
    std::optional<ui::IndexPath> row;
    const auto& groups = list->currentTimetable()->groups;
    for (std::size_t g = 0; g < groups.size() && !row; ++g) {
      for (std::size_t r = 0; r < groups[g].size(); ++r) {
        if (list->rowTexts(groups[g][r]).time == c.train) row = ui::IndexPath(static_cast<int>(g), static_cast<int>(r));
      }
    }
    ASSERT_TRUE(row);
    ui::TableView& table = *list->tableView();
    table.scrollToRowAtIndexPath(*row, ui::TableViewScrollPosition::Top, false);
    const ui::Rect cell = table.convertRect(table.rectForRowAtIndexPath(*row), nullptr);
    ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(cell.midX())) + " " +
                          std::to_string(static_cast<int>(cell.midY())) + "\nwait 0.6"));
    auto* detail = top<VTTimetableResultInfoViewController>(nav);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->weekLabel()->text(), "土曜");
    // Half a minute on (the steps above took a few seconds of the clock), the
    // wheel comes to rest again: the first tick comes a second later.
    clock.set(at(2026, 12, 20, c.hour, c.minute, 30));
    detail->pickerViewDidSelectRow(*detail->pickerView(), detail->pickerView()->selectedRowInComponent(0), 0);
    base::RunLoop::main().advance(1.0);
    EXPECT_EQ(detail->countDownLabel()->text(), c.countDown);
    EXPECT_EQ(detail->countDownLabel()->textColor(), c.colour);
    if (c.hour == 0) {
      ASSERT_TRUE(screenshot("departure-after-midnight.png"));
    }
  }
}

TEST_F(TimetableDepartureTest, CoupledTrainOpensAndLeadsBack) {
  base::useVirtualClock(at(2026, 12, 16, 9, 0));
  VTAppDelegate& d = launchWithoutGuides();
  ui::NavigationController& nav = trainStack(d);
  auto trainA = ui::Nib::instantiateViewController<VTTimetableTrainViewController>(
      VTTimetableTrainViewController::kNibName);
  trainA->setParams(base::Value::dictionary({{"TX", "A"}, {"SF", "20001"}, {"DW", "0"}, {"TM", "1008"}}));
  trainA->setSelectStation(base::json::parse(R"({"stationTo":{"time":{"hour":{"~T":"10"},"min":{"~T":"8"}}}})"));
  nav.pushViewController(trainA, false);
  ASSERT_TRUE(runUntil([&] { return gridBuilt(nav) && top<VTTimetableTrainViewController>(nav) == trainA.get(); }));
  base::RunLoop::main().advance(0.6);
  EXPECT_EQ(trainA->selectedGroup(), 1) << "the departure at 10:08 is at 品川";
  EXPECT_EQ(trainA->arrLabel()->text(), "熱海");
  auto& column = static_cast<VTTrainTimeTableTimeView2&>(*trainA->timeViews().front());
  ASSERT_EQ(column.annexationButtons().size(), 1u);
  EXPECT_EQ(column.annexationButtons()[0]->frame(), ui::Rect(0, 22, 64, 22)) << "the split at 新横浜";
  // Both characters of the split mark show: "切" in the upper half of its
  // box beside the arrival, "離" in the lower half (inside the red border).
  EXPECT_GT(pixelsIn(column, ui::Rect(52, 24, 10, 9), reddish), 0) << "切";
  EXPECT_GT(pixelsIn(column, ui::Rect(52, 34, 10, 9), reddish), 0) << "離";
  ASSERT_TRUE(screenshot("one-train-coupling.png"));

  // The mark tells about the coupled train and opens it.
  ASSERT_TRUE(tapView(*column.annexationButtons()[0]));
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "併結情報");
  EXPECT_EQ(alert->message(), "新横浜で車両が切り離されます");
  pressAlertButton("併結列車");
  ASSERT_TRUE(runUntil([&] { return gridBuilt(nav) && top<VTTimetableTrainViewController>(nav) != trainA.get(); }));
  auto* trainB = top<VTTimetableTrainViewController>(nav);
  EXPECT_EQ(trainB->params()["TX"].text(), "B");
  EXPECT_EQ(trainB->prevParams()["TX"].text(), "A");
  EXPECT_EQ(trainB->selectedGroup(), -1) << "a coupled train selects no row";
  EXPECT_EQ(trainB->arrLabel()->text(), "八王子");
  base::RunLoop::main().advance(0.6);

  // On B, the mark back to A returns to A instead of stacking a third screen.
  auto& columnB = static_cast<VTTrainTimeTableTimeView2&>(*trainB->timeViews().front());
  ASSERT_EQ(columnB.annexationButtons().size(), 1u);
  ASSERT_TRUE(tapView(*columnB.annexationButtons()[0]));
  pressAlertButton("併結列車");
  ASSERT_TRUE(runScript("wait 0.6"));
  EXPECT_EQ(nav.topViewController(), trainA.get());
  EXPECT_EQ(trainRequests().size(), 2u);

  // The information of the train.
  trainA->pushInformation();
  ASSERT_TRUE(ui::AlertView::topAlert());
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "(1)情報\n快速 7号\n熱海行き\n\n");
}

TEST_F(TimetableDepartureTest, RefusedOrFailedRepliesCloseTheScreen) {
  base::useVirtualClock(at(2026, 12, 16, 9, 0));
  VTAppDelegate& d = launchWithoutGuides();
  ui::NavigationController& nav = trainStack(d);
  struct Case {
    const char* body;
    const char* toast;
  } cases[] = {
      {R"({"status":"NG"})", "検索できませんでした。端末の日付が正しく設定されているかを確認してください。"},
      {R"({"trainDoc":{"~A":{"status":"3"}}})", "指定した列車が見つかりませんでした。"},
      {"Service Unavailable", "結果が取得できませんでした。"},
  };
  for (const auto& c : cases) {
    const std::string body = c.body;
    gateway.onFunction("315", [body](const gateway::Request&, gateway::LocalGateway&) {
      return gateway::Response::json(body);
    });
    auto screen = ui::Nib::instantiateViewController<VTTimetableTrainViewController>(
        VTTimetableTrainViewController::kNibName);
    screen->setParams(base::Value::dictionary({{"TX", "1-20261216"}}));
    ui::ViewController* under = nav.topViewController();
    // Slid in as the detail's button does; the reply may close it before it is in.
    nav.pushViewController(screen, true);
    ASSERT_TRUE(runUntil([&] { return nav.topViewController() != screen.get(); })) << c.body;
    ASSERT_TRUE(VTToast::sharedManager().defaultLabel()) << c.body;
    EXPECT_EQ(VTToast::sharedManager().defaultLabel()->text(), c.toast) << c.body;
    base::RunLoop::main().advance(5);
    // The screen under it is shown again, in place.
    EXPECT_EQ(nav.topViewController(), under) << c.body;
    EXPECT_EQ(under->view()->superview(), nav.view()) << c.body;
    EXPECT_EQ(screen->view()->superview(), nullptr) << c.body;
    EXPECT_TRUE(under->isAppeared()) << c.body;
  }
}

TEST_F(TimetableDepartureTest, OneBusFromItsStop) {
  base::useVirtualClock(at(2026, 12, 16, 9, 0));
  // A bus of the first route and direction at 渋谷駅前, as the bus timetable lists it.
  const base::Value directions = engineReply("501", {{"SF", "100201"}});
  const auto lines = Doc::nodes(Doc::trainDoc(directions)["lineList"]["line"]);
  ASSERT_FALSE(lines.empty());
  const base::Value& line = *lines.front();
  const std::string lineCode = Doc::text(line["code"]);
  const auto dirs = Doc::nodes(line["directionList"]["direction"]);
  ASSERT_FALSE(dirs.empty());
  const std::string direction = Doc::text((*dirs.front())["code"]);
  const base::Value timetable =
      engineReply("500", {{"SF", "100201"}, {"LF", lineCode}, {"D", direction}, {"DT", "20261216"}});
  const auto days = Doc::nodes(Doc::trainDoc(timetable)["timetableList"]["timetable"]);
  ASSERT_FALSE(days.empty());
  const auto buses = Doc::nodes((*days.front())["timetableDataList"]["timetableData"]);
  ASSERT_GT(buses.size(), 2u);
  const base::Value& bus = *buses[2];

  VTAppDelegate& d = launchWithoutGuides();
  d.TopAndSelect(2);
  base::RunLoop::main().drain();
  ui::NavigationController& nav = *d.busTimetableViewController()->navigation();
  auto screen = ui::Nib::instantiateViewController<VTBusTimetableOneBusViewController>(
      VTBusTimetableOneBusViewController::kNibName);
  screen->setParams(base::Value::dictionary({{"TX", Doc::text(bus["trainTimetableKey"])}, {"SF", "100201"}, {"DW", "0"}}));
  screen->setSelectStation(bus.clone());
  nav.pushViewController(screen, false);
  ASSERT_TRUE(runUntil([&] { return gridBuilt(nav); }));
  base::RunLoop::main().advance(0.6);
  EXPECT_EQ(screen->title(), "運行経路一覧");
  // The row of the departure is the stop asked for.
  ASSERT_GE(screen->selectGid(), 0);
  const auto& rows = screen->busstopView()->stationList();
  ASSERT_LT(static_cast<std::size_t>(screen->selectGid()), rows.size());
  EXPECT_EQ(VTTrainTimetableDocument::stopName(*rows[static_cast<std::size_t>(screen->selectGid())],
                                               VTTrainTimetableDocument::Form::Bus),
            "渋谷駅前");
  ASSERT_EQ(screen->timeViews().size(), 1u);
  EXPECT_EQ(screen->timeViews()[0]->frame().x(), 76);
  EXPECT_EQ(screen->timeViews()[0]->frame().width(), 120);
  ASSERT_TRUE(screenshot("one-bus.png"));
  screen->pushInformation();
  ASSERT_TRUE(ui::AlertView::topAlert());
  EXPECT_EQ(ui::AlertView::topAlert()->message().rfind("バス詳細\n\n情報\n・", 0), 0u);
}

TEST_F(TimetableDepartureTest, GridOfThreeTrainsScrollsTogether) {
  base::useVirtualClock(at(2026, 12, 16, 9, 0));
  VTAppDelegate& d = launchWithoutGuides();
  ui::NavigationController& nav = trainStack(d);
  auto screen = ui::Nib::instantiateViewController<VTTimetableTrainViewController>(
      VTTimetableTrainViewController::kNibName);
  screen->setParams(base::Value::dictionary({{"TX", "C"}}));
  nav.pushViewController(screen, false);
  ASSERT_TRUE(runUntil([&] { return gridBuilt(nav); }));
  base::RunLoop::main().advance(0.6);

  // Ten stops: eight middle rows of 22; three columns side by side.
  EXPECT_EQ(screen->stationView()->frame().height(), 176);
  ASSERT_EQ(screen->timeViews().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    for (const auto* pieces : {&screen->timeViews(), &screen->headerViews(), &screen->footerViews()}) {
      EXPECT_EQ((*pieces)[i]->frame().x(), 192.0 * static_cast<double>(i));
      EXPECT_EQ((*pieces)[i]->frame().width(), 192);
    }
  }
  for (ui::ScrollView* s : {screen->headerScrollView(), screen->timeScrollView(), screen->footerScrollView()}) {
    EXPECT_EQ(s->contentSize().width, 576);
  }
  EXPECT_EQ(screen->selectedGroup(), -1) << "opened without a departure";
  // The card grows to the rows and the two bands, within the screen.
  const double grid = 176 + 65 + 34;
  EXPECT_EQ(screen->contentView()->frame().height(), std::min(grid, screen->view()->bounds().height()));

  // Dragging the time area moves the bands sideways and the stops up and down.
  screen->scrollViewWillBeginDragging(*screen->timeScrollView());
  screen->timeScrollView()->setContentOffset(ui::Point(100, 60));
  EXPECT_EQ(screen->headerScrollView()->contentOffset(), ui::Point(100, 0));
  EXPECT_EQ(screen->footerScrollView()->contentOffset(), ui::Point(100, 0));
  EXPECT_EQ(screen->stationScrollView()->contentOffset(), ui::Point(0, 60));
  screen->scrollViewWillBeginDragging(*screen->headerScrollView());
  screen->headerScrollView()->setContentOffset(ui::Point(50, 0));
  EXPECT_EQ(screen->timeScrollView()->contentOffset(), ui::Point(50, 60));
  EXPECT_EQ(screen->footerScrollView()->contentOffset(), ui::Point(50, 0));
}
