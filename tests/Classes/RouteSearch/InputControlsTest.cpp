// The small controls of the route-search input and its via list.
#include <gtest/gtest.h>

#include "RouteSearch/VTTransitModeControl.h"
#include "RouteSearch/VTTransitTopControl.h"
#include "RouteSearchTestSupport.h"

namespace {

using InputControls = RouteSearchTest;

}  // namespace

TEST_F(InputControls, SearchModeSwitch) {
  auto control = std::make_shared<VTTransitTopControl>(ui::Rect(65, 28, 190, 29));
  window->addSubview(control);
  std::vector<int> changes;
  control->addTarget([&](ui::Control&) { changes.push_back(control->selectedSegmentIndex()); },
                     ui::ControlEventValueChanged);
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  EXPECT_TRUE(control->centerButton().isSelected());
  EXPECT_EQ(control->centerButton().currentTitle(), "乗り換え");

  control->setSelectedSegmentIndex(1);  // the same mode again: no event
  EXPECT_TRUE(changes.empty());
  // A touch 5 points left of the switch selects its left button, on touch-down.
  driver.touchDown(ui::Point(60, 40));
  EXPECT_EQ(changes, std::vector<int>{0});
  driver.touchUp(ui::Point(60, 40));
  EXPECT_TRUE(control->leftButton().isSelected());
  EXPECT_FALSE(control->centerButton().isSelected());
  // Below the right end, within 8 points.
  driver.tap(ui::Point(254, 28 + 29 + 6));
  EXPECT_EQ(changes, (std::vector<int>{0, 2}));
  // Further away the switch is not hit.
  driver.tap(ui::Point(254, 28 + 29 + 9));
  EXPECT_EQ(changes, (std::vector<int>{0, 2}));
  // A value no button stands for is kept and reported, and changes no button.
  control->setSelectedSegmentIndex(7);
  EXPECT_EQ(changes, (std::vector<int>{0, 2, 7}));
  EXPECT_TRUE(control->rightButton().isSelected());
}

TEST_F(InputControls, PageIndicator) {
  auto control = std::make_shared<VTTransitModeControl>(ui::Rect(0, 100, 92, 26));
  window->addSubview(control);
  int changes = 0;
  control->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventValueChanged);
  EXPECT_TRUE(control->pictView1().isHighlighted());
  driver.tap(ui::Point(39, 110));
  EXPECT_EQ(changes, 0) << "the current page sends nothing";
  driver.tap(ui::Point(40, 110));
  EXPECT_EQ(control->currentMode(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(control->pictView2().isHighlighted());
  EXPECT_TRUE(control->dotView2().isHighlighted());
  EXPECT_FALSE(control->dotView1().isHighlighted());
  driver.tap(ui::Point(39, 110));
  EXPECT_EQ(control->currentMode(), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(InputControls, ViaListDeletesMovesReplacesAndReverses) {
  VTTransitTopViewController& input = showRoot();
  VTTransitViaInputModel& model = input.viaStationModel();
  ui::TableView& table = *input.viaTableView();
  auto names = [&] {
    std::string out;
    for (const auto& s : model.stationList().items()) out += s["name"].text() + " ";
    return out;
  };
  base::Value one = base::Value::array();
  one.append(station(20029));
  input.setViaStationList(one);
  input.reloadInputArea();
  EXPECT_FALSE(model.tableViewCanMoveRowAtIndexPath(table, {0, 0})) << "one station: no reordering";
  model.reverseStationListTableView(table);
  EXPECT_EQ(names(), "秋葉原 ");
  model.tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {0, 0});
  EXPECT_EQ(model.count(), 0u);
  advance(0.3);
  EXPECT_EQ(input.viaTableView()->frame().height(), 0);
  EXPECT_EQ(input.addStationButton()->alpha(), 1);

  base::Value three = base::Value::array();
  for (auto code : {20029, 20027, 20019}) three.append(station(code));
  input.setViaStationList(three);
  input.reloadInputArea();
  advance(0.3);
  table.layoutIfNeeded();
  EXPECT_EQ(table.frame().height(), 120);
  EXPECT_EQ(table.numberOfRowsInSection(0), 3);
  ASSERT_NE(table.cellForRowAtIndexPath({0, 1}), nullptr);
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->textLabel().text(), "上野");
  // The middle one dragged to the top.
  model.tableViewMoveRowAtIndexPath(table, {0, 1}, {0, 0});
  EXPECT_EQ(names(), "上野 秋葉原 池袋 ");
  // Replacing the second keeps the others in place; an unknown identifier changes nothing.
  model.selectStation(station(20007), std::string("ChangeStation 1"));
  model.selectStation(station(20012), std::string("ChangeStation 7"));
  EXPECT_EQ(names(), "上野 品川 池袋 ");
  model.reverseStationListTableView(table);
  EXPECT_EQ(names(), "池袋 品川 上野 ");
  // The add button does nothing while three are set.
  input.pushAddStation();
  EXPECT_EQ(root->presentedViewController(), nullptr);
}
