/*
 * Builds the request for a line's reports and turns the reply into records, leaving out items that
 * cannot be used.
 */
#include "Traffic/VTReportListDocument.h"

#include "Base/Json.h"
#include "Model/VTReportItem.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Traffic/VTReportCellData.h"

std::shared_ptr<VTNetworkRequestQueue> VTReportListDocument::request(
    const std::string& lineId, std::shared_ptr<VTNetworkManagerDelegate> delegate) {
  return VTAuthApiRequestQueue::getRequestQueueWithDictionary(
      base::Value::dictionary({{"FC", kFunctionCode}, {"lineCode", lineId}, {"limit", kLimit}}), std::move(delegate),
      kIdentifier);
}

VTReportListDocument::Records VTReportListDocument::read(std::string_view body) {
  Records records;
  const base::Value doc = base::json::parse(body);
  for (const auto& item : doc[VTReportItem::kListKey].items()) {
    // Counted before the item is tried, so a caller can tell an empty reply from an unusable one:
    // ten items with two rejected give items 10 and usable 8.
    ++records.items;
    if (auto record = VTReportCellData::initWithDictionary(item)) records.usable.push_back(std::move(record));
  }
  return records;
}
