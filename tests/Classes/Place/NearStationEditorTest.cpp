// The editor of one nearest station "最寄り駅設定": a new entry, a station
// chosen within or beyond 10 km, the means picker, and the minutes and fare
// fields with their limits.
#include <gtest/gtest.h>

#include "Model/VTNearStationRecord.h"
#include "PickerTestSupport.h"
#include "Place/VTPlaceNearEditViewController.h"
#include "Place/VTPlaceViewController.h"
#include "UI/NavigationController.h"

using placetest::PickerTest;

namespace {

constexpr svc::LocationCoordinate2D kPlace{35.658034, 139.701636};
// Divides a northward distance into degrees of latitude: 0.4 km becomes about 0.0036 degrees.
constexpr double kKmPerDegree = 111.195;

// Stands in for the place editor and just records what the near-station editor hands back, so a
// test can count the calls and read their arguments.
class Target : public VTPlaceNearEditDelegate {
 public:
  void editingNearStation(base::Value station, const ui::IndexPath& identifier) override {
    edited.push_back(std::move(station));
  }
  void deleteNearStationWithidentifier(const ui::IndexPath& identifier) override { deleted.push_back(identifier); }
  std::vector<base::Value> edited;
  std::vector<ui::IndexPath> deleted;
};

// A station `km` north of the place.
base::Value stationNorth(const std::string& name, double km) {
  // The longitude stays that of kPlace, so the latitude alone sets the distance. Both coordinates
  // go into the record as text.
  return VTStationRecord::make(name, "よみ", "990001", VTPlaceViewController::coordinateText(kPlace.latitude + km / kKmPerDegree),
                               VTPlaceViewController::coordinateText(kPlace.longitude));
}

class NearStationEditorTest : public PickerTest {
 protected:
  // Passing nullptr opens the editor for a new entry, a pointer opens it on an existing one. The
  // path {1, 3} is the identifier that the delete test expects to get back.
  VTPlaceNearEditViewController& open(const base::Value* entry) {
    editor = VTPlaceNearEditViewController::editingNearStation(entry, kPlace, target, {1, 3});
    // An empty root screen lies under the editor, so that popping the editor has somewhere to
    // return to and can be observed.
    nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    caller->presentViewController(nav, false);
    nav->pushViewController(editor, false);
    window->layoutIfNeeded();
    return *editor;
  }
  std::string rowText(int section, int row) {
    window->layoutIfNeeded();
    auto cell = editor->tableView()->cellForRowAtIndexPath({section, row});
    return cell ? cell->textLabel().text() : "<none>";
  }
  // Key by key, as a number pad sends them.
  void typeKeys(const std::string& digits) {
    // One character per call lets the length limit act on the text as it grows: of "1234" the
    // first three stay and the fourth is refused.
    for (char c : digits) type(std::string(1, c));
  }
  std::shared_ptr<Target> target = std::make_shared<Target>();
  std::shared_ptr<VTPlaceNearEditViewController> editor;
  std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(NearStationEditorTest, ANewEntryChoosesItsStationWithin10Km) {
  VTPlaceNearEditViewController& near = open(nullptr);
  EXPECT_EQ(near.title(), "最寄り駅設定");
  // Until a station is chosen there is just the station row; the means, minutes and fare section
  // and the delete section come with the choice.
  EXPECT_EQ(near.tableView()->numberOfSections(), 1);
  EXPECT_EQ(rowText(0, 0), "駅を選択してください。");
  EXPECT_EQ(near.tableView()->cellForRowAtIndexPath({0, 0})->textLabel().font().pointSize(), 14);
  EXPECT_FALSE(near.doneItem().isEnabled());

  near.selectStation(stationNorth("近い駅", 0.4), std::nullopt);
  // The toast gives whole kilometres: 0.4 reads 0 here, and 1.5 reads 1 in the next test.
  EXPECT_EQ(toastText(), "(0 km)");
  EXPECT_TRUE(near.doneItem().isEnabled());
  EXPECT_EQ(near.tableView()->numberOfSections(), 3);
  EXPECT_EQ(rowText(2, 0), "この最寄り駅を削除する");
  const VTNearStationRecord entry(near.workingStation());
  EXPECT_EQ(entry.moveName(), "徒歩");
  EXPECT_EQ(entry.moveTime(), 7);  // 400 m at 60 m a minute, rounded up
  EXPECT_EQ(entry.moveFare(), 0);

  // 12.3 km is refused, even after a nearer choice: the entry keeps its station.
  near.selectStation(stationNorth("遠い駅", 12.3), std::nullopt);
  EXPECT_EQ(toastText(), "距離が遠過ぎます。(約 12 km)");
  // The refusal turns Done off again, although the entry still holds the station accepted before.
  EXPECT_FALSE(near.doneItem().isEnabled());
  EXPECT_EQ(VTNearStationRecord(near.workingStation()).name(), "近い駅");
}

TEST_F(NearStationEditorTest, AnotherStationResetsMeansMinutesAndFare) {
  base::Value entry = stationNorth("前の駅", 0.2);
  // The temporary wrappers write into entry itself. Each value differs from what a reset gives, so
  // a field left over from the old station would show.
  VTMutableNearStationRecord(entry).setMoveName("タクシー");
  VTMutableNearStationRecord(entry).setMoveTime(9);
  VTMutableNearStationRecord(entry).setMoveFare("1200");
  VTPlaceNearEditViewController& near = open(&entry);
  EXPECT_TRUE(near.doneItem().isEnabled());
  // A chosen station's name is set at 24 points, the prompt of a new entry at 14.
  EXPECT_EQ(near.tableView()->cellForRowAtIndexPath({0, 0})->textLabel().font().pointSize(), 24);
  window->layoutIfNeeded();
  EXPECT_EQ(near.meansLabel().text(), "タクシー");
  // The fare is stored as plain digits and grouped for display.
  EXPECT_EQ(near.fareField().text(), "1,200");

  near.selectStation(stationNorth("次の駅", 1.5), std::nullopt);
  EXPECT_EQ(toastText(), "(1 km)");
  const VTNearStationRecord now(near.workingStation());
  EXPECT_EQ(now.moveName(), "徒歩");
  EXPECT_EQ(now.moveFare(), 0);
  // The expected minutes come from the stored distance. At 60 m a minute 1.5 km is exactly 25
  // minutes, and as minutes round up, a tiny coordinate error could make it 26.
  EXPECT_EQ(now.moveTime(), VTPlaceViewController::walkingTime(now.distance()));
  near.pushDoneButton();
  // Lets the pop animation finish on the virtual clock before the navigation stack is checked.
  advance(1);
  ASSERT_EQ(target->edited.size(), 1u);
  EXPECT_EQ(VTNearStationRecord(target->edited[0]).name(), "次の駅");
  EXPECT_EQ(nav->topViewController(), nav->viewControllers().front().get()) << "the editor popped itself";
}

TEST_F(NearStationEditorTest, TheMeansPickerAndTheFieldsWithTheirLimits) {
  base::Value entry = stationNorth("駅", 0.3);
  VTPlaceNearEditViewController& near = open(&entry);
  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {1, 0});
  // Runs the fade to its end; the backdrop's alpha is checked once it has settled.
  advance(0.5);
  EXPECT_EQ(near.pickerBackdrop().alpha(), 1);
  EXPECT_EQ(near.meansPicker().frame().maxY(), near.pickerBackdrop().bounds().height() - 44);
  near.meansPicker().selectRow(3, 0, false);
  // The wheel was moved by code, so the callback that reports a selection is made by hand; it is
  // what changes the label.
  near.pickerViewDidSelectRow(near.meansPicker(), 3, 0);
  EXPECT_EQ(near.meansLabel().text(), "自転車");
  near.hidePicker();
  advance(0.5);
  EXPECT_EQ(near.pickerBackdrop().alpha(), 0);

