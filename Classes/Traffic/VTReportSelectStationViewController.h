// The first step of a report started from a line: the line's stations by
// reading, grouped by the reading's first character. A station goes on to
// the direction step ("ToDirection") with the line kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTReportSelectStationViewController : public ui::ViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "リポート";

  void setLine(const std::string& line, const std::string& lineId);
  const std::string& line() const { return line_; }
  const std::string& lineId() const { return lineId_; }
  // The sections: station rows {code, name, ruby}.
  const std::vector<base::Value>& stationGroupArray() const { return stationGroupArray_; }
  ui::TableView* stationView() const { return stationView_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 54; }
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 23; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::string line_, lineId_;
  std::vector<base::Value> stationGroupArray_;
  std::shared_ptr<ui::TableView> stationView_;
};
