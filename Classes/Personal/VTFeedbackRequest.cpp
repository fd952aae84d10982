/*
 * Turns the feedback form's input into request parameters and mail texts, and judges the gateway's
 * reply, keeping no state.
 */
#include "Personal/VTFeedbackRequest.h"

#include "Base/Json.h"
#include "Base/Url.h"

std::string VTFeedbackRequest::serviceName(int function) {
  switch (function) {
    case kTransit:
      return "乗換案内";
    case kWalkingRoute:
      return "徒歩ルート";
    case kTimetable:
      return "時刻表";
    case kTraffic:
      return "運行情報";
    case kReport:
      return "リポート";
    // Takes kOther and any number outside the enum, so 0 and 99 give the same name.
    default:
      return "その他";
  }
}

std::string VTFeedbackRequest::mailSubject(int function) { return "お問い合わせ(" + serviceName(function) + ")"; }

base::Value VTFeedbackRequest::parameters(const std::string& message, const std::optional<std::string>& context,
                                          int function) {
  base::Value params = base::Value::dictionary({{"FC", kFunctionCode}, {"message", message}});
  // Without a context the key is left out altogether; a context that is present but empty is still
  // sent.
  if (context) params.set("pkey", *context);
  params.set("service", serviceName(function));
  return params;
}

std::string VTFeedbackRequest::escapedContext(const std::string& context) { return base::url::escapeComponent(context); }

bool VTFeedbackRequest::isAccepted(const std::string& body) {
  const base::Value reply = base::json::parse(body);
  const base::Value& code = reply["errorCode"];
  // The type test comes first, so a code that is a number or null counts as a refusal and string()
  // is not called on it.
  return code.isString() && code.string().empty();
}
