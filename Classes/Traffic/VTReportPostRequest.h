// Posting a report (function code "1103"): the report text, and the stored
// reporter name with the account's picture when there is one. The reply's
// `status` tells the outcome: "1" accepted, "10" refused for its content,
// anything else failed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class VTNetworkManagerDelegate;
class VTNetworkRequestQueue;

struct VTReportPostRequest {
  static constexpr const char* kFunctionCode = "1103";
  static constexpr const char* kIdentifier = "Report";

  enum class Outcome { Accepted, Refused, Failed };

  // The message goes whole: the request frame escapes every value.
  static std::shared_ptr<VTNetworkRequestQueue> request(const std::string& message,
                                                        const std::optional<std::string>& reporterName,
                                                        const std::optional<std::string>& profileImageUrl,
                                                        std::shared_ptr<VTNetworkManagerDelegate> delegate);
  static Outcome read(std::string_view body);
};
