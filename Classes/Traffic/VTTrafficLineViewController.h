// The service-status line table of the local database, page by page: the
// areas, the companies of an area, the lines of a company (from a line to
// its detail). One class serves the three pages; the first area (the
// Shinkansen, listed without a company) opens its line page directly. Areas
// and companies with current information carry a mark; line rows show the
// status and report count the top screen fetched last. No request of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTTrafficLineViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  enum PageType { kAreaPage = 0, kCompanyPage = 1, kLinePage = 2 };
  static constexpr const char* kAreaTitle = "エリア別/新幹線";
  static constexpr const char* kShinkansenTitle = "新幹線";

  void setPageType(int pageType) { pageType_ = pageType; }
  void setCompanyWithArea(const std::string& area);
  void setLineWithAreaCompany(const std::string& area, const std::string& company);

  int pageType() const { return pageType_; }
  const std::string& areaName() const { return areaName_; }
  const std::string& companyName() const { return companyName_; }
  // Area or company names (as text values), or line rows {line, line_id}.
  const base::Value& cellArray() const { return cellArray_; }
  ui::TableView* tableView() const { return tableView_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  int pageType_ = kAreaPage;
  std::string areaName_;
  std::string companyName_;
  base::Value cellArray_ = base::Value::array();
  std::shared_ptr<ui::TableView> tableView_;
};
