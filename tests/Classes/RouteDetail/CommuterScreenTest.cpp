// The commuter-pass fares of a route: the section titles, the ends and via
// stations of a pass, the key of an advised route, and the screen's rows,
// register button and registrations.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "RouteDetail/VTTransitCommuterViewController.h"
#include "RouteDetailTestSupport.h"
#include "UI/AlertView.h"
#include "UI/TableViewCell.h"

namespace {

using namespace rd;
using Commuter = VTTransitCommuterViewController;

// Station codes of the shipped database and their four hexadecimal digits.
constexpr const char* kTokyo = "4E21";      // 20001 東京
// The four digits are the station number in base 16: 0x4E20 is 20000, so 4E27 is 20007. Upper case
// matters, because the keys built from these constants are compared as text.
constexpr const char* kShinagawa = "4E27";  // 20007 品川
constexpr const char* kShinjuku = "4E2F";   // 20015 新宿
constexpr const char* kIkebukuro = "4E33";  // 20019 池袋

TEST(CommuterTexts, SectionTitlesByPassType) {
  const std::pair<const char*, const char*> cases[] = {
      {"business", "通勤"},
      {"college", "通学(大学)"},
      {"highSchool", "通学(高校)"},
      {"juniorHighSchool", "通学(中学)"},
      {"elementarySchool", "通学(小学)"},
      {"businessChild", "通勤小児"},
      {"businessHandicapped", "通勤身障者"},
      {"businessHandicappedChild", "通勤身障者小児"},
      {"handicapped", "通学身障者"},
      {"handicappedChild", "通学身障者小児"},
      {"Business", "定期(その他)"},
      {"", "定期(その他)"},
  };
  // The last two cases show the fallback: the match is case-sensitive, so "Business" is not
  // "business", and an empty type gets the same general title instead of an empty one.
  for (const auto& [type, title] : cases) EXPECT_EQ(Commuter::sectionTitle(type), title) << type;
}

TEST(CommuterTexts, EndsAndViaStationsOfAPassLabel) {
  struct Case {
    const char* labels;
    const char* from;
    const char* to;
    std::optional<std::string> via;
  };
  // A label alternates station names and codes. In "A,1,B,2,C,3,D,4" the first name is A, the last
  // is D, and the names between are joined to "B,C" without their codes. A single station is both
  // ends. An empty label gives empty ends and no via text, not an error.
  const Case cases[] = {
      {"A,1,B,2,C,3", "A", "C", "経由:B"},
      {"A,1,C,3", "A", "C", std::nullopt},
      {"A,1,B,2,C,3,D,4", "A", "D", "経由:B,C"},
      {"A,1", "A", "A", std::nullopt},
      {"", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto ends = Commuter::endsOfLabel(c.labels);
    EXPECT_EQ(ends.from, c.from) << c.labels;
    EXPECT_EQ(ends.to, c.to) << c.labels;
    EXPECT_EQ(ends.via, c.via) << c.labels;
  }
}

// An advised route's key: a head of 32 characters, then one record per
// station (station, four others, section, four others), the last record
// only its station.
std::string advisedKey(const std::vector<std::pair<std::string, std::string>>& records) {
  // A full record is 16 characters, so station i starts at 32 + 16 * i and its section 8 further
  // on. Three stations make 32 + 16 + 16 + 4 = 68 characters.
  std::string key(32, '9');
  for (std::size_t i = 0; i < records.size(); ++i) {
    key += records[i].first;
    // The two fillers contain no hexadecimal digits, so a conversion that read from a wrong offset
    // would put visibly wrong text into its result.
    if (i + 1 < records.size()) key += "xxxx" + records[i].second + "yyyy";
  }
  return key;
}

class CommuterKeys : public RouteDetailTest {};

TEST_F(CommuterKeys, AnAdvisedKeyBecomesStationsAndSectionsBetweenThem) {
  struct Case {
    const char* name;
    std::string key;
    std::optional<std::string> commuterKey, from, to;
  };
  // For three stations the result is "0000", then 4E21 0001 4E27 0B2C 4E2F: the head and the
  // fillers are gone. In "marker" the 0001 before the marker goes as well as the marker's own
  // 0002, which leaves two stations side by side. An unknown station stays in the key but gives no
  // name, so both ends fall to 新宿. Only an empty key gives no result; a merely short one gives
  // "0000" without ends.
  const Case cases[] = {
      // Three stations: station, section, station, section, station.
      {"three stations", advisedKey({{kTokyo, "0001"}, {kShinagawa, "0B2C"}, {kShinjuku, ""}}),
       std::string("0000") + kTokyo + "0001" + kShinagawa + "0B2C" + kShinjuku, "東京", "新宿"},
      // A marker record is skipped whole and drops the section before it.
      {"marker", advisedKey({{kTokyo, "0001"}, {"2A94", "0002"}, {kShinjuku, ""}}),
       std::string("0000") + kTokyo + kShinjuku, "東京", "新宿"},
      {"arrival marker last", advisedKey({{kTokyo, "0001"}, {kIkebukuro, "0003"}, {"2A95", ""}}),
       std::string("0000") + kTokyo + "0001" + kIkebukuro, "東京", "池袋"},
      // Lower-case digits are read and written upper-case.
      {"lower case", advisedKey({{"4e21", "00ab"}, {"4e2f", ""}}), std::string("0000") + kTokyo + "00AB" + kShinjuku,
       "東京", "新宿"},
      // A key cut inside the next station adds no section that leads nowhere.
      {"cut short", advisedKey({{kTokyo, "0001"}, {"4E", ""}}), std::string("0000") + kTokyo, "東京", "東京"},
      {"32 characters", std::string(32, '0'), std::string("0000"), std::nullopt, std::nullopt},
      {"short", "0000", std::string("0000"), std::nullopt, std::nullopt},
      {"unknown station", advisedKey({{"0FFF", "0001"}, {kShinjuku, ""}}), std::string("0000") + "0FFF0001" + kShinjuku,
       "新宿", "新宿"},
      {"empty", "", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto converted = Commuter::convertCommuterRegistKeyForPrevNextKey(c.key);
    // The presence of a result is asserted first, so the skip below is reached only where none was
    // expected, and the later lines never dereference an empty optional.
    ASSERT_EQ(converted.has_value(), c.commuterKey.has_value()) << c.name;
    if (!converted) continue;
    EXPECT_EQ((*converted)["commuterKey"].text(), *c.commuterKey) << c.name;
    // Absence is tested separately, because text() is compared with an empty string for a missing
    // station and could not tell it from an empty name.
    EXPECT_EQ((*converted)["stationFm"].isPresent(), c.from.has_value()) << c.name;
    EXPECT_EQ((*converted)["stationFm"].text(), c.from.value_or("")) << c.name;
    EXPECT_EQ((*converted)["stationTo"].text(), c.to.value_or("")) << c.name;
  }
}

// A route with the pass types given as JSON entries of commuterFareList.
base::Value documentWithPasses(const std::string& fareListJson) {
  base::Value r = route(base::Value::array({leg("1", "JR山手線", point("東京", "20001", "09:00"),
                                                 point("新宿", "20015", "09:30"))}));
  // An empty argument leaves the fare list out of the route altogether, which is a different input
  // from a list whose pass has an empty key.
  if (!fareListJson.empty()) r.set("commuterFareList", base::json::parse(fareListJson));
  return document(base::Value::array({std::move(r)}));
}

// Two sections between three stations, so the pass has exactly one via station, 品川.
const std::string kThreeStations = std::string("0000") + kTokyo + "0001" + kShinagawa + "0002" + kShinjuku;

std::string passes(const std::string& key, const std::string& advice = "") {
  // The first pass has the key, two fares and, if given, the advice entries. The second has
  // neither key nor advice, and its type is not among the known ones, so it tests the general
  // title. The advice text goes into a JSON array as it is, so several entries must be separated
  // by commas.
  return R"([{"~A":{"type":"business"},"commuterRegistKey":{"~T":")" + key + R"("},
     "commuterFare":[{"term":{"~T":"1ヶ月"},"fare":{"~T":"9870"}},{"term":{"~T":"6ヶ月"},"fare":{"~T":"123456"}}])" +
         (advice.empty() ? "" : R"(,"commuterAdviceList":{"commuterAdvice":[)" + advice + "]}") + R"(},
    {"~A":{"type":"nightSchool"},"commuterFare":[{"term":{"~T":"1ヶ月"},"fare":{"~T":"5000"}}]}])";
}

