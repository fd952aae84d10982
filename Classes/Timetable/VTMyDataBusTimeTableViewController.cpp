/*
 * Points the inherited list at the bus data. The overrides supply the bus arrays, the bus bookmark
 * insertion and its limit, the bus stop's key and the bus kind, while the cells, the saved check
 * and the opening of an entry stay in the base class.
 */
#include "Timetable/VTMyDataBusTimeTableViewController.h"

#include "Base/Check.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Timetable/VTTimetableKind.h"

void VTMyDataBusTimeTableViewController::reloadData() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  saveResultBookmark_ = data.busTimetableResultBookmarkArray();
  saveResultHistory_ = data.busTimetableResultHistoryArray();
}

bool VTMyDataBusTimeTableViewController::isAppendingBookmark() {
  return VTMyDataManager::sharedManager().isAppendingBusTimetableResultBookmark();
}

std::shared_ptr<VTStoredObject> VTMyDataBusTimeTableViewController::insertBookmarkCopying(const VTStoredObject& entry) {
  auto bookmark = VTMyDataManager::sharedManager().insertNewForBusTimetableResultBookmark();
  // "params" has to be among the copied keys, because the inherited isSaved recognises a bookmark
  // by it.
  copyEntry(entry, *bookmark, {"params", "busstopName", "lineName", "directionName"}, true);
  return bookmark;
}

std::string VTMyDataBusTimeTableViewController::placeName(const VTStoredObject& entry) const {
  return entry.valueForKey("busstopName").text();
}

const VTTimetableKind& VTMyDataBusTimeTableViewController::kind() const { return VTTimetableKind::bus(); }

base::Value VTMyDataBusTimeTableViewController::resultOf(const VTStoredObject& entry) const {
  // The entry must be a bus record, as those of the arrays set in reloadData are.
  return base::downcast<const VTBusTimetableResultObject>(entry).resultDictionary();
}
