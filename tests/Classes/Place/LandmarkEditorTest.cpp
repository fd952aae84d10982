// The landmark editor presented by the station picker: the first three of
// the stations it is given, its texts and panels, the route-search pairs of
// the landmark it hands back, and the refusal of a landmark without stations.
#include <gtest/gtest.h>

#include "PickerTestSupport.h"
#include "Place/VTLandmarkEditViewController.h"
#include "Place/VTPlaceViewController.h"
#include "UI/NavigationController.h"

using placetest::PickerTest;

namespace {

// Checks how the landmark editor turns a list of nearby stations into a landmark and passes it
// back. Two static functions, tested on their own, encode the stations' codes, walking minutes and
// costs as text. In the screen tests the editor sits on the station picker, which sits on the
// caller, so Done has to travel down that chain before the caller's answers can be read.
// Geocoding, panels and closing take time on the run loop, hence the advances between a step and
// its check.
constexpr svc::LocationCoordinate2D kPoint{35.681236, 139.767125};

base::Value nearStation(const std::string& name, const std::string& code, double metres) {
  base::Value s = placetest::station(name, code);
  s.set("distance", metres);
  return s;
}

class LandmarkEditorTest : public PickerTest {
 protected:
  // Opens the station picker first and presents the editor on it, as the landmark is handed over
  // through the picker. The editor is kept in a member because detail() reads its table.
  VTLandmarkEditViewController& present(base::Value stations) {
    open();
    auto nav = VTLandmarkEditViewController::navigationWithLandmark(std::move(stations), kPoint);
    picker->presentViewController(nav, false);
    window->layoutIfNeeded();
    editor = std::dynamic_pointer_cast<VTLandmarkEditViewController>(nav->viewControllers().front());
    return *editor;
  }
  // Scrolls the row into view and lays out before asking, since a table need not hold a cell for a
  // row that is off screen. A missing cell or label gives a text that no expectation matches.
  std::string detail(int section, int row) {
    editor->tableView()->scrollToRowAtIndexPath({section, row}, ui::TableViewScrollPosition::Middle, false);
    window->layoutIfNeeded();
    auto cell = editor->tableView()->cellForRowAtIndexPath({section, row});
    return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : "<no cell>";
  }
  std::shared_ptr<VTLandmarkEditViewController> editor;
};

}  // namespace

TEST(LandmarkPairs, CodesAndWalkingMinutesInHexadecimal) {
  base::Value two = base::Value::array();
  two.append(nearStation("A", "22828", 300));
  two.append(nearStation("B", "1234", 61));
  // Twelve digits end in the station count, then each station adds its code and its minutes as
  // four hexadecimal digits each, and ffff. 22828 is 592c, and 300 m at 60 m a minute is 0005. For
  // the second, 1234 is 04d2, and 61 m rounds up to 0002.
  EXPECT_EQ(VTLandmarkEditViewController::vnText(two), "000000000002592c0005ffff04d20002ffff");
  EXPECT_EQ(VTLandmarkEditViewController::vnkText(two), "徒歩:0;徒歩:0;");
  // Distances given as text count the same; none at all is a count of zero.
  base::Value text = base::Value::array();
  text.append(base::Value::dictionary({{"code", "20001"}, {"distance", "0"}}));
  // Adjacent literals join into one string; the split shows 20001 as 4e21 and a distance of 0 as
  // zero minutes.
  EXPECT_EQ(VTLandmarkEditViewController::vnText(text), "000000000001" "4e21" "0000ffff");
  EXPECT_EQ(VTLandmarkEditViewController::vnText(base::Value::array()), "000000000000");
  EXPECT_EQ(VTLandmarkEditViewController::vnkText(base::Value::array()), "");
}

