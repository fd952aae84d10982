// The stations near the device, nearest first, to hand one to the station
// picker that shows this screen. It searches from its load until the first
// fix that finds stations within 4000 m.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Base/Value.h"
#include "Services/Location.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNearStationViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public svc::LocationManagerDelegate {
 public:
  static constexpr double kRange = 4000;  // metres

  VTNearStationViewController();
  ~VTNearStationViewController() override;

  const base::Value& stationList() const { return stationList_; }
  bool isSearching() const { return searching_; }
  ui::TableView* tableView() const { return tableView_.get(); }

  void startSearchingAction();
  void stopSearchingAction();

  void viewDidLoad() override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) override;
  void didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) override;

 private:
  base::Value stationList_ = base::Value::array();
  bool searching_ = false;
  std::unique_ptr<svc::LocationManager> locationManager_;
  // The fix before the newest, to judge the newest by.
  std::optional<svc::Location> previousFix_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> searchingView_;
};
