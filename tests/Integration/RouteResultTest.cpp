// The route result end to end: the real application, its route-search tab
// and the local gateway's route engine on loopback, on the virtual clock. A
// search from the input, the pages and the toolbar, the failure replies, the
// saved lists, the fare toggle, the timeline, the share menu's hand-overs,
// the suggestion bar, re-searches and the last result after a cold launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Json.h"
#include "Common/AddFormatter.h"
#include "Common/KeyValueString.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "Model/VTTrainDocManager.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitResultArchive.h"
#include "Model/VTTransitResultObject.h"
#include "Personal/VTFeedbackViewController.h"
#include "Reminder/VTMailMessagePickerView.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "RouteDetail/VTTransitCommuterViewController.h"
#include "RouteDetail/VTTransitStationListView.h"
#include "RouteResultSupport.h"
#include "RouteSearch/VTBottomSuggestView.h"
#include "RouteSearch/VTPlainScreenStandIn.h"
#include "RouteSearch/VTRouteListHeaderView.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "Services/EventEditViewController.h"
#include "Services/EventStore.h"
#include "Services/MotionControl.h"
#include "Services/Social.h"
#include "Services/URLOpener.h"
#include "Traffic/VTReportCommentViewController.h"
#include "Traffic/VTTwitterManager.h"
#include "UI/AlertView.h"
#include "UI/Window.h"
#include "View/VTAppLaunchManager.h"

namespace {

using Doc = VTRouteDocument;

TEST_F(RouteResult, ASearchFromTheInputShowsOnePagePerMainRoute) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  // The request went out completed, as the screen keeps it.
  const base::Value sent = lastSent();
  EXPECT_EQ(sent["FC"].text(), "100");
  EXPECT_EQ(sent["SF"].text(), "20001");
  EXPECT_EQ(sent["ST"].text(), "20015");
  EXPECT_EQ(sent["DT"].text(), "20250602");
  EXPECT_EQ(sent["TM"].text(), "0800");
  EXPECT_EQ(sent["TU"].text(), "01000555550000000");
  EXPECT_EQ(sent["ICF"].text(), "2");
  EXPECT_EQ(keyValueString(screen->params()).find("AIR=0&BS=1&COORD=1"), 0u);
  // One page per main route, titled, with the legs of its route.
  ASSERT_EQ(screen->routeViewControllers().size(), 5u);
  EXPECT_EQ(VTTrainDocManager::countOfMainRoute(screen->result()), 5);
  EXPECT_EQ(screen->pageControl()->numberOfPages(), 5);
  EXPECT_EQ(screen->titleLabel()->text(), "ルート 1");
  EXPECT_EQ(screen->subtitleLabel()->text(), "2025年6月2日");
  EXPECT_EQ(screen->titleLabel()->alpha(), 1);
  EXPECT_EQ(screen->mainScrollView()->contentSize().width, 5 * 320);
  EXPECT_FALSE(screen->loadingView()->superview());
  // Each page rests with its top inset showing and the toolbar in it, above the summary.
  for (const auto& page : screen->routeViewControllers()) EXPECT_EQ(page->tableView()->contentOffset().y, -44);
  EXPECT_EQ(screen->toolBarView()->frame().y(), screen->mainScrollView()->frame().y() + 10);
  ASSERT_NE(header(*screen->routeViewControllers()[0]), nullptr);
  EXPECT_EQ(header(*screen->routeViewControllers()[0])->min(), "14");
  // The history holds the result under the request's text, and the last
  // result is on disk for the next launch.
  auto history = VTMyDataManager::sharedManager().transitResultHistoryArray();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(static_cast<VTTransitResultObject&>(*history[0]).params(), storedKeyValueString(screen->params()));
  const base::Value last = base::archive::readFile(
      base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kLastResultFile));
  EXPECT_EQ(VTTransitResultArchive(last).params(), screen->params());
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kTransitResult);
  // The same search again replaces its history entry instead of adding one.
  app->transitViewController()->sendTransitTop();
  base::RunLoop::main().advance(0.5);
  const std::size_t requests = sentCount() + 1;
  ASSERT_TRUE(ui::EventDriver().tapOnText("検索"));
  waitForReply(requests);
  EXPECT_EQ(VTMyDataManager::sharedManager().transitResultHistoryArray().size(), 1u);
}

