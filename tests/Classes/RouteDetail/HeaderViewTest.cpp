// The summary header: its texts, the blue marks against the best main route
// over the IC-card and commuter cases, the commuter mark, the fare note and
// its advice, and its height.
#include <gtest/gtest.h>

#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTTrainDocManager.h"
#include "RouteDetail/VTTransitHeaderView.h"
#include "RouteDetailTestSupport.h"
#include "UI/GraphicsContext.h"

namespace {

using namespace rd;

// Both colours are compared for equality with the colour of each drawn text, so they have to match
// the header's own values exactly. Blue marks a value that equals the best one; grey is the plain
// text colour.
const ui::Color kBlue = ui::Color::fromRGB255(0, 107, 223);
const ui::Color kGrey = ui::Color::fromRGB255(51, 51, 51);

// A null pass fare makes routeWith leave its element out of the route, which is not the same as an
// element holding "0".
struct Fares {
  const char* fare;
  const char* fareIc;
  const char* except = nullptr;
  const char* exceptIc = nullptr;
};

// Builds a route with a single leg. The one arrival text feeds both the leg's last point and the
// route's arrivalTime, but hour and min are separate arguments, so a caller who wants a consistent
// route passes matching values, such as "40" with "09:40".
base::Value routeWith(const Fares& f, const char* hour = "0", const char* min = "30", const char* arrival = "09:30") {
  base::Value r = route(base::Value::array({leg("1", "JR山手線", point("東京", "20001", "09:00"),
                                                point("新宿", "20015", arrival))}),
                        f.fare);
  r.set("fareIc", T(f.fareIc));
  if (f.except) r.set("exceptCommuterFare", T(f.except));
  if (f.exceptIc) r.set("exceptCommuterFareIc", T(f.exceptIc));
  r.set("time", base::Value::dictionary({{"hour", T(hour)}, {"min", T(min)}}));
  const std::string at(arrival);
  // The arrival has to be in the form HH:MM: "09:40" gives hour "09" from its first two characters
  // and min "40" from position 3, past the colon. A text shorter than three characters would make
  // substr throw.
  r.child("arrivalTime").set("time", base::Value::dictionary({{"hour", T(at.substr(0, 2))}, {"min", T(at.substr(3))}}));
  return r;
}

// A test calls makeDocument first and draw after it, because draw hands the header pointers into
// doc and effective. Both members therefore have to stay in place while the header uses them.
class HeaderViewTest : public RouteDetailTest {
 protected:
  // Draws the header of route i of the document with the document's best values.
  std::vector<ui::RecordingGraphicsContext::TextCall> draw(std::size_t i) {
    // A fresh view for each draw keeps one route's state out of the next. Its width of 320 is the
    // base of the centred positions the tests expect.
    header = std::make_shared<VTTransitHeaderView>(ui::Rect(0, 6, 320, 49));
    header->setRoute(&doc["trainDoc"]["routeList"]["route"][i], &effective);
    ui::RecordingGraphicsContext ctx;
    header->drawRect(ctx, header->bounds());
    // Images are kept in a member while the texts are returned, so after a second draw the images
    // of the first are gone.
    images = ctx.images();
    return ctx.texts();
  }
  // A document of main routes.
  void makeDocument(base::Value routes) {
    int group = 0;
    // Counting the group up puts each route in a main group of its own.
    for (auto& r : routes.mutableItems()) r.set("suggestInfo", suggest("main", group++));
    doc = document(std::move(routes));
    // The commuter switch is read here, so a test sets it before makeDocument. The IC-card switch
    // can still change between draws, as BlueForTheBestOfTheKindShown does without building the
    // document again.
    effective = VTTrainDocManager::checkEffective(doc, settings().isCommuterSetting());
  }
  // Gives the first text that matches exactly, or null. The pointer leads into the vector passed
  // in, so with a temporary, as in find(draw(0), "200"), it is good only until the end of that
  // full expression.
  static const ui::RecordingGraphicsContext::TextCall* find(const std::vector<ui::RecordingGraphicsContext::TextCall>& t,
                                                           const std::string& text) {
    for (const auto& c : t) {
      if (c.text == text) return &c;
    }
    return nullptr;
  }

