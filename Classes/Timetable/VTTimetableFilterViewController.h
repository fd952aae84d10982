// The filter of a train timetable list: first trains only, the destinations
// and the train kinds to show, offered from every day type of the list's
// reply with the most frequent first. It works on copies of the list's
// selection; Done hands them back and has the list rebuild its days, Cancel
// drops them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "View/VTNavigationBar.h"

class VTTimetableResultListViewController;

class VTTimetableFilterViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
 public:
  static constexpr const char* kDoneTitle = "完了";
  static constexpr const char* kClearTitle = "すべて解除";
  static constexpr const char* kAlertTitle = "注意";
  static constexpr const char* kAlertMessage = "行き先と種別は最低１つずつチェックしてください";
  static constexpr const char* kFirstTrainHeader = "当駅始発";
  static constexpr const char* kFirstTrainRow = "当駅始発のみ";
  static constexpr const char* kBoundForHeader = "行き先";
  static constexpr const char* kAllBoundFor = "すべての行き先";
  static constexpr const char* kKindHeader = "列車種別";
  static constexpr const char* kAllKinds = "すべての種別";
  enum Section { kFirstTrainSection = 0, kBoundForSection = 1, kKindSection = 2 };

  // Keeps the list, copies its selection and counts its reply.
  void setResultViewController(std::shared_ptr<VTTimetableResultListViewController> list);
  // Counts the destinations and kinds of every day type of a reply.
  void setResult(const base::Value& result);

  void pushCanselButton();
  void pushDoneButton();

  void loadView() override;
  void viewDidLoad() override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 3; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Whether a row carries its tick.
  bool isTicked(ui::IndexPath indexPath) const;
  const std::vector<std::string>& boundForArray() const { return boundForArray_; }
  const std::vector<std::string>& kindNameArray() const { return kindNameArray_; }
  const std::map<std::string, int>& boundForCounts() const { return boundForDict_; }
  const std::map<std::string, int>& kindNameCounts() const { return kindNameDict_; }
  bool hasFirstTrain() const { return isFirstTrain_; }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::BarButtonItem* doneButton() const { return doneButton_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }

 private:
  bool isShown(int section) const;
  // Every text the reply lists is excluded (an empty list counts as all excluded).
  static bool allExcluded(const std::vector<std::string>& listed, const std::set<std::string>& excluded);
  void updateDoneButton();

  std::shared_ptr<VTTimetableResultListViewController> resultViewController_;
  std::set<std::string> filterDictBoundFor_;
  std::set<std::string> filterDictKindName_;
  bool filterNoFirstTrain_ = false;
  std::map<std::string, int> boundForDict_;
  std::map<std::string, int> kindNameDict_;
  std::vector<std::string> boundForArray_;
  std::vector<std::string> kindNameArray_;
  bool isFirstTrain_ = false;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::BarButtonItem> doneButton_;
};