class CommuterScreen : public RouteDetailTest {
 protected:
  // A registered pass decides the button's title, so any earlier one is removed before each test.
  // The root controller goes into the window because the screens are presented from it and
  // dismissed back to it.
  void SetUp() override {
    RouteDetailTest::SetUp();
    settings().removeCommuter();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
  }
  // Open alerts are dismissed and the clock is advanced a second, so that pending dismissals
  // finish before the base fixture tears down.
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    advance(1);
    RouteDetailTest::TearDown();
  }
  std::shared_ptr<Commuter> open(const std::string& fareListJson) {
    // The document is a member because the screen is given a pointer to it and must not outlive
    // it. Opening another screen replaces the contents that an earlier screen points to, so check
    // a screen before opening the next.
    doc = documentWithPasses(fareListJson);
    auto screen = std::make_shared<Commuter>();
    screen->setResult(&doc, 0, 0);
    root->presentViewController(screen, false);
    screen->view();
    // The tests ask the table for cells and headers straight away, so its layout is forced here.
    screen->tableView()->layoutIfNeeded();
    return screen;
  }
  static std::string textOf(ui::TableViewCell& cell) { return cell.textLabel().text(); }

  base::Value doc;
  std::shared_ptr<ui::ViewController> root;
};

TEST_F(CommuterScreen, TheRoutesPassWithItsFaresAndAdviceRows) {
  auto screen = open(passes(kThreeStations, R"({"comment":{"~T":"池袋経由の定期が安くなります"}})"));
  EXPECT_EQ(screen->lblFmSt()->text(), "東京");
  EXPECT_EQ(screen->lblToSt()->text(), "新宿");
  EXPECT_FALSE(screen->lblCvSt()->isHidden());
  // The via line comes from the stations between the first and last of the pass's key.
  EXPECT_EQ(screen->lblCvSt()->text(), "経由:品川");
  EXPECT_TRUE(screen->lblOutOfService()->isHidden());
  EXPECT_TRUE(screen->btnRegist()->isEnabled());
  EXPECT_EQ(screen->btnRegist()->title(), "登録");

  ui::TableView& table = *screen->tableView();
  ASSERT_EQ(table.numberOfSections(), 2);
  EXPECT_EQ(table.numberOfRowsInSection(0), 3);  // two fares, the advice last
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  // Row 1 is the second fare, chosen because 123456 needs a thousands separator.
  auto fare = table.cellForRowAtIndexPath(ui::IndexPath(0, 1));
  ASSERT_NE(fare, nullptr);
  EXPECT_EQ(fare->reuseIdentifier(), "Cell");
  EXPECT_EQ(textOf(*fare), "6ヶ月");
  EXPECT_EQ(fare->detailTextLabel()->text(), "123,456円");
  auto advice = table.cellForRowAtIndexPath(ui::IndexPath(0, 2));
  ASSERT_NE(advice, nullptr);
  EXPECT_EQ(advice->reuseIdentifier(), "CellAdvice");
  EXPECT_EQ(textOf(*advice), "池袋経由の定期が安くなります");
  // The cast gives null when the header is missing or not a label, and the assertion stops the
  // test before the text is read.
  auto* header = dynamic_cast<ui::Label*>(table.headerViewForSection(1));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), "定期(その他)");
  EXPECT_EQ(dynamic_cast<ui::Label*>(table.headerViewForSection(0))->text(), "通勤");
  // Fare rows take no touches.
  EXPECT_EQ(screen->tableViewWillSelectRowAtIndexPath(table, ui::IndexPath(0, 0)), std::nullopt);
}

