// The status step of the report form: the values of one vocabulary
// ("congestion" or "traffic" of CongestionStatus.plist), the current one
// checked. A tap hands the index to the form below it and goes back; the
// first row ("選択しない") clears the status.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTReportSelectStatusViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
 public:
  static constexpr const char* kCongestionTitle = "混雑状況";
  static constexpr const char* kTrafficTitle = "運行状況";

  void setStatusType(const std::string& type, int number);
  const std::string& statusType() const { return statusType_; }
  int selectPosition() const { return selectPosition_; }
  ui::TableView* tableView() const { return tableView_.get(); }

  void loadView() override;
  void viewDidLoad() override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 39; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::string statusType_;
  int selectPosition_ = 0;
  base::Value setArray_ = base::Value::array();
  std::shared_ptr<ui::TableView> tableView_;
};
