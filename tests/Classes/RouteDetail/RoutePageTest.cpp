// The route page: its rows, their styles and heights, the commuter and line
// tests, advice and notices, titles, sub-routes, one open drawer at a time
// and the banner.
#include <gtest/gtest.h>

#include "Base/Json.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetailTestSupport.h"
#include "Services/AdBannerControl.h"
#include "UI/AlertView.h"

namespace {

using namespace rd;
using Page = VTTransitRouteViewController;
using Styles = std::vector<std::string>;

// Builds small route documents in memory, shows them on a real page in a window and checks what
// the page makes of them. A test fills the shared document first, then creates a page on it, which
// reloads and lays out its table at once. Styles are read from the page's own list, heights by
// asking the page as the table would, and texts, buttons and drawers from the cells the table has
// made. Settings and the banner mode are changed outside the page, so they have to be in place
// before the page reads them.
class RoutePageTest : public RouteDetailTest {
 protected:
  // The notices test ends with its alert still showing, so panels go first, before the base
  // fixture takes down what it set up.
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    RouteDetailTest::TearDown();
  }
  // A page of main route `id` of `doc`, in the window, laid out.
  std::shared_ptr<Page> page(std::int64_t id = 0) {
    // The page gets the addresses of doc and effective, not values of its own, so doc has to be
    // filled before this call. The reload and the layout at the end make the cells that tests then
    // fetch by index path.
    auto p = std::make_shared<Page>(ui::Rect(0, 0, 320, 568), id, &doc);
    p->setEffective(&effective);
    window->addSubview(p->sharedView());
    p->tableView()->reloadData();
    window->layoutIfNeeded();
    return p;
  }
  // The names vary but the rest is fixed: codes 20001 and 20015, 09:00 to 09:14. A leg called 東京
  // to 品川 therefore carries the same codes as one called 東京 to 新宿, and a test that depends on
  // codes or times must call leg() itself.
  static base::Value line(const std::string& group, const std::string& name, const char* from, const char* to) {
    return leg(group, name, point(from, "20001", "09:00"), point(to, "20015", "09:14"));
  }
  // Asks the page directly, so rows that are off screen count too. The result is one longer than
  // cellStyles(), because the banner row at the end has a height but no style.
  static std::vector<double> heights(Page& p) {
    std::vector<double> out;
    const int rows = p.tableViewNumberOfRowsInSection(*p.tableView(), 0);
    for (int i = 0; i < rows; ++i) out.push_back(p.tableViewHeightForRowAtIndexPath(*p.tableView(), ui::IndexPath(0, i)));
    return out;
  }

  // Pages point at this value, so a test may edit it in place under a living page; the banner test
  // does so between two appearances.
  base::Value doc;
  base::Value effective = base::Value::dictionary();
};

TEST_F(RoutePageTest, OneLineRouteHasFiveRows) {
  doc = document(base::Value::array({route(base::Value::array({line("1", "JR中央線快速", "東京", "新宿")}))}));
  doc.child("trainDoc").child("routeList").child("route").child(std::size_t{0}).set("suggestInfo", suggest("main", 0));
  auto p = page();
  EXPECT_EQ(p->cellStyles(), (Styles{"VTCellStyleHeader", "VTCellStyleStationDeparture", "VTCellStyleLine",
                                     "VTCellStyleStationArrival"}));
  // Four styles but five heights: the last, 260, is the banner row.
  EXPECT_EQ(heights(*p), (std::vector<double>{44, 60, 67, 60, 260}));
  // The rows on screen are the station and line rows of the style, with a
  // clear background and no selection look.
  auto cell = p->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 2));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "VTCellStyleLine");
  EXPECT_TRUE(cell->backgroundColor().isClear());
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  // The table: insets for the toolbar and the bottom bar, no lines, no indicators.
  EXPECT_EQ(p->tableView()->contentInset(), ui::EdgeInsets(44, 0, 27, 0));
  EXPECT_EQ(p->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
  EXPECT_FALSE(p->tableView()->showsVerticalScrollIndicator());
  EXPECT_TRUE(p->tableView()->backgroundColor().isClear());
}

