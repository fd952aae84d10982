// The route page's actions as computed from the document: the addresses of
// a leg's travel and seat pages, the fares after a charge choice, and the
// avoid-lines text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTRoutePageActions.h"

namespace {

using namespace rd;

base::Value flight(const std::string& name, const std::string& fromCode = "20121", const std::string& hhmm = "08:45") {
  return leg("1", name, point("羽田空港", fromCode, hhmm), point("大阪空港", "20142", "10:00"), "飛行機");
}

TEST(RoutePageActionsTest, LinePageAddresses) {
  const std::string seat = build::kSeatReservationURL;
  const std::string train = build::kTravelHotelTrainURL;
  const std::string air = build::kTravelHotelAirURL;
  const std::string kiseki = build::kTravelReferrer;
  struct Case {
    const char* what;
    int id;
    base::Value line;
    std::optional<std::string> url;
  };
  std::vector<Case> cases;
  // The air seat page carries the hour alone, the travel pages hour and minute.
  cases.push_back({"JAL seat", 2, flight("JAL123便"),
                   seat + "?sy=3&sf=20121&st=20142&dt=20250602&tm=08&platform=ios"});
  cases.push_back({"ANA seat", 2, flight("ANA021便"),
                   seat + "?sy=2&sf=20121&st=20142&dt=20250602&tm=08&platform=ios"});
  cases.push_back({"no group", 2, flight("XYZ001便"), std::nullopt});
  cases.push_back({"short name", 2, flight("JA"), std::nullopt});
  cases.push_back({"hotel and train", 3,
                   leg("1", "のぞみ37号", point("東京", "20001", "09:05"), point("新大阪", "20141", "11:27")),
                   train + "20001/20141/?dt=20250602&tm=0905&kiseki=" + kiseki});
  cases.push_back({"skyliner", 4,
                   leg("1", "スカイライナー21号", point("京成上野", "20300", "09:00"), point("成田空港", "20116", "09:41")),
                   seat + "?sy=4&sf=20300&st=20116&dt=20250602&rn=21&platform=ios"});
  cases.push_back({"skyliner without number", 4,
                   leg("1", "スカイライナー", point("京成上野", "20300", "09:00"), point("成田空港", "20116", "09:41")),
                   std::nullopt});
  // "号" among the first seven characters leaves no number to read.
  cases.push_back({"early 号", 4, leg("1", "臨時1号", point("京成上野", "20300", "09:00"), point("成田空港", "20116", "09:41")),
                   std::nullopt});
  // The airline prefix is escaped as a query value.
  cases.push_back({"hotel and air", 5, flight("A&B123便"),
                   air + "20121/20142/?dt=20250602&tm=0845&kind=A%26B&kiseki=" + kiseki});
  // A code that is not a plain number never goes into an address.
  cases.push_back({"code with a path", 3,
                   leg("1", "のぞみ", point("東京", "../x", "09:05"), point("新大阪", "20141", "11:27")), std::nullopt});
  cases.push_back({"empty code", 5, flight("JAL123便", ""), std::nullopt});
  for (const Case& c : cases) {
    EXPECT_EQ(VTRoutePageActions::linePageURL(c.id, c.line), c.url) << c.what;
  }
}

TEST(RoutePageActionsTest, SkylinerTrainNumber) {
  EXPECT_EQ(VTRoutePageActions::skylinerTrainNumber("スカイライナー1号"), "1");
  EXPECT_EQ(VTRoutePageActions::skylinerTrainNumber("スカイライナー41号(成田空港行)"), "41");
  EXPECT_EQ(VTRoutePageActions::skylinerTrainNumber("スカイライナー号"), std::nullopt);
  EXPECT_EQ(VTRoutePageActions::skylinerTrainNumber("1号"), std::nullopt);
  EXPECT_EQ(VTRoutePageActions::skylinerTrainNumber(""), std::nullopt);
}

TEST(RoutePageActionsTest, BlockLineCodesAreCheckedBeforeTheyAreSent) {
  EXPECT_EQ(VTRoutePageActions::blockLineCodes("00A1"), (std::vector<std::int64_t>{0xA1}));
  EXPECT_EQ(VTRoutePageActions::blockLineCodes("00a1FFFF"), (std::vector<std::int64_t>{0xA1, 0xFFFF}));
  for (const char* bad : {"", "0A1", "00A1B", "00G1", "00A1&x=1", "-001"}) {
    EXPECT_EQ(VTRoutePageActions::blockLineCodes(bad), std::nullopt) << bad;
  }
}

// Two charged legs and a plain one; the route's totals as the engine wrote
// them for the first choices.
base::Value chargedRoute() {
  base::Value legs = base::Value::array();
  base::Value shinkansen = leg("1", "のぞみ", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"));
  shinkansen.set("basicFare", T("8910"));
  shinkansen.set("fare", T("13870"));
  shinkansen.set("exceptCommuterBasicFare", T("8000"));
  shinkansen.set("exceptCommuterFare", T("12960"));
  shinkansen.set("chargeInfoList", chargeList({charge("自由席", "4960", true), charge("グリーン車", "10680", false)}));
  shinkansen.set("exceptChargeInfoList",
                 chargeList({charge("自由席", "4960", true), charge("グリーン車", "10680", false)}));
  legs.append(std::move(shinkansen));
  base::Value express = leg("2", "特急", point("新大阪", "20141", "11:40"), point("京都", "20150", "12:10"));
  express.set("basicFare", T("570"));
  express.set("fare", T("1570"));
  express.set("chargeInfoList", chargeList({charge("指定席", "1000", true)}));
  legs.append(std::move(express));
  legs.append(leg("3", "地下鉄", point("京都", "20150", "12:20"), point("四条", "20151", "12:30")));
  base::Value r = route(std::move(legs), "15700");
  r.set("basicFare", T("9740"));
  r.set("basicFareIc", T("9730"));
  r.set("fareIc", T("15690"));
  r.set("charge", T("5960"));
  r.set("exceptCommuterBasicFare", T("8000"));
  r.set("exceptCommuterCharge", T("4960"));
  r.set("exceptCommuterFare", T("12960"));
  return r;
}

TEST(RoutePageActionsTest, ChargeChoiceRewritesTheTotals) {
  base::Value r = chargedRoute();
  base::Array& legs = r.child("lineList").child("line").mutableItems();
  std::vector<base::Value*> lines;
  for (auto& l : legs) lines.push_back(&l);
  // The green car is picked on the Shinkansen in both lists.
  for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
    base::Array& charges = legs[0].child(list).child("chargeInfo").mutableItems();
    charges[0].child("~A").set("default", "false");
    charges[1].child("~A").set("default", "true");
  }
  VTRoutePageActions::recomputeCharges(r, lines, legs[0]);
  auto text = [](const base::Value& node, const char* key) { return VTRouteDocument::text(node[key]); };
  EXPECT_EQ(text(r, "charge"), "11680");         // 10680 + 1000
  EXPECT_EQ(text(r, "fare"), "21420");           // + 9740
  EXPECT_EQ(text(r, "fareIc"), "21410");         // + 9730
  EXPECT_EQ(text(legs[0], "fare"), "19590");     // 8910 + 10680
  EXPECT_EQ(text(r, "exceptCommuterCharge"), "10680");
  EXPECT_EQ(text(r, "exceptCommuterFare"), "18680");
  EXPECT_EQ(text(legs[0], "exceptCommuterFare"), "18680");
  // Nodes the document does not have are not made up.
  EXPECT_FALSE(r.has("exceptCommuterFareIc"));
  EXPECT_FALSE(legs[2].has("fare"));
  // The other charged leg's own fare is its own business.
  EXPECT_EQ(text(legs[1], "fare"), "1570");

  // Picking on a leg without a commuter list: its commuter fare is its
  // basic fare (a missing basic fare reads 0), and nothing else is invented.
  VTRoutePageActions::recomputeCharges(r, lines, legs[1]);
  EXPECT_EQ(text(legs[1], "fare"), "1570");
  EXPECT_FALSE(legs[1].has("exceptCommuterFare"));
  EXPECT_EQ(text(r, "charge"), "11680");
}

// A reply's amounts may be any number: the totals of a choice are held to what
// an int64 holds. The first leg's chosen charge and the route's basic fare are
// set; the other leg's charge is 1000 and the first leg's basic fare 8910.
TEST(RoutePageActionsTest, TotalsOfAmountsPastTheirRangeAreHeldToIt) {
  auto text = [](const base::Value& node, const char* key) { return VTRouteDocument::text(node[key]); };
  struct Case {
    const char* amount;
    const char* charge;
    const char* fare;
    const char* legFare;
  } cases[] = {
      {"9223372036854775807", "9223372036854775807", "9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854774808", "-9223372036854775808", "-9223372036854766898"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    base::Value r = chargedRoute();
    base::Array& legs = r.child("lineList").child("line").mutableItems();
    std::vector<base::Value*> lines;
    for (auto& l : legs) lines.push_back(&l);
    legs[0].child("chargeInfoList").child("chargeInfo").child(0).child("charge").set("~T", c.amount);
    r.child("basicFare").set("~T", c.amount);
    VTRoutePageActions::recomputeCharges(r, lines, legs[0]);
    EXPECT_EQ(text(r, "charge"), c.charge);
    EXPECT_EQ(text(r, "fare"), c.fare);
    EXPECT_EQ(text(legs[0], "fare"), c.legFare);
  }
}

}  // namespace
