// Line rows: the kinds of leg with their bars, icons and buttons, the texts,
// the service-status button, the charge title and the charge sheet.
#include <gtest/gtest.h>

#include "Base/Sqlite.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTTransitLineCell.h"
#include "RouteDetailTestSupport.h"
#include "UI/AlertView.h"
#include "View/VTActionSheet.h"

namespace {

using namespace rd;

// Records what a row reports, in order, and does nothing else. In particular it does not refresh
// the row after a pick, so tests call setLine themselves.
class Delegate final : public VTTransitLineCellDelegate {
 public:
  void pushLineFunctionId(int functionId, VTTransitLineCell&) override { functions.push_back(functionId); }
  void changeChargeIndex(int index, base::Value& line) override {
    picked.push_back(index);
    lastLine = &line;
  }
  std::vector<int> functions;
  std::vector<int> picked;
  // Kept as an address to check that the row hands back the very line it was given, not a copy.
  base::Value* lastLine = nullptr;
};

// Codes of Resources/localdata.sql: 東京 and 新大阪 and the two airports
// form travel-offer pairs; 上野 and 成田空港 do not.
constexpr const char* kTokyo = "20001";
constexpr const char* kShinOsaka = "20141";
constexpr const char* kHaneda = "20121";
constexpr const char* kItami = "20142";

class LineCellTest : public RouteDetailTest {
 protected:
  // The row gets the address of the line, so the line has to outlive the row's use of it, and it
  // is not const because a pick in the charge sheet writes to it. Rows made in a loop stay in the
  // window together.
  std::shared_ptr<VTTransitLineCell> cell(const char* style, base::Value& line) {
    auto c = VTTransitLineCell::make(style);
    c->setDelegate(&delegate);
    c->setLine(&line);
    window->addSubview(c);
    return c;
  }
  // The station names stay 東京 and 新大阪 whatever codes are passed, so a test that changes a code
  // shows that the travel offer goes by the codes.
  static base::Value shinkansen(const char* from, const char* to) {
    base::Value l = leg("1", "のぞみ37号", point("東京", from, "09:00"), point("新大阪", to, "11:27"));
    l.set("railKindNote", T("新幹線"));
    l.set("kind", T("のぞみ"));
    l.set("boundFor", T("博多"));
    l.set("sectionPalette", T("0004"));
    return l;
  }
  // As with the trains, the airport names are fixed and the codes vary. The flight name matters
  // too: its prefix decides in these tests whether the seat button is expected.
  static base::Value flight(const char* name, const char* from, const char* to) {
    return leg("1", name, point("羽田空港", from, "09:00"), point("大阪空港", to, "10:10"), "飛行機");
  }
  static double iconHeight(const VTTransitLineCell& c) { return c.lineIcon()->frame().height(); }
  // A row keeps some buttons as objects and fades them to alpha 0, so a pointer that is not null
  // does not mean the button can be seen. The hidden flag is not looked at here.
  static bool shown(const ui::View* v) { return v && v->alpha() == 1 && v->superview(); }

