// The route-search settings: what drawing the page stores, which row carries
// the check mark, which rows take taps, what a tap writes, and the
// commuter-pass row.
#include <optional>
#include <string>

#include "Model/VTMyDataManager.h"
#include "Model/VTSettingTransitParameter.h"
#include "Personal/VTSettingTransitViewController.h"
#include "PersonalTestSupport.h"

namespace {

using P = VTSettingTransitParameter;

// Fixture that shows the route-search page and reads and writes its stored parameters beside it,
// so a test can compare what a row shows with what is kept. Tests that store a value by hand draw
// the page again afterwards to see it.
class SettingTransit : public PersonalTest {
 protected:
  void SetUp() override {
    PersonalTest::SetUp();
    VTMyDataManager::setStationLookup([](std::int64_t code) {
      const char* names[] = {"東京", "神田", "秋葉原"};
      // The range check guards the array index: 22829 gives index 1, 神田, and a code outside the
      // three gets an empty value.
      if (code >= 22828 && code <= 22830) return base::Value::dictionary({{"name", names[code - 22828]}});
      return base::Value();
    });
    page = showScene<VTSettingTransitViewController>(VTSettingsStoryboard::kTransitSetting);
    table = page->tableView();
  }
  void TearDown() override {
    VTMyDataManager::setStationLookup(nullptr);
    PersonalTest::TearDown();
  }
  // An absent parameter comes back as nullopt, which differs from a stored "0"; the test of the
  // defaults depends on that.
  static std::optional<std::string> stored(const char* code) {
    return VTMyDataManager::sharedManager().stringForTransitParameterKey(code);
  }
  static void store(const char* code, const char* value) {
    VTMyDataManager::sharedManager().setTransitParameterString(value, code);
  }
  bool checked(int section, int row) {
    return cellAt(*table, section, row)->accessoryType() == ui::TableViewCellAccessoryType::Checkmark;
  }
  // Draws every row, top to bottom, as scrolling through the page does.
  void drawAll() {
    // Drawing is more than a read here: a row whose parameter is absent stores its default as it
    // is drawn, except for the sort order.
    table->reloadData();
    for (int s = 0; s < table->numberOfSections(); ++s) {
      for (int r = 0; r < table->numberOfRowsInSection(s); ++r) cellAt(*table, s, r);
    }
  }

