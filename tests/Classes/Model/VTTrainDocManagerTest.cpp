/*
 * Drives the train-search reply handling with small hand-built base::Value trees and checks what
 * comes out. Builder functions make routes, legs and whole replies. The tests pass these to
 * VTTrainDocManager, VTTrainDoc and VTRouteDocument, then read the result back through Doc or
 * VTEffectiveRouteValues. Four areas are covered: grouping routes under main routes, moving fare
 * amounts to the head of a run of legs, picking the best time, fare, transfer count and arrival,
 * and turning status codes into messages. The fare correction takes the document by move and hands
 * it back, so those tests carry on with the returned value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "Model/VTTrainDocManager.h"

namespace {

using Doc = VTRouteDocument;

// In these trees a text leaf is a dictionary with its string under "~T", while attributes sit in a
// sibling dictionary under "~A". Wrapping through this function keeps a test value in the same
// shape as a reply, so Doc::text can read it.
base::Value T(const std::string& text) { return base::Value::dictionary({{"~T", text}}); }

base::Value routeWithPosition(const char* position, int group, const std::string& tag) {
  base::Value route = base::Value::dictionary({{"tag", T(tag)}});
  base::Value info = base::Value::dictionary({{"routeGroup", T(std::to_string(group))}});
  // With a null position the key is left out altogether instead of being stored empty. The
  // grouping tests rely on this: a route without the key counts as a main route, as does one
  // marked "bottom", while "sub" makes it an alternative.
  if (position) info.set("position", T(position));
  route.set("suggestInfo", std::move(info));
  return route;
}

base::Value documentWithRoutes(base::Value routes) {
  // Status "0" is the code for which errorMessageForDocument gives no message, so these replies
  // stand for successful searches. The routes value is moved into the tree and the caller's
  // variable should not be read afterwards.
  return base::Value::dictionary(
      {{"trainDoc", base::Value::dictionary({{"~A", base::Value::dictionary({{"status", "0"}})},
                                             {"routeList", base::Value::dictionary({{"route", std::move(routes)}})}})}});
}

// Lets a test list its routes in braces. An empty or deliberately odd route value goes through the
// other overload, which takes it as it is.
base::Value documentWithRoutes(std::initializer_list<base::ValueInit> routes) {
  return documentWithRoutes(base::Value::array(routes));
}

// A RouteGroup holds pointers to nodes, not nodes, so whatever owns those nodes has to be alive
// while this runs. Reducing a group to its tag texts lets a test compare both membership and order
// in one step.
std::vector<std::string> tags(const VTTrainDocManager::RouteGroup& routes) {
  std::vector<std::string> out;
  for (const base::Value* r : routes) out.push_back(Doc::text((*r)["tag"]));
  return out;
}

using Tags = std::vector<std::string>;

// Five routes in reply order fall into two groups, because each route that is not "sub" opens a
// group and the "sub" routes after it join that group. Here "1" takes "2" and "3", and "4" takes
// "5", giving sizes 3 and 2.
TEST(RouteGrouping, MainRoutesWithTheirAlternatives) {
  base::Value doc = documentWithRoutes({routeWithPosition(nullptr, 0, "1"), routeWithPosition("sub", 0, "2"),
                                        routeWithPosition("sub", 0, "3"), routeWithPosition("bottom", 1, "4"),
                                        routeWithPosition("sub", 1, "5")});
  auto groups = VTTrainDocManager::routeListForResult(doc);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(tags(groups[0]), (Tags{"1", "2", "3"}));
  EXPECT_EQ(tags(groups[1]), (Tags{"4", "5"}));
  EXPECT_EQ(VTTrainDocManager::countOfMainRoute(doc), 2);
  EXPECT_EQ(tags(VTTrainDocManager::routeListForResult(doc, 1)), (Tags{"4", "5"}));
  // The two indexes are the group and then the place inside it, where place 0 is the main route.
  // So (0, 2) is the second alternative, "3". Place 3 in that group, group 2, and an absent
  // document each give an absent value, not an error.
  EXPECT_EQ(Doc::text(VTTrainDocManager::routeForResult(doc, 0, 2)["tag"]), "3");
  EXPECT_TRUE(VTTrainDocManager::routeForResult(doc, 0, 3).isAbsent());
  EXPECT_TRUE(VTTrainDocManager::routeForResult(doc, 2, 0).isAbsent());
  EXPECT_TRUE(VTTrainDocManager::routeForResult(base::Value(), 0, 0).isAbsent());

  // The reader gets a clone because it takes over the document it is given, and the static calls
  // above work on doc itself. Its results must agree with theirs, and an index with no group
  // behind it yields an empty list.
  VTTrainDocManager reader(doc.clone());
  EXPECT_EQ(reader.countOfMainRoute(), 2);
  EXPECT_EQ(reader.countOfRouteIndex(0), 3);
  EXPECT_EQ(tags(reader.routeMainList()), (Tags{"1", "4"}));
  EXPECT_EQ(tags(reader.routeListAtId(1)), (Tags{"4", "5"}));
  EXPECT_TRUE(reader.routeListAtId(7).empty());
}

TEST(RouteGrouping, MalformedRouteListsReadAsFarAsSound) {
  // An alternative before any main route belongs nowhere.
  base::Value leadingSub = documentWithRoutes({routeWithPosition("sub", 0, "x"), routeWithPosition(nullptr, 0, "1")});
  EXPECT_EQ(VTTrainDocManager::routeListForResult(leadingSub).size(), 1u);
  EXPECT_EQ(VTTrainDocManager::countOfMainRoute(leadingSub), 1);

  // A single node instead of an array gives no groups.
  base::Value single = base::json::parse(R"({"trainDoc":{"routeList":{"route":{"tag":{"~T":"1"}}}}})");
  EXPECT_TRUE(VTTrainDocManager::routeListForResult(single).empty());
  EXPECT_EQ(VTTrainDocManager::countOfMainRoute(single), 0);

  // Reading stops at an entry that is not a node.
  base::Value broken = documentWithRoutes({routeWithPosition(nullptr, 0, "1"), base::Value("junk"),
                                           routeWithPosition(nullptr, 1, "2")});
  EXPECT_EQ(VTTrainDocManager::countOfMainRoute(broken), 1);
  EXPECT_EQ(VTTrainDocManager::routeListForResult(broken).size(), 1u);
}

// ---- Fare-position correction ----------------------------------------------

base::Value fareNode(const char* text, int group) {
  base::Value n = base::Value::dictionary({{"~A", base::Value::dictionary({{"groupId", std::to_string(group)}})}});
  // A fare node without an amount has no "~T" key at all, which is also how the correction leaves
  // a node whose amount has moved away. That is why the tests look for the key instead of
  // comparing with an empty string.
  if (text) n.set("~T", text);
  return n;
}

// Puts all the legs into one route, which is what lets lineAt look at route 0 without asking which
// route is meant.
base::Value docWithLines(base::Value lines) {
  base::Value route = base::Value::dictionary({{"lineList", base::Value::dictionary({{"line", std::move(lines)}})}});
  return documentWithRoutes({std::move(route)});
}

base::Value docWithLines(std::initializer_list<base::ValueInit> lines) { return docWithLines(base::Value::array(lines)); }

// Returns a reference into the document, so it stays good only while that document lives and its
// lines are not rebuilt. Tests that pass the document through the correction call this again on
// the result.
const base::Value& lineAt(const base::Value& doc, std::size_t i) { return Doc::lines(Doc::routes(doc)[0])[i]; }

// A leg of the train with that group id: the runs follow the legs' ids.
base::Value leg(int group, base::Value entries = base::Value::dictionary()) {
  // The leg's own group id is separate from the id inside each fare node. Setting "~A" replaces
  // one that was already in entries, so other attributes of a leg have to be added after this
  // call.
  entries.set("~A", base::Value::dictionary({{"groupId", std::to_string(group)}}));
  return entries;
}

// Within a run of neighbouring legs sharing a group id, the last amount found ends up on the first
// leg and the others lose theirs. With "100", none, "300" in group 4, the head reads "300" and the
// two followers have no "~T". A run is broken by a different id in between: groups 1, 2, 1 make
// three runs, so the final "300" does not travel back to the first leg.
TEST(FarePositionCorrection, AmountsMoveToRunHead) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> before;  // text (nullptr: none), group
    std::vector<const char*> after;
  } cases[] = {
      {"later amount replaces empty head", {{nullptr, 1}, {"290", 1}, {"160", 2}}, {"290", nullptr, "160"}},
      {"last amount of a run wins", {{"100", 1}, {"200", 1}}, {"200", nullptr}},
      {"different groups stay", {{"100", 1}, {"200", 2}, {"300", 3}}, {"100", "200", "300"}},
      {"run of three", {{"100", 4}, {nullptr, 4}, {"300", 4}}, {"300", nullptr, nullptr}},
      {"group comes back later", {{"100", 1}, {"200", 2}, {"300", 1}}, {"100", "200", "300"}},
  };
  for (const auto& c : cases) {
    base::Value lines = base::Value::array();
    // Leg and fare node get the same id here, so this table alone does not show which of the two
    // decides the runs. The cases further down, where fare nodes have another id or none, settle
    // that it is the leg's.
    for (const auto& [text, group] : c.before) lines.append(leg(group, base::Value::dictionary({{"fare", fareNode(text, group)}})));
    base::Value doc = docWithLines(std::move(lines));
    // The document's own nodes are edited.
    const base::Value* firstLine = &lineAt(doc, 0);
    // The address taken just before must still match afterwards. This holds the correction to
    // editing in place: neither the moves in and out nor the correction may copy the array of
    // lines, or references into it would go stale.
    base::Value corrected = VTTrainDocManager::correctsFarePosition(std::move(doc));
    EXPECT_EQ(&lineAt(corrected, 0), firstLine) << c.name;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      const base::Value& fare = lineAt(corrected, i)["fare"];
      if (c.after[i]) {
        EXPECT_EQ(fare["~T"].string(), c.after[i]) << c.name << " line " << i;
      } else {
        EXPECT_FALSE(fare.has("~T")) << c.name << " line " << i;
      }
    }
  }
}

// Both legs are in group 1, yet each sort of fare is handled separately. "fare" exists on both, so
// "150" replaces "100" on the first leg and the second is emptied. "fareIc" and "basicFare" each
// exist on one leg only, so they have nothing to merge with, and their node ids 7 and 2 make no
// difference.
TEST(FarePositionCorrection, EachKindTrackedOnItsOwn) {
  base::Value doc = docWithLines({
      leg(1, base::Value::dictionary({{"fare", fareNode("100", 1)}, {"fareIc", fareNode("99", 7)}})),
      leg(1, base::Value::dictionary({{"fare", fareNode("150", 1)}, {"basicFare", fareNode("60", 2)}})),
  });
  doc = VTTrainDocManager::correctsFarePosition(std::move(doc));
  EXPECT_EQ(Doc::text(lineAt(doc, 0)["fare"]), "150");
  EXPECT_FALSE(lineAt(doc, 1)["fare"].has("~T"));
  // A kind the run's first leg lacks stays where it is.
  EXPECT_EQ(Doc::text(lineAt(doc, 0)["fareIc"]), "99");
  EXPECT_EQ(Doc::text(lineAt(doc, 1)["basicFare"]), "60");
}

// The correction also fills in IC nodes that a leg lacks. The new exceptCommuterFareIc takes over
// the attributes of exceptCommuterFare, here groupId "3", but not its amount "120", since that is
// the ticket price. Where the ticket node is missing too, as on the second leg, the new node gets
// an empty "~A" dictionary, so reading attributes from it still finds a dictionary.
TEST(FarePositionCorrection, MissingCommuterIcNodesAreMadeFromTicketTwin) {
  base::Value doc = docWithLines({
      base::Value::dictionary({{"exceptCommuterFare", fareNode("120", 3)}}),
      base::Value::dictionary({}),
  });
  doc = VTTrainDocManager::correctsFarePosition(std::move(doc));
  const base::Value& ic = lineAt(doc, 0)["exceptCommuterFareIc"];
  ASSERT_TRUE(ic.isDictionary());
  EXPECT_FALSE(ic.has("~T"));
  EXPECT_EQ(Doc::attrText(ic, "groupId"), "3");
  EXPECT_TRUE(lineAt(doc, 0)["exceptCommuterBasicFareIc"]["~A"].isDictionary());
  EXPECT_TRUE(lineAt(doc, 1)["exceptCommuterFareIc"]["~A"].isDictionary());
  EXPECT_TRUE(lineAt(doc, 1)["exceptCommuterFareIc"]["~A"].empty());
}

// Charges follow the same rule as fares, with one more way for a run to end. All three legs share
// group 5, but the middle one has railKind 移動. Its charge "B" still moves to the head and replaces
// "A", and the run closes there, so "C" on the third leg stays put. Without that stop, "C" would
// have ended up on the first leg.
TEST(FarePositionCorrection, ChargeRunsEndAfterMove) {
  auto charges = [](const char* tag) {
    base::Value list = base::Value::dictionary({{"~A", base::Value::dictionary({{"groupId", "5"}})}});
    list.set("chargeInfo", base::Value::array({base::Value::dictionary({{"chargeType", T(tag)}})}));
    return list;
  };
  base::Value a = leg(5, base::Value::dictionary({{"chargeInfoList", charges("A")}, {"railKind", T("JR")}}));
  base::Value b = leg(5, base::Value::dictionary({{"chargeInfoList", charges("B")}, {"railKind", T("移動")}}));
  base::Value c = leg(5, base::Value::dictionary({{"chargeInfoList", charges("C")}, {"railKind", T("JR")}}));
  // Has to be taken before b is moved into the document. The array of entries keeps its address
  // through the moves, which is what makes the later comparison a proof that no copy was made.
  const base::Array* bEntries = &b["chargeInfoList"]["chargeInfo"].items();
  base::Value doc = docWithLines({std::move(a), std::move(b), std::move(c)});
  doc = VTTrainDocManager::correctsFarePosition(std::move(doc));
  EXPECT_EQ(Doc::text(lineAt(doc, 0)["chargeInfoList"]["chargeInfo"][0]["chargeType"]), "B");
  // The same entries moved, not a copy.
  EXPECT_EQ(&lineAt(doc, 0)["chargeInfoList"]["chargeInfo"].items(), bEntries);
  EXPECT_FALSE(lineAt(doc, 1)["chargeInfoList"].has("chargeInfo"));
  EXPECT_EQ(Doc::text(lineAt(doc, 2)["chargeInfoList"]["chargeInfo"][0]["chargeType"]), "C");
}

// Collects replies of unexpected shape and checks that each is handled as far as it can be read.
// An absent value stays absent, while a present value that is not an object becomes an empty
// dictionary.
TEST(FarePositionCorrection, ToleratesOddDocuments) {
  EXPECT_TRUE(VTTrainDocManager::correctsFarePosition(base::Value()).isAbsent());
  // Lines up to the bad entry are corrected; the next route is still treated.
  base::Value bad = base::Value::dictionary({{"lineList", base::Value::dictionary({{"line", base::Value::array({
      leg(1, base::Value::dictionary({{"fare", fareNode(nullptr, 1)}})), leg(1, base::Value::dictionary({{"fare", fareNode("10", 1)}})),
      base::Value(3), leg(1, base::Value::dictionary({{"fare", fareNode("30", 1)}}))})}})}});
  base::Value good = base::Value::dictionary({{"lineList", base::Value::dictionary({{"line", base::Value::array({
      leg(2, base::Value::dictionary({{"fare", fareNode(nullptr, 2)}})), leg(2, base::Value::dictionary({{"fare", fareNode("20", 2)}}))})}})}});
  base::Value doc = documentWithRoutes({std::move(bad), base::Value("x"), std::move(good)});
  doc = VTTrainDocManager::correctsFarePosition(std::move(doc));
  EXPECT_EQ(Doc::text(Doc::lines(Doc::routes(doc)[0])[0]["fare"]), "10");
  // The fourth leg comes after the number 3 in the line array, where work on this route has
  // stopped. It shares group 1 with the first two, so had the bad entry merely been skipped, its
  // "30" would have moved to the head in place of "10".
  EXPECT_EQ(Doc::text(Doc::lines(Doc::routes(doc)[0])[3]["fare"]), "30");
  // The index is 2 because the string "x" keeps its place in the route list. The correction passes
  // over it without removing it, so route positions are the same before and after.
  EXPECT_EQ(Doc::text(Doc::lines(Doc::routes(doc)[2])[0]["fare"]), "20");
  // Anything but an object reads as an empty reply.
  EXPECT_EQ(VTTrainDocManager::correctsFarePosition(base::Value("x")), base::Value::dictionary());
  // Fare nodes of the wrong kind are left alone.
  base::Value odd = docWithLines({leg(0, base::Value::dictionary({{"fare", "300"}})), leg(0, base::Value::dictionary({{"fare", fareNode("5", 0)}}))});
  // The first leg's fare is a bare string and cannot act as the head that receives an amount. The
  // "5" on the second leg therefore stays where it is, even though both legs are in group 0.
  odd = VTTrainDocManager::correctsFarePosition(std::move(odd));
  EXPECT_EQ(lineAt(odd, 0)["fare"].string(), "300");
  EXPECT_EQ(Doc::text(lineAt(odd, 1)["fare"]), "5");
  // A run whose first leg has no fare node keeps the later amount (and its
  // followers move to it) instead of dropping it.
  base::Value headless = docWithLines({leg(1), leg(1, base::Value::dictionary({{"fare", T("210")}})),
                                       leg(1, base::Value::dictionary({{"fare", T("230")}}))});
  headless = VTTrainDocManager::correctsFarePosition(std::move(headless));
  // The first leg has no fare node, so the second becomes the head: "210" is replaced by "230" and
  // the third leg is emptied. These nodes come from T and have no group id of their own, so the
  // ids on the legs are enough to form the run.
  EXPECT_EQ(Doc::text(lineAt(headless, 1)["fare"]), "230");
  EXPECT_FALSE(lineAt(headless, 2)["fare"].has("~T"));
}

// ---- Best values ---------------------------------------------------------------

struct RouteSpec {
  // The defaults describe a complete, readable route: 30 minutes, fare 500, no transfers, arriving
  // at 9:00 on the 7th. A test changes just the fields it is about, and expected values such as a
  // time of 30 come from here.
  int hour = 0, min = 30;
  const char* fare = "500";
  // Null means that the route has no commuter fare node, which is different from "0". With a pass,
  // a missing node falls back to the plain fare, whereas "0" is a real price of nothing.
  const char* except = nullptr;
  const char* transfer = "0";
  std::vector<std::tuple<const char*, const char*, const char*, const char*>> lines;  // from code, to code, railKind, lineName
  int day = 7, arrH = 9, arrM = 0;
};

// Builds a route without suggestInfo, so it counts as a main route until a test adds a "sub"
// position. The arrival year and month are fixed at March 2015, and only the day, hour and minute
// come from the spec.
base::Value makeRoute(const RouteSpec& s) {
  base::Value r = base::Value::dictionary();
  r.set("time", base::Value::dictionary({{"hour", T(std::to_string(s.hour))}, {"min", T(std::to_string(s.min))}}));
  r.set("fare", T(s.fare));
  if (s.except) r.set("exceptCommuterFare", T(s.except));
  r.set("transfer", T(s.transfer));
  r.set("arrivalTime", base::Value::dictionary(
      {{"date", base::Value::dictionary({{"year", T("2015")}, {"month", T("3")}, {"day", T(std::to_string(s.day))}})},
       {"time", base::Value::dictionary({{"hour", T(std::to_string(s.arrH))}, {"min", T(std::to_string(s.arrM))}})}}));
  base::Value lines = base::Value::array();
  for (const auto& [from, to, kind, name] : s.lines) {
    lines.append(base::Value::dictionary(
        {{"stationFrom", base::Value::dictionary({{"~A", base::Value::dictionary({{"code", from}})}})},
         {"stationTo", base::Value::dictionary({{"~A", base::Value::dictionary({{"code", to}})}})},
         {"railKind", T(kind)},
         {"lineName", T(name)}}));
  }
  r.set("lineList", base::Value::dictionary({{"line", std::move(lines)}}));
  return r;
}

// With no routes to compare, each number reads as -1 and the arrival key is left out, so callers
// can tell "nothing found" from a real 0. An absent document gives an absent result instead of a
// set of -1 values.
TEST(BestValues, NoRoutes) {
  base::Value v = VTTrainDocManager::checkEffective(documentWithRoutes(base::Value::array()), false);
  EXPECT_EQ(VTEffectiveRouteValues::time(v), -1);
  EXPECT_EQ(VTEffectiveRouteValues::fare(v), -1);
  EXPECT_EQ(VTEffectiveRouteValues::transfer(v), -1);
  EXPECT_FALSE(v.has("arrival"));
  EXPECT_TRUE(VTTrainDocManager::checkEffective(base::Value(), false).isAbsent());
}

// With the commuter flag a route costs the lower of its two fares: 500 against 200 gives 200, and
// 500 against 600 stays 500. Without the flag the commuter fare is ignored even when it is lower.
TEST(BestValues, CommuterAwareFare) {
  struct Case {
    const char* fare;
    const char* except;
    bool commuter;
    int expected;
  } cases[] = {
      {"500", "200", true, 200}, {"500", "600", true, 500}, {"500", "200", false, 500},
      // A route without a commuter fare costs its plain fare, not nothing.
      {"500", nullptr, true, 500},
      {"500", "0", true, 0},
  };
  for (const auto& c : cases) {
    RouteSpec s;
    s.fare = c.fare;
    s.except = c.except;
    base::Value v = VTTrainDocManager::checkEffective(documentWithRoutes({makeRoute(s)}), c.commuter);
    EXPECT_EQ(VTEffectiveRouteValues::fare(v), c.expected) << c.fare << "/" << (c.except ? c.except : "-");
  }
}

TEST(BestValues, IcBestFareBesideTheTicketOne) {
  // Route 0 is cheaper with tickets, route 1 with an IC card: each kind has
  // its own best, so a header showing IC fares marks route 1.
  RouteSpec a;
  a.fare = "130";
  RouteSpec b;
  b.fare = "140";
  base::Value ra = makeRoute(a);
  ra.set("fareIc", T("133"));
  base::Value rb = makeRoute(b);
  rb.set("fareIc", T("126"));
  rb.set("exceptCommuterFareIc", T("100"));
  base::Value doc = documentWithRoutes({std::move(ra), std::move(rb)});
  base::Value v = VTTrainDocManager::checkEffective(doc, false);
  EXPECT_EQ(VTEffectiveRouteValues::fare(v), 130);
  EXPECT_EQ(VTEffectiveRouteValues::fareIc(v), 126);
  // With the commuter pass the IC fare outside it counts where it is lower.
  EXPECT_EQ(VTEffectiveRouteValues::fareIc(VTTrainDocManager::checkEffective(doc, true)), 100);
  EXPECT_EQ(VTEffectiveRouteValues::fareIc(VTTrainDocManager::checkEffective(documentWithRoutes(base::Value::array()), false)), -1);
}

// A walking leg at the very start or end takes one off the count when its outer end is a place,
// not a station. In the first case both ends qualify, so 2 - 1 - 1 = 0. A leg of kind 移動 is judged
// by its line name: 徒歩 is taken off, タクシー is not. The result stops at 0, which the single walk
// from place to place shows, since it starts from a count of 0.
TEST(BestValues, TransfersIgnoreWalksToAndFromPlaces) {
  struct Case {
    const char* name;
    const char* transfer;
    std::vector<std::tuple<const char*, const char*, const char*, const char*>> lines;
    int expected;
  } cases[] = {
      {"place to place", "2", {{"10900", "1", "徒歩", "徒歩"}, {"1", "2", "JR", "山手線"}, {"2", "10901", "徒歩", "徒歩"}}, 0},
      {"one walking leg never below 0", "0", {{"10900", "10901", "徒歩", "徒歩"}}, 0},
      {"move named walk counts as walk", "1", {{"10900", "1", "移動", "徒歩"}, {"1", "2", "JR", "x"}}, 0},
      {"move by car is not a walk", "1", {{"10900", "1", "移動", "タクシー"}, {"1", "2", "JR", "x"}}, 1},
      {"stations at both ends", "1", {{"1", "2", "JR", "x"}, {"2", "3", "JR", "y"}}, 1},
  };
  for (const auto& c : cases) {
    RouteSpec s;
    s.transfer = c.transfer;
    s.lines = c.lines;
    base::Value v = VTTrainDocManager::checkEffective(documentWithRoutes({makeRoute(s)}), false);
    EXPECT_EQ(VTEffectiveRouteValues::transfer(v), c.expected) << c.name;
  }
}

// Each best value is found separately, so together they need not describe any single route. Time
// 45 and transfer 1 come from b, while fare 300 and the arrival come from a. Arrivals are compared
// as full dates: 23:50 on the 7th is earlier than 00:10 on the 8th, although its clock time is
// later.
TEST(BestValues, BestOverMainRoutesOnly) {
  RouteSpec a;  // 1:10, 23:50 on the 7th
  a.hour = 1; a.min = 10; a.fare = "300"; a.transfer = "2"; a.day = 7; a.arrH = 23; a.arrM = 50;
  RouteSpec b;  // 0:45, 00:10 on the 8th
  b.hour = 0; b.min = 45; b.fare = "400"; b.transfer = "1"; b.day = 8; b.arrH = 0; b.arrM = 10;
  RouteSpec alt;  // an alternative: cheaper and faster, but not a main route
  alt.hour = 0; alt.min = 5; alt.fare = "10"; alt.transfer = "0"; alt.day = 1;
  base::Value altRoute = makeRoute(alt);
  // Position alone is enough to make this an alternative. If it were counted, it would win
  // everything, with 5 minutes, a fare of 10, no transfers and an arrival on the 1st.
  altRoute.set("suggestInfo", base::Value::dictionary({{"position", T("sub")}}));
  base::Value v = VTTrainDocManager::checkEffective(documentWithRoutes({makeRoute(a), std::move(altRoute), makeRoute(b)}), false);
  EXPECT_EQ(VTEffectiveRouteValues::time(v), 45);
  EXPECT_EQ(VTEffectiveRouteValues::fare(v), 300);
  EXPECT_EQ(VTEffectiveRouteValues::transfer(v), 1);
  ASSERT_TRUE(VTEffectiveRouteValues::arrival(v).has_value());
  EXPECT_EQ(*VTEffectiveRouteValues::arrival(v), base::calendar::dateFrom(2015, 3, 7, 23, 50));
}

// A reply's numbers past what a time or a count can be: the time of such a
// route is held to the largest there is, and a count below nothing is none.
TEST(BestValues, NumbersPastTheirRangeAreHeldToIt) {
  RouteSpec fromAPlace;  // its first walk takes one off the count
  fromAPlace.lines = {{"10900", "1", "徒歩", "徒歩"}, {"1", "2", "JR", "山手線"}};
  base::Value endless = makeRoute(fromAPlace);
  endless.set("time", base::Value::dictionary({{"hour", T("9223372036854775807")}, {"min", T("59")}}));
  // This is the smallest 64-bit value, and the walk from a place still takes one off it. The
  // subtraction must not wrap round to a huge positive count.
  endless.set("transfer", T("-9223372036854775808"));
  base::Value lateMinute = makeRoute(RouteSpec{});
  // The hours alone just fit: 153722867280912930 * 60 is 9223372036854775800, 7 below the 64-bit
  // maximum. It is adding the minutes that goes past the end, so this route tests the addition
  // where the one before tests the multiplication.
  lateMinute.set("time", base::Value::dictionary({{"hour", T("153722867280912930")}, {"min", T("9223372036854775807")}}));
  RouteSpec b;
  b.hour = 0; b.min = 45; b.transfer = "1";
  base::Value v = VTTrainDocManager::checkEffective(
      documentWithRoutes({std::move(endless), std::move(lateMinute), makeRoute(b)}), false);
  // Both outsized routes are held at the maximum, so the 45 minutes of b win. Had the sums
  // wrapped, they would have come out as -1 and -9 and beaten every real route.
  EXPECT_EQ(VTEffectiveRouteValues::time(v), 45);
  EXPECT_EQ(VTEffectiveRouteValues::transfer(v), 0);

  // The same limits checked directly on VTRouteDocument::minutes, in both directions. An ordinary
  // 1:05 gives 65, a sum past the top gives the largest value, and one past the bottom gives the
  // smallest.
  struct Case {
    const char* hour;
    const char* min;
    std::int64_t minutes;
  } cases[] = {
      {"1", "5", 65},
      {"9223372036854775807", "0", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", "0", std::numeric_limits<std::int64_t>::min()},
      {"153722867280912930", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-153722867280912930", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(VTRouteDocument::minutes(T(c.hour), T(c.min)), c.minutes) << c.hour << ":" << c.min;
}

TEST(BestValues, UnreadableArrivalTakesNoPart) {
  RouteSpec s;
  // There is no 32nd of March, so the arrival cannot be turned into a date. That removes just the
  // arrival from the comparison, and the route's 30 minutes still count.
  s.day = 32;
  base::Value v = VTTrainDocManager::checkEffective(documentWithRoutes({makeRoute(s)}), false);
  EXPECT_FALSE(v.has("arrival"));
  EXPECT_EQ(VTEffectiveRouteValues::time(v), 30);
}

// ---- VTTrainDoc ---------------------------------------------------------------

TEST(VTTrainDoc, DatesGroupsAndNames) {
  base::Value node = base::Value::dictionary(
      {{"date", base::Value::dictionary({{"year", T("2015")}, {"month", T("3")}, {"day", T("7")}})},
       {"time", base::Value::dictionary({{"hour", T("9")}, {"min", T("5")}})}});
  EXPECT_EQ(VTTrainDoc::dateFromDateAndTimeDictionary(node), base::calendar::dateFrom(2015, 3, 7, 9, 5));
  EXPECT_FALSE(VTTrainDoc::dateFromDateAndTimeDictionary(base::Value()).has_value());
  // Here hour and minute are bare values, one a string and one a number, without the "~T" wrapping
  // used above. Both forms must be readable.
  EXPECT_EQ(VTTrainDoc::vtTimeFormTime(base::Value::dictionary({{"hour", "7"}, {"min", 8}})), std::make_pair(7, 8));

  auto line = [](const char* group) {
    base::Value l = base::Value::dictionary();
    if (group) l.set("~A", base::Value::dictionary({{"groupId", group}}));
    return l;
  };
  base::Value lines = base::Value::array({line("1"), line("1"), line(nullptr), line("2")});
  EXPECT_FALSE(VTTrainDoc::isPrevLineGroup(lines, 0));
  EXPECT_TRUE(VTTrainDoc::isPrevLineGroup(lines, 1));
  EXPECT_FALSE(VTTrainDoc::isPrevLineGroup(lines, 2));
  EXPECT_TRUE(VTTrainDoc::isNextLineGroup(lines, 0));
  EXPECT_FALSE(VTTrainDoc::isNextLineGroup(lines, 2));
  EXPECT_FALSE(VTTrainDoc::isNextLineGroup(lines, 3));
  EXPECT_FALSE(VTTrainDoc::isPrevLineGroup(lines, 9));

  base::Value doc = base::json::parse(
      R"({"trainDoc":{"condition":{"stationFrom":{"stationName":{"~T":"東京"}},"stationTo":{"stationName":{"~T":"新宿"}}}}})");
  EXPECT_EQ(VTTrainDoc::stationFromNameForCondition(doc), "東京");
  EXPECT_EQ(VTTrainDoc::stationToNameForCondition(doc), "新宿");
  // Moves the document into the manager, so it has to stay the last use of doc in this test.
  EXPECT_EQ(VTTrainDocManager(std::move(doc)).stationToNameForCondition(), "新宿");
}

// ---- Error tables ---------------------------------------------------------------

using E = VTTrainDocManager::ErrorTable;

// Each kind of request has its own wording for certain codes and one default message for the rest.
// For Transit, 1, 2, 3 and 7 have their own text, and codes such as 4, 100 or -1 fall back to the
// default. Adding a code to a table means adding a row here, because an unlisted code quietly gets
// the default.
TEST(ErrorTables, MessagesByCode) {
  const std::string busy = "システムが混雑しています。しばらくしてもう一度お試しください。";
  struct Case {
    E table;
    std::int64_t code;
    const char* message;
  } cases[] = {
      {E::Transit, 1, "出発駅が見つかりませんでした。"},
      {E::Transit, 2, "到着駅が見つかりませんでした。"},
      {E::Transit, 3, "経路が求まりませんでした。"},
      {E::Transit, 7, "指定された経由駅では経路が求まりませんでした。"},
      {E::Transit, 4, "結果が取得できませんでした。"},
      {E::Transit, 5, "結果が取得できませんでした。"},
      {E::Transit, 6, "結果が取得できませんでした。"},
      {E::Transit, 100, "結果が取得できませんでした。"},
      {E::Transit, -1, "結果が取得できませんでした。"},
      {E::TimetableDirection, 1, "指定された駅の時刻表はサポートされていません。"},
      {E::TimetableDirection, 201, "路線・方面情報が取得できませんでした。"},
      {E::Timetable, 1, "時刻表が取得できませんでした。"},
      {E::Timetable, 3, "時刻表が取得できませんでした。"},
      {E::OntTrainTimetable, 1, "指定された駅が見つかりませんでした。"},
      {E::OntTrainTimetable, 3, "指定した列車が見つかりませんでした。"},
      {E::OntTrainTimetable, 201, "結果が取得できませんでした。"},
      {E::TrainTimetable, 3, "指定された時刻表が見つかりませんでした。"},
      {E::TrainTimetable, 1, "結果が取得できませんでした。"},
      {E::BusTimetableDirection, 1, "指定されたバス停の時刻表はサポートされていません。"},
      {E::BusTimetableDirection, 201, "系統・方面情報が取得できませんでした。"},
      {E::BusTimetable, 3, "指定された時刻表は現在サポートされていません。"},
      {E::BusTimetable, 201, "バス時刻表が取得できませんでした。"},
      {E::OneBusTimetable, 1, "指定された運行経路は現在サポートされていません。"},
      {E::OneBusTimetable, 3, "指定された運行経路は現在サポートされていません。"},
      {E::OneBusTimetable, 201, "結果が取得できませんでした。"},
  };
  for (const auto& c : cases) {
    auto m = VTTrainDocManager::errorMessage(c.table, c.code);
    // Stops the test here if there is no message, because the next line dereferences the optional.
    ASSERT_TRUE(m.has_value()) << c.code;
    EXPECT_EQ(*m, c.message) << static_cast<int>(c.table) << "/" << c.code;
  }
  for (E t : {E::Transit, E::TimetableDirection, E::Timetable, E::OntTrainTimetable, E::TrainTimetable,
              E::BusTimetableDirection, E::BusTimetable, E::OneBusTimetable}) {
    // Two codes mean the same in all eight tables: 200 gives the shared busy message, and 0 is
    // success with no message at all.
    EXPECT_EQ(VTTrainDocManager::errorMessage(t, 200), busy);
    EXPECT_FALSE(VTTrainDocManager::errorMessage(t, 0).has_value());
  }
  EXPECT_EQ(VTTrainDocManager::errorMessageForTransit(7), VTTrainDocManager::errorMessage(E::Transit, 7));
  EXPECT_EQ(VTTrainDocManager::errorMessageForOntTrainTimetable(3), "指定した列車が見つかりませんでした。");
}

TEST(ErrorTables, UnreadableStatusIsAFailureWithDefaultMessage) {
  // The status is read like a leading number: " 2x" counts as 2, with the blank skipped and the
  // rest dropped. Text without a number, such as "error", must not be taken as 0, because 0 means
  // success and the failure would go unseen. A missing status, a reply without trainDoc and a body
  // that is not JSON all get the table's default message too.
  struct Case {
    const char* body;
    std::optional<std::string> message;
  } cases[] = {
      {R"({"trainDoc":{"~A":{"status":"0"}}})", std::nullopt},
      {R"({"trainDoc":{"~A":{"status":"7"}}})", "指定された経由駅では経路が求まりませんでした。"},
      {R"({"trainDoc":{"~A":{"status":" 2x"}}})", "到着駅が見つかりませんでした。"},
      {R"({"trainDoc":{"~A":{}}})", "結果が取得できませんでした。"},
      {R"({"trainDoc":{"~A":{"status":"error"}}})", "結果が取得できませんでした。"},
      {R"({"status":"NG"})", "結果が取得できませんでした。"},
      {"<html>500</html>", "結果が取得できませんでした。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VTTrainDocManager::errorMessageForDocument(E::Transit, base::json::parse(c.body)), c.message) << c.body;
  }
  // The same fallback applies when the status value itself is passed in and is absent, this time
  // with the Timetable default.
  EXPECT_EQ(VTTrainDocManager::errorMessageForStatus(E::Timetable, base::Value()), "時刻表が取得できませんでした。");
}

}  // namespace
