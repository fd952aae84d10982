// The route-search input on its tab root: the stack of the input area, the
// date and swap rules, the search with its checks and history, the fills
// from elsewhere, the remembered input, the shake and the two pages.
#include <gtest/gtest.h>

#include "Model/VTMyDataManager.h"
#include "Model/VTTransitConditionObject.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearchTestSupport.h"
#include "Services/GeocoderControl.h"
#include "Services/LocationControl.h"

namespace {

// Puts a fresh route-search root in the window for each test and drives its input screen directly.
// Time is virtual, so animations and delayed work move on when a test calls advance(), and a check
// placed before that call sees the state at the start of an animation.
class TransitInput : public RouteSearchTest {
 protected:
  // The base set-up comes first because showRoot() needs its window. The location provider is
  // reset before the root is built, so the screen does not start with a location arranged by an
  // earlier test.
  void SetUp() override {
    RouteSearchTest::SetUp();
    svc::LocationProvider::reset();
    input = &showRoot();
  }
  // The geocoder backend is set through a static call and would outlive the fixture, so it is
  // taken out here, before the base class finishes pending requests and resets the run loop.
  void TearDown() override {
    svc::GeocoderControl::setBackend(nullptr);
    RouteSearchTest::TearDown();
  }
  // Keeps the order of the codes, which the tests rely on: the first becomes SV1 in the request,
  // the second SV2.
  base::Value vias(std::initializer_list<std::int64_t> codes) {
    base::Value out = base::Value::array();
    for (auto c : codes) out.append(station(c));
    return out;
  }
  // Null while another screen is on top, which is how the tests tell that no search was started.
  // Ask again after each search, since the answer follows the current top screen.
  VTTransitResultController* result() const {
    return dynamic_cast<VTTransitResultController*>(root->topScreen());
  }
  static std::size_t historyCount() { return VTMyDataManager::sharedManager().transitConditionHistoryArray().size(); }

  // Not owned. It keeps pointing at the screen from SetUp, so a test that calls showRoot() again
  // has to use the reference returned by that call.
  VTTransitTopViewController* input = nullptr;
};

ui::Rect frameOf(ui::View* v) { return v->frame(); }

}  // namespace

