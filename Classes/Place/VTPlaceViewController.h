// Places: points that are not stations (an address or a map point) with the
// stations near them. The class operations make, complete and clean place
// records (VTPlaceRecord) and turn a place end into route-search pairs; they
// serve the map, the station picker, the route-search input, the launches by
// directions request and the re-searches of a route.
//
// The class is also the place editor "ポイント編集": the place on a small
// map, its name, and its nearest stations, either chosen by the route engine
// ("自動選択" on, code "-2") or kept with the place (code "-1").
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "Base/Value.h"
#include "Place/VTPlaceNearEditDelegate.h"
#include "Place/VTPlaceViewDelegate.h"
#include "Services/Geocoder.h"
#include "Services/Location.h"
#include "UI/Controls.h"
#include "UI/MapView.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

class VTPlaceViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public VTPlaceNearEditDelegate {
 public:
  static constexpr const char* kTitle = "ポイント編集";
  static constexpr const char* kNoStationMessage = "近くに駅が見つかりませんでした";
  static constexpr const char* kNeedStationMessage = "最寄り駅は最低１つ必要です";
  static constexpr const char* kAddStationTitle = "最寄り駅を追加";
  // How far from a place its stations may be, and how many it keeps.
  static constexpr double kStationRadius = 4000;
  static constexpr std::size_t kMaxStations = 5;
  // The longest name the editor keeps, in UTF-16 units.
  static constexpr std::size_t kNameLength = 40;

  // ---- Class operations ----

  // The route-search pairs of one end: {SF "10900" or ST "10901", VNN1/2, the
  // coordinates, and for a place with its own stations VN1/2 and VNK1/2}.
  // Empty for a station or any code other than "-1" and "-2".
  static base::Value makePlaceParameter(const base::Value& place, bool isDeparture);
  // A completed copy: named by its address, reading "地点", code "-2", and
  // the five nearest stations within 4000 m. A dictionary with neither an
  // address nor a coordinate comes back unchanged.
  static base::Value placeForPlace(const base::Value& place);
  // A place of a name at a coordinate, its address unknown.
  static base::Value placeForName(const std::string& name, svc::LocationCoordinate2D coordinate);
  // A nearest-station entry of the station for a place at the coordinate:
  // its distance, on foot, the walking minutes, no fare.
  static base::Value makeDefaultNearStation(const base::Value& station, svc::LocationCoordinate2D coordinate);
  // The name without the characters that may not travel in one (query and
  // markup characters, the ASCII blank, control characters, characters
  // outside the basic plane other than those of U+1F000-U+1F3FF, flags) and
  // without any ill-formed piece, so the result is always well-formed text.
  static std::string deleteString(const std::string& text);
  // A latitude or longitude as places keep it: "%f", six decimals.
  static std::string coordinateText(double degrees);
  // The address of a placemark as places show it: prefecture, district, city
  // and town joined, "周辺" after them when there is any.
  static std::string addressText(const svc::Placemark& placemark);
  // Minutes on foot at 60 metres a minute, counted from whole metres and rounded up.
  static std::int64_t walkingTime(double metres);
  // The editor on the place in a navigation controller of its own, for the caller to present.
  static std::shared_ptr<ui::NavigationController> navigationAndPlaceViewController(
      const base::Value& place, std::weak_ptr<VTPlaceViewDelegate> target, std::any identifier);

  // ---- The editor ----

  // Edits a completed copy of the place; the switch "自動選択" starts on
  // unless the place keeps its own stations.
  VTPlaceViewController(const base::Value& place, std::weak_ptr<VTPlaceViewDelegate> target, std::any identifier);
  ~VTPlaceViewController() override;

  const base::Value& placeData() const { return placeData_; }
  const base::Value& oldPlaceData() const { return oldPlaceData_; }
  const std::any& identifier() const { return identifier_; }
  ui::Switch& autoSwitch() { return *switch_; }
  ui::TextField& nameField() { return *nameField_; }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::MapView* mapView() const { return mapView_.get(); }

  // "閉じる": closes, handing nothing back.
  void pushCloseButton();
  // "完了": hands the place back (see the .cpp for where it goes).
  void pushDoneButton();
  void changeSwitch();

  // VTPlaceNearEditDelegate: the entry at row - 1 of section 1 is replaced
  // (or appended), or removed.
  void editingNearStation(base::Value station, const ui::IndexPath& identifier) override;
  void deleteNearStationWithidentifier(const ui::IndexPath& identifier) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

 private:
  bool keepsOwnStations() const;
  int stationCount() const;
  std::shared_ptr<ui::TableViewCell> nameCell(ui::TableView& tableView);
  std::shared_ptr<ui::TableViewCell> switchCell(ui::TableView& tableView);

  base::Value placeData_;
  base::Value oldPlaceData_;
  std::weak_ptr<VTPlaceViewDelegate> placeViewDelegate_;
  std::any identifier_;
  std::shared_ptr<ui::Switch> switch_;
  std::shared_ptr<ui::TextField> nameField_;
  std::shared_ptr<ui::MapView> mapView_;
  std::shared_ptr<ui::TableView> tableView_;
  // The name as it was when editing began.
  std::string editingName_;
};
