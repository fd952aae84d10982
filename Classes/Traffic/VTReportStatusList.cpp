/*
 * Holds the status words as constants, reads the bundle's lists, and turns a word into its index.
 * An index means the same word in both sources only while their order matches.
 */
#include "Traffic/VTReportStatusList.h"

#include "Base/Bundle.h"

const std::vector<std::string>& VTCongestionStatusList::list() {
  static const std::vector<std::string> values = {"選択しない", "ガラガラ",   "座れる",  "座れない",
                                                  "混んでいる", "圧迫される", "乗れない"};
  return values;
}

const std::vector<std::string>& VTOperationStatusList::list() {
  static const std::vector<std::string> values = {"選択しない",   "平常運転",     "運転再開",    "遅延(～10分)",
                                                  "遅延(～30分)", "遅延(30分～)", "運転見合わせ"};
  return values;
}

base::Value VTReportStatusList::bundleLists() { return base::Bundle::mainBundle().propertyListForResource(kResource); }

int VTReportStatusList::indexOf(const std::vector<std::string>& list, const std::string& value) {
  // The search skips index 0, so "選択しない" and an unknown word both give 0, while "座れる" gives 2.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i] == value) return static_cast<int>(i);
  }
  return 0;
}