TEST_F(RouteResult, SwipingBetweenPagesMovesTheTitlesAndTheToolbarFollows) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  ui::ScrollView& pager = *screen->mainScrollView();
  const double pagerY = pager.frame().y();
  ui::EventDriver().drag(ui::Point(280, 300), ui::Point(40, 300), 0.2);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(pager.contentOffset().x, 320);
  EXPECT_EQ(screen->pageControl()->currentPage(), 1);
  EXPECT_EQ(screen->titleLabel()->text(), "ルート 2");
  EXPECT_EQ(screen->currentViewController(), screen->routeViewControllers()[1].get());
  // The toolbar sits on the top of the shown page's table.
  EXPECT_EQ(screen->toolBarView()->frame().y(), pagerY - 34 + 44);
  // The toolbar acts on the page shown: the alarm gets its route.
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagAlarm));
  auto* alarm = dynamic_cast<VTTransitAlarmViewController*>(presented());
  ASSERT_NE(alarm, nullptr);
  ASSERT_NE(alarm->route(), nullptr);
  EXPECT_EQ(*alarm->route(), screen->currentRouteDictionary());
  EXPECT_EQ(alarm->routeId(), 1);
  EXPECT_EQ(alarm->result(), &screen->result());
  EXPECT_EQ(alarm->params(), &screen->params());
  EXPECT_EQ(alarm->condition(), &screen->stData());
  EXPECT_EQ(Doc::text(alarm->route()->at({"departureTime", "time", "min"})), "4");
  alarm->cancelButton();
  base::RunLoop::main().advance(1);
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagCommuter));
  auto* commuter = dynamic_cast<VTTransitCommuterViewController*>(presented());
  ASSERT_NE(commuter, nullptr);
  EXPECT_EQ(commuter->routeId(), 1);
  EXPECT_EQ(commuter->subRouteId(), 0);
}

TEST_F(RouteResult, EachFailedReplyShowsItsTextAndClosesTheScreen) {
  struct Case {
    const char* name;
    gateway::Response reply;
    const char* text;
    double shownFor;
  } cases[] = {
      {"refused", gateway::Response::ng(), VTTransitResultController::kRefusedMessage, 4},
      {"no departure", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"1"}}})"), "出発駅が見つかりませんでした。", 1},
      {"no arrival", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"2"}}})"), "到着駅が見つかりませんでした。", 1},
      {"no route", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"3"}}})"), "経路が求まりませんでした。", 1},
      {"no route via", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"7"}}})"),
       "指定された経由駅では経路が求まりませんでした。", 1},
      {"busy", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"200"}}})"),
       "システムが混雑しています。しばらくしてもう一度お試しください。", 1},
      {"other status", gateway::Response::json(R"({"trainDoc":{"~A":{"status":"100"}}})"), "結果が取得できませんでした。", 1},
      {"no status", gateway::Response::json(R"({"trainDoc":{}})"), "結果が取得できませんでした。", 1},
      {"not JSON", gateway::Response::json("<html>502 Bad Gateway</html>", 502), "結果が取得できませんでした。", 1},
      {"empty body", gateway::Response::json(""), "結果が取得できませんでした", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pin(c.reply);
    VTTransitResultController* screen = search();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(toast(), c.text);
    EXPECT_EQ(VTToast::sharedManager().duration(), c.shownFor);
    EXPECT_TRUE(screen->result().isAbsent());
    // Closed after a second (the close takes half a second more).
    base::RunLoop::main().advance(1.0);
    EXPECT_TRUE(screens().empty());
    EXPECT_TRUE(VTMyDataManager::sharedManager().transitResultHistoryArray().empty());
  }
  // The engine's own errors come the same way: a day it does not know (the
  // input never sends one, so the request is handed to a screen directly).
  unpin();
  launch();
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  VTTransitResultController::addViewController(
      *app->transitViewController(), VTTransitCondition::make(db.stationDataForCode(20001), db.stationDataForCode(20015)),
      base::Value::dictionary({{"SF", "20001"}, {"ST", "20015"}, {"DT", "20259999"}, {"TM", "0800"}}), base::Value(), 0);
  VTTransitResultController* screen = waitForReply(sentCount() + 1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(toast(), "結果が取得できませんでした。");
}

