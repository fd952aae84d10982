// The route-search request between the search and the gateway: its
// completion from the settings (the order of the steps shows where a later
// step reads what an earlier one wrote), the TU table, and the re-search
// variants that the route pages send again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Common/KeyValueString.h"
#include "Model/VTMyDataManager.h"
#include "RouteSearch/VTRouteSearchParameters.h"

namespace {

using Settings = VTRouteSearchParameters::Settings;

// Monday 2 June 2025, 08:05 in the device zone.
base::Date now() { return base::calendar::dateFrom(2025, 6, 2, 8, 5); }

base::Value request(const char* json) { return base::json::parse(json); }

// Runs the completion with the fixed clock, so a request without DT and TM gets 20250602 and 0805
// on any day. Left-out settings mean that nothing is stored and no commuter pass is used.
base::Value complete(const char* json, const Settings& settings = {}) {
  return VTRouteSearchParameters::complete(request(json), settings, now());
}

Settings withSettings(std::map<std::string, std::string> parameters) {
  Settings s;
  s.parameters = std::move(parameters);
  return s;
}

constexpr const char* kDepartureAdvice = "0000001011110100";
// Differs from the departure string in the last digit but one. The tests expect it with FC 200 or
// SR 1, and the same limits go with both strings.
constexpr const char* kArrivalAdvice = "0000001011110110";
constexpr const char* kAdviceLimits = "000000050000000400010001000100010001000100310000";

// Comparing the whole text, with its keys in alphabetical order, also catches a key too many or
// too few, which checks of single keys would miss.
TEST(RouteSearchCompletion, AnEmptyRequestBecomesAWholeOneWithTheDefaults) {
  const base::Value r = complete("{}");
  EXPECT_EQ(keyValueString(r),
            "AIR=0&BS=1&COORD=1&CP=15&CV=1&DC=0&DT=20250602&EP=0&FC=100&ICF=2&LDW=4000&NF=0&PN=5&RP=0&SA=" +
                std::string(kAdviceLimits) + "&SF=2590&SG=" + kDepartureAdvice +
                "&SPEC=DEGREE&SR=0&ST=2783&TM=0805&TP=0&TR=1&TU=01000555550000000");
  // The argument is left as it was.
  const base::Value given = request(R"({"SF":"20001"})");
  VTRouteSearchParameters::complete(given, {}, now());
  EXPECT_EQ(keyValueString(given), "SF=20001");
}

// Apart from CV, each stored value differs from the request's, so the winner is visible: RP is 2
// in the request and 1 in the settings, and must stay 2. NF, BS, COORD, SPEC, LDW, TR and ICF are
// overwritten whatever the request holds, so the 9 in NF becomes 0.
TEST(RouteSearchCompletion, KeysWrittenIfAbsentKeepTheRequestsOwnAndAlwaysKeysReplaceIt) {
  const base::Value r = complete(
      R"({"FC":"200","RP":"2","PN":"3","TP":"1","CV":"0","DC":"2","DT":"20250101","TM":"0","SF":"20001",
          "ST":"20015","CP":"7","EP":"1","AIR":"1","NF":"9","BS":"9","COORD":"9","SPEC":"X","LDW":"1","TR":"9","ICF":"9"})",
      withSettings({{"RP", "1"}, {"PN", "9"}, {"TP", "2"}, {"CV", "0"}, {"DC", "1"}, {"EP", "0"}, {"AIR", "0"}}));
  for (auto [key, value] : std::map<std::string, std::string>{{"FC", "200"}, {"RP", "2"},       {"PN", "3"},
                                                              {"TP", "1"},   {"CV", "0"},       {"DC", "2"},
                                                              {"DT", "20250101"}, {"TM", "0"}, {"SF", "20001"},
                                                              {"ST", "20015"}, {"CP", "7"},     {"EP", "1"},
                                                              {"AIR", "1"},  {"NF", "0"},       {"BS", "1"},
                                                              {"COORD", "1"}, {"SPEC", "DEGREE"}, {"LDW", "4000"},
                                                              {"TR", "1"},   {"ICF", "2"}}) {
    EXPECT_EQ(r[key].text(), value) << key;
  }
  // Settings fill what the request lacks.
  const base::Value s = complete("{}", withSettings({{"RP", "2"}, {"PN", "3"}, {"TP", "1"}, {"CV", "0"}, {"DC", "2"},
                                                      {"EP", "1"}, {"AIR", "1"}}));
  // Finding the text at position 0 makes this a check of the start of the string, which covers
  // AIR, CV and DC. The other stored keys come later in the string and are read one by one.
  EXPECT_EQ(keyValueString(s).find("AIR=1&BS=1&COORD=1&CP=15&CV=0&DC=2"), 0u);
  EXPECT_EQ(s["RP"].text(), "2");
  EXPECT_EQ(s["PN"].text(), "3");
  EXPECT_EQ(s["TP"].text(), "1");
  EXPECT_EQ(s["EP"].text(), "1");
}