  base::Value doc, effective;
  std::shared_ptr<VTTransitHeaderView> header;
  std::vector<ui::RecordingGraphicsContext::ImageCall> images;
};

TEST_F(HeaderViewTest, DurationFareAndTransfersOnOneCentredLine) {
  makeDocument(base::Value::array({routeWith({"200", "196"}, "0", "45"), routeWith({"300", "297"}, "1", "5", "10:05")}));
  auto texts = draw(0);
  std::vector<std::string> words;
  for (const auto& t : texts) words.push_back(t.text);
  // An hour of "0" is left out together with its unit, while a transfer count of 0 is still
  // written.
  EXPECT_EQ(words, (std::vector<std::string>{"45", "分", "200", "円", "乗換", "0", "回"}));
  // 134 points wide in all: it starts at (320 - 134) / 2.
  EXPECT_EQ(texts[0].rect.origin, ui::Point(93, -4));
  // The number is 20 points wide and a gap of 2 follows, so the unit starts at x 115. Its smaller
  // font is set 9 points lower than the number.
  EXPECT_EQ(texts[1].rect.origin, ui::Point(93 + 20 + 2, 5));
  EXPECT_EQ(texts[0].style.font, ui::Font("HelveticaNeue-Light", 23));
  EXPECT_EQ(texts[1].style.font, ui::Font("HelveticaNeue-Light", 13));
  ASSERT_TRUE(texts[0].style.shadow);
  EXPECT_EQ(texts[0].style.shadow->offset, ui::Size(0, 1));
  words.clear();
  for (const auto& t : draw(1)) words.push_back(t.text);
  EXPECT_EQ(words, (std::vector<std::string>{"1", "時間", "5", "分", "300", "円", "乗換", "0", "回"}));
}

TEST_F(HeaderViewTest, BlueForTheBestOfTheKindShown) {
  // Route 0 is cheaper with tickets, route 1 with an IC card; route 1
  // arrives first and changes once.
  base::Value a = routeWith({"130", "133"}, "0", "40", "09:40");
  a.set("transfer", T("2"));
  base::Value b = routeWith({"140", "126"}, "0", "35", "09:35");
  b.set("transfer", T("1"));
  makeDocument(base::Value::array({std::move(a), std::move(b)}));
  // The lowest ticket fare is 130 (against 140) and the lowest IC fare is 126 (against 133), so
  // the blue fare moves from route 0 to route 1 with the switch. Arrival and transfers do not
  // depend on the switch: 09:35 beats 09:40 and 1 beats 2, so route 1 keeps those marks in both
  // settings.
  struct Case {
    bool ic;
    std::size_t route;
    const char* fare;
    ui::Color fareColour, durationColour, transferColour;
  } cases[] = {
      {false, 0, "130", kBlue, kGrey, kGrey},
      {false, 1, "140", kGrey, kBlue, kBlue},
      {true, 0, "133", kGrey, kGrey, kGrey},
      {true, 1, "126", kBlue, kBlue, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ic) + " route " + std::to_string(c.route));
    settings().setIsShowFareIc(c.ic);
    auto texts = draw(c.route);
    // Stops here if the wrong kind of fare was drawn, before the pointer is used.
    ASSERT_NE(find(texts, c.fare), nullptr);
    EXPECT_EQ(find(texts, c.fare)->style.color, c.fareColour);
    EXPECT_EQ(find(texts, "円")->style.color, c.fareColour);
    EXPECT_EQ(find(texts, "分")->style.color, c.durationColour);
    EXPECT_EQ(find(texts, "乗換")->style.color, c.transferColour);
  }
  // Without an earliest arrival (an arrival-time search) every duration is grey.
  effective.remove(VTEffectiveRouteValues::kArrival);
  EXPECT_EQ(find(draw(1), "分")->style.color, kGrey);
}

