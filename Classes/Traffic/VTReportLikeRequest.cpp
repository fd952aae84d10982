/*
 * Sends a like and records it locally in one pass, without waiting for the server.
 */
#include "Traffic/VTReportLikeRequest.h"

#include "Network/VTAccountVeloraManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportManager.h"

std::shared_ptr<VTNetworkRequestQueue> VTReportLikeRequest::request(
    const std::string& statusId, std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  return VTAuthApiRequestQueue::getRequestQueueWithDictionary(
      base::Value::dictionary({{"FC", kFunctionCode},
                               {"userId", VTAccountVeloraManager::sharedManager().getTermId(false)},
                               {"appId", "ios"},
                               {"statusId", statusId}}),
      std::move(delegate), kIdentifier);
}

// Does not check whether the report is already liked: a second call counts, sends and stores it
// again, so callers must ask VTReportManager::isStatusId or the record first.
void VTReportLikeRequest::like(VTReportCellData& record, std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  record.addLike();
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(request(record.getStatusId(), std::move(delegate)));
  manager->requestStart();
  // Stored whatever the reply, to match the count already raised.
  VTReportManager::sharedManager().setStatusId(record.getStatusId());
}
