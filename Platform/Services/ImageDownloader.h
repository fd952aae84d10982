// Downloads of images named by outside data (report icons): http and https
// only, a size cap and a time-out, and one transfer per address at a time:
// asks for an address already on its way wait for that transfer. Answers
// arrive on the main run loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/WeakPtr.h"
#include "Services/Error.h"

namespace svc {

inline constexpr const char* kImageDownloadErrorDomain = "NSURLErrorDomain";
enum ImageDownloadErrorCode : int {
  kImageDownloadBadURL = -1000,
  kImageDownloadUnsupportedURL = -1002,
  kImageDownloadBadServerResponse = -1011,
  kImageDownloadTooLarge = -1103,
};

class ImageDownloader {
 public:
  using Completion = std::function<void(const std::optional<std::string>& bytes, const std::optional<Error>& error)>;

  static ImageDownloader& sharedManager();
  ImageDownloader();
  // Transfers still on their way are cancelled and answer nobody.
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  std::uint64_t maxBytes() const { return maxBytes_; }
  void setMaxBytes(std::uint64_t n) { maxBytes_ = n; }
  double timeoutSeconds() const { return timeout_; }
  void setTimeoutSeconds(double s) { timeout_ = s; }

  // Main thread. The completion always runs later, on the main run loop.
  void download(const std::string& url, Completion completion);
  std::size_t activeTransfers() const { return waiting_.size(); }

 private:
  void finish(const std::string& url, const std::optional<std::string>& bytes, const std::optional<Error>& error);

  std::uint64_t maxBytes_ = 2 * 1024 * 1024;
  double timeout_ = 20;
  std::map<std::string, std::vector<Completion>> waiting_;
  std::map<std::string, bool> tooLarge_;
  std::map<std::string, std::uint64_t> requests_;
  base::WeakPtrFactory<ImageDownloader> weakFactory_{this};
};

}  // namespace svc
