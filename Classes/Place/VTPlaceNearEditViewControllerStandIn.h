// A thin stand-in of the editor of one nearest station of a place
// (VTPlaceNearEditViewController, which comes with the maps): the station of
// the entry, chosen with the station picker on the place's coordinate, "完了"
// to hand the entry back and a row to delete it. Means, minutes and fare stay
// as the entry has them (a newly chosen station walks, at no fare). Replace
// it with the real editor where the place editor pushes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Place/VTPlaceNearEditDelegate.h"
#include "Place/VTSelectStationDelegate.h"
#include "Services/Location.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTPlaceNearEditViewControllerStandIn : public ui::ViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public VTSelectStationDelegate {
 public:
  static constexpr const char* kTitle = "最寄り駅設定";
  static constexpr const char* kChooseStation = "駅を選択してください。";
  static constexpr const char* kDelete = "この最寄り駅を削除する";

  // The editor on an entry (null for a new one) of a place at the coordinate.
  static std::shared_ptr<VTPlaceNearEditViewControllerStandIn> editingNearStation(
      const base::Value* station, svc::LocationCoordinate2D coodinate, std::weak_ptr<VTPlaceNearEditDelegate> target,
      ui::IndexPath identifier);

  VTPlaceNearEditViewControllerStandIn(const base::Value* station, svc::LocationCoordinate2D coordinate,
                                       std::weak_ptr<VTPlaceNearEditDelegate> target, ui::IndexPath identifier);
  ~VTPlaceNearEditViewControllerStandIn() override;

  const base::Value& workingStation() const { return working_; }
  void pushDoneButton();
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool hasStation() const;

  base::Value working_;
  svc::LocationCoordinate2D coordinate_;
  std::weak_ptr<VTPlaceNearEditDelegate> nearStationDelegate_;
  ui::IndexPath identifier_;
  std::shared_ptr<ui::TableView> tableView_;
};
