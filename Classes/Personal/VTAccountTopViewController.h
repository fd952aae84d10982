// The account menu: one row, "Twitter", that opens the account choice.
#pragma once

#include <memory>

#include "UI/TableView.h"
#include "UI/ViewController.h"

// Acts as both data source and delegate of the table it owns, so the table calls back into this
// object for its row and for taps on it.
class VTAccountTopViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  // Null until loadView() has run; the controller keeps ownership.
  ui::TableView* tableView() const { return tableView_.get(); }

  // The cell and tap methods ignore the index path and rely on this count, so a second row means
  // changing them as well.
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1; }
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 12; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
};