// The advice kinds read FC and SR as the earlier steps left them; the
// commuter step reads RP after its own step; TU reads EP after its step.
TEST(RouteSearchCompletion, LaterStepsReadWhatEarlierStepsWrote) {
  struct Case {
    const char* name;
    // FC 200 decides the advice before SR does: in the last-train row SR is filled with 0, yet the
    // arrival string is expected. With FC 100 it is SR 1 that selects that string.
    const char* request;
    std::map<std::string, std::string> settings;
    // When a pass is added, RP 1 becomes 4, whether the 1 came from the request or from the
    // settings; RP 0 stays 0.
    bool commuter;
    std::map<std::string, std::string> expected;  // "" = absent
  } cases[] = {
      {"first train", R"({"FC":"100","TM":"0300","SR":"3"})", {}, false,
       {{"FC", "100"}, {"TM", "0300"}, {"SR", "3"}, {"SG", kDepartureAdvice}, {"SA", kAdviceLimits}}},
      {"last train: SR filled after FC", R"({"FC":"200","TM":"0"})", {}, false,
       {{"FC", "200"}, {"TM", "0"}, {"SR", "0"}, {"SG", kArrivalAdvice}}},
      {"arrival time", R"({"SR":"1"})", {}, false, {{"FC", "100"}, {"SG", kArrivalAdvice}}},
      {"departure time", R"({"SR":"0"})", {}, false, {{"SG", kDepartureAdvice}}},
      {"advice off", "{}", {{"_SG_SA", "0"}}, false, {{"SG", ""}, {"SA", ""}}},
      {"advice off keeps copied pairs", R"({"SG":"1","SA":"2"})", {{"_SG_SA", "0"}}, false, {{"SG", "1"}, {"SA", "2"}}},
      {"advice on replaces copied pairs", R"({"SG":"1","SA":"2","SR":"1"})", {}, false,
       {{"SG", kArrivalAdvice}, {"SA", kAdviceLimits}}},
      {"pass with fare order from the settings", "{}", {{"RP", "1"}}, true, {{"CS", "PASSKEY"}, {"RP", "4"}}},
      {"pass with time order", "{}", {{"RP", "0"}}, true, {{"CS", "PASSKEY"}, {"RP", "0"}}},
      {"pass with the request's fare order", R"({"RP":"1"})", {{"RP", "0"}}, true, {{"CS", "PASSKEY"}, {"RP", "4"}}},
      {"pass off keeps a copied CS", R"({"CS":"OLD","RP":"1"})", {}, false, {{"CS", "OLD"}, {"RP", "1"}}},
      {"pass on replaces a copied CS", R"({"CS":"OLD"})", {}, true, {{"CS", "PASSKEY"}}},
      {"EP from the settings reaches TU", "{}", {{"EP", "1"}}, false, {{"EP", "1"}, {"TU", "01000000000000000"}}},
      {"the request's EP reaches TU", R"({"EP":"1"})", {{"EP", "0"}}, false, {{"TU", "01000000000000000"}}},
      {"a copied TU stays", R"({"TU":"01444444440000000"})", {{"_TU_AIR", "1"}}, false,
       {{"TU", "01444444440000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings = withSettings(c.settings);
    settings.isCommuterSetting = c.commuter;
    // The key is set for every row, so the row with a copied CS and the switch off proves that a
    // key alone neither replaces CS nor turns RP 1 into 4.
    settings.commuterKey = "PASSKEY";
    const base::Value r = VTRouteSearchParameters::complete(request(c.request), settings, now());
    for (const auto& [key, value] : c.expected) {
      if (value.empty()) {
        EXPECT_FALSE(r.has(key)) << key;
      } else {
        EXPECT_EQ(r[key].text(), value) << key;
      }
    }
  }
}

// The switch is on but no key was assigned. Neither half of the pass step may run: no CS is added,
// and RP stays 1 where a pass would make it 4.
TEST(RouteSearchCompletion, APassWithoutAKeyAddsNothing) {
  Settings settings = withSettings({{"RP", "1"}});
  settings.isCommuterSetting = true;
  const base::Value r = VTRouteSearchParameters::complete(request("{}"), settings, now());
  EXPECT_FALSE(r.has("CS"));
  EXPECT_EQ(r["RP"].text(), "1");
}

TEST(RouteSearchCompletion, TheSettingsNowComeFromTheSavedData) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.setTransitParameterString("1", "RP");
  data.setTransitParameterString("0", "_TU_SIN");
  data.setCommuter("0001A1B20002C3D4");
  data.setCommuterSetting(true);
  const Settings s = Settings::current();
  EXPECT_EQ(s.parameter("RP"), "1");
  EXPECT_EQ(s.parameter("_TU_SIN"), "0");
  // A parameter that was not saved comes back as nullopt, not as a default. The default, 5 for PN,
  // is put in later by the completion.
  EXPECT_EQ(s.parameter("PN"), std::nullopt);
  EXPECT_TRUE(s.isCommuterSetting);
  EXPECT_EQ(s.commuterKey, "0001A1B20002C3D4");
  // The shared manager outlives this test, so the pass and the parameters would otherwise reach
  // later tests in the same process. The checks above are all EXPECT, which carry on after a
  // failure, so this clean-up runs even then.
  data.removeCommuter();
  data.setCommuterSetting(false);
  data.setTransitParameters(base::Value::dictionary());
}

// The 17 digits are written as adjacent literals, which C++ joins into one string. The settings
// act on the second, third and fourth group: _TU_AIR off writes 444, _TU_SIN off 44 and _TU_EXP
// off 4440. A stored "2" counts as off, just like "0".
TEST(RouteSearchCompletion, TransportUseTable) {
  struct Case {
    const char* air;
    const char* shinkansen;
    const char* express;
    // EP 1 turns the 55 and 5550 of groups still switched on into zeros but leaves the 4s of the
    // others. It is passed apart from the settings because the completion uses the EP of the
    // finished request, which may differ from the stored one.
    const char* ep;
    const char* tu;
  } cases[] = {
      // Settings not stored count as "1".
      {nullptr, nullptr, nullptr, "0", "01" "000" "55" "5550" "0000" "0" "0"},
      {nullptr, nullptr, nullptr, "1", "01" "000" "00" "0000" "0000" "0" "0"},
      {"0", nullptr, nullptr, "0", "01" "444" "55" "5550" "0000" "0" "0"},
      {"1", "0", nullptr, "0", "01" "000" "44" "5550" "0000" "0" "0"},
      {"1", "1", "0", "0", "01" "000" "55" "4440" "0000" "0" "0"},
      {"0", "0", "0", "1", "01" "444" "44" "4440" "0000" "0" "0"},
      {"2", "2", "2", "0", "01" "444" "44" "4440" "0000" "0" "0"},
  };
  for (const Case& c : cases) {
    Settings s;
    // A null column is skipped: assigning a null pointer to a std::string is undefined, and the
    // missing entry is the very case to test.
    if (c.air) s.parameters["_TU_AIR"] = c.air;
    if (c.shinkansen) s.parameters["_TU_SIN"] = c.shinkansen;
    if (c.express) s.parameters["_TU_EXP"] = c.express;
    const std::string tu = VTRouteSearchParameters::transportUse(s, c.ep);
    EXPECT_EQ(tu, c.tu) << (c.air ? c.air : "-") << (c.shinkansen ? c.shinkansen : "-") << (c.express ? c.express : "-")
                        << c.ep;
    EXPECT_EQ(tu.size(), 17u);
  }
}

// ---- Re-search variants -----------------------------------------------------------

// A completed request as a result screen keeps it, from a place to a station,
// after an earlier previous/next search and an avoided line.
base::Value sentRequest() {
  // Passing through the completion adds TU, SG and the other defaults, so the variants start from
  // a full request. The BL text is eight zeros followed by one code, 0012, which is 18 in hex.
  return complete(R"({"SF":"10900","ST":"20015","VNN1":"自宅","LATF":"35.6","LNGF":"139.7","VN1":"00000001A0B20005ffff",
                      "VNK1":"徒歩:0;","MVF":"60","SV1":"20007","SV2":"20027","FT":"KEY","FM":"1","SI":"T1",
                      "BL":"000000000012","DT":"20250601","TM":"0930"})");
}

TEST(RouteResearch, PreviousOrNextTrain) {
  const base::Value params = sentRequest();
  const base::Value r = VTRouteSearchParameters::prevNextTrain(params, 4, "ROUTEKEY");
  EXPECT_EQ(r["FT"].text(), "ROUTEKEY");
  EXPECT_EQ(r["FM"].text(), "4");
  // Everything else travels along.
  base::Value expected = params.clone();
  // The changes go onto a clone. Set on params itself, they would spoil the last check, which
  // expects the earlier KEY to be there still.
  expected.set("FT", "ROUTEKEY");
  expected.set("FM", "4");
  EXPECT_EQ(keyValueString(r), keyValueString(expected));
  EXPECT_EQ(params["FT"].text(), "KEY");
}

// Codes are written in upper-case hex, padded to four digits: 4096 gives 1000, 255 gives 00FF and
// 43981 gives ABCD. Eight zeros go in front when the request has no BL yet; where one exists, the
// digits are appended to it as it stands.
TEST(RouteResearch, AvoidLinesAppendsFourHexDigitsPerCode) {
  const base::Value params = complete(R"({"SF":"20001","ST":"20015"})");
  const base::Value once = VTRouteSearchParameters::avoidLines(params, {4096, 255});
  EXPECT_EQ(once["BL"].text(), "00000000100000FF");
  // Twice: the second codes follow the first without a second "00000000".
  const base::Value twice = VTRouteSearchParameters::avoidLines(once, {43981});
  EXPECT_EQ(twice["BL"].text(), "00000000100000FFABCD");
  EXPECT_EQ(VTRouteSearchParameters::avoidLines(sentRequest(), {1})["BL"].text(), "0000000000120001");
  EXPECT_EQ(VTRouteSearchParameters::avoidLines(sentRequest(), {1})["MVF"].text(), "60");
}

// FT and SI are replaced, FM is removed rather than emptied, and BL stays, so the avoided lines
// still count.
TEST(RouteResearch, AChosenTrainDropsTheNeighbourMove) {
  const base::Value r = VTRouteSearchParameters::chosenTrain(sentRequest(), "LEGKEY", "TT42");
  EXPECT_EQ(r["FT"].text(), "LEGKEY");
  EXPECT_EQ(r["SI"].text(), "TT42");
  EXPECT_FALSE(r.has("FM"));
  EXPECT_EQ(r["BL"].text(), "000000000012");
}

// The coordinates 35.68 and 139.76 differ from the 35.6 and 139.7 in sentRequest(), so a latitude
// left over from the old departure shows up in the reroute tests.
base::Value station(const char* name, const char* code) {
  return base::Value::dictionary({{"name", name}, {"code", code}, {"latitude", "35.68"}, {"longitude", "139.76"}});
}

// What the place editor's pairs look like for a place end.
base::Value placePairs(const base::Value& place, bool isDeparture) {
  // Handed to rerouteFromNow as the callback that turns a place record into request pairs. The
  // flag chooses the keys: SF, VNN1, LATF and LNGF for a departure, ST, VNN2, LATT and LNGT for an
  // arrival.
  base::Value out = base::Value::dictionary();
  out.set(isDeparture ? "SF" : "ST", isDeparture ? "10900" : "10901");
  out.set(isDeparture ? "VNN1" : "VNN2", place["name"].text());
  out.set(isDeparture ? "LATF" : "LATT", place["latitude"].text());
  out.set(isDeparture ? "LNGF" : "LNGT", place["longitude"].text());
  // Code "-1" alone brings VN and VNK. For "-2" they are left out, so the ones in the old request
  // have to be removed by the reroute itself; merging these pairs over them would not do it.
  if (place["code"].text() == "-1") {
    out.set(isDeparture ? "VN1" : "VN2", "00000001NEW");
    out.set(isDeparture ? "VNK1" : "VNK2", "徒歩:0;");
  }
  out.set("MVF", "60");
  return out;
}

TEST(RouteResearch, RerouteFromNowBetweenStations) {
  const base::Value condition = base::Value::dictionary({{"SF", station("品川", "20007")}, {"ST", station("上野", "20027")}});
  // This date is neither the DT of the sent request, 1 June, nor now(), 2 June, so the expected
  // 20250603 has to come from the argument.
  const base::Date later = base::calendar::dateFrom(2025, 6, 3, 22, 41);
  const base::Value r = VTRouteSearchParameters::rerouteFromNow(sentRequest(), condition, later, placePairs);
  EXPECT_EQ(r["SF"].text(), "20007");
  EXPECT_EQ(r["ST"].text(), "20027");
  // The via stations go along with the old place and train keys. SV3 was not in the sent request
  // and must not appear either.
  for (const char* gone : {"LATF", "LNGF", "VN1", "VNN1", "VNK1", "SV1", "SV2", "SV3", "FT", "FM", "SI"}) {
    EXPECT_FALSE(r.has(gone)) << gone;
  }
  EXPECT_EQ(r["DT"].text(), "20250603");
  EXPECT_EQ(r["TM"].text(), "2241");
  EXPECT_EQ(r["SR"].text(), "0");
  EXPECT_EQ(r["FC"].text(), "100");
  // The avoided lines, MVF and the completion keys stay.
  EXPECT_EQ(r["BL"].text(), "000000000012");
  EXPECT_EQ(r["MVF"].text(), "60");
  EXPECT_EQ(r["TU"].text(), "01000555550000000");
}

// An end that becomes a place the engine finds stations for ("-2") brings no
// VN/VNK of its own: the old place's ones must not travel with it.
TEST(RouteResearch, RerouteToAPointDropsTheOldPlacesStations) {
  base::Value point = station("新しい地点", "-2");
  base::Value withStations = station("会社", "-1");
  struct Case {
    const char* name;
    const base::Value* departure;
    std::map<std::string, std::string> expected;  // "" = absent
  } cases[] = {
      {"point", &point,
       {{"SF", "10900"}, {"VNN1", "新しい地点"}, {"LATF", "35.68"}, {"VN1", ""}, {"VNK1", ""}}},
      {"place with its stations", &withStations,
       {{"SF", "10900"}, {"VNN1", "会社"}, {"VN1", "00000001NEW"}, {"VNK1", "徒歩:0;"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::Value condition =
        base::Value::dictionary({{"SF", c.departure->clone()}, {"ST", station("新宿", "20015")}});
    // Each row starts from a fresh request that still holds VN1 and VNK1 of the old place. In the
    // "point" row they must vanish, in the other they must be overwritten.
    const base::Value r = VTRouteSearchParameters::rerouteFromNow(sentRequest(), condition, now(), placePairs);
    for (const auto& [key, value] : c.expected) {
      if (value.empty()) {
        EXPECT_FALSE(r.has(key)) << key;
      } else {
        EXPECT_EQ(r[key].text(), value) << key;
      }
    }
    EXPECT_EQ(r["ST"].text(), "20015");
    EXPECT_FALSE(r.has("VNN2"));
  }
}

}  // namespace
