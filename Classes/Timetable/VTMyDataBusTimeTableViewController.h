// The saved-item list of the bus-timetable tab: saved and recent bus-stop
// timetables, as the train list with bus stops (the bus stop of the top
// screen stays as it was when an entry is reopened).
#pragma once

#include "Timetable/VTMyDataTimeTableViewController.h"

class VTMyDataBusTimeTableViewController : public VTMyDataTimeTableViewController {
 public:
  static constexpr const char* kNibName = "VTMyDataBusTimeTableViewController";

  void reloadData() override;

  // containsBusTimetableArray:object: — an entry of the array has the same request.
  static bool containsBusTimetableArray(const VTCoreDataManager::ObjectArray& array, const VTStoredObject& object) {
    return containsTimetableArray(array, object);
  }

 protected:
  bool isAppendingBookmark() override;
  std::shared_ptr<VTStoredObject> insertBookmarkCopying(const VTStoredObject& entry) override;
  base::Value resultOf(const VTStoredObject& entry) const override;
  // The bus stop of the top screen stays as it was.
  void willShowEntry(VTTimetableTopViewController&, const VTStoredObject&) override {}
  std::string placeName(const VTStoredObject& entry) const override;
  const VTTimetableKind& kind() const override;
};
