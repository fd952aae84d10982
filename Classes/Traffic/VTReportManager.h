// The reports this installation liked: "key" followed by each report's
// statusId, oldest first, in user defaults under REPORT_LIKE_LIST, written
// through at every change. At most 101 entries: before an id is added, a list
// of more than 100 loses its oldest entry.
#pragma once

#include <string>

class VTReportManager {
 public:
  static constexpr const char* kLikeListKey = "REPORT_LIKE_LIST";
  static constexpr const char* kEntryPrefix = "key";
  static constexpr std::size_t kMaxEntries = 101;

  static VTReportManager& sharedManager();

  void setStatusId(const std::string& statusId);
  bool isStatusId(const std::string& statusId) const;

 private:
  VTReportManager() = default;
};
