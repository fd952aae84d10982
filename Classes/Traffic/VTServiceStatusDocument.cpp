/*
 * Asks for the service status and lets a reply through only when its status marks it usable.
 */
#include "Traffic/VTServiceStatusDocument.h"

#include "Base/Json.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Traffic/VTTrafficData.h"

std::shared_ptr<VTNetworkRequestQueue> VTServiceStatusDocument::request(
    std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  return VTAuthApiRequestQueue::getRequestQueueWithDictionary(base::Value::dictionary({{"FC", kFunctionCode}}),
                                                              std::move(delegate), kIdentifier);
}

base::Value VTServiceStatusDocument::read(std::string_view body) {
  base::Value doc = base::json::parse(body);
  const base::Value& status = doc[VTTrafficData::kStatus];
  // The status must be the string "0"; a numeric 0 also yields an absent value.
  if (!status.isString() || status.string() != "0") return base::Value();
  return doc;
}