  Delegate delegate;
};

TEST_F(LineCellTest, NameKindAndDestination) {
  base::Value l = leg("1", "JR中央線快速", point("東京", kTokyo, "09:00"), point("新宿", "20015", "09:14"));
  l.set("kind", T("中央特快"));
  l.set("boundFor", T("高尾"));
  auto c = cell(VTTransitLineCell::kStyleLine, l);
  EXPECT_EQ(c->nameLabel()->text(), "JR中央線快速");
  EXPECT_EQ(c->kindLabel()->text(), "中央特快 高尾行き");
  // With a second line of text below it the name sits at y 17; without one it drops to y 22.
  EXPECT_EQ(c->nameLabel()->frame(), ui::Rect(90, 17, 200, 15));
  // A kind alone keeps its blank; neither moves the name down to y 22.
  l.remove("boundFor");
  // The row is given the same address again, because a change in the line shows after another
  // setLine.
  c->setLine(&l);
  EXPECT_EQ(c->kindLabel()->text(), "中央特快 ");
  l.remove("kind");
  c->setLine(&l);
  EXPECT_EQ(c->kindLabel()->text(), "");
  EXPECT_EQ(c->nameLabel()->frame(), ui::Rect(90, 22, 200, 15));
  // A move shows its kind as its name.
  base::Value move = leg("1", "移動", point("a", "1", "09:00"), point("b", "2", "09:10"), "タクシー");
  // The same row goes from a rail leg to a move, so it also has to swap its bar for the icon
  // strip.
  c->setLine(&move);
  EXPECT_EQ(c->nameLabel()->text(), "タクシー");
  EXPECT_EQ(c->lineIcon()->image()->name(), "oth_a_08.png");
}

TEST_F(LineCellTest, KindsOfLegAndTheirLook) {
  // Each case builds its leg through a function, so legs that need extra changes fit into the same
  // table. The icon is compared for strips only; the rows with a bar leave it empty.
  struct Case {
    const char* name;
    const char* style;
    std::function<base::Value()> make;
    bool bar;              // the colour bar, else the icon strip
    double height;         // of the bar or the strip
    const char* icon;      // the strip's image
    // The button's top edge: 55 when nothing sits above it, 99 when a charge or seat button takes
    // the place first.
    double travelY;        // 0: no travel button
    int travelFunction;
    bool reserve, walkMap;
  };
  // Bars grow with what stands beside them: 67 for a plain leg, 94 with either charges or a travel
  // button, 142 with both. Strips go 67, 100 and 142 in the same way, with the seat button in the
  // place of the charges. The 67-point strips use an image name ending in .png and the taller ones
  // a bare name, so the two must not be interchanged.
  const Case cases[] = {
      {"rail", VTTransitLineCell::kStyleLine,
       [] { return leg("1", "JR山手線", point("東京", kTokyo, "09:00"), point("品川", "20007", "09:11")); }, true, 67, "",
       0, 0, false, false},
      {"rail with charges", VTTransitLineCell::kStyleExp,
       [] { return leg("1", "特急あずさ", point("新宿", "20015", "09:00"), point("八王子", "20049", "09:35")); }, true,
       94, "", 0, 0, false, false},
      {"shinkansen, travel pair, charges", VTTransitLineCell::kStyleTravel, [] { return shinkansen(kTokyo, kShinOsaka); },
       true, 142, "", 99, VTTransitLineCell::kTravel, false, false},
      {"shinkansen, travel pair", VTTransitLineCell::kStyleLine, [] { return shinkansen(kTokyo, kShinOsaka); }, true, 94,
       "", 55, VTTransitLineCell::kTravel, false, false},
      {"shinkansen elsewhere", VTTransitLineCell::kStyleLine, [] { return shinkansen(kTokyo, "20007"); }, true, 67, "", 0,
       0, false, false},
      {"Skyliner", VTTransitLineCell::kStyleKeisei,
       [] { return leg("2", "スカイライナー17号", point("京成上野", "20111", "09:00"), point("成田空港", "20116", "09:41")); },
       true, 142, "", 99, VTTransitLineCell::kKeisei, false, false},
      {"air in a group between a travel pair", VTTransitLineCell::kStyleAir,
       [] { return flight("JAL123便", kHaneda, kItami); }, false, 142, "oth_a_07", 99, VTTransitLineCell::kTravelAir, true,
       false},
      {"air in a group", VTTransitLineCell::kStyleAir, [] { return flight("ANA021便", kHaneda, "20116"); }, false, 100,
       "oth_a_07", 0, 0, true, false},
      {"air between a travel pair", VTTransitLineCell::kStyleLine, [] { return flight("XYZ001便", kHaneda, kItami); },
       false, 100, "oth_a_07", 55, VTTransitLineCell::kTravelAir, false, false},
      {"air elsewhere", VTTransitLineCell::kStyleLine, [] { return flight("XYZ001便", kHaneda, "20116"); }, false, 67,
       "oth_a_07.png", 0, 0, false, false},
      {"walk with both positions", VTTransitLineCell::kStyleLine,
       [] { return leg("1", "徒歩", point("丸の内の会社", "10900", "09:00"), point("東京", kTokyo, "09:05"), "徒歩"); },
       false, 67, "oth_a_06.png", 0, 0, false, true},
      {"walk without a position", VTTransitLineCell::kStyleLine,
       [] {
         base::Value l = leg("1", "徒歩", point("a", "10900", "09:00"), point("東京", kTokyo, "09:05"), "徒歩");
         // Without the position of one end there is no map to open, so this walk falls back to the
         // colour bar and its written name.
         l.child("stationTo").remove("coordinate");
         return l;
       },
       true, 67, "", 0, 0, false, false},
      {"bus", VTTransitLineCell::kStyleLine,
       [] { return leg("1", "バス", point("新宿", "20015", "09:00"), point("都庁", "10901", "09:10"), "移動"); }, false, 67,
       "oth_a_08.png", 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value l = c.make();
    auto row = cell(c.style, l);
    if (c.bar) {
      EXPECT_EQ(row->lineView()->alpha(), 1);
      EXPECT_EQ(row->lineIcon()->alpha(), 0);
      EXPECT_EQ(row->lineView()->frame().height(), c.height);
    } else {
      EXPECT_EQ(row->lineView()->alpha(), 0);
      EXPECT_EQ(row->lineIcon()->alpha(), 1);
      EXPECT_EQ(iconHeight(*row), c.height);
      EXPECT_EQ(row->lineIcon()->image()->name(), c.icon);
    }
    if (c.travelY > 0) {
      // A missing button ends the whole test here, so the cases after it do not run.
      ASSERT_NE(row->travelButton(), nullptr);
      EXPECT_EQ(row->travelButton()->frame(), ui::Rect(90, c.travelY, 215, 33));
      row->travelButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
      // The presses of earlier cases are still in the list, so the last entry is the one that
      // counts.
      EXPECT_EQ(delegate.functions.back(), c.travelFunction);
    } else {
      // A travel button that does not apply is absent altogether, unlike the seat and map buttons,
      // which are checked by whether they can be seen.
      EXPECT_EQ(row->travelButton(), nullptr);
    }
    EXPECT_EQ(shown(row->reserveButton()), c.reserve);
    EXPECT_EQ(shown(row->workMapButton()), c.walkMap);
    // The map button takes the name's place, so a walk with a map has its name label faded out.
    EXPECT_EQ(row->nameLabel()->alpha(), c.walkMap ? 0 : 1);
  }
}

TEST_F(LineCellTest, ReusedRowTakesTheCurrentLegsButtons) {
  base::Value train = shinkansen(kTokyo, kShinOsaka);
  base::Value air = flight("JAL123便", kHaneda, kItami);
  base::Value walk = leg("1", "徒歩", point("a", "10900", "09:00"), point("東京", kTokyo, "09:05"), "徒歩");
  // One row in the plain line style goes through three kinds of leg; what an earlier leg left
  // behind must not show or answer on a later one.
  auto row = cell(VTTransitLineCell::kStyleLine, train);
  EXPECT_EQ(row->travelButton()->currentTitle(), "新幹線＋宿泊予約");
  row->setLine(&air);
  EXPECT_EQ(row->travelButton()->currentTitle(), "航空券＋ホテル");
  // The row's style is still the plain one, so the place of the button follows from the leg.
  EXPECT_EQ(row->travelButton()->frame().y(), 99);  // below the seat button
  row->travelButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // Exactly one entry: the press must not also report the train's travel function from the leg
  // before.
  EXPECT_EQ(delegate.functions, (std::vector<int>{VTTransitLineCell::kTravelAir}));
  row->setLine(&walk);
  EXPECT_EQ(row->travelButton(), nullptr);
  EXPECT_EQ(row->reserveButton()->alpha(), 0);
  // The function reported by this press is checked at the end of the test, after the row has gone
  // back to the train.
  row->workMapButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  row->setLine(&train);
  EXPECT_EQ(row->workMapButton()->alpha(), 0);
  EXPECT_EQ(row->nameLabel()->alpha(), 1);
  EXPECT_EQ(delegate.functions.back(), VTTransitLineCell::kWalkMap);
}

TEST_F(LineCellTest, SkylinerButtonFollowsItsOptionService) {
  base::Value l = leg("2", "スカイライナー17号", point("京成上野", "20111", "09:00"), point("成田空港", "20116", "09:41"));
  auto row = cell(VTTransitLineCell::kStyleKeisei, l);
  EXPECT_EQ(row->travelButton()->currentTitle(), "スカイライナーのチケット予約");
  // The service turned off in the database (replaced while the connection is
  // closed, as an update does): no button and a shorter bar.
  VTSQLiteManager& stations = VTSQLiteManager::sharedManager();
  // The database file is written through a second connection, so the shared one is closed first
  // and opened again afterwards.
  stations.closeSQL();
  {
    auto db = base::sql::Database::open(stations.databasePath(), base::sql::Database::Mode::ReadWrite);
    ASSERT_TRUE(db);
    // There is no WHERE clause, so every option service in the table is switched off.
    ASSERT_TRUE(db->exec("UPDATE option_service SET service_flag = '0'"));
  }
  ASSERT_TRUE(stations.openSQL());
  // The service is looked up again when the line is set; the leg itself has not changed.
  row->setLine(&l);
  EXPECT_EQ(row->travelButton(), nullptr);
  // Without the button the bar goes from 142 to 94, the height that the charges alone need.
  EXPECT_EQ(row->lineView()->frame().height(), 94);
}

TEST_F(LineCellTest, ServiceStatusButton) {
  base::Value l = leg("1", "JR山手線", point("東京", kTokyo, "09:00"), point("品川", "20007", "09:11"));
  auto row = cell(VTTransitLineCell::kStyleLine, l);
  // This button is put away with the hidden flag, not with alpha, so shown() would not tell its
  // state.
  EXPECT_TRUE(row->trafficButton()->isHidden());
  l.set("trafficInfo", base::Value::dictionary({{"ID", base::Value::array({T("1001")})}}));
  row->setLine(&l);
  EXPECT_FALSE(row->trafficButton()->isHidden());
  EXPECT_EQ(row->trafficButton()->imageForState(ui::ControlStateNormal)->name(), "ico_a_04.png");
  // An empty dictionary is enough: the presence of the key changes the icon, and it wins although
  // trafficInfo is still set.
  l.set("blockLineStatus", base::Value::dictionary());
  row->setLine(&l);
  EXPECT_EQ(row->trafficButton()->imageForState(ui::ControlStateNormal)->name(), "ico_a_05.png");
  row->trafficButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(delegate.functions, (std::vector<int>{VTTransitLineCell::kTraffic}));
  // The charge styles place it lower.
  EXPECT_EQ(cell(VTTransitLineCell::kStyleExp, l)->trafficButton()->frame(), ui::Rect(21, 37, 28, 31));
}

class ChargeSheetTest : public LineCellTest {
 protected:
  // The base set-up has to run first, because cell() puts the row into the window of the fixture.
  void SetUp() override {
    LineCellTest::SetUp();
    line = shinkansen(kTokyo, kShinOsaka);
    // Both lists start with the same entries and the same marked one, so a difference after a pick
    // shows that a list was missed.
    line.set("chargeInfoList", chargeList({charge("自由席", "4960", true), charge("指定席", "5810", false),
                                           charge("グリーン席", "10680", false)}));
    line.set("exceptChargeInfoList", chargeList({charge("自由席", "4960", true), charge("指定席", "5810", false),
                                                 charge("グリーン席", "10680", false)}));
    row = cell(VTTransitLineCell::kStyleTravel, line);
  }
  // Reads the default attribute of each charge in list order, as text, so that one comparison
  // covers the whole list.
  std::vector<std::string> marks(const char* list) {
    std::vector<std::string> out;
    for (const auto& c : line[list]["chargeInfo"].items()) out.push_back(VTRouteDocument::attrText(c, "default"));
    return out;
  }
  // Goes through the whole key window and keeps the last sheet found, the one added latest. Null
  // means that no sheet is open.
  static VTActionSheet* sheet() {
    VTActionSheet* found = nullptr;
    for (const auto& v : ui::Application::shared().keyWindow()->subviews()) {
      if (auto* s = dynamic_cast<VTActionSheet*>(v.get())) found = s;
    }
    return found;
  }
  // The parameter hides the member row inside this method. Buttons are tagged from 1, so row 1 of
  // the sheet is the button with tag 2.
  void pick(int row) {
    auto* s = sheet();
    // A failed check here leaves pick but not the test that called it, which then goes on to its
    // own checks.
    ASSERT_NE(s, nullptr);
    auto* button = dynamic_cast<ui::Button*>(s->contentView()->viewWithTag(row + 1));
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Gives the sheet time to close, so that a later sheet() does not find the old one.
    advance(0.3);
  }

  // A member, because the row holds on to its address for the length of the test.
  base::Value line;
  std::shared_ptr<VTTransitLineCell> row;
};

TEST_F(ChargeSheetTest, TitleSheetAndPickMarkBothLists) {
  // The title puts two blanks after the name and one before the yen sign, while the sheet's
  // subtitle has none before it; both group the digits, so 4960 becomes 4,960.
  EXPECT_EQ(row->chargeButton()->currentTitle(), "自由席  4,960 円");
  row->chargeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  VTActionSheet* s = sheet();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->titleLabel().text(), "料金表示の変更");
  EXPECT_EQ(s->rowCount(), 3);
  EXPECT_EQ(s->buttonTitleArray()[1]["title"].string(), "指定席");
  EXPECT_EQ(s->buttonTitleArray()[2]["subtitle"].string(), "10,680円");
  EXPECT_EQ(s->selectIndex(), 0);
  pick(1);
  EXPECT_EQ(marks("chargeInfoList"), (std::vector<std::string>{"false", "true", "false"}));
  EXPECT_EQ(marks("exceptChargeInfoList"), (std::vector<std::string>{"false", "true", "false"}));
  EXPECT_EQ(delegate.picked, (std::vector<int>{1}));
  EXPECT_EQ(delegate.lastLine, &line);
  // The pick changed the marks in the line; the title is checked once the row has read the line
  // again.
  row->setLine(&line);
  EXPECT_EQ(row->chargeButton()->currentTitle(), "指定席  5,810 円");
}

TEST_F(ChargeSheetTest, CommuterSheetMarksByEntryNotPosition) {
  // With the commuter switch on the sheet offers the commuter-pass list,
  // here in another order and without the green car.
  settings().setCommuterSetting(true);
  // The marked 自由席 is now at position 1, so the sheet has to open with row 1 selected.
  line.set("exceptChargeInfoList", chargeList({charge("指定席", "5810", false), charge("自由席", "4960", true)}));
  row->setLine(&line);
  row->chargeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(sheet()->selectIndex(), 1);
  pick(0);  // 指定席
  EXPECT_EQ(marks("exceptChargeInfoList"), (std::vector<std::string>{"true", "false"}));
  // 指定席 is row 0 of the sheet but position 1 of the full list. Copying the row number across would
  // have marked 自由席 instead.
  EXPECT_EQ(marks("chargeInfoList"), (std::vector<std::string>{"false", "true", "false"}));
}

TEST_F(ChargeSheetTest, NoMarkedChargeAndNoCharges) {
  line.set("chargeInfoList", chargeList({charge("自由席", "4960", false), charge("指定席", "5810", false)}));
  // A second row is made after the list is replaced, so its title cannot come from a charge that
  // was marked before.
  auto fresh = cell(VTTransitLineCell::kStyleExp, line);
  // No marked entry: the title stays and the sheet marks row 0.
  EXPECT_EQ(fresh->chargeButton()->currentTitle(), "料金");
  fresh->chargeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(sheet()->selectIndex(), 0);
  // Closes the sheet and leaves one pick in the delegate, the count the last line expects to be
  // unchanged.
  pick(1);
  // With the commuter switch on and no charges in that list, no sheet opens.
  settings().setCommuterSetting(true);
  // The plain list is still there, so the sheet must not fall back to it when the commuter list is
  // missing.
  line.remove("exceptChargeInfoList");
  fresh->setLine(&line);
  fresh->chargeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_EQ(delegate.picked.size(), 1u);
}

}  // namespace
