// A thin stand-in of the station picker's map (VTMapSelectStationController,
// which comes with the maps): the stations within 4000 m of the point the
// picker opens on (the default coordinate, else Tokyo Station), nearest
// first. A row hands its station to the picker; unless the picker is
// station-only, "選択" hands over the point itself as a place and "追加"
// opens the place editor on it, as the map's own buttons will. Replace it
// with the real screen in the picker's storyboard when that lands.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Services/Location.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTMapSelectStationStandIn : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "地図";

  VTMapSelectStationStandIn();
  ~VTMapSelectStationStandIn() override;

  bool isStationOnly() const { return isStationOnly_; }
  void setIsStationOnly(bool on) { isStationOnly_ = on; }
  bool isDefaultCoodinate() const { return isDefaultCoodinate_; }
  void setIsDefaultCoodinate(bool on) { isDefaultCoodinate_ = on; }
  svc::LocationCoordinate2D defaultCoordinate() const { return defaultCoordinate_; }
  void setDefaultCoordinate(svc::LocationCoordinate2D c) {
    defaultCoordinate_ = c;
    isDefaultCoodinate_ = true;
  }
  // The point the stand-in shows.
  svc::LocationCoordinate2D centre() const;
  const base::Value& stationList() const { return stationList_; }

  void pushSelected();
  void pushAddLandmark();

  void viewDidLoad() override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  base::Value centrePoint() const;
  void handOver(const base::Value& record);

  bool isStationOnly_ = false;
  bool isDefaultCoodinate_ = false;
  svc::LocationCoordinate2D defaultCoordinate_;
  base::Value stationList_ = base::Value::array();
  // The centre's address once the geocoder has answered.
  std::optional<std::string> address_;
  std::shared_ptr<ui::TableView> tableView_;
  base::WeakPtrFactory<VTMapSelectStationStandIn> weakFactory_{this};
};
