/*
 * Fetches the notices, keeps the last usable list in memory and in the user defaults, and picks
 * those to show at a given time. The constructor restores what was stored, getInformation sends
 * the request with the shared instance as requester, and httpResponse stores a changed list before
 * it calls the delegate, so the delegate can already read the new list inside the callback.
 * noticesShownAt uses none of this state and filters whatever list it is given.
 */
#include "Personal/VTInformationManager.h"

#include "Base/Archive.h"
#include "Base/Json.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Network/VTNetworkRequestQueue.h"

VTInformationManager& VTInformationManager::sharedManager() { return *sharedPointer(); }

std::shared_ptr<VTInformationManager> VTInformationManager::sharedPointer() {
  return base::sharedManagerPointer<VTInformationManager>([] { return new VTInformationManager(); });
}

VTInformationManager::VTInformationManager() {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  if (defaults.has(kUpdateKey)) updateDate_ = defaults.integer(kUpdateKey);
  aryInfo_ = base::archive::decodeData(defaults.object(kListKey));
  // Stored data that does not decode to an array is dropped, so the kept value is either an array
  // or absent.
  if (!aryInfo_.isArray()) aryInfo_ = base::Value();
}

void VTInformationManager::getInformation() {
  // The request holds its requester until it completes.
  auto request = VTAuthApiRequestQueue::getRequestQueueWithDictionary(
      base::Value::dictionary({{"FC", kFunctionCode}}), sharedPointer(), kIdentifier);
  VTNetworkManager::create()->setHttpRequestQueue(request).requestStart();
}

void VTInformationManager::httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (request->identifier != kIdentifier) return;
  base::Value reply = base::json::parse(body);
  const bool usable = reply["status"].isString() && reply["status"].string() == "1";
  const std::int64_t updated = reply["updated"].intValue();
  // The stamps are compared for equality, not order: with 5 kept, a reply with 5 is skipped, but 4
  // or 6 replaces the list. With no stamp kept, even 0 is taken.
  if (usable && !(updateDate_ && *updateDate_ == updated)) {
    updateDate_ = updated;
    aryInfo_ = reply["data"].isArray() ? reply["data"].clone() : base::Value::array();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(kUpdateKey, base::Value(updated));
    defaults.set(kListKey, base::archive::encodeToData(aryInfo_));
  }
  if (auto delegate = delegate_.lock()) delegate->vtInformationManagerResponse(body);
}

base::Value VTInformationManager::noticesShownAt(const base::Value& notices, base::Date now) {
  base::Value shown = base::Value::array();
  if (!notices.isArray()) return shown;
  // A bound: open when missing, null or "", else the moment it names (none when unreadable).
  auto bound = [](const base::Value& field) -> std::optional<std::optional<base::Date>> {
    // The outer optional says whether the field could be read, the inner one whether there is a
    // bound at all.
    if (!field.isString() || field.string().empty()) return std::optional<base::Date>();
    auto date = AddFormatter::dateWithFormat(kDatePattern, std::string(field.string()));
    if (!date) return std::nullopt;
    return date;
  };
  for (const auto& notice : notices.items()) {
    auto start = bound(notice["startDate"]);
    auto end = bound(notice["endDate"]);
    if (!start || !end) continue;
    if (*start && **start > now) continue;
    if (*end && !(**end > now)) continue;
    shown.append(notice.clone());
  }
  return shown;
}
