// The list of operation guides in the settings tab: a tap turns that guide's
// first-run flag on again and switches to its tab, whose top screen then
// shows the guide.
#pragma once

#include <memory>

#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTGuideTopViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;

  ui::TableView* tableView() const { return tableView_.get(); }

  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 4; }
  double tableViewHeightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 14 : 12; }
  double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 12; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
};
