// Any bytes as the reply of the service's notices ("3000"), handled by the
// notices keeper as a fresh installation would: nothing crashes; only a
// reply with status "1" is kept, and then its `updated` and its notice list
// as they came (an empty list when `data` is none); the same reply once more
// changes nothing; what is kept reads back the same after a relaunch (from
// the user defaults); the notices shown now are notices of the kept list,
// in its order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Network/VTNetworkRequestQueue.h"
#include "Personal/VTInformationManager.h"

namespace {

base::VirtualClock& setUp() {
  static base::VirtualClock& clock = []() -> base::VirtualClock& {
    useFuzzFolderAsHome();
    return base::useVirtualClock(base::Date(1764558000));  // 2025-12-01 12:00 JST
  }();
  return clock;
}

// Compared as archives: equal trees give equal bytes.
bool same(const base::Value& a, const base::Value& b) { return base::archive::encode(a) == base::archive::encode(b); }

void handle(const std::string& body) {
  auto request = std::make_shared<VTNetworkRequestQueue>();
  request->identifier = VTInformationManager::kIdentifier;
  VTInformationManager::sharedManager().httpResponse(body, request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::VirtualClock& clock = setUp();
  // A fresh installation: nothing kept.
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.remove(VTInformationManager::kUpdateKey);
  defaults.remove(VTInformationManager::kListKey);
  base::SharedManagers::resetAll();

  const std::string body(reinterpret_cast<const char*>(data), size);
  const base::Value reply = base::json::parse(body);
  const bool usable = reply["status"].isString() && reply["status"].string() == "1";
  handle(body);
  VTInformationManager& kept = VTInformationManager::sharedManager();
  if (!usable) {
    check(kept.ary_info().isAbsent() && !kept.update_date(), "an unusable reply keeps nothing");
    return 0;
  }
  check(kept.update_date() == reply["updated"].intValue(), "the reply's update is kept");
  check(kept.ary_info().isArray(), "the kept notices are a list");
  if (reply["data"].isArray()) check(same(kept.ary_info(), reply["data"]), "the notices are kept as they came");
  const base::Value list = kept.ary_info().clone();

  handle(body);
  check(same(VTInformationManager::sharedManager().ary_info(), list), "the same reply again changes nothing");

  // A relaunch reads what was kept.
  base::SharedManagers::resetAll();
  base::UserDefaults::resetStandard();
  VTInformationManager& relaunched = VTInformationManager::sharedManager();
  check(relaunched.update_date() == reply["updated"].intValue(), "the update reads back");
  check(same(relaunched.ary_info(), list), "the notices read back");

  const base::Value shown = VTInformationManager::noticesShownAt(relaunched.ary_info(), clock.now());
  std::size_t next = 0;
  for (const base::Value& notice : shown.items()) {
    while (next < list.size() && !same(list[next], notice)) ++next;
    check(next < list.size(), "a shown notice is one of the list, in its order");
    ++next;
  }
  return 0;
}
