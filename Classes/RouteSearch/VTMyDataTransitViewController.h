// The saved-item list of the route-search tab, under the route input: saved
// and recent route conditions (the two ends and the via stations) or, with
// the mode control on its second segment, saved and recent routes (whole
// stored results). A condition fills the input; a route shows its stored
// result again, without a request.
#pragma once

#include <memory>

#include "Personal/VTMyDataListViewController.h"
#include "UI/Controls.h"

class VTTransitTopViewController;

class VTMyDataTransitViewController : public VTMyDataListViewController {
 public:
  static constexpr const char* kNibName = "VTMyDataTransitViewController";
  // The segments of the mode control.
  static constexpr int kConditionMode = 0;
  static constexpr int kRouteMode = 1;

  // The route input (kept weak): the list reaches its front screen through it.
  void setTopViewController(VTTransitTopViewController* top) { topViewController_ = top; }
  VTTransitTopViewController* topViewController() const { return topViewController_; }

  void reloadData() override;
  void closeBookmark() override;
  VTCoreDataManager::ObjectArray& savedEntries() override;
  VTCoreDataManager::ObjectArray& recentEntries() override;

  ui::SegmentedControl* modeControl() const { return modeControl_.get(); }
  int mode() const;
  // The mode control changed: the lists are read again and shown.
  void changeModeControl();

  // An entry of the array is the same condition (identical archived data).
  static bool containsConditionArray(const VTCoreDataManager::ObjectArray& array, const VTStoredObject& object);
  // An entry of the array is a route with the same request.
  static bool containsTransitArray(const VTCoreDataManager::ObjectArray& array, const VTStoredObject& object);

 protected:
  double rowHeight() const override { return 66; }
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& identifier, bool placeholder) override;
  void fillEntryCell(ui::TableViewCell& cell, const VTStoredObject& entry) override;
  bool isSaved(const VTStoredObject& entry) override;
  bool isAppendingBookmark() override;
  std::shared_ptr<VTStoredObject> insertBookmarkCopying(const VTStoredObject& entry) override;
  void openEntry(const std::shared_ptr<VTStoredObject>& entry) override;
  void decorateNavigationItem(ui::NavigationItem& item) override;

 private:
  VTTransitTopViewController* topViewController_ = nullptr;
  std::shared_ptr<ui::SegmentedControl> modeControl_;
  VTCoreDataManager::ObjectArray saveStationBookmark_;
  VTCoreDataManager::ObjectArray saveStationHistory_;
  VTCoreDataManager::ObjectArray saveResultBookmark_;
  VTCoreDataManager::ObjectArray saveResultHistory_;
};
