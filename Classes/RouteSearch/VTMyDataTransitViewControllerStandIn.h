// STAND-IN for the saved-item list of route searches (VTMyDataTransitViewController)
// that lies under the route-search input, until it lands: the recent route
// conditions, newest first; a tap fills the input with one and closes the
// drawer. The real list replaces this file and the one place the tab root
// makes it.
#pragma once

#include <memory>

#include "Model/VTCoreDataManager.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTTransitTopViewController;

class VTMyDataTransitViewControllerStandIn : public ui::ViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
 public:
  static constexpr const char* kNibName = "VTMyDataTransitViewController";

  void setTopViewController(VTTransitTopViewController* top) { topViewController_ = top; }
  VTTransitTopViewController* topViewController() const { return topViewController_; }
  // Reads the list again (the table is reloaded by the caller).
  void reloadData();
  ui::TableView* tableView() const { return tableView_.get(); }
  void setEditing(bool editing, bool animated);

  void loadView() override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 23; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  VTTransitTopViewController* topViewController_ = nullptr;
  VTCoreDataManager::ObjectArray saveStationHistory_;
  std::shared_ptr<ui::TableView> tableView_;
};
