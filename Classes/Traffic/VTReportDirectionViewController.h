// The direction step of a report: the lines and directions at one station
// (only the line the report was started from, when it was started from a
// line), one section per line. A direction goes on to the report form
// ("ToReportForm"). Presented modally (from a route's station), it offers
// "閉じる", which closes the whole flow.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/AlertView.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTReportDirectionViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::AlertViewDelegate {
 public:
  static constexpr const char* kTitle = "リポート";
  static constexpr const char* kNoDirectionTitle = "エラー";
  static constexpr const char* kNoDirection = "現在この駅では路線・方面の選択ができません。";

  // Only that line's directions; not modal.
  void setStationWithLineId(const std::string& station, const std::string& lineId);
  // Every line at the station; `modal` when the flow was presented modally.
  void setStation(const std::string& station, bool modal);

  const std::string& station() const { return station_; }
  bool isModalView() const { return isModalView_; }
  // The sections: direction entries {line, line_id, direction}.
  const std::vector<base::Value>& directionArray() const { return directionArray_; }
  ui::TableView* directionView() const { return directionView_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 23; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void closeStep();

  std::string station_;
  std::optional<std::string> lineId_;
  bool isModalView_ = false;
  bool hasRows_ = false;
  bool alerted_ = false;
  std::vector<base::Value> directionArray_;
  std::shared_ptr<ui::TableView> directionView_;
  std::shared_ptr<ui::AlertView> alert_;
  base::WeakPtrFactory<VTReportDirectionViewController> weakFactory_{this};
};
