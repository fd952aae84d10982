// The number of travellers' reports per line (function code "1101"): the
// request. Its reply {"result": [{"lineId", "count"}]} is read by
// VTTrafficData::setReportCounts.
#pragma once

#include <memory>

class VTNetworkManagerDelegate;
class VTNetworkRequestQueue;

struct VTReportCountDocument {
  static constexpr const char* kFunctionCode = "1101";
  static constexpr const char* kIdentifier = "Report";

  static std::shared_ptr<VTNetworkRequestQueue> request(std::shared_ptr<VTNetworkManagerDelegate> delegate);
};
