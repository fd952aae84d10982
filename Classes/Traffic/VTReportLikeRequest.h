// Liking a report (function code "1102"), the same from the line detail and
// the report detail: the record's count goes up by one and it is marked
// liked at once, the like is sent on a network manager of its own (its reply
// and failure are not read), and the report joins the liked list.
#pragma once

#include <memory>
#include <string>

class VTNetworkManagerDelegate;
class VTNetworkRequestQueue;
class VTReportCellData;

struct VTReportLikeRequest {
  static constexpr const char* kFunctionCode = "1102";
  static constexpr const char* kIdentifier = "Like";

  static std::shared_ptr<VTNetworkRequestQueue> request(const std::string& statusId,
                                                        std::shared_ptr<VTNetworkManagerDelegate> delegate);
  static void like(VTReportCellData& record, std::shared_ptr<VTNetworkManagerDelegate> delegate);
};
