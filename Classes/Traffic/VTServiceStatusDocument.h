// The service status of all lines (function code "1000"): the request and
// the reading of its reply. A reply is usable when its STATUS is "0"; it then
// holds the status TIME and one INFO entry per line with current information
// (see VTTrafficData for the keys).
#pragma once

#include <memory>
#include <string_view>

#include "Base/Value.h"

class VTNetworkManagerDelegate;
class VTNetworkRequestQueue;

struct VTServiceStatusDocument {
  static constexpr const char* kFunctionCode = "1000";
  static constexpr const char* kIdentifier = "Traffic";

  static std::shared_ptr<VTNetworkRequestQueue> request(std::shared_ptr<VTNetworkManagerDelegate> delegate);
  // The document when the body is JSON with STATUS "0"; absent otherwise.
  static base::Value read(std::string_view body);
};