TEST_F(CommuterScreen, TheRegisterButtonTellsWhetherThePassIsRegistered) {
  EXPECT_EQ(open(passes(kThreeStations))->btnRegist()->title(), "登録");
  settings().setCommuter(kThreeStations);
  auto same = open(passes(kThreeStations));
  EXPECT_EQ(same->btnRegist()->title(), "登録済み");
  EXPECT_FALSE(same->btnRegist()->isEnabled());
  // A different pass is registered now: same ends, but without 品川. Equal ends are not enough for
  // "registered"; the whole key counts, and the button offers to overwrite.
  settings().setCommuter(std::string("0000") + kTokyo + "0001" + kShinjuku);
  auto other = open(passes(kThreeStations));
  EXPECT_EQ(other->btnRegist()->title(), "上書き登録");
  EXPECT_TRUE(other->btnRegist()->isEnabled());
  // Two stations: no via line.
  EXPECT_TRUE(open(passes(std::string("0000") + kTokyo + "0001" + kShinjuku))->lblCvSt()->isHidden());
}

TEST_F(CommuterScreen, ARouteWithoutAKeyShowsTheSearchedEndsAndRegistersNothing) {
  // Two ways to have no key: no fare list at all, and a first pass whose key is an empty text. The
  // screen has to treat them alike, and takes the station names from the route's search since no
  // key gives them.
  for (const std::string& list : {std::string(), passes("")}) {
    auto screen = open(list);
    EXPECT_FALSE(screen->lblOutOfService()->isHidden()) << list;
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->lblFmSt()->text(), "東京");
    EXPECT_EQ(screen->lblToSt()->text(), "新宿");
    EXPECT_TRUE(screen->lblCvSt()->isHidden());
    EXPECT_FALSE(screen->btnRegist()->isEnabled());
    // Called directly, past the disabled button: the method itself has to refuse, and no question
    // may appear.
    screen->btnRegistDown();
    EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
  }
}