TEST_F(RouteResult, ATransportFailureClosesANewScreenAndKeepsThePagesOfAShownOne) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  const base::Value before = screen->result().clone();
  // A re-search on a screen of re-searches that cannot reach the gateway.
  screen->setIsReload(true);
  gateway.stop();
  screen->reqestPrevNextSearch(1, "KEY");
  runUntil([&] { return toast() == VTTransitResultController::kConnectionMessage; });
  base::RunLoop::main().advance(1);
  EXPECT_EQ(toast(), "通信に失敗しました。");
  EXPECT_EQ(VTToast::sharedManager().duration(), 2);
  EXPECT_EQ(screens().size(), 1u);
  EXPECT_FALSE(screen->loadingView()->superview());
  EXPECT_EQ(screen->routeViewControllers().size(), 5u);
  EXPECT_TRUE(screen->result() == before);
  // A new screen without pages closes half a second after the failure.
  screen->setIsReload(false);
  screen->reqestPrevNextSearch(1, "KEY");
  base::RunLoop::main().advance(0.6);
  ASSERT_EQ(screens().size(), 2u);
  runUntil([&] { return !VTNetworkManager::sharedManager().isConnection(); });
  base::RunLoop::main().advance(1.2);
  EXPECT_EQ(screens().size(), 1u);
}

// A refused re-search on a screen showing pages leaves its document as it
// was until the screen closes, and a delayed close does nothing to a screen
// that is no longer on top.
TEST_F(RouteResult, FailedRepliesNeverSwapTheDocumentAndLateClosesOnlyCloseTheirOwnScreen) {
  VTTransitResultController* first = search();
  ASSERT_NE(first, nullptr);
  first->reqestPrevNextSearch(1, "KEY");
  base::RunLoop::main().advance(0.6);
  ASSERT_EQ(screens().size(), 2u);
  VTTransitResultController* second = screens().back();
  runUntil([&] { return second->routeViewControllers().size() == 5; });
  base::RunLoop::main().advance(1);
  EXPECT_EQ(lastSent()["FT"].text(), "KEY");
  EXPECT_EQ(lastSent()["FM"].text(), "1");
  EXPECT_TRUE(second->isReload());
  const base::Value shown = second->result().clone();
  pin(gateway::Response::ng());
  second->reqestPrevNextSearch(3, "KEY2");
  EXPECT_EQ(screens().size(), 2u) << "a screen of re-searches searches in place";
  runUntil([&] { return toast() == VTTransitResultController::kRefusedMessage; });
  EXPECT_TRUE(second->result() == shown);
  EXPECT_EQ(second->routeViewControllers().size(), 5u);
  // The user closes the screen before its delayed close comes.
  second->pushCloseButton();
  base::RunLoop::main().advance(0.6);
  ASSERT_EQ(screens().size(), 1u);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screens().size(), 1u) << "the late close leaves the screen beneath";
  EXPECT_EQ(top(), first);
}

TEST_F(RouteResult, SavingTheConditionAndTheResultTwice) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  auto choose = [&](const char* item) {
    screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagMyData));
    ui::ActionSheet* sheet = ui::ActionSheet::topSheet();
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return std::string();
    EXPECT_EQ(sheet->title(), "マイデータ");
    EXPECT_TRUE(sheet->tapButtonWithTitle(item));
    base::RunLoop::main().advance(0.5);
    return toast();
  };
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  EXPECT_EQ(choose("出発・到着を保存"), "出発・到着を保存しました");
  EXPECT_EQ(choose("出発・到着を保存"), "保存済みです");
  EXPECT_EQ(data.transitConditionBookmarkArray().size(), 1u);
  EXPECT_EQ(choose("検索結果を保存"), "検索結果を保存しました");
  EXPECT_EQ(choose("検索結果を保存"), "保存済みです");
  ASSERT_EQ(data.transitResultBookmarkArray().size(), 1u);
  EXPECT_EQ(static_cast<VTTransitResultObject&>(*data.transitResultBookmarkArray()[0]).params(),
            storedKeyValueString(screen->params()));
  // A full list reports it before a duplicate.
  for (int i = 0; i < 19; ++i) {
    auto entry = data.insertNewForTransitResultBookmark();
    entry->setParamsDictionary(base::Value::dictionary({{"SF", std::to_string(i)}}));
  }
  data.saveContext();
  EXPECT_EQ(choose("検索結果を保存"), "保存件数が上限に達しています");
  EXPECT_EQ(data.transitResultBookmarkArray().size(), 20u);
  // The sheet's close button changes nothing.
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagMyData));
  ASSERT_TRUE(ui::ActionSheet::topSheet()->tapButtonWithTitle("閉じる"));
}

