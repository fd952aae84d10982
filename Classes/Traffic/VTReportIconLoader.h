// The reporters' icons named by report lists: fetched over http(s) only,
// with a size cap and a time-out (svc::ImageDownloader), decoded on a worker
// thread, and kept per address for the life of the process, so that an
// address is fetched once, whether it gave a picture or not.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/WeakPtr.h"
#include "Services/ImageDownloader.h"
#include "UI/Image.h"

class VTReportIconLoader {
 public:
  static constexpr std::uint64_t kMaxBytes = 512 * 1024;
  static constexpr double kTimeoutSeconds = 15;

  // The image answers null when the address gave no picture.
  using Completion = std::function<void(const std::shared_ptr<ui::Image>& image)>;

  static VTReportIconLoader& sharedManager();

  // The result of an address fetched before: the picture, or null for one
  // that failed; nullopt while it was never fetched or is on its way.
  std::optional<std::shared_ptr<ui::Image>> cached(const std::string& url) const;
  // The completion runs later, on the main run loop.
  void load(const std::string& url, Completion completion);

 private:
  VTReportIconLoader();
  void finish(const std::string& url, const std::shared_ptr<ui::Image>& image);

  svc::ImageDownloader downloader_;
  std::map<std::string, std::shared_ptr<ui::Image>> cache_;
  std::map<std::string, std::vector<Completion>> waiting_;
  base::WeakPtrFactory<VTReportIconLoader> weakFactory_{this};
};
