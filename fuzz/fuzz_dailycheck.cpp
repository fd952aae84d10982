// Any bytes as the daily-check reply: the reply handler must neither crash
// nor start a download it should not. Requests are recorded, never sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "Base/Files.h"
#include "BuildPaths.h"
#include "Model/VTDailyCheck.h"
#include "Model/VTSQLiteManager.h"
#include "Network/VTNetworkRequestQueue.h"

namespace {

struct Harness {
  std::shared_ptr<VTSQLiteManager> manager;
  std::shared_ptr<VTNetworkRequestQueue> request;
  std::size_t downloads = 0;

  Harness() {
    // A throwaway app container for the user state the reply writes.
    setenv("VELORA_HOME", fuzzFolder().c_str(), 1);
    base::Paths::ensureContainer();
    const std::string db = base::Paths::join(base::Paths::tmp(), "localdata.db");
    base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db", db);
    manager = VTSQLiteManager::create(db);
    manager->setRequestSender([this](std::shared_ptr<VTNetworkRequestQueue> r) {
      if (!r || r->identifier != "2010") std::abort();
      ++downloads;
    });
    VTSQLiteManager::settingsBadgeHandler = [](const std::string& badge) {
      if (!badge.empty() && badge != "NEW") std::abort();
    };
    request = VTNetworkRequestQueue::getRequestQueueWithURLString("http://127.0.0.1/", manager, "2000");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  const std::string body(reinterpret_cast<const char*>(data), size);
  const VTDailyCheck::Reply reply = VTDailyCheck::parse(body);
  const std::size_t before = harness.downloads;
  harness.manager->httpResponse(body, harness.request);
  // A download only for a reply that names a revision.
  if (harness.downloads != before && !reply.revision) std::abort();
  if (harness.downloads > before + 1) std::abort();
  return 0;
}