TEST_F(RoutePageTest, RowStylesAndHeightsOfEveryKindOfLeg) {
  // 会社 -(walk)- 東京 -(のぞみ, charges)- 新大阪 -(御堂筋線)- 江坂 -(北大阪急行線,
  // the same train)- 千里中央 -(walk)- 店, then 上野 -(Skyliner)- and a flight.
  base::Value legs = base::Value::array();
  legs.append(leg("1", "徒歩", point("会社", "10900", "08:50"), point("東京", "20001", "08:55"), "徒歩"));
  base::Value shinkansen = leg("2", "のぞみ37号", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"));
  // The note and the station pair 20001 to 20141 together make this a travel line. LineTests shows
  // that either one alone is not enough.
  shinkansen.set("railKindNote", T("新幹線"));
  shinkansen.set("chargeInfoList", chargeList({charge("自由席", "4960", true)}));
  legs.append(std::move(shinkansen));
  legs.append(leg("3", "Osaka Metro御堂筋線", point("新大阪", "20141", "11:35"), point("江坂", "20143", "11:43")));
  // Shares group "3" with the leg before it, which is what makes 江坂 a riding row 31 high instead
  // of a transfer row 60 high. Every other leg here has a group of its own.
  legs.append(leg("3", "北大阪急行線", point("江坂", "20143", "11:43"), point("千里中央", "20144", "11:52")));
  base::Value skyliner = leg("4", "スカイライナー1号", point("千里中央", "20144", "12:00"), point("成田空港", "20116", "12:40"));
  skyliner.set("chargeInfoList", chargeList({charge("指定席", "1300", true)}));
  legs.append(std::move(skyliner));
  base::Value express = leg("5", "特急あずさ", point("成田空港", "20116", "12:50"), point("羽田空港", "20121", "13:10"));
  express.set("chargeInfoList", chargeList({charge("指定席", "1000", true)}));
  legs.append(std::move(express));
  // This flight and the next join the same two airports in opposite directions, so the airline at
  // the start of the name tells them apart: JAL gets the bookable style, XYZ the plain one.
  legs.append(leg("6", "JAL123便", point("羽田空港", "20121", "14:00"), point("大阪空港", "20142", "15:10"), "飛行機"));
  legs.append(leg("7", "XYZ001便", point("大阪空港", "20142", "16:00"), point("羽田空港", "20121", "17:10"), "飛行機"));
  legs.append(leg("8", "徒歩", point("羽田空港", "20121", "17:20"), point("店", "10901", "17:30"), "徒歩"));
  base::Value r = route(std::move(legs));
  r.set("suggestInfo", suggest("main", 0));
  doc = document(base::Value::array({std::move(r)}));
  auto p = page();
  // The header, a station row and a line row for each of the nine legs, then the arrival: 1 + 2 x
  // 9 + 1 = 20 styles.
  EXPECT_EQ(p->cellStyles(),
            (Styles{"VTCellStyleHeader",
                    "VTCellStyleStationDeparture", "VTCellStyleLine",         // the walk from the place
                    "VTCellStyleStationTransfer", "VTCellStyleLineTravel",    // のぞみ between a travel pair
                    "VTCellStyleStationTransfer", "VTCellStyleLine",          // 御堂筋線
                    "VTCellStyleStationRiding", "VTCellStyleLine",            // runs on as 北大阪急行線
                    "VTCellStyleStationTransfer", "VTCellStyleLineKeisei",    // the Skyliner
                    "VTCellStyleStationTransfer", "VTCellStyleLineExp",       // another paid express
                    "VTCellStyleStationTransfer", "VTCellStyleLineAir",       // a flight whose seats can be booked
                    "VTCellStyleStationTransfer", "VTCellStyleLine",          // a flight between a travel pair
                    "VTCellStyleStationTransfer", "VTCellStyleLine",          // the walk to the place
                    "VTCellStyleStationArrival"}));
  // Height does not follow from the style alone. The walks and the two metro legs are
  // VTCellStyleLine at 67, while the XYZ flight has the same style at 94, the height of the paid
  // express.
  EXPECT_EQ(heights(*p), (std::vector<double>{44, 60, 67, 60, 142, 60, 67, 31, 67, 60, 142, 60, 94, 60, 142, 60, 94,
                                              60, 67, 60, 260}));
}

TEST_F(RoutePageTest, CommuterTest) {
  // The IC setting picks which pair of fares is compared, and the route is a commuter one when the
  // fare outside the pass is the lower. In the fifth case the IC pair is 178 against 178, so the
  // answer is false although the ticket pair, 560 against 180, would give true. In the last the IC
  // fare outside the pass is missing, and the ticket fare does not stand in for it.
  struct Case {
    bool setting, ic;
    const char *fare, *fareIc, *except, *exceptIc;
    bool commuter;
  } cases[] = {
      {false, false, "560", "550", "180", "178", false},
      {true, false, "560", "550", "180", "178", true},
      {true, true, "560", "550", "180", "178", true},
      {true, false, "560", "550", "560", "178", false},  // equal: the pass saves nothing
      {true, true, "560", "178", "180", "178", false},
      // The pass does not touch a route without a fare outside it.
      {true, false, "560", "550", nullptr, nullptr, false},
      {true, true, "560", "550", "180", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << c.ic << (c.except ? c.except : "-") << (c.exceptIc ? c.exceptIc : "-"));
    settings().setCommuterSetting(c.setting);
    settings().setIsShowFareIc(c.ic);
    base::Value r = route(base::Value::array(), c.fare);
    r.set("fareIc", T(c.fareIc));
    // A null leaves the key out of the route altogether, which is a different input from an empty
    // fare.
    if (c.except) r.set("exceptCommuterFare", T(c.except));
    if (c.exceptIc) r.set("exceptCommuterFareIc", T(c.exceptIc));
    EXPECT_EQ(Page::isCommuter(r), c.commuter);
  }
}

TEST_F(RoutePageTest, LineTests) {
  // line() gives all these flights the codes 20001 and 20015 whatever the airports are called, so
  // the answers rest on the line name.
  EXPECT_TRUE(Page::isReserveAirLine(line("1", "JAL123便", "羽田空港", "大阪空港")));
  EXPECT_TRUE(Page::isReserveAirLine(line("1", "SNJ041便", "羽田空港", "宮崎空港")));
  EXPECT_FALSE(Page::isReserveAirLine(line("1", "XYZ001便", "羽田空港", "大阪空港")));
  // Two characters, shorter than the three-letter prefixes that match above; this and the absent
  // leg below must give a plain false.
  EXPECT_FALSE(Page::isReserveAirLine(line("1", "JA", "羽田空港", "大阪空港")));
  EXPECT_FALSE(Page::isReserveAirLine(base::Value::absent()));
  EXPECT_TRUE(Page::isKeiseiSkyLinerLine(line("1", "スカイライナー17号", "京成上野", "成田空港")));
  EXPECT_FALSE(Page::isKeiseiSkyLinerLine(line("1", "京成本線", "京成上野", "成田空港")));
  base::Value shinkansen = leg("1", "のぞみ", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"));
  EXPECT_FALSE(Page::isTravelLine(shinkansen));
  shinkansen.set("railKindNote", T("新幹線"));
  EXPECT_TRUE(Page::isTravelLine(shinkansen));
  // The note is still 新幹線 here; only the arrival code changes, and 20001 to 20007 is not a travel
  // pair.
  shinkansen.child("stationTo").child("~A").set("code", "20007");
  EXPECT_FALSE(Page::isTravelLine(shinkansen));
}

TEST_F(RoutePageTest, CommuterRoutesCountTheCommuterCharges) {
  settings().setCommuterSetting(true);
  base::Value express = line("1", "特急あずさ", "新宿", "八王子");
  express.set("chargeInfoList", chargeList({charge("指定席", "1000", true)}));
  base::Value r = route(base::Value::array({std::move(express)}), "1500");
  // 1200 outside the pass against a fare of 1500 makes this a commuter route while the setting is
  // on.
  r.set("exceptCommuterFare", T("1200"));
  r.set("suggestInfo", suggest("main", 0));
  doc = document(base::Value::array({std::move(r)}));
  // The pass makes the route cheaper, and the commuter list has no charges.
  EXPECT_EQ(page()->cellStyles()[2], "VTCellStyleLine");
  settings().setCommuterSetting(false);
  // The same document with the setting off: the ordinary charge list counts again and the leg is a
  // paid express. Index 2 is the line row of the first leg, after the header and the departure.
  EXPECT_EQ(page()->cellStyles()[2], "VTCellStyleLineExp");
}

class AdvicePageTest : public RoutePageTest {
 protected:
  // A group of `count` routes; the main route's advice as given.
  void makeGroup(int count, const char* commentLong, bool guide = true) {
    base::Value routes = base::Value::array();
    for (int i = 0; i < count; ++i) {
      base::Value r = route(base::Value::array({line("1", "JR山手線", "東京", "新宿")}));
      // Every route gets the number 0, which joins them into one group: the first is the main
      // route and the others are its sub-routes.
      base::Value info = suggest(i == 0 ? "main" : "sub", 0);
      base::Value g = base::Value::dictionary({{"commentShort", T("短い" + std::to_string(i))}});
      if (i == 0 && commentLong) g.set("commentLong", T(commentLong));
      if (i > 0) g.set("commentLong", T("長い" + std::to_string(i)));
      // Alternatives always carry advice; only the main route can go without, when guide is false.
      if (i > 0 || guide) info.set("guide", std::move(g));
      r.set("suggestInfo", std::move(info));
      // Each route leaves a day later than the one before, from the 2nd on, so the date in the
      // title tells which sub-route is shown.
      r.child("departureTime").child("date").set("day", T(std::to_string(2 + i)));
      routes.append(std::move(r));
    }
    doc = document(std::move(routes));
  }
  // Advice sits in row 1, between the header and the departure. The cell is used unchecked, so
  // that row must exist and be on screen, and the reference stays good only while the table keeps
  // the cell. Fetch it again after anything that may rebuild the rows.
  static ui::Button& adviceButton(Page& p) {
    auto cell = p.tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 1));
    return base::downcast<ui::Button>(*cell->contentView().viewWithTag(1));
  }
};

