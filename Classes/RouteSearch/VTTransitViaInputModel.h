// The via stations of the route-search input (at most three, in the order the
// route must pass them) and the small table that lists them in the input
// area: every row can be deleted, rows can be reordered while there are two
// or more, and a tap replaces a station through the station picker. Adding
// a station and the limit of three are the input screen's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Place/VTSelectStationController.h"
#include "UI/TableView.h"

class VTTransitTopViewController;

class VTTransitViaInputModel : public std::enable_shared_from_this<VTTransitViaInputModel>,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public VTSelectStationDelegate {
 public:
  static constexpr const char* kCellIdentifier = "ViaStation";
  static constexpr double kRowHeight = 40;

  VTTransitViaInputModel() = default;

  // The station records in route order (an array).
  const base::Value& stationList() const { return stationList_; }
  base::Value& mutableStationList() { return stationList_; }
  void setStationList(base::Value list);
  std::size_t count() const { return stationList_.size(); }

  // The input screen that owns this model: it presents the picker and lays
  // out the input area after a change.
  VTTransitTopViewController* parentViewController() const { return parent_; }
  void setParentViewController(VTTransitTopViewController* parent) { parent_ = parent; }

  // Reverses the list (when it holds two or more) as the ends are swapped.
  void reverseStationListTableView(ui::TableView& tableView);

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
  bool tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return stationList_.size() > 1; }
  void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath indexPath) override;
  void tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void selectStation(base::Value station, const std::optional<std::string>& identifier) override;

 private:
  void relayoutParent();

  base::Value stationList_ = base::Value::array();
  VTTransitTopViewController* parent_ = nullptr;
};
