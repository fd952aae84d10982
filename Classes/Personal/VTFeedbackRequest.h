// The report without reply that the feedback form sends to the gateway
// (function "5000", a POST), and the texts that name the function a report
// is about in the report and in the inquiry mail.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

struct VTFeedbackRequest {
  static constexpr const char* kFunctionCode = "5000";
  static constexpr const char* kIdentifier = "FEEDBACK";

  // The function numbers the callers pass.
  enum Function : int { kOther = 0, kTransit = 1, kWalkingRoute = 2, kTimetable = 3, kTraffic = 4, kReport = 5 };

  // "乗換案内", "徒歩ルート", "時刻表", "運行情報", "リポート", else "その他".
  static std::string serviceName(int function);
  // "お問い合わせ(<service name>)".
  static std::string mailSubject(int function);

  // FC, message, pkey (only with a context) and service, all as they are:
  // the request frame encodes each value of the body once.
  static base::Value parameters(const std::string& message, const std::optional<std::string>& context, int function);

  // The context as printed in the inquiry mail: its UTF-8 bytes other than
  // the letters, digits and "-", ".", "_", "~" as %XX.
  static std::string escapedContext(const std::string& context);

  // The reply: accepted when it is a JSON object whose errorCode is "".
  static bool isAccepted(const std::string& body);
};