TEST_F(AdvicePageTest, ShortCommentOfTheFirstAlternativeWithTheOthersCounted) {
  makeGroup(5, nullptr);
  auto p = page();
  EXPECT_EQ(p->subRouteCount(), 5);
  EXPECT_EQ(p->cellStyles()[1], "VTCellStyleAdvice");
  // The main route has no long comment, so the first alternative speaks for the group. The count
  // leaves out the main route and the one quoted: 5 - 2 = 3. With two routes nothing remains and
  // the suffix is dropped.
  EXPECT_EQ(adviceButton(*p).titleForState(ui::ControlStateNormal), "短い1 /他3件");
  makeGroup(2, nullptr);
  EXPECT_EQ(adviceButton(*page()).titleForState(ui::ControlStateNormal), "短い1");
}

TEST_F(AdvicePageTest, LongAdviceTakesATallerRow) {
  // 252 points hold 25 characters of 10 points on a line.
  makeGroup(2, "この経路は途中駅で乗り換えると早く着きますが混雑します");
  auto p = page();
  EXPECT_EQ(p->cellStyles()[1], "VTCellStyleAdviceLong");
  EXPECT_EQ(heights(*p)[1], 59);
  ui::Button& button = adviceButton(*p);
  EXPECT_EQ(button.frame(), ui::Rect(8, 0, 304, 48));
  // Half the height of 48, which makes the ends of the button full half circles.
  EXPECT_EQ(button.layer().cornerRadius(), 24);
  EXPECT_FALSE(button.isSelected());
}

