// A small personal menu of two rows: "アカウント管理" opens the account menu,
// "ヒントの表示" does nothing yet. Its table is kept to its two rows, 320 x 88,
// each time the screen has come on. No screen of the app opens it.
#pragma once

#include <memory>

#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTPersonalTopViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  static constexpr const char* kAccountRow = "アカウント管理";
  static constexpr const char* kHintRow = "ヒントの表示";
  static constexpr const char* kAccountTitle = "アカウント設定";

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  ui::TableView* tableView() const { return tableView_.get(); }

  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 2; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::View> root_;
  std::shared_ptr<ui::TableView> tableView_;
};
