// The saved-item list of the train-timetable tab: saved and recent station
// timetables. A tap shows the stored timetable on the tab's top screen,
// without a request, and makes its station the top screen's station.
#pragma once

#include "Personal/VTMyDataListViewController.h"

struct VTTimetableKind;
class VTTimetableTopViewController;

class VTMyDataTimeTableViewController : public VTMyDataListViewController {
 public:
  static constexpr const char* kNibName = "VTMyDataTimeTableViewController";

  void reloadData() override;
  void closeBookmark() override;
  VTCoreDataManager::ObjectArray& savedEntries() override { return saveResultBookmark_; }
  VTCoreDataManager::ObjectArray& recentEntries() override { return saveResultHistory_; }

  // containsTimetableArray:object: — an entry of the array has the same request.
  static bool containsTimetableArray(const VTCoreDataManager::ObjectArray& array, const VTStoredObject& object);

 protected:
  // The tab's top screen (the first screen of the container's stack).
  VTTimetableTopViewController* topViewController() const;

  double rowHeight() const override { return 56; }
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& identifier, bool placeholder) override;
  void fillEntryCell(ui::TableViewCell& cell, const VTStoredObject& entry) override;
  bool isSaved(const VTStoredObject& entry) override;
  bool isAppendingBookmark() override;
  std::shared_ptr<VTStoredObject> insertBookmarkCopying(const VTStoredObject& entry) override;
  void openEntry(const std::shared_ptr<VTStoredObject>& entry) override;

  // The names shown in an entry's row: the station (or bus stop), then the line and direction.
  virtual std::string placeName(const VTStoredObject& entry) const;
  // The tab of the list: its storyboard holds the timetable screen that shows a stored reply.
  virtual const VTTimetableKind& kind() const;
  // The stored reply of an entry.
  virtual base::Value resultOf(const VTStoredObject& entry) const;
  // What the top screen takes from a reopened entry besides its timetable.
  virtual void willShowEntry(VTTimetableTopViewController& top, const VTStoredObject& entry);

  VTCoreDataManager::ObjectArray saveResultBookmark_;
  VTCoreDataManager::ObjectArray saveResultHistory_;
};