TEST_F(HeaderViewTest, EqualLowestFaresAreBothBlue) {
  // The mark goes by equality with the lowest fare, not by the index of one winning route.
  makeDocument(base::Value::array({routeWith({"200", "196"}), routeWith({"200", "196"})}));
  EXPECT_EQ(find(draw(0), "200")->style.color, kBlue);
  EXPECT_EQ(find(draw(1), "200")->style.color, kBlue);
}

TEST_F(HeaderViewTest, CommuterFareWithItsMark) {
  // Has to come before makeDocument, which passes the switch on to the search for the best values.
  settings().setCommuterSetting(true);
  // Route 0: the pass covers part of it; route 1: the pass does not touch it.
  makeDocument(base::Value::array({routeWith({"560", "550", "180", "178"}), routeWith({"300", "297"})}));
  // The IC switch is not turned on here, so of the two pass fares the ticket one, 180, is
  // expected.
  auto texts = draw(0);
  EXPECT_TRUE(header->isCommuter());
  ASSERT_NE(find(texts, "180"), nullptr);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].name, "btn_a_18_2.png");
  // The line, 19 points longer, starts 9.5 points further left.
  EXPECT_EQ(texts[0].rect.x(), (320 - 134 - 19) / 2.0);
  // The yen sign is 10 points wide and a gap of 1 precedes the mark; after the mark's 19 points a
  // gap of 7 leads to the transfers.
  EXPECT_EQ(images[0].rect.origin, ui::Point(find(texts, "円")->rect.x() + 10 + 1, 3));
  EXPECT_EQ(find(texts, "乗換")->rect.x(), images[0].rect.x() + 19 + 7);

  // A route the pass does not touch shows its plain fare, without the mark.
  texts = draw(1);
  EXPECT_FALSE(header->isCommuter());
  ASSERT_NE(find(texts, "300"), nullptr);
  EXPECT_TRUE(images.empty());
  EXPECT_EQ(texts[0].rect.x(), (320 - 134) / 2.0);
}

TEST_F(HeaderViewTest, FareNoteOverTheFourCases) {
  // The advice appears when the other kind of fare is cheaper: an IC fare of 133 is shown while
  // tickets cost 130, so tickets are advised. In the third case the IC fare of 178 is already
  // below 180, and the null advice means that no second line is expected. The 999 fares would show
  // up if the pass fares were read with the commuter switch off.
  struct Case {
    bool ic, commuter;
    Fares fares;
    const char* shown;
    const char* note;
    const char* advice;
  } cases[] = {
      {true, false, {"130", "133", "999", "999"}, "133", "ICカード優先で利用した時の運賃です", "切符を利用した方がお得です"},
      {false, false, {"140", "136", "999", "999"}, "140", "切符で利用した時の運賃です", "ICカードを利用した方がお得です"},
      {true, true, {"560", "550", "180", "178"}, "178", "定期区間外をICカード優先で利用した時の運賃です", nullptr},
      {false, true, {"560", "550", "180", "178"}, "180", "定期区間外を切符で利用した時の運賃です",
       "ICカードを利用した方がお得です"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    settings().setIsShowFareIc(c.ic);
    settings().setCommuterSetting(c.commuter);
    // Both switches are set before this, since the document's best values depend on the commuter
    // one.
    makeDocument(base::Value::array({routeWith(c.fares)}));
    EXPECT_EQ(VTTransitHeaderView::checkFareIC(doc["trainDoc"]["routeList"]["route"][0]), 1);
    auto texts = draw(0);
    ASSERT_NE(find(texts, c.shown), nullptr);
    const auto* note = find(texts, c.note);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->style.font, ui::Font("HiraKakuProN-W6", 10));
    // The note leaves 20 points free on either side of the 320.
    EXPECT_EQ(note->rect.width(), 320 - 40);
    if (c.advice) {
      EXPECT_EQ(note->rect.origin, ui::Point(20, 25));
      const auto* advice = find(texts, c.advice);
      ASSERT_NE(advice, nullptr);
      EXPECT_EQ(advice->rect.origin, ui::Point(20, 38));
      EXPECT_EQ(advice->style.color, ui::Color::red());
    } else {
      // A note without advice sits at y 32, between the two lines at 25 and 38 that a pair takes.
      // The eight texts are the seven of the summary line and the note.
      EXPECT_EQ(note->rect.origin, ui::Point(20, 32));
      EXPECT_EQ(texts.size(), 8u);
    }
  }
}