TEST_F(CommuterScreen, RegisteringTheRouteStoresItsKeyAndConfirms) {
  auto screen = open(passes(kThreeStations));
  screen->btnRegistDown();
  ui::AlertView* ask = ui::AlertView::topAlert();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->title(), "定期登録");
  EXPECT_EQ(ask->message(), "東京から新宿までの定期券を登録しますか？");
  ASSERT_TRUE(ask->tapButtonWithTitle("閉じる"));
  // Time has to pass for the alert to close. Declining stores nothing and leaves the screen up, so
  // the same screen can ask again below.
  advance(0.5);
  EXPECT_FALSE(settings().getCommuter().has("key"));
  EXPECT_EQ(root->presentedViewController(), screen.get());

  screen->btnRegistDown();
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("登録"));
  // Covers the whole sequence after the tap: the key is stored, the screen dismissed and the
  // confirmation shown.
  advance(1);
  EXPECT_EQ(settings().getCommuter()["key"].text(), kThreeStations);
  // The label is derived from the key: each station becomes its name and decimal number (4E27
  // gives 品川,20007), and the sections are left out. This is the alternating form that endsOfLabel
  // reads.
  EXPECT_EQ(settings().getCommuter()["label"].text(), "東京,20001,品川,20007,新宿,20015");
  EXPECT_TRUE(settings().isCommuterSetting());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  ui::AlertView* done = ui::AlertView::topAlert();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->title(), "定期券情報");
  EXPECT_EQ(done->message(), "定期区間を登録しました。");
  EXPECT_EQ(done->buttonTitleAtIndex(0), "OK");
}

TEST_F(CommuterScreen, AnAdviceRegistersItsRouteOrOnlyTellsItsComment) {
  // Goes by way of 池袋, while the route's own pass goes by way of 品川, so the stored key shows which
  // of the two was registered.
  const std::string advised = advisedKey({{kTokyo, "0001"}, {kIkebukuro, "0003"}, {kShinjuku, ""}});
  // The two fares take rows 0 and 1, so the comment-only advice is row 2 and the one with a key is
  // row 3.
  auto screen = open(passes(kThreeStations, R"({"comment":{"~T":"読むだけ"}},
      {"comment":{"~T":"池袋経由"},"routeExtendInfo":{"previousnextTrainKey":{"~T":")" + advised + R"("}}})"));
  ui::TableView& table = *screen->tableView();

  // No key: the comment with one button, the row deselected after it.
  table.selectRowAtIndexPath(ui::IndexPath(0, 2), false, ui::TableViewScrollPosition::None);
  screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath(0, 2));
  ui::AlertView* read = ui::AlertView::topAlert();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->title(), "定期アドバイス");
  EXPECT_EQ(read->message(), "読むだけ");
  EXPECT_EQ(read->numberOfButtons(), 1);
  ASSERT_TRUE(read->tapButtonWithTitle("閉じる"));
  advance(0.5);
  EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);

  // This advice has a key, so the same method now asks to register, naming the ends of the advised
  // route.
  screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath(0, 3));
  ui::AlertView* ask = ui::AlertView::topAlert();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->message(), "東京から新宿までの定期券を登録しますか？");
  ASSERT_TRUE(ask->tapButtonWithTitle("登録"));
  advance(1);
  // What is stored is the converted key, not the advised one: 0000 4E21 0001 4E33 0003 4E2F,
  // without the 32-character head and the fillers.
  EXPECT_EQ(settings().getCommuter()["key"].text(), std::string("0000") + kTokyo + "0001" + kIkebukuro + "0003" + kShinjuku);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  // Registering an advice confirms with its own wording, about a route and not a pass section, so
  // the two paths can be told apart by their message.
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "経路を登録しました。");
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
