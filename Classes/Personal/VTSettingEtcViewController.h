// The other settings: the way to the transfer-alarm list, and four display
// switches that the pickers, the route result and the route pages read.
#pragma once

#include <memory>

#include "UI/TableView.h"
#include "UI/ViewController.h"

// Acts as data source and delegate of its own table; the row layout declared here has to match the
// lookup tables in the implementation.
class VTSettingEtcViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Null until loadView has run.
  ui::TableView* tableView() const { return tableView_.get(); }

  // The header texts and switchAt are laid out for exactly these four sections.
  int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
  // Only the last section has two rows, the ones switchAt maps to its last two entries.
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override { return section == 3 ? 2 : 1; }
  // The first header is 14 points taller, which matches the offset of 14 its label is given.
  double tableViewHeightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 41 : 27; }
  double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 12; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // Also set as the controller's view, so both refer to one object.
  std::shared_ptr<ui::TableView> tableView_;
};