  // Minutes take three digits, the fare five.
  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {1, 1});
  EXPECT_TRUE(near.timeField().isFirstResponder());
  EXPECT_EQ(near.timeField().text(), "") << "emptied when editing begins";
  typeKeys("1234");
  EXPECT_EQ(near.timeField().text(), "123");
  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {1, 2});
  typeKeys("123456");
  EXPECT_EQ(near.fareField().text(), "12345");
  // Ending the edits is what the next checks depend on: the entry then holds the typed digits as
  // text, without a grouping comma.
  near.timeField().resignFirstResponder();
  near.fareField().resignFirstResponder();
  EXPECT_EQ(near.workingStation()["moveTime"].string(), "123");
  EXPECT_EQ(near.workingStation()["moveFare"].string(), "12345");

  // A field left empty gets its text back and the entry keeps its value.
  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {1, 2});
  // Nothing was typed after the field was emptied on entry, so leaving it must bring back the old
  // fare, now in its grouped form.
  near.fareField().resignFirstResponder();
  EXPECT_EQ(near.fareField().text(), "12,345");
  EXPECT_EQ(near.workingStation()["moveFare"].string(), "12345");

  near.pushDoneButton();
  // The delegate is told during pushDoneButton itself, so the clock need not advance first.
  ASSERT_EQ(target->edited.size(), 1u);
  EXPECT_EQ(target->edited[0]["moveName"].string(), "自転車");
}

TEST_F(NearStationEditorTest, TheDeleteRowAsksThePlaceEditor) {
  base::Value entry = stationNorth("駅", 0.3);
  VTPlaceNearEditViewController& near = open(&entry);
  near.tableViewDidSelectRowAtIndexPath(*near.tableView(), {2, 0});
  ASSERT_EQ(target->deleted.size(), 1u);
  // The identifier given to open comes back, not the path {2, 0} of the tapped row.
  EXPECT_EQ(target->deleted[0], ui::IndexPath(1, 3));
  EXPECT_TRUE(target->edited.empty());
}
