// The two vocabularies of a traveller's report, seven values each; index 0
// ("選択しない") means that no value was given. The records keep them as
// constants; the report form and the status step read the same lists from
// the bundle's CongestionStatus.plist ("congestion" and "traffic").
#pragma once

#include <string>
#include <vector>

#include "Base/Value.h"

struct VTCongestionStatusList {
  static constexpr const char* kPlistKey = "congestion";
  static const std::vector<std::string>& list();
};

struct VTOperationStatusList {
  static constexpr const char* kPlistKey = "traffic";
  static const std::vector<std::string>& list();
};

struct VTReportStatusList {
  static constexpr const char* kResource = "CongestionStatus";
  // The bundle's lists ({"congestion": [...], "traffic": [...]}), read afresh;
  // absent when the resource is missing or malformed.
  static base::Value bundleLists();
  // Index 1 to 6 of the value in the list, 0 when it is none of them.
  static int indexOf(const std::vector<std::string>& list, const std::string& value);
};