  std::shared_ptr<VTSettingTransitViewController> page;
  ui::TableView* table = nullptr;
};

// Shows that the sort order is the exception: it stays absent after drawing, and its first row is
// marked all the same.
TEST_F(SettingTransit, DrawingEveryRowStoresEachDefaultButTheOrder) {
  drawAll();
  const std::pair<const char*, const char*> defaults[] = {
      {P::kChangeAtVia, "1"}, {P::kUseAir, "1"},   {P::kUseShinkansen, "1"}, {P::kUseExpress, "1"},
      {P::kShortExpress, "0"}, {P::kWalkingSpeed, "0"}, {P::kAirline, "0"},    {P::kSeatPreference, "0"},
      {P::kRouteCount, "5"},   {P::kAdvice, "1"}};
  for (const auto& [code, value] : defaults) EXPECT_EQ(stored(code), std::optional<std::string>(value)) << code;
  EXPECT_FALSE(stored(P::kSortOrder));
  EXPECT_TRUE(checked(1, 0)) << "時間順 stands for an absent order";
  EXPECT_TRUE(checked(3, 1)) << "ふつう";
  EXPECT_TRUE(checked(6, 1)) << "5 件";
  EXPECT_EQ(cellAt(*table, 6, 0)->textLabel().text(), "3 件");
  EXPECT_EQ(cellAt(*table, 6, 2)->textLabel().text(), "10 件");
  EXPECT_EQ(table->numberOfSections(), 9);
}

// Row numbers are not the stored values. In the walking-speed section rows 0 to 3 stand for "2",
// "0", "1" and "4". A null before means that the parameter is left absent, as for the first
// sort-order case.
TEST_F(SettingTransit, EachRowWritesItsCode) {
  struct Case {
    int section, row;
    const char* code;
    const char* before;
    const char* after;
  } cases[] = {
      {0, 0, P::kChangeAtVia, "1", "0"},   {0, 0, P::kChangeAtVia, "0", "1"},  {1, 1, P::kSortOrder, nullptr, "1"},
      {1, 2, P::kSortOrder, "1", "2"},     {2, 0, P::kUseAir, "1", "0"},       {2, 1, P::kUseShinkansen, "1", "0"},
      {2, 2, P::kUseExpress, "1", "0"},    {2, 3, P::kShortExpress, "0", "1"}, {3, 0, P::kWalkingSpeed, "0", "2"},
      {3, 2, P::kWalkingSpeed, "0", "1"},  {3, 3, P::kWalkingSpeed, "0", "4"}, {4, 1, P::kAirline, "0", "1"},
      {4, 3, P::kAirline, "0", "4"},       {5, 2, P::kSeatPreference, "0", "2"}, {6, 0, P::kRouteCount, "5", "3"},
      {6, 2, P::kRouteCount, "5", "10"},   {7, 0, P::kAdvice, "1", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " row " + std::to_string(c.row));
    // Each case needs untouched defaults. Both the settings file and its last-good copy go before
    // the shared object is reset, since either could bring back the values of the case before.
    base::files::remove(base::UserDefaults::standard().path());
    base::files::remove(base::UserDefaults::lastGoodPath(base::UserDefaults::standard().path()));
    base::UserDefaults::resetStandard();
    // The value is stored before drawing, because drawing would otherwise put the default in its
    // place.
    if (c.before) store(c.code, c.before);
    drawAll();
    tapRow(*table, c.section, c.row);
    EXPECT_EQ(stored(c.code), std::optional<std::string>(c.after));
    const bool isSwitch = c.section == 0 || c.section == 2 || c.section == 7;
    // A tapped choice row is always marked, whatever its value, while a switch is marked only when
    // it ends at "1". Planes going to "0" lose their mark; walking speed going to "2" gains one.
    EXPECT_EQ(checked(c.section, c.row), !isSwitch || std::string(c.after) == "1");
  }
}

// With both the Shinkansen and the expresses off, the short-distance row is unmarked and takes no
// taps, but its stored "1" stays. Turning on either partner is enough; here it is the expresses.
TEST_F(SettingTransit, ShortDistanceRowNeedsTheShinkansenOrExpresses) {
  store(P::kShortExpress, "1");
  store(P::kUseShinkansen, "0");
  store(P::kUseExpress, "0");
  drawAll();
  EXPECT_FALSE(checked(2, 3));
  EXPECT_FALSE(cellAt(*table, 2, 3)->isUserInteractionEnabled());
  tapRow(*table, 2, 3);
  EXPECT_EQ(stored(P::kShortExpress), std::optional<std::string>("1")) << "a tap on the disabled row changes nothing";
  tapRow(*table, 2, 2);  // expresses back on
  EXPECT_TRUE(checked(2, 3)) << "the stored value shows again";
  EXPECT_TRUE(cellAt(*table, 2, 3)->isUserInteractionEnabled());
}

// Turning planes off hides the airline choice without erasing it: all four rows turn grey and lose
// their mark while "2" stays stored, so the same row is marked when planes come back.
TEST_F(SettingTransit, AirlinesFollowThePlanesSwitchAndKeepTheirChoice) {
  store(P::kAirline, "2");
  drawAll();
  EXPECT_TRUE(checked(4, 2)) << "ANA";
  tapRow(*table, 2, 0);  // planes off
  EXPECT_EQ(stored(P::kUseAir), std::optional<std::string>("0"));
  for (int row = 0; row < 4; ++row) {
    auto cell = cellAt(*table, 4, row);
    EXPECT_FALSE(checked(4, row));
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    EXPECT_EQ(cell->textLabel().textColor(), ui::Color::lightGray());
  }
  // The row is disabled now, so this tap must not replace the stored "2" with "1".
  tapRow(*table, 4, 1);
  EXPECT_EQ(stored(P::kAirline), std::optional<std::string>("2"));
  tapRow(*table, 2, 0);  // planes on
  EXPECT_TRUE(checked(4, 2));
}

// No walking-speed row writes "3", so no row is marked; the page does not fall back to its default
// row for a value it cannot show.
TEST_F(SettingTransit, AStoredValueOfNoRowChecksNothing) {
  store(P::kWalkingSpeed, "3");
  drawAll();
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(checked(3, row));
}

TEST_F(SettingTransit, CommuterRowNamesThePassStations) {
  drawAll();
  auto row = cellAt(*table, 8, 0);
  EXPECT_EQ(row->textLabel().text(), "登録されていません");
  EXPECT_EQ(row->detailTextLabel()->text(), "");
  // A pass 東京 → 神田 → 秋葉原 (codes 22828, 22829, 22830 as hex groups).
  VTMyDataManager::sharedManager().setCommuter("0001592C0002592D0003592E");
  table->reloadData();
  row = cellAt(*table, 8, 0);
  EXPECT_EQ(row->textLabel().text(), "東京 → 神田 → 秋葉原");
  EXPECT_EQ(row->detailTextLabel()->text(), "定期券を併用する");
  // Only the switch changes here; the pass remains, so the row keeps its stations and just the
  // detail text turns.
  VTMyDataManager::sharedManager().setCommuterSetting(false);
  table->reloadData();
  EXPECT_EQ(cellAt(*table, 8, 0)->detailTextLabel()->text(), "定期券を併用しない");
  EXPECT_EQ(cellAt(*table, 8, 0)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

// The page is recognised by its restoration identifier, which shows that the storyboard's commuter
// scene was pushed onto the same stack.
TEST_F(SettingTransit, CommuterRowPushesTheCommuterPageInTheSettingsStack) {
  tapRow(*table, 8, 0);
  settle();
  ASSERT_EQ(stack->viewControllers().size(), 2u);
  EXPECT_EQ(stack->topViewController()->restorationIdentifier(), VTSettingsStoryboard::kCommuterSetting);
}

}  // namespace