TEST_F(AdvicePageTest, SubRoutesTitlesAndTheSelectedAdvice) {
  makeGroup(3, "通常のルートより早く着きます");
  auto p = page();
  EXPECT_EQ(p->titleDictionary()["title1"].string(), "ルート 1");
  EXPECT_EQ(p->titleDictionary()["title2"].string(), "2025年6月2日");
  // The flag picks the comment: false gives the short one, true the long one.
  EXPECT_EQ(p->suggestCommetAtSubRouteId(1, false), "短い1");
  EXPECT_EQ(p->suggestCommetAtSubRouteId(2, true), "長い2");
  p->setSubRouteId(1, true);
  EXPECT_EQ(p->subRouteId(), 1);
  EXPECT_EQ(p->titleDictionary()["title2"].string(), "2025年6月3日");
  // The button is selected while a sub-route is shown; on the main route it is not, as the test
  // above checks.
  EXPECT_TRUE(adviceButton(*p).isSelected());
  EXPECT_EQ(adviceButton(*p).currentImage()->name(), "btn_a_17_3.png");
  // A route of the group without advice is the plain route.
  makeGroup(2, "x", false);
  doc.child("trainDoc").child("routeList").child("route").child(std::size_t{0}).child("suggestInfo").remove("guide");
  EXPECT_EQ(page()->suggestCommetAtSubRouteId(0, true), "通常のルート");
}

