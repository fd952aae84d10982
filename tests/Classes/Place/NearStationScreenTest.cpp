// The near-station screen: it searches until a fix (judged against the one
// before it) finds stations, lists them nearest first, and hands a choice to
// the station picker that shows it.
#include <gtest/gtest.h>

#include "PickerTestSupport.h"
#include "Place/VTNearStationViewController.h"
#include "Services/LocationControl.h"

using placetest::PickerTest;

namespace {

class NearStationScreenTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    svc::LocationProvider::setScripted();
    svc::LocationProvider::shared().setUserAnswer(svc::AuthorizationStatus::authorizedWhenInUse);
  }
  void TearDown() override {
    svc::LocationProvider::reset();
    PickerTest::TearDown();
  }
  VTNearStationViewController& show() {
    open();
    screen = std::make_shared<VTNearStationViewController>();
    picker->pushViewController(screen, false);
    window->layoutIfNeeded();
    return *screen;
  }
  std::shared_ptr<VTNearStationViewController> screen;
};

}  // namespace

TEST_F(NearStationScreenTest, TheSecondGoodFixListsTheStationsAndStopsTheSearch) {
  auto& provider = svc::LocationProvider::shared();
  VTNearStationViewController& near = show();
  EXPECT_TRUE(near.isSearching());
  EXPECT_FALSE(near.tableView()->isScrollEnabled());
  provider.pushFix(35.658034, 139.701636, 0.1);  // the first fix only sets the mark
  advance(0.5);
  EXPECT_TRUE(near.stationList().empty());
  // Too old, then stamped before the mark: both ignored.
  provider.pushFix(svc::Location({35.658034, 139.701636}, base::Date::now().addingSeconds(-25)), 0.1);
  provider.pushFix(svc::Location({35.658034, 139.701636}, base::Date::now().addingSeconds(-1)), 0.1);
  advance(0.5);
  EXPECT_TRUE(near.stationList().empty());
  provider.pushFix(35.658034, 139.701636, 1);
  advance(2);
  ASSERT_FALSE(near.stationList().empty());
  EXPECT_FALSE(near.isSearching());
  EXPECT_TRUE(near.tableView()->isScrollEnabled());
  window->layoutIfNeeded();
  auto cell = near.tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel().text(), "渋谷");
  EXPECT_EQ(cell->detailTextLabel()->text(), "約 0 m しぶや");

  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {0, 0});
  ASSERT_EQ(caller->answers.size(), 1u);
  EXPECT_EQ(caller->answers[0].first["name"].string(), "渋谷");
  EXPECT_FALSE(caller->answers[0].first.has("distance"));
  advance(1);
  EXPECT_FALSE(pickerShown());
}
