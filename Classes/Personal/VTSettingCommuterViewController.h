// The commuter-pass page: the registered pass station by station, the switch
// that makes route searches use it, and its deletion. A pass is registered
// from a route's commuter fares; this page only shows, switches and deletes.
// Pushed in the settings tab it uses the stack's bar; presented over the
// route-search input it has a bar of its own with a close button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTSettingCommuterViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
 public:
  static constexpr const char* kNibName = "VTSettingCommuterViewController";
  static constexpr const char* kTitle = "定期券";

  // With its own bar (the layout file presented over the input), or in a stack.
  explicit VTSettingCommuterViewController(bool hasOwnBar = false);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  ui::TableView* tableView() const { return tableView_.get(); }
  ui::BarButtonItem* btnDelete() const { return btnDelete_.get(); }
  const std::vector<std::string>& aryCommuterSt() const { return aryCommuterSt_; }

  void btnDelDown();
  void pushCloseButton();

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 41 : 10; }
  double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool hasPass() const { return !commuter_.empty(); }
  // Takes the pass anew and the delete button's state with it.
  void readCommuter();

  bool hasOwnBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::BarButtonItem> btnDelete_;
  base::Value commuter_ = base::Value::dictionary();
  std::vector<std::string> aryCommuterSt_;
};