// An advice row needs either an alternative to quote or a long comment on the main route. A lone
// route with just a short comment has neither, so the departure moves up to row 1.
TEST_F(AdvicePageTest, AGroupOfOneWithoutALongCommentHasNoAdviceRow) {
  makeGroup(1, nullptr);
  EXPECT_EQ(page()->cellStyles()[1], "VTCellStyleStationDeparture");
  makeGroup(1, "遅延しています");
  EXPECT_EQ(page()->cellStyles()[1], "VTCellStyleAdvice");
}

TEST_F(RoutePageTest, AllSuggestRouteAndTitles) {
  base::Value routes = base::Value::array();
  for (int i = 0; i < 3; ++i) {
    base::Value r = route(base::Value::array({line("1", "JR山手線", "東京", "新宿")}));
    // Here the numbers differ, so these are three separate pages and not one group. The title
    // counts from one, so number 1 reads ルート 2, and the "bottom" route becomes the page of other
    // ways to go.
    base::Value info = suggest(i == 2 ? "bottom" : "main", i);
    if (i == 2) info.set("guide", base::Value::dictionary({{"commentLong", T("バスで行くこともできます")}}));
    r.set("suggestInfo", std::move(info));
    routes.append(std::move(r));
  }
  doc = document(std::move(routes));
  EXPECT_EQ(page(1)->titleDictionary()["title1"].string(), "ルート 2");
  auto suggestAll = page(2);
  EXPECT_TRUE(suggestAll->isSuggestAll());
  EXPECT_EQ(suggestAll->titleDictionary()["title1"].string(), "こんな行き方も...");
  EXPECT_EQ(suggestAll->cellStyles()[0], "VTCellStyleAdviceAll");
  auto cell = suggestAll->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0));
  EXPECT_EQ(cell->textLabel().text(), "バスで行くこともできます");
  EXPECT_EQ(heights(*suggestAll)[0], 44);
}

TEST_F(RoutePageTest, NoticesOfShownTypesEachOnce) {
  base::Value a = line("1", "JR山手線", "東京", "品川");
  a.set("lineMsgList", base::json::parse(R"({"lineMsg":[{"~A":{"type":"delay"},"~T":"山手線に遅れがあります"},
                                                         {"~A":{"type":"other"},"~T":"表示しない"}]})"));
  base::Value b = line("2", "JR京浜東北線", "品川", "大井町");
  // The first text repeats the delay notice of the other leg. It is dropped although its type and
  // its leg differ, so duplicates are told by their text.
  b.set("lineMsgList", base::json::parse(R"({"lineMsg":[{"~A":{"type":"construction"},"~T":"山手線に遅れがあります"},
                                                         {"~A":{"type":"support"},"~T":"工事のため運休します"}]})"));
  base::Value r = route(base::Value::array({std::move(a), std::move(b)}));
  r.set("suggestInfo", suggest("main", 0));
  doc = document(base::Value::array({std::move(r)}));
  auto p = page();
  EXPECT_EQ(p->lineMessageString(), "山手線に遅れがあります\n\n工事のため運休します\n\n");
  EXPECT_EQ(p->cellStyles().back(), "VTCellStyleInformation");
  // The last style is the notice, but the last height is the banner's, so the index comes from the
  // styles.
  EXPECT_EQ(heights(*p)[p->cellStyles().size() - 1], 65);
  // Brings the notice row into view wherever it falls, and the layout after it gives the table the
  // chance to make the cell that is fetched next.
  p->tableView()->scrollToRowAtIndexPath(ui::IndexPath(0, static_cast<int>(p->cellStyles().size()) - 1),
                                         ui::TableViewScrollPosition::Middle, false);
  window->layoutIfNeeded();
  auto cell = p->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, static_cast<int>(p->cellStyles().size()) - 1));
  ASSERT_TRUE(cell);
  auto& button = base::downcast<ui::Button>(*cell->contentView().viewWithTag(1));
  EXPECT_EQ(button.currentTitle(), "この経路についてのお知らせ");
  button.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "この経路についてのお知らせ");
  EXPECT_EQ(alert->message(), p->lineMessageString());
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "閉じる");
}