TEST_F(RouteResult, TheFareToggleRedrawsEveryPage) {
  VTMyDataManager::sharedManager().setIsShowFareIc(false);
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->fareIcButton()->isSelected());
  // Every page's header shows the fare of the kind the switch asks for.
  auto expectFares = [&](const char* key) {
    for (const auto& page : screen->routeViewControllers()) {
      const base::Value& route = VTTrainDocManager::routeForResult(screen->result(), page->routeId(), 0);
      std::string shown = fareShown(*page);
      std::erase(shown, ',');
      EXPECT_EQ(shown, Doc::text(route[key])) << key << " of page " << page->routeId();
    }
  };
  expectFares("fare");
  ASSERT_TRUE(ui::EventDriver().tapOnText("IC"));
  EXPECT_TRUE(screen->fareIcButton()->isSelected());
  EXPECT_TRUE(VTMyDataManager::sharedManager().isShowFareIc());
  expectFares("fareIc");
  EXPECT_EQ(fareShown(*screen->routeViewControllers()[4]), "209");
  // A state that matches the switch already reloads nothing.
  screen->setIsFareIc(true);
  ASSERT_TRUE(ui::EventDriver().tapOnText("IC"));
  EXPECT_FALSE(VTMyDataManager::sharedManager().isShowFareIc());
  expectFares("fare");
  EXPECT_EQ(fareShown(*screen->routeViewControllers()[4]), "210");
}

TEST_F(RouteResult, TheTimelineOpensZoomsAndAColumnTapSelectsItsRoute) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  screen->routeListButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  base::RunLoop::main().advance(1);
  auto* list = dynamic_cast<VTTransitRouteListViewController*>(presented());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->routeButtons().size(), 5u);
  // The summary panel hides a second after the timeline appeared.
  base::RunLoop::main().advance(1);
  EXPECT_EQ(list->infoScrollView()->alpha(), 0);
  list->timeLineScrollView()->setZoomScale(1.5);
  EXPECT_EQ(list->headerContentView()->frame().width(), 750);
  list->timeLineScrollView()->setZoomScale(1);
  // A tap on the third column (its middle, on screen) chooses that route.
  VTRouteListButton& column = *list->routeButtons()[2];
  const ui::Point middle = column.convertPoint(column.bounds().center(), nullptr);
  ui::EventDriver().tap(middle);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(screen->mainScrollView()->contentOffset().x, 640);
  EXPECT_EQ(screen->titleLabel()->text(), "ルート 3");
}

TEST_F(RouteResult, TheTimelineOpensByItselfAfterTheFirstReplyWhenTheSwitchAsks) {
  VTMyDataManager::sharedManager().setShowTimeViewFirst(true);
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  base::RunLoop::main().advance(1);
  EXPECT_NE(dynamic_cast<VTTransitRouteListViewController*>(presented()), nullptr);
  VTMyDataManager::sharedManager().setShowTimeViewFirst(false);
}

