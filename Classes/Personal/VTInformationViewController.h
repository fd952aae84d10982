// The list of notices: those of the kept list whose window holds the present
// moment, shown at once from what was kept and again when the reply of the
// request it sends comes back. A row opens the notice's page.
#pragma once

#include <memory>

#include "Base/Value.h"
#include "Personal/VTInformationManager.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTInformationViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public VTInformationManagerDelegate {
 public:
  static constexpr const char* kNoNotices = "お知らせはありません。";

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  ui::TableView* tableView() const { return tableView_.get(); }
  // The notices shown.
  const base::Value& aryInfo() const { return aryInfo_; }
  // Rebuilds the notices shown from a list by the date window.
  void getViewInformation(const base::Value& notices);

  void vtInformationManagerResponse(const std::string& body) override;
  void vtINformationManagerError(const base::http::Error&) override {}

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 14; }
  double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 14; }
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
  base::Value aryInfo_ = base::Value::array();
};
