/*
 * Sends a fixed two-key dictionary, FC and id, through the authenticated queue under kIdentifier,
 * handing the caller's delegate on.
 */
#include "Traffic/VTReportCountDocument.h"

#include "Network/VTAuthApiRequestQueue.h"

std::shared_ptr<VTNetworkRequestQueue> VTReportCountDocument::request(
    std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  return VTAuthApiRequestQueue::getRequestQueueWithDictionary(
      base::Value::dictionary({{"FC", kFunctionCode}, {"id", "line"}}), std::move(delegate), kIdentifier);
}