TEST_F(RouteResult, TheShareMenuHandsTheRouteShownOver) {
  svc::URLOpener::sharedManager().installScheme(VTAppLaunchManager::kScheme);
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  screen->selectRouteId(1, 0);
  base::RunLoop::main().advance(1);
  auto share = [&](const char* item) -> ui::ViewController* {
    screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagShare));
    ui::ActionSheet* sheet = ui::ActionSheet::topSheet();
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return nullptr;
    EXPECT_EQ(sheet->title(), "連携");
    EXPECT_EQ(sheet->numberOfButtons(), 6);
    EXPECT_TRUE(sheet->tapButtonWithTitle(item));
    base::RunLoop::main().advance(1);
    return presented();
  };
  auto close = [&] {
    if (ui::ViewController* vc = presented()) vc->dismissViewController(false);
  };
  // Mail and LINE first offer the canned first lines over the window.
  auto picker = [&]() -> VTMailMessagePickerView* {
    for (const auto& v : app->window()->subviews()) {
      if (auto* p = dynamic_cast<VTMailMessagePickerView*>(v.get())) return p;
    }
    return nullptr;
  };
  for (auto [item, type] : {std::pair{"メールで送る", "mail"}, std::pair{"LINEで送る", "line"}}) {
    svc::URLOpener::sharedManager().installScheme("line");
    EXPECT_EQ(share(item), nullptr);
    ASSERT_NE(picker(), nullptr) << item;
    EXPECT_EQ(picker()->type(), type);
    picker()->pushCloseButton();
    base::RunLoop::main().advance(1);
    EXPECT_EQ(picker(), nullptr);
  }
  // The calendar entry opens the event editor once the store has answered.
  svc::EventStore().addCalendar("カレンダー");
  auto editorLocation = [&]() -> std::string {
    runUntil([&] { return dynamic_cast<svc::EventEditViewController*>(presented()) != nullptr; });
    auto* editor = dynamic_cast<svc::EventEditViewController*>(presented());
    return editor && editor->event() ? editor->event()->location() : "(none)";
  };
  share("スケジュールに追加");
  EXPECT_EQ(editorLocation(), "東京 - 新宿");
  close();
  // The post needs a social account of the device chosen for the app.
  svc::AccountStore::setAccessGranted(true);
  auto account = svc::AccountStore().addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user",
                                                {"velora-consumer", "c-secret", "1234-token", "t-secret"});
  ASSERT_TRUE(account);
  VTTwitterManager::sharedManager().setTwitterAccount(account->identifier());
  auto* tweet = dynamic_cast<VTReportCommentViewController*>(share("到着時刻をツイート"));
  ASSERT_NE(tweet, nullptr);
  EXPECT_EQ(tweet->optionMessage(), "新宿 08:18着予定 #velora_tw");
  close();
  EXPECT_EQ(share("車での行き方を調べる"), nullptr);
  ASSERT_FALSE(svc::URLOpener::sharedManager().openedURLs().empty());
  const std::string url = svc::URLOpener::sharedManager().openedURLs().back();
  EXPECT_EQ(url.rfind("mapfanplus:/?", 0), 0u) << url;
  EXPECT_NE(url.find("BGN=%E6%9D%B1%E4%BA%AC"), std::string::npos) << url;
  EXPECT_NE(url.find("TYPE=RS"), std::string::npos) << url;
  // The calendar button and the feedback form act on the same route and request.
  screen->scheduleButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(editorLocation(), "東京 - 新宿");
  close();
  screen->pushSendReport();
  auto* form = dynamic_cast<VTFeedbackViewController*>(presented());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->pkey(), keyValueString(screen->params()));
  EXPECT_EQ(form->function(), 1);
}

TEST_F(RouteResult, SuggestionsSlideInCloseByThemselvesAndGoWithADrawingWithoutThem) {
  pin(gateway::Response::json(fixture("route-suggestions.json")));
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(toast(), "こんな行き方も...");
  ui::Button& all = *screen->suggestAllButton();
  EXPECT_FALSE(all.isHidden());
  EXPECT_TRUE(all.isSelected());
  VTBottomSuggestView* bar = screen->suggestView();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->subviews().size(), 2u);
  EXPECT_EQ(bar->subviews()[0]->tag(), 1000);
  EXPECT_EQ(bar->subviews()[1]->tag(), 3000);
  EXPECT_EQ(bar->subviews()[1]->frame(), ui::Rect(320, 160, 300, 34));
  EXPECT_EQ(static_cast<ui::Button&>(*bar->subviews()[0]).titleForState(ui::ControlStateNormal), "地下鉄で行くルート");
  // A second after the drawing the buttons slide in, one after the other.
  base::RunLoop::main().advance(1.0);
  EXPECT_EQ(bar->superview(), screen->view());
  base::RunLoop::main().advance(0.4);
  EXPECT_EQ(bar->subviews()[1]->frame().x(), 35);
  EXPECT_FALSE(all.isUserInteractionEnabled());
  // ... and slide out three seconds after the last arrived.
  base::RunLoop::main().advance(3.5);
  EXPECT_EQ(bar->superview(), nullptr);
  EXPECT_FALSE(all.isSelected());
  // The suggest-all button opens it until a tap; the tap on a suggestion goes to its page.
  all.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  base::RunLoop::main().advance(5);
  EXPECT_EQ(bar->superview(), screen->view());
  ASSERT_TRUE(ui::EventDriver().tapOnText("山手線で行くルート"));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screen->mainScrollView()->contentOffset().x, 960);
  EXPECT_EQ(screen->titleLabel()->text(), "こんな行き方も...");
  EXPECT_EQ(bar->superview(), nullptr);
  // A tap on the bar's background closes it and still reaches the page beneath.
  all.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  base::RunLoop::main().advance(1);
  ui::EventDriver().tap(ui::Point(160, 480));
  base::RunLoop::main().advance(1);
  EXPECT_EQ(bar->superview(), nullptr);
  // A re-search whose reply has no suggestions takes the bar and the button away.
  unpin();
  screen->setIsReload(true);
  screen->reqestPrevNextSearch(1, "KEY");
  runUntil([&] { return screen->suggestView() == nullptr; });
  EXPECT_TRUE(all.isHidden());
}