// Checks the vertical stack for each mix of via stations, date and mode. The via table starts 11
// below the departure button: 11 + 46 + 11 = 68, or 83 when a date line makes the button 61 high.
// Each via station adds 40, and a filled table is followed by another gap of 11, so one station
// puts the add button at 68 + 40 + 11 = 119. The arrival button comes 41 further down, at 160, or
// takes the add button's place at 199 once three stations hide it.
TEST_F(TransitInput, StackRule) {
  const int first = VTTransitSearchMode::kFirstTrain, normal = VTTransitSearchMode::kNormal,
            last = VTTransitSearchMode::kLastTrain;
  const base::Date d = at(2024, 5, 1, 10, 15);
  struct Case {
    const char* what;
    int vias;
    std::optional<base::Date> date;
    int type, mode;
    double depHeight, viaY, viaHeight, addY, addAlpha, arrY, arrHeight;
    // Expected texts. In normal mode the type decides which button shows the date; in first and
    // last train mode it is the departure button even with type 1. The search title follows the
    // mode, with or without a date.
    const char *depText, *arrText, *search;
  } cases[] = {
      {"nothing set", 0, std::nullopt, 0, normal, 46, 68, 0, 68, 1, 109, 46, "", "", "検索"},
      {"one via station", 1, std::nullopt, 0, normal, 46, 68, 40, 119, 1, 160, 46, "", "", "検索"},
      {"two via stations", 2, std::nullopt, 0, normal, 46, 68, 80, 159, 1, 200, 46, "", "", "検索"},
      {"three via stations hide the add button", 3, std::nullopt, 0, normal, 46, 68, 120, 199, 0, 199, 46, "", "",
       "検索"},
      {"a departure time", 0, d, 0, normal, 61, 83, 0, 83, 1, 124, 46, "2024 年 05 月 01 日 10:15 出発", "", "検索"},
      {"an arrival time", 0, d, 1, normal, 46, 68, 0, 68, 1, 109, 61, "", "2024 年 05 月 01 日 10:15 到着", "検索"},
      {"first train with a date", 1, d, 0, first, 61, 83, 40, 134, 1, 175, 46, "2024 年 05 月 01 日 始発", "",
       "始発検索"},
      {"last train with a date", 0, d, 1, last, 61, 83, 0, 83, 1, 124, 46, "2024 年 05 月 01 日 終電", "", "終電検索"},
      {"last train without a date", 0, std::nullopt, 0, last, 46, 68, 0, 68, 1, 109, 46, "", "", "終電検索"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one screen, so each starts from a cleared input and none depends on the rows
    // before it.
    input->clearInformation();
    std::vector<std::int64_t> codes = {20029, 20027, 20019};
    // Shortens the list to the first stations of the row: 2 keeps 20029 and 20027.
    codes.resize(static_cast<std::size_t>(c.vias));
    base::Value list = base::Value::array();
    for (auto code : codes) list.append(station(code));
    input->setViaStationList(list);
    input->selectDateTypeMode(c.date, c.type, c.mode);
    // Lets the stack's animation end before the frames are read.
    advance(0.3);

    EXPECT_EQ(frameOf(input->depButton()), ui::Rect(0, 11, 320, c.depHeight));
    EXPECT_EQ(frameOf(input->viaTableView()), ui::Rect(0, c.viaY, 320, c.viaHeight));
    EXPECT_EQ(input->addStationButton()->frame().origin, ui::Point(95, c.addY));
    EXPECT_EQ(input->addStationButton()->alpha(), c.addAlpha);
    EXPECT_EQ(frameOf(input->arrButton()), ui::Rect(0, c.arrY, 320, c.arrHeight));
    EXPECT_EQ(input->depButton()->dateLabel()->text(), c.depText);
    EXPECT_EQ(input->arrButton()->dateLabel()->text(), c.arrText);
    EXPECT_EQ(input->searchButton()->currentTitle(), c.search);
    // The connecting line runs from the middle of the departure button to the middle of the
    // arrival button. With nothing set that is from 11 + 23 = 34 to 109 + 23 = 132, a height of
    // 98.
    const double depCentre = 11 + c.depHeight / 2;
    EXPECT_EQ(frameOf(input->lineView()), ui::Rect(36, depCentre, 5, c.arrY + c.arrHeight / 2 - depCentre));
    // Normal mode offers the time parts, the other modes the departure's date part.
    const bool normalMode = c.mode == normal;
    EXPECT_EQ(input->depButton()->timeButton()->alpha(), normalMode ? 1 : 0);
    EXPECT_EQ(input->depButton()->dateButton()->alpha(), normalMode ? 0 : 1);
    // The arrival's date part stays hidden in all three modes, because first and last train show
    // their date at the departure.
    EXPECT_EQ(input->arrButton()->dateButton()->alpha(), 0);
  }
}

// The second argument names the slot that receives the station. An end shows its placeholder in
// grey until it is filled, then the station's name in a darker colour.
TEST_F(TransitInput, StationTitlesAndTheirColours) {
  EXPECT_EQ(input->depButton()->currentTitle(), "出発");
  EXPECT_EQ(input->depButton()->currentTitleColor(), ui::Color::fromRGB255(186, 186, 186));
  input->selectStation(station(20001), std::string("DepStation"));
  input->selectStation(station(20015), std::string("ArrStation"));
  input->selectStation(station(20029), std::string("AddStation"));
  // A slot name the input does not know changes nothing: both ends keep their stations and the via
  // count stays at one.
  input->selectStation(station(20027), std::string("Elsewhere"));
  EXPECT_EQ(input->depButton()->currentTitle(), "東京");
  EXPECT_EQ(input->depButton()->currentTitleColor(), ui::Color::white(0.2));
  EXPECT_EQ(input->arrButton()->currentTitle(), "新宿");
  EXPECT_EQ(input->viaStationModel().count(), 1u);
  // Every choice is remembered at once.
  EXPECT_EQ(base::UserDefaults::standard().object(VTTransitTopViewController::kSaveDepStation)["name"].string(),
            "東京");
  EXPECT_EQ(base::UserDefaults::standard().array(VTTransitTopViewController::kSaveViaStation).size(), 1u);
}

// Type 0 is a departure time, 1 an arrival time and -1 a cleared choice. The picker's clear leads
// from 0 to -1 but from 1 back to 0, while a long press ends at 0 for either and leaves a dateless
// input as it is.
TEST_F(TransitInput, DateChoiceAndClearing) {
  struct Case {
    const char* what;
    bool dated;
    int type;
    bool longPress;  // else the picker's clear (-1)
    int typeAfter;
  } cases[] = {
      {"clear after a departure time", true, 0, false, -1},
      {"clear after an arrival time", true, 1, false, 0},
      {"long press on a departure time", true, 0, true, 0},
      {"long press on an arrival time: a departure time no more", true, 1, true, 0},
      {"long press without a date changes nothing", false, -1, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    input->selectDateTypeMode(c.dated ? std::optional(at(2024, 5, 1, 18, 0)) : std::nullopt, c.type,
                              VTTransitSearchMode::kNormal);
    if (c.longPress) {
      input->deleteDate();
    } else {
      input->deleteDateType(-1);
    }
    EXPECT_FALSE(input->selectDateValue().has_value());
    EXPECT_EQ(input->selectDateType(), c.typeAfter);
    // The type is still stored after clearing, even as -1, while the date's key is removed
    // altogether, so has() can tell a missing date from a stored one.
    EXPECT_EQ(base::UserDefaults::standard().integer(VTTransitTopViewController::kSaveDateType), c.typeAfter);
    EXPECT_FALSE(base::UserDefaults::standard().has(VTTransitTopViewController::kSaveDate));
  }
}

// Sends the long press as a real touch, so the gesture on the button is covered as well as the
// clearing behind it.
TEST_F(TransitInput, ALongPressOnTheTimePartClearsAnArrivalTime) {
  input->selectDateTypeMode(at(2024, 5, 1, 18, 0), 1, VTTransitSearchMode::kNormal);
  // The button must have reached its place first, because the touch point is computed once from
  // its position in window coordinates.
  advance(0.3);
  const ui::Rect part =
      input->arrButton()->timeButton()->convertRect(input->arrButton()->timeButton()->bounds(), nullptr);
  driver.longPress(part.center(), 0.8);
  EXPECT_FALSE(input->selectDateValue().has_value());
  EXPECT_EQ(input->selectDateType(), 0);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "a long press opens no picker";
}

// Follows one swap in three stages: just after the tap, during the movement and after it.
// Departure and arrival time change places only when a date is set; otherwise the type is kept,
// even a cleared one.
TEST_F(TransitInput, SwapExchangesTheEndsAndTheMeaningOfTheTime) {
  struct Case {
    const char* what;
    bool dated;
    int type, typeAfter;
  } cases[] = {
      {"a departure time becomes an arrival time", true, 0, 1},
      {"an arrival time becomes a departure time", true, 1, 0},
      {"without a date the type stays", false, 0, 0},
      {"without a date a cleared type stays", false, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    input->clearInformation();
    // Only the departure is filled, so after the swap an empty departure proves that the absent
    // end moved too.
    input->selectStation(station(20001), std::string("DepStation"));
    input->setViaStationList(vias({20029, 20027}));
    input->selectDateTypeMode(c.dated ? std::optional(at(2024, 5, 1, 18, 0)) : std::nullopt, c.type,
                              VTTransitSearchMode::kNormal);
    advance(0.3);
    // Kept from before the swap, because depButton() returns the other object afterwards.
    VTSelectStationButton* oldDeparture = input->depButton();

    input->pushChangeStationButton();
    // The flag is set at once and blocks further swaps until the movement has ended.
    EXPECT_TRUE(input->isChangeAnimated());
    // The via list turns at once; the ends wait for the buttons to arrive.
    EXPECT_EQ(input->viaStationModel().stationList()[0]["name"].string(), "上野");
    EXPECT_EQ(input->depStationData()["name"].string(), "東京");
    advance(0.2);
    // Comes 0.2 s into the movement. If it counted, the via list would be turned back to 秋葉原
    // first, and the check for 上野 below would fail.
    input->pushChangeStationButton();  // a second tap during the swap does nothing
    advance(0.25);

    EXPECT_FALSE(input->isChangeAnimated());
    EXPECT_TRUE(input->depStationData().isAbsent());
    EXPECT_EQ(input->arrStationData()["name"].string(), "東京");
    EXPECT_EQ(input->depButton()->currentTitle(), "出発");
    EXPECT_EQ(input->arrButton()->currentTitle(), "東京");
    EXPECT_EQ(input->arrButton(), oldDeparture) << "the buttons exchange their roles";
    EXPECT_EQ(input->viaStationModel().stationList()[0]["name"].string(), "上野") << "reversed once";
    EXPECT_EQ(input->selectDateType(), c.typeAfter);
    EXPECT_EQ(input->selectDateValue().has_value(), c.dated);
    EXPECT_EQ(base::UserDefaults::standard().object(VTTransitTopViewController::kSaveArrStation)["name"].string(),
              "東京");
    // The new departure button, which was the arrival before, still has to settle at the top of
    // the stack, at 11.
    advance(0.3);
    EXPECT_EQ(input->depButton()->frame().y(), 11);
  }
}

// Reads the paths from the layers' animations, then checks where the buttons are seen on the way.
// The buttons are named by their roles before the swap, so dep is the one that travels down.
TEST_F(TransitInput, SwapMovesTheButtonsAlongCurvedPathsPastTheSides) {
  input->selectStation(station(20001), std::string("DepStation"));
  input->selectStation(station(20015), std::string("ArrStation"));
  advance(0.3);
  VTSelectStationButton* dep = input->depButton();
  VTSelectStationButton* arr = input->arrButton();
  input->pushChangeStationButton();
  // These stop the test when an animation is missing, since the paths below are read through the
  // same pointers.
  ASSERT_NE(dep->layer().animationForKey("switchDown"), nullptr);
  ASSERT_NE(arr->layer().animationForKey("switchUp"), nullptr);
  ASSERT_NE(input->lineView()->layer().animationForKey("rolling"), nullptr);
  // Halfway along its path (the end of the first segment) the departure is
  // right of the screen, the arrival left of it.
  const ui::BezierPath& down = dep->layer().animationForKey("switchDown")->path();
  const ui::BezierPath& up = arr->layer().animationForKey("switchUp")->path();
  // Path points are button centres: 11 + 23 = 34 at the top and 109 + 23 = 132 at the bottom. The
  // turning points lie 340 to either side of the middle at 160, so at 500 and -180, with a height
  // of 23 + 98 / 2 = 72.
  EXPECT_EQ(down.startPoint(), ui::Point(160, 34));
  EXPECT_EQ(down.segments()[1].end, ui::Point(500, 23 + (109 - 11) / 2.0));
  EXPECT_EQ(down.endPoint(), ui::Point(160, 132));
  EXPECT_EQ(up.segments()[1].end, ui::Point(-180, 23 + (109 - 11) / 2.0));
  EXPECT_EQ(up.endPoint(), ui::Point(160, 34));
  advance(0.2);
  // The presentation centre is where the button is drawn during the animation. Both centres are
  // outside the 320 wide screen, so the buttons pass each other without overlapping.
  EXPECT_GT(dep->presentationCenter().x, 320);
  EXPECT_LT(arr->presentationCenter().x, 0);
  advance(0.25);
  // After 0.45 s in total the station data has followed the buttons.
  EXPECT_EQ(input->depStationData()["name"].string(), "新宿");
}

// A refused search shows a toast, opens no result screen and leaves the history untouched. The
// checks run in steps on one input: a missing end, equal ends, then ends that are accepted.
TEST_F(TransitInput, SearchChecksTheEnds) {
  input->selectStation(station(20001), std::string("DepStation"));
  input->pushSearchButton();
  EXPECT_EQ(toastText(), "発着地を選択してください");
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(historyCount(), 0u);

  input->selectStation(station(20001), std::string("ArrStation"));
  input->pushSearchButton();
  EXPECT_EQ(toastText(), "発着地が同じです");
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(historyCount(), 0u);

  // A station and a place of the same name are different ends.
  base::Value place = station(20001);
  // Only the code differs from the departure now, so a comparison by name would still refuse this
  // search.
  place.set("code", "-2");
  input->selectStation(std::move(place), std::string("ArrStation"));
  input->pushSearchButton();
  ASSERT_NE(result(), nullptr);
  // The request carries neither the place's -2 nor the station code 20001 for this end.
  EXPECT_EQ(result()->params()["ST"].string(), "10901");
}

// The result screen receives two things: stData with the full station dictionaries and params with
// the strings of the request. The date belongs to params alone, as DT and TM, and via stations are
// numbered from SV1 in list order.
TEST_F(TransitInput, SearchHandsTheConditionToANewResultScreenAndRecordsIt) {
  input->selectStation(station(20001), std::string("DepStation"));
  input->selectStation(station(20015), std::string("ArrStation"));
  input->setViaStationList(vias({20029, 20027}));
  input->selectDateTypeMode(at(2024, 5, 2, 8, 30), 1, VTTransitSearchMode::kNormal);
  input->pushSearchButton();
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(result()->stData()["SF"]["name"].string(), "東京");
  EXPECT_EQ(result()->stData()["ST"]["name"].string(), "新宿");
  EXPECT_EQ(result()->stData()["SV"].size(), 2u);
  EXPECT_EQ(result()->stData()["SV"][1]["name"].string(), "上野");
  EXPECT_TRUE(result()->stData()["DT"].isAbsent());
  // The input's keys; the result screen completes the request with the settings' own.
  const base::Value handedOver = base::Value::dictionary({{"SF", "20001"},
                                                          {"ST", "20015"},
                                                          {"SV1", "20029"},
                                                          {"SV2", "20027"},
                                                          {"DT", "20240502"},
                                                          {"TM", "0830"},
                                                          {"FC", "100"},
                                                          {"SR", "1"}});
  // Goes through the expected keys only, so further entries that the result screen adds do not
  // fail the test.
  for (const std::string& key : handedOver.keys()) EXPECT_EQ(result()->params()[key], handedOver[key]) << key;
  EXPECT_FALSE(result()->isReload());
  EXPECT_EQ(historyCount(), 1u);
  // The input stays as it was.
  EXPECT_EQ(input->depButton()->currentTitle(), "東京");

  // The same condition again: still one history entry.
  advance(0.5);
  // The push has to be finished before the pop, and the pop before the next search.
  root->popViewControllerAnimated(true);
  advance(0.5);
  EXPECT_EQ(root->topScreen(), input);
  // Drops the date and changes the mode but keeps the stations. The count stays at one, so date
  // and mode do not make a new history entry, while FC in the new request changes from 100 to 200.
  input->selectDateTypeMode(std::nullopt, 0, VTTransitSearchMode::kLastTrain);
  input->pushSearchButton();
  advance(0.5);
  EXPECT_EQ(historyCount(), 1u);
  EXPECT_EQ(result()->params()["FC"].string(), "200");
}

// A hand-over merges into the present input: a key that is not in the dictionary leaves its field
// alone. DT is a date value here, unlike the text form in a URL query.
TEST_F(TransitInput, HandOverFillsOnlyWhatItNames) {
  input->selectStation(station(20001), std::string("DepStation"));
  input->selectDateTypeMode(std::nullopt, 0, VTTransitSearchMode::kFirstTrain);
  input->setStationDictionary(base::Value::dictionary({{"DT", base::Value(at(2024, 6, 1, 7, 0))}}));
  EXPECT_EQ(input->depStationData()["name"].string(), "東京");
  EXPECT_EQ(input->selectDateValue(), at(2024, 6, 1, 7, 0));
  EXPECT_EQ(input->selectDateType(), 0);
  EXPECT_EQ(input->searchMode(), VTTransitSearchMode::kFirstTrain) << "the date keeps the current mode";

  // The departure was set before both hand-overs and has to survive the second as well.
  input->setStationDictionary(base::Value::dictionary({{"ST", station(20015)}, {"SV", vias({20029})}}));
  EXPECT_EQ(input->depStationData()["name"].string(), "東京");
  EXPECT_EQ(input->arrStationData()["name"].string(), "新宿");
  EXPECT_EQ(input->viaStationModel().count(), 1u);
}

// Unlike a hand-over, a query replaces the whole input. The arrival set here must give way to the
// query's own, and in the second part to nothing.
TEST_F(TransitInput, URLQueryThroughTheRoot) {
  input->selectStation(station(20007), std::string("ArrStation"));
  // An unknown via code is left out; SEARCH "1" searches at once.
  root->sendTransitQuery(base::Value::dictionary({{"SF", "20001"},
                                                  {"ST", "20015"},
                                                  {"SV1", "99999"},
                                                  {"SV2", "20029"},
                                                  {"DT", "20240501"},
                                                  {"SR", "4"},
                                                  {"SEARCH", "1"}}));
  EXPECT_EQ(input->arrStationData()["name"].string(), "新宿");
  // The count is asserted before the first entry is read. With 99999 left out, 20029 moves up and
  // is sent as SV1 although the query named it SV2.
  ASSERT_EQ(input->viaStationModel().count(), 1u);
  EXPECT_EQ(input->viaStationModel().stationList()[0]["name"].string(), "秋葉原");
  // The single value SR "4" sets both the mode and the arrival type.
  EXPECT_EQ(input->searchMode(), VTTransitSearchMode::kLastTrain);
  EXPECT_EQ(input->selectDateType(), 1);
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(result()->params()["SV1"].string(), "20029");
  EXPECT_EQ(result()->params()["DT"].string(), "20240501");
  EXPECT_EQ(result()->params()["FC"].string(), "200");

  // A query without a station leaves the ends empty (the input was cleared first).
  advance(0.5);
  root->sendTransitQuery(base::Value::dictionary({{"SF", "99999"}}));
  // Without SEARCH no new result is opened. The wait covers the way back from the old result
  // screen to the input.
  advance(1.5);
  EXPECT_EQ(root->topScreen(), input);
  EXPECT_TRUE(input->depStationData().isAbsent());
  EXPECT_TRUE(input->arrStationData().isAbsent());
  EXPECT_EQ(input->depButton()->currentTitle(), "出発");
  EXPECT_EQ(input->searchMode(), VTTransitSearchMode::kNormal);
}

// The second root gets nothing from the first one directly; what it shows comes from the user
// defaults written by the three calls at the start.
TEST_F(TransitInput, EightKeysAreRememberedAndRestoredByANewRoot) {
  input->selectStation(station(20001), std::string("DepStation"));
  input->setViaStationList(vias({20029}));
  input->selectDateTypeMode(at(2024, 5, 1, 22, 0), 1, VTTransitSearchMode::kLastTrain);
  base::UserDefaults& defaults = base::UserDefaults::standard();
  EXPECT_EQ(defaults.object(VTTransitTopViewController::kSaveDepStation)["name"].string(), "東京");
  // An end that was never chosen has no key at all.
  EXPECT_FALSE(defaults.has(VTTransitTopViewController::kSaveArrStation));
  EXPECT_EQ(defaults.array(VTTransitTopViewController::kSaveViaStation).size(), 1u);
  EXPECT_EQ(defaults.date(VTTransitTopViewController::kSaveDate), at(2024, 5, 1, 22, 0));
  EXPECT_EQ(defaults.integer(VTTransitTopViewController::kSaveDateType), 1);
  // The mode is stored as a number, 2 for last train, so renumbering the modes would change the
  // meaning of inputs already saved.
  EXPECT_EQ(defaults.integer(VTTransitTopViewController::kSaveDateMode), 2);
  EXPECT_TRUE(defaults.boolean(VTTransitTopViewController::kSaveDateTypeSaved));
  EXPECT_TRUE(defaults.boolean(VTTransitTopViewController::kSaveDateModeSaved));

  VTTransitTopViewController& again = showRoot();
  EXPECT_EQ(again.depButton()->currentTitle(), "東京");
  EXPECT_EQ(again.viaStationModel().count(), 1u);
  EXPECT_EQ(again.selectDateValue(), at(2024, 5, 1, 22, 0));
  EXPECT_EQ(again.selectDateType(), 1);
  EXPECT_EQ(again.searchMode(), VTTransitSearchMode::kLastTrain);

  // Without their "Saved" flags the type and the mode fall back to departure and normal.
  defaults.remove(VTTransitTopViewController::kSaveDateTypeSaved);
  defaults.remove(VTTransitTopViewController::kSaveDateModeSaved);
  VTTransitTopViewController& third = showRoot();
  EXPECT_EQ(third.selectDateType(), 0);
  EXPECT_EQ(third.searchMode(), VTTransitSearchMode::kNormal);
}

// One filled field of any kind is enough for a shake to clear the input. The loop needs no reset,
// since each case ends with an empty input.
TEST_F(TransitInput, ShakeClearsAnInputThatHoldsSomething) {
  struct Case {
    const char* what;
    std::function<void()> fill;
  } cases[] = {
      {"a departure", [&] { input->selectStation(station(20001), std::string("DepStation")); }},
      {"a via station", [&] { input->setViaStationList(vias({20029})); }},
      {"a date", [&] { input->selectDateTypeMode(at(2024, 5, 1, 9, 0), 0, VTTransitSearchMode::kNormal); }},
  };
  // A saved station is present on purpose: if the shake filled the input after clearing it, this
  // station would turn up as the arrival.
  VTMyDataManager::sharedManager().putStationBookmark(station(20007));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.fill();
    window->sendMotion(ui::EventSubtype::MotionShake);
    EXPECT_TRUE(input->isFallingAnimated());
    advance(0.3);
    // Sent 0.3 s into the fall, while the flag is still set.
    window->sendMotion(ui::EventSubtype::MotionShake);  // a shake during the fall does nothing
    advance(0.5);
    EXPECT_FALSE(input->isFallingAnimated());
    EXPECT_TRUE(input->depStationData().isAbsent());
    EXPECT_TRUE(input->arrStationData().isAbsent()) << "only cleared: no fill";
    EXPECT_EQ(input->viaStationModel().count(), 0u);
    EXPECT_FALSE(input->selectDateValue().has_value());
    // The views come back into the stack from above.
    advance(0.3);
    // Reads the drawn frame rather than the final one, so a button still on its way down would be
    // noticed.
    EXPECT_EQ(input->depButton()->presentationFrame(), ui::Rect(0, 11, 320, 46));
  }
}

// The address is built from the placemark's area, locality and thoroughfare, followed by 周辺. The
// arrival is the station that was saved first, 品川, and not the later one.
TEST_F(TransitInput, ShakeOfAnEmptyInputFillsFromTheLocationAndTheFirstSavedStation) {
  auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
  svc::GeocoderControl::setBackend(geocoder);
  svc::Placemark mark;
  mark.administrativeArea = "東京都";
  mark.locality = "千代田区";
  mark.thoroughfare = "丸の内１丁目";
  geocoder->pushAnswer({mark});
  svc::LocationProvider::setFixed(35.681236, 139.767125);
  VTMyDataManager::sharedManager().putStationBookmark(station(20007));
  VTMyDataManager::sharedManager().putStationBookmark(station(20012));

  // An arrival type with nothing else is something to clear first.
  input->selectDateTypeMode(std::nullopt, 1, VTTransitSearchMode::kNormal);
  input->pushTest();
  advance(1);
  EXPECT_EQ(input->selectDateType(), 0);
  EXPECT_TRUE(input->depStationData().isAbsent());

  input->pushTest();
  advance(1);
  EXPECT_EQ(input->depStationData()["address"].string(), "東京都千代田区丸の内１丁目周辺");
  EXPECT_EQ(input->depStationData()["code"].string(), "-2");
  EXPECT_EQ(input->depStationData()["latitude"].string(), "35.681236");
  EXPECT_EQ(input->arrStationData()["name"].string(), "品川");
  EXPECT_EQ(input->depButton()->currentTitle(), "東京都千代田区丸の内１丁目周辺");
}

// Each case breaks the departure at a later step: the service, the position, then the address. The
// arrival does not depend on them and is set each time. The three toasts differ, so a text left
// from the case before cannot pass.
TEST_F(TransitInput, ShakeFailuresStillSetTheFirstSavedStation) {
  VTMyDataManager::sharedManager().putStationBookmark(station(20007));
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* toast;
  } cases[] = {
      {"location service off", [] { svc::LocationProvider::shared().setServicesEnabled(false); },
       "位置情報サービスが利用できません"},
      {"no location",
       [] {
         svc::LocationProvider::setScripted();
         svc::LocationProvider::shared().pushError(svc::kLocationErrorLocationUnknown);
       },
       "現在地が取得できませんでした"},
      {"no address",
       [] {
         // The location succeeds here, so the failure comes from the geocoder's queued error.
         auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
         geocoder->pushError(svc::kGeocodeErrorFoundNoResult);
         svc::GeocoderControl::setBackend(geocoder);
       },
       "現在地の住所が取得できませんでした"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the case before, which may have switched the service off or installed a script. The
    // input is emptied too, because a filled one would be cleared by pushTest() instead of filled.
    svc::LocationProvider::reset();
    svc::GeocoderControl::setBackend(nullptr);
    input->clearInformation();
    c.arrange();
    input->pushTest();
    advance(1);
    EXPECT_EQ(toastText(), c.toast);
    EXPECT_TRUE(input->depStationData().isAbsent());
    EXPECT_EQ(input->arrStationData()["name"].string(), "品川");
  }
}

// The saved list is uncovered by sliding the input 265 to the right. isOpened() changes at the
// tap, before the slide ends, and the input takes no touches while it is open.
TEST_F(TransitInput, SavedListRevealAndPages) {
  input->pushBookmarkButton();
  EXPECT_TRUE(input->isOpened());
  advance(0.15);
  const double halfway = input->view()->presentationTransform().tx;
  EXPECT_GT(halfway, 265 / 2.0) << "ease-out: more than half the way at half the time";
  advance(0.2);
  EXPECT_EQ(input->view()->presentationTransform().tx, 265);
  EXPECT_FALSE(input->view()->isUserInteractionEnabled());
  input->pushBookmarkButton();
  advance(0.3);
  EXPECT_FALSE(input->isOpened());
  // Closing has to restore the identity transform, not just a small offset, and give touches back
  // to the view.
  EXPECT_EQ(input->view()->transform(), ui::AffineTransform());
  EXPECT_TRUE(input->view()->isUserInteractionEnabled());

  // The page indicator turns the pages; the badge turns with them.
  EXPECT_NEAR(std::atan2(input->modeView()->transform().b, input->modeView()->transform().a), ui::kPi / 2, 1e-9);
  input->modeControl()->setCurrentMode(1);
  // Setting the mode moves the indicator; this action then turns the page to match it.
  input->changePageAction();
  advance(1);
  EXPECT_EQ(input->backgroundScrollView()->contentOffset().x, 320);
  // The titles move 160 for a page of 320, half as far as the background. The badge turns from a
  // quarter circle back to level, where the sine part b is 0.
  EXPECT_EQ(input->titleScrollView()->contentOffset().x, 160);
  EXPECT_NEAR(input->modeView()->transform().b, 0, 1e-9);
  // Dragging back past the middle of the first page shows the input page on the indicator.
  const ui::Point middle(160, 300);
  // The drag takes the offset from 320 to 320 - 180 = 140, below the middle at 160, so the scroll
  // view settles on the first page.
  driver.drag(middle, ui::Point(middle.x + 180, middle.y), 0.5);
  advance(2);
  EXPECT_EQ(input->modeControl()->currentMode(), 0);
  EXPECT_EQ(input->backgroundScrollView()->contentOffset().x, 0);
}
