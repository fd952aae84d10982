/*
 * Keeps the liked ids as prefixed strings in one user defaults array, read afresh on each call, so
 * no copy in memory can go stale.
 */
#include "Traffic/VTReportManager.h"

#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"

VTReportManager& VTReportManager::sharedManager() {
  return base::sharedManager<VTReportManager>([] { return new VTReportManager(); });
}

void VTReportManager::setStatusId(const std::string& statusId) {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  base::Value list = base::Value::array();
  const base::Value stored = defaults.array(kLikeListKey);
  for (const auto& entry : stored.items()) list.append(entry.clone());
  // Makes room before appending: 101 entries drop to 100 and end at 101 again. Duplicates are not
  // looked for.
  if (list.size() >= kMaxEntries) list.mutableItems().erase(list.mutableItems().begin());
  list.append(kEntryPrefix + statusId);
  defaults.set(kLikeListKey, std::move(list));
}

// Compares whole entries, prefix included, and skips any that are not strings.
bool VTReportManager::isStatusId(const std::string& statusId) const {
  const std::string entry = kEntryPrefix + statusId;
  const base::Value list = base::UserDefaults::standard().array(kLikeListKey);
  for (const auto& e : list.items()) {
    if (e.isString() && e.string() == entry) return true;
  }
  return false;
}
