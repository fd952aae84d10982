/*
 * Shares one download among all callers asking for the same address. load answers from cache_ or
 * queues the completion in waiting_, and finish stores the result and serves the queue.
 */
#include "Traffic/VTReportIconLoader.h"

#include "Base/SharedManager.h"
#include "Base/Worker.h"

VTReportIconLoader& VTReportIconLoader::sharedManager() {
  return base::sharedManager<VTReportIconLoader>([] { return new VTReportIconLoader(); });
}

VTReportIconLoader::VTReportIconLoader() {
  downloader_.setMaxBytes(kMaxBytes);
  downloader_.setTimeoutSeconds(kTimeoutSeconds);
}

// The outer optional tells "no result yet" from a stored null, which is a failed address.
std::optional<std::shared_ptr<ui::Image>> VTReportIconLoader::cached(const std::string& url) const {
  auto it = cache_.find(url);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

void VTReportIconLoader::load(const std::string& url, Completion completion) {
  if (auto image = cached(url)) {
    // Posted, not called directly, so a completion does not run inside load even on a cache hit.
    base::post(weakFactory_.weakPtr(), [completion, image = *image] { completion(image); });
    return;
  }
  auto& list = waiting_[url];
  list.push_back(std::move(completion));
  if (list.size() > 1) return;  // the address is on its way
  auto weak = weakFactory_.weakPtr();
  downloader_.download(url, base::bindWeak(weak, [this, weak, url](const std::optional<std::string>& bytes,
                                                                   const std::optional<svc::Error>&) {
    if (!bytes) {
      finish(url, nullptr);
      return;
    }
    base::runOnWorker(
        weak,
        [data = std::vector<std::uint8_t>(bytes->begin(), bytes->end())] { return ui::Image::imageWithData(data); },
        [this, url](std::shared_ptr<ui::Image> image) { finish(url, image); });
  }));
}

void VTReportIconLoader::finish(const std::string& url, const std::shared_ptr<ui::Image>& image) {
  cache_[url] = image;
  auto it = waiting_.find(url);
  if (it == waiting_.end()) return;
  // The list is taken out and erased before the calls, since a completion may call load and change
  // waiting_.
  std::vector<Completion> completions = std::move(it->second);
  waiting_.erase(it);
  for (auto& c : completions) {
    if (c) c(image);
  }
}