// From now between new ends, as the route page's reroute asks: a place end
// travels with its own keys (the point, its name), a station end with none,
// and the new ends become the condition of the screen that searches.
TEST_F(RouteResult, ReroutingFromNowSendsAPlaceEndWithItsOwnKeys) {
  VTTransitResultController* first = search();
  ASSERT_NE(first, nullptr);
  const base::Value condition = base::Value::dictionary(
      {{"SF", base::Value::dictionary(
                  {{"name", "自宅"}, {"code", "-2"}, {"latitude", "35.6812"}, {"longitude", "139.7671"}})},
       {"ST", base::Value::dictionary({{"name", "新宿"}, {"code", "20015"}})}});
  const std::size_t requests = sentCount() + 1;
  first->rerouteToNow(condition);
  VTTransitResultController* second = waitForReply(requests);
  ASSERT_EQ(sentCount(), requests);
  ASSERT_NE(second, first);
  const base::Value sent = lastSent();
  EXPECT_EQ(sent["SF"].text(), "10900");
  EXPECT_EQ(sent["VNN1"].text(), "自宅");
  EXPECT_EQ(sent["LATF"].text(), "35.6812");
  EXPECT_EQ(sent["LNGF"].text(), "139.7671");
  EXPECT_EQ(sent["ST"].text(), "20015");
  EXPECT_FALSE(sent.has("LATT"));
  EXPECT_EQ(sent["DT"].text(), AddFormatter::stringWithFormat(base::clock().now(), "yyyyMMdd"));
  EXPECT_EQ(VTTransitCondition(second->stData()).departure()["name"].string(), "自宅");
}

TEST_F(RouteResult, PlaceNamesOfTheRequestGoIntoTheReply) {
  // A reply that names the ends by their stations, to a request between places.
  pin(gateway::Response::json(fixture("route-notices.json")));
  launch();
  VTTransitResultController::addViewController(
      *app->transitViewController(),
      base::Value::dictionary({{"SF", base::Value::dictionary({{"name", "自宅"}, {"code", "-2"}})},
                               {"ST", base::Value::dictionary({{"name", "会社"}, {"code", "-2"}})}}),
      base::Value::dictionary({{"SF", "10900"}, {"VNN1", "自宅"}, {"LATF", "35.6812"}, {"LNGF", "139.7671"},
                               {"ST", "10901"}, {"VNN2", "会社"}, {"LATT", "35.6909"}, {"LNGT", "139.7003"},
                               {"MVF", "60"}, {"DT", "20250602"}, {"TM", "0800"}}),
      base::Value(), 0);
  VTTransitResultController* screen = waitForReply(1);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->routeViewControllers().size(), 3u);
  EXPECT_EQ(VTTrainDoc::stationFromNameForCondition(screen->result()), "自宅");
  EXPECT_EQ(VTTrainDoc::stationToNameForCondition(screen->result()), "会社");
  for (const base::Value& route : Doc::routes(screen->result()).items()) {
    const base::Value& lines = Doc::lines(route);
    EXPECT_EQ(Doc::text(lines[std::size_t{0}]["stationFrom"]["stationName"]), "自宅");
    EXPECT_EQ(Doc::text(lines[lines.size() - 1]["stationTo"]["stationName"]), "会社");
  }
  // A request without place names keeps the reply's own.
  app->transitViewController()->sendTransitTop();
  base::RunLoop::main().advance(0.5);
  VTTransitResultController* plain = search();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(VTTrainDoc::stationFromNameForCondition(plain->result()), "東京");
}

