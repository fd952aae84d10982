// The latest travellers' reports of one line (function code "1100"): the
// request and the records of its reply ({"tweets": [item, ...]}, VTReportItem).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Value.h"

class VTNetworkManagerDelegate;
class VTNetworkRequestQueue;
class VTReportCellData;

struct VTReportListDocument {
  static constexpr const char* kFunctionCode = "1100";
  static constexpr const char* kIdentifier = "Report";
  static constexpr const char* kLimit = "10";

  static std::shared_ptr<VTNetworkRequestQueue> request(const std::string& lineId,
                                                        std::shared_ptr<VTNetworkManagerDelegate> delegate);

  struct Records {
    std::vector<std::shared_ptr<VTReportCellData>> usable;  // in the reply's order
    std::size_t items = 0;                                  // items the reply listed
  };
  static Records read(std::string_view body);
};