TEST_F(RoutePageTest, NoRowsWithoutARoute) {
  doc = document(base::Value::array());
  EXPECT_EQ(page()->tableView()->numberOfRowsInSection(0), 0);
  // Made without a document and never put in a window, so the row count is asked of the page
  // itself.
  auto none = std::make_shared<Page>(ui::Rect(0, 0, 320, 568), 0);
  EXPECT_EQ(none->tableViewNumberOfRowsInSection(*none->tableView(), 0), 0);
  // A route without legs: the header and the banner.
  base::Value r = route(base::Value::dictionary());
  r.set("suggestInfo", suggest("main", 0));
  doc = document(base::Value::array({std::move(r)}));
  EXPECT_EQ(page()->cellStyles(), (Styles{"VTCellStyleHeader"}));
}

TEST_F(RoutePageTest, OneDrawerOpenAtATime) {
  base::Value legs = base::Value::array();
  legs.append(line("1", "JR山手線", "東京", "品川"));
  legs.append(line("2", "JR京浜東北線", "品川", "大井町"));
  base::Value r = route(std::move(legs));
  r.set("suggestInfo", suggest("main", 0));
  doc = document(base::Value::array({std::move(r)}));
  auto p = page();
  // Looks the cell up afresh on each call, so after the reload it finds the cell now in that row.
  // The cast gives null for a row that is not a station; stations are rows 1, 3 and 5, with the
  // two lines between them.
  auto station = [&](int row) {
    return std::dynamic_pointer_cast<VTTransitStationCell>(p->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, row)));
  };
  ASSERT_TRUE(station(1) && station(3) && station(5));
  station(1)->pushStationInfo();
  EXPECT_TRUE(station(1)->isFunctionViewOpened());
  // A cell tells its delegate before it opens, which lets the page close the drawer in row 1
  // first.
  station(3)->pushStationInfo();
  EXPECT_FALSE(station(1)->isFunctionViewOpened());
  EXPECT_TRUE(station(3)->isFunctionViewOpened());
  station(5)->pushStationInfo();
  EXPECT_FALSE(station(3)->isFunctionViewOpened());
  advance(0.2);
  // The presentation frame is where the view is drawn during the slide. An open drawer holds the
  // info view at -320, so 0 after 0.2 seconds means row 3 has slid all the way back.
  EXPECT_EQ(station(3)->infoView()->presentationFrame().x(), 0);
  // A reload shows every drawer closed.
  p->tableView()->reloadData();
  window->layoutIfNeeded();
  EXPECT_FALSE(station(5)->isFunctionViewOpened());
}

TEST_F(RoutePageTest, BannerTargetedByTheSearchedEnds) {
  // The mode is shared by all banners, so it is set before the page appears and put back to
  // Network at the end.
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Succeed);
  doc = document(base::Value::array({route(base::Value::array({line("1", "JR中央線快速", "東京", "新宿")}))}));
  doc.child("trainDoc").child("routeList").child("route").child(std::size_t{0}).set("suggestInfo", suggest("main", 0));
  auto p = page();
  p->beginAppearanceTransition(true, false);
  p->endAppearanceTransition();
  VTDfpAdView* banner = p->dfpAdView();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->adSize(), svc::kAdSizeMediumRectangle);
  EXPECT_EQ(banner->loadCount(), 1);
  EXPECT_NE(banner->lastRequestURL().find("20001=sf"), std::string::npos) << banner->lastRequestURL();
  EXPECT_NE(banner->lastRequestURL().find("20015=st"), std::string::npos) << banner->lastRequestURL();
  advance(0.5);
  EXPECT_TRUE(banner->isShowBanner());
  // Every appearance loads a new banner; an end without a code is no key.
  doc.child("trainDoc").child("condition").child("stationTo").remove("~A");
  p->beginAppearanceTransition(false, false);
  p->endAppearanceTransition();
  p->beginAppearanceTransition(true, false);
  p->endAppearanceTransition();
  // Two loads on the same banner view: the disappearance in between adds none.
  EXPECT_EQ(banner->loadCount(), 2);
  EXPECT_EQ(banner->lastRequestURL().find("=st"), std::string::npos) << banner->lastRequestURL();
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Network);
}

}  // namespace