// The first session is a link's search, whose result is pushed while the
// first-run guide goes: the result screen itself marks it as the screen to
// reopen.
TEST_F(RouteResult, AColdLaunchReopensTheLastResultWithoutARequest) {
  VTTransitResultController* screen = searchByLinkOnTheFirstLaunch();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(presentedGuide(), nullptr);
  screen->selectRouteId(2, 0);
  base::RunLoop::main().advance(1);
  const base::Value document = screen->result().clone();
  // The archive is written after each drawing; the page shown goes with it.
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagMyData));
  ui::ActionSheet::topSheet()->tapButtonWithTitle("閉じる");
  const std::size_t requests = sentCount();
  launch();
  base::RunLoop::main().advance(1);
  VTTransitResultController* reopened = top();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(sentCount(), requests);
  EXPECT_TRUE(reopened->result() == document);
  EXPECT_EQ(reopened->routeViewControllers().size(), 5u);
  EXPECT_EQ(reopened->titleLabel()->text(), "ルート 1");
  EXPECT_EQ(VTMyDataManager::sharedManager().transitResultHistoryArray().size(), 1u) << "no new history entry";
}

// A result a link pushed on the first launch, while the first-run guide went,
// has appeared as any other: its banner slot is there from the start (a modal
// that closes over it later moves nothing), and turning the device shows the
// strip of its route.
TEST_F(RouteResult, AResultALinkPushedUnderTheFirstRunGuideHasAppeared) {
  VTTransitResultController* screen = searchByLinkOnTheFirstLaunch();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(presentedGuide(), nullptr);
  EXPECT_NE(screen->banner(), nullptr);
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kTransitResult);
  const ui::Rect pager = screen->mainScrollView()->frame();
  const ui::Rect toolBar = screen->toolBarView()->frame();
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagAlarm));
  base::RunLoop::main().advance(1);
  auto* alarm = dynamic_cast<VTTransitAlarmViewController*>(presented());
  ASSERT_NE(alarm, nullptr);
  alarm->cancelButton();
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screen->mainScrollView()->frame(), pager);
  EXPECT_EQ(screen->toolBarView()->frame(), toolBar);

  svc::Motion::feedOrientation(svc::DeviceOrientation::landscapeLeft);
  base::RunLoop::main().advance(1);
  ASSERT_NE(screen->stationListView(), nullptr);
  EXPECT_NE(screen->stationListView()->window(), nullptr);
  EXPECT_TRUE(*screen->stationListView()->route() == screen->currentRouteDictionary());
  svc::Motion::feedOrientation(svc::DeviceOrientation::portrait);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screen->stationListView()->window(), nullptr);
}

TEST_F(RouteResult, TurningTheDeviceShowsTheStripOfTheRouteShown) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  screen->selectRouteId(2, 0);
  base::RunLoop::main().advance(1);
  svc::Motion::feedOrientation(svc::DeviceOrientation::landscapeLeft);
  base::RunLoop::main().advance(1);
  ASSERT_NE(screen->stationListView(), nullptr);
  ASSERT_NE(screen->stationListView()->route(), nullptr);
  EXPECT_TRUE(*screen->stationListView()->route() == screen->currentRouteDictionary());
  EXPECT_NE(screen->stationListView()->window(), nullptr);
  svc::Motion::feedOrientation(svc::DeviceOrientation::portrait);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screen->stationListView()->window(), nullptr);
  // While a menu is up the device's turns are not followed.
  screen->pushToolBarButton(*screen->toolBarButton(VTTransitResultController::kTagShare));
  base::RunLoop::main().advance(0.5);
  svc::Motion::feedOrientation(svc::DeviceOrientation::landscapeLeft);
  base::RunLoop::main().advance(1);
  EXPECT_EQ(screen->stationListView()->window(), nullptr);
}

}  // namespace
