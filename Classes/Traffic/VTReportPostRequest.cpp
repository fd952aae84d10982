/*
 * Sends a report through the authenticated request queue and sorts the reply into three outcomes.
 */
#include "Traffic/VTReportPostRequest.h"

#include "Base/Json.h"
#include "Network/VTAuthApiRequestQueue.h"

std::shared_ptr<VTNetworkRequestQueue> VTReportPostRequest::request(
    const std::string& message, const std::optional<std::string>& reporterName,
    const std::optional<std::string>& profileImageUrl, std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  base::Value params = base::Value::dictionary({{"FC", kFunctionCode}, {"message", message}});
  if (reporterName) {
    params.set("userName", *reporterName);
    // The picture depends on the name: without a reporter name it is left out even when an address
    // is given.
    if (profileImageUrl) params.set("profileImageUrl", *profileImageUrl);
  }
  return VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, std::move(delegate), kIdentifier);
}

VTReportPostRequest::Outcome VTReportPostRequest::read(std::string_view body) {
  const base::Value doc = base::json::parse(body);
  const base::Value& status = doc["status"];
  // The status has to be a string; a numeric 1 falls through to Failed, as does a missing status.
  if (status.isString() && status.string() == "1") return Outcome::Accepted;
  if (status.isString() && status.string() == "10") return Outcome::Refused;
  return Outcome::Failed;
}
