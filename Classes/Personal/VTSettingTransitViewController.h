// The route-search settings: changes at via stations, the order of the
// routes, the means of transport, the walking speed, the airline, the seat
// class, the number of routes, the route advice and the commuter pass. Every
// row reads VTSettingTransitParameter as it is drawn and writes it through
// when tapped; the route search reads it for every request. The page is
// pushed in the settings tab and is also the second page of the route-search
// input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "UI/TableView.h"
#include "UI/ViewController.h"

// The screen that shows this page as its second page (the route-search
// input): a page this one opens is presented over it, and it comes back to
// this page when that one closes. The input answers it; the page knows no
// screen of the route-search tab.
class VTSettingTransitHost {
 public:
  virtual ~VTSettingTransitHost() = default;
  virtual void presentOverSetting(std::shared_ptr<ui::ViewController> page) = 0;
};

class VTSettingTransitViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr const char* kNibName = "VTSettingTransitViewController";
  static constexpr int kCommuterSection = 8;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  ui::TableView* tableView() const { return tableView_.get(); }
  // The route-search input when the page is its second page (kept weak; none
  // in the settings tab): it presents the commuter-pass page.
  void setTopViewController(VTSettingTransitHost* top) { topViewController_ = top; }
  VTSettingTransitHost* topViewController() const { return topViewController_; }

  // The texts of the commuter-pass row: the stations of the registered pass
  // joined by " → " and whether its use is on, or "登録されていません" and "".
  static std::pair<std::string, std::string> commuterRowTexts();

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override { return 12; }
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // Whether the row takes taps now (the short-distance row needs the
  // Shinkansen or expresses, the airlines need planes).
  static bool isRowEnabled(ui::IndexPath indexPath);
  void openCommuterSetting();

  std::shared_ptr<ui::TableView> tableView_;
  VTSettingTransitHost* topViewController_ = nullptr;
};