TEST_F(LandmarkEditorTest, FiveStationsGiveThreeAndDoneHandsTheLandmarkToThePicker) {
  base::Value five = base::Value::array();
  const char* names[] = {"東京", "大手町", "京橋", "日本橋", "有楽町"};
  // The distances are 61, 161, 261, 361 and 461 m, each 1 m past a full minute or two thirds of
  // one, so that the rounding up shows: the three kept stations take 2, 3 and 5 minutes.
  for (int i = 0; i < 5; ++i) five.append(nearStation(names[i], std::to_string(20001 + i), 100.0 * i + 61));
  VTLandmarkEditViewController& screen = present(std::move(five));
  EXPECT_EQ(screen.title(), "ランドマーク");
  EXPECT_EQ(screen.landmark()["stationList"].size(), 3u);
  ui::TableView& table = *screen.tableView();
  // One section for the landmark itself and one for each of the three kept stations, so station n,
  // counted from 0, is drawn in section n + 1.
  ASSERT_EQ(table.numberOfSections(), 4);
  EXPECT_EQ(table.numberOfRowsInSection(0), 3);
  EXPECT_EQ(table.numberOfRowsInSection(3), 4);
  EXPECT_EQ(screen.tableViewTitleForHeaderInSection(table, 0), "ランドマーク");
  EXPECT_EQ(screen.tableViewTitleForHeaderInSection(table, 2), "最寄り駅 2");
  EXPECT_EQ(screen.nameField().text(), "新規ランドマーク");
  EXPECT_EQ(detail(0, 2), "35.681236, 139.767125");
  EXPECT_EQ(detail(2, 0), "大手町");
  EXPECT_EQ(detail(2, 1), "徒歩");
  EXPECT_EQ(detail(2, 2), "3 分") << "161 m on foot";
  EXPECT_EQ(detail(2, 3), "0 円");
  // The small map: 280 x 80, on the point, 1.75 degrees each way.
  ASSERT_NE(screen.mapView(), nullptr);
  EXPECT_EQ(screen.mapView()->bounds().size, ui::Size(280, 80));
  EXPECT_NEAR(screen.mapView()->centerCoordinate().latitude, kPoint.latitude, 1e-6);
  // The address comes from the geocoder.
  advance(1);
  EXPECT_NE(detail(0, 1).find("周辺"), std::string::npos) << detail(0, 1);
  // The address drawn in the row is also written into the landmark, so it goes out with it on
  // Done.
  EXPECT_EQ(screen.landmark()["address"].string(), detail(0, 1));

  // A station row raises the picker of the three on its station; the others a one-line input.
  screen.tableViewDidSelectRowAtIndexPath(table, {3, 0});
  advance(0.5);
  EXPECT_TRUE(screen.isPanelShown());
  EXPECT_FALSE(screen.stationPicker().isHidden());
  EXPECT_EQ(screen.stationPicker().numberOfRowsInComponent(0), 3);
  // Section 3 shows the third station, which is index 2 in the wheel.
  EXPECT_EQ(screen.stationPicker().selectedRowInComponent(0), 2);
  screen.lowerPanel(0.3);
  advance(0.5);
  EXPECT_FALSE(screen.isPanelShown());
  screen.tableViewDidSelectRowAtIndexPath(table, {1, 2});
  advance(0.5);
  EXPECT_TRUE(screen.stationPicker().isHidden());
  EXPECT_EQ(screen.panelTitle().text(), "時間");
  EXPECT_EQ(screen.inputField().keyboardType(), ui::KeyboardType::NumberPad);
  type("99");
  screen.lowerPanel(0.2);
  advance(0.5);
  // The first station is 61 m away, so its 2 minutes stand although 99 was typed before the panel
  // went down.
  EXPECT_EQ(detail(1, 2), "2 分") << "what the panel took is not kept";

  // The name: an emptied field gets its text back on Return.
  screen.nameField().becomeFirstResponder();
  screen.nameField().setText("");
  screen.textFieldShouldReturn(screen.nameField());
  EXPECT_EQ(screen.nameField().text(), "新規ランドマーク");
  // The focus is taken again, since the Return before it ended the first edit.
  screen.nameField().becomeFirstResponder();
  screen.nameField().setText("丸の内の待ち合わせ");
  screen.textFieldShouldReturn(screen.nameField());

  screen.pushDoneButton();
  advance(1);
  ASSERT_EQ(caller->answers.size(), 1u);
  const base::Value& landmark = caller->answers[0].first;
  EXPECT_EQ(caller->answers[0].second, "DepStation");
  EXPECT_EQ(landmark["name"].string(), "丸の内の待ち合わせ");
  // The edited name has to arrive under both keys, so an edit must update the two together.
  EXPECT_EQ(landmark["VNN"].string(), "丸の内の待ち合わせ");
  EXPECT_EQ(landmark["ruby"].string(), "ランドマーク");
  EXPECT_EQ(landmark["code"].string(), "-1");
  EXPECT_EQ(landmark["latitude"].string(), "35.681236");
  EXPECT_EQ(landmark["longitude"].string(), "139.767125");
  // The minutes are those of 61, 161 and 261 m: 2, 3 and 5. The codes 20001 to 20003 are 4e21 to
  // 4e23.
  EXPECT_EQ(landmark["VN"].string(), "000000000003" "4e21" "0002ffff" "4e22" "0003ffff" "4e23" "0005ffff");
  EXPECT_EQ(landmark["VNK"].string(), "徒歩:0;徒歩:0;徒歩:0;");
  EXPECT_EQ(landmark["stationList"].size(), 3u);
  EXPECT_EQ(caller->presentedViewController(), nullptr) << "the picker closed";
}

TEST_F(LandmarkEditorTest, ALandmarkNeedsAStation) {
  VTLandmarkEditViewController& screen = present(base::Value::array());
  // Without stations just the landmark's own section is left.
  EXPECT_EQ(screen.tableView()->numberOfSections(), 1);
  screen.pushDoneButton();
  EXPECT_EQ(toastText(), "最寄り駅は最低１つ必要です");
  // A refused Done must neither answer the caller nor close the editor, so that the user can go on
  // or leave with the close button.
  EXPECT_TRUE(caller->answers.empty());
  EXPECT_NE(picker->presentedViewController(), nullptr) << "the editor stays";
  screen.pushCloseButton();
  advance(1);
  EXPECT_EQ(picker->presentedViewController(), nullptr);
  EXPECT_NE(caller->presentedViewController(), nullptr) << "closing the editor leaves the picker";
}