TEST_F(HeaderViewTest, NoNoteWithoutBothIcFares) {
  makeDocument(base::Value::array({routeWith({"200", "196"})}));
  const base::Value& r = doc["trainDoc"]["routeList"]["route"][0];
  EXPECT_EQ(VTTransitHeaderView::checkFareIC(r), 0);
  // Seven texts are the summary line by itself: duration, fare and transfers with their units.
  EXPECT_EQ(draw(0).size(), 7u);
  // A shown fare of 0 has no note either.
  settings().setIsShowFareIc(true);
  // Both pass fares are present this time, so the missing note comes from the IC fare of 0.
  makeDocument(base::Value::array({routeWith({"200", "0", "150", "148"})}));
  EXPECT_EQ(VTTransitHeaderView::checkFareIC(doc["trainDoc"]["routeList"]["route"][0]), 0);
}

TEST_F(HeaderViewTest, TransfersLeaveOutWalksAtPlaces) {
  // The transfer text is the count the route carries, and shown is what remains after walks from
  // or to a place, here the points coded 10900 and 10901, are taken off.
  struct Case {
    const char* name;
    const char* transfer;
    std::vector<base::Value> legs;
    const char* shown;
  };
  std::vector<Case> cases;
  {
    std::vector<base::Value> legs;
    legs.push_back(leg("1", "徒歩", point("会社", "10900", "09:00"), point("東京", "20001", "09:05"), "徒歩"));
    legs.push_back(leg("2", "JR山手線", point("東京", "20001", "09:08"), point("品川", "20007", "09:19")));
    legs.push_back(leg("3", "JR京浜東北線", point("品川", "20007", "09:22"), point("大井町", "20135", "09:25")));
    cases.push_back({"from a place", "2", std::move(legs), "1"});
  }
  {
    std::vector<base::Value> legs;
    legs.push_back(leg("1", "徒歩", point("会社", "10900", "09:00"), point("東京", "20001", "09:05"), "徒歩"));
    legs.push_back(leg("2", "JR山手線", point("東京", "20001", "09:08"), point("品川", "20007", "09:19")));
    legs.push_back(leg("3", "徒歩", point("品川", "20007", "09:19"), point("店", "10901", "09:25"), "移動"));
    legs.back().set("railKind", T("移動"));
    // The route's count is already 0, so taking off a walk would give a negative number; the
    // header has to stop at 0.
    cases.push_back({"both ends, never below 0", "0", std::move(legs), "0"});
  }
  {
    std::vector<base::Value> legs;
    legs.push_back(leg("1", "徒歩", point("会社", "10900", "09:00"), point("店", "10901", "09:25"), "徒歩"));
    cases.push_back({"one leg between places", "1", std::move(legs), "0"});
  }
  // The legs are moved out of the case, so the reference is not const and a case can be run just
  // once.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value legs = base::Value::array();
    for (auto& l : c.legs) legs.append(std::move(l));
    base::Value r = route(std::move(legs), "200", c.transfer);
    makeDocument(base::Value::array({std::move(r)}));
    // Called for the header it makes and fills; the drawn texts are not needed.
    draw(0);
    EXPECT_EQ(header->transfer(), c.shown);
  }
}

}  // namespace
