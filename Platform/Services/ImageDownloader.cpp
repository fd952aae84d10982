/*
 * Fetches image bytes over HTTP, sharing one transfer among the callers waiting for the same
 * address. download refuses bad addresses, queues the completion and starts a request only for the
 * first in the queue. Size is checked from the headers, during the transfer and at the end; finish
 * then clears what is stored for the address and answers the queue.
 */
#include "Services/ImageDownloader.h"

#include <cstdlib>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "Services/URLOpener.h"

namespace svc {

namespace {
Error error(int code, const char* text) { return Error{kImageDownloadErrorDomain, code, text}; }

}  // namespace

ImageDownloader& ImageDownloader::sharedManager() {
  static ImageDownloader* d = new ImageDownloader();
  return *d;
}

ImageDownloader::ImageDownloader() = default;

ImageDownloader::~ImageDownloader() {
  for (auto& [url, id] : requests_) base::http::cancel(id);
}

void ImageDownloader::download(const std::string& url, Completion completion) {
  base::url::Parts parts;
  std::optional<Error> refusal;
  bool controls = false;
  for (unsigned char c : url) controls |= c <= 0x20 || c == 0x7F;
  auto scheme = URLOpener::schemeOf(url);
  if (!scheme.empty() && scheme != "http" && scheme != "https") {
    refusal = error(kImageDownloadUnsupportedURL, "only http and https are fetched");
  } else if (scheme.empty() || controls || !base::url::split(url, parts) || parts.host.empty()) {
    refusal = error(kImageDownloadBadURL, "bad address");
  }
  if (refusal) {
    // Posted and not called here, so the caller is answered only after download has returned.
    base::RunLoop::main().post([completion, refusal] {
      if (completion) completion(std::nullopt, refusal);
    });
    return;
  }
  auto& list = waiting_[url];
  list.push_back(std::move(completion));
  if (list.size() > 1) return;  // joins the transfer on its way

  tooLarge_[url] = false;
  base::http::Request request;
  request.url = url;
  request.timeoutSeconds = timeout_;
  // The callbacks are built before send returns the request's id, so they share a cell that is
  // filled afterwards.
  auto id = std::make_shared<base::http::RequestId>(0);
  // Copied, so a later setMaxBytes does not touch a running transfer or the callers who join it.
  auto cap = maxBytes_;
  base::http::Callbacks cb;
  auto weak = weakFactory_.weakPtr();
  auto overCap = [this, url, id] {
    // Set before the cancel, so whichever callback ends the transfer reports it as too large and
    // not as a network error.
    tooLarge_[url] = true;
    base::http::cancel(*id);
  };
  cb.onResponse = base::bindWeak(weak, [this, url, cap, overCap](int, const base::http::Headers& headers) {
    for (const auto& [k, v] : headers)
      if (base::text::lower(k) == "content-length" && std::strtoull(v.c_str(), nullptr, 10) > cap && !tooLarge_[url]) overCap();
  });
  // Catches a body whose length header is missing, unreadable or too small.
  cb.onProgress = base::bindWeak(weak, [this, url, cap, overCap](std::uint64_t received, std::uint64_t) {
    if (received > cap && !tooLarge_[url]) overCap();
  });
  cb.onComplete = base::bindWeak(weak, [this, url, cap](base::http::Response r) {
    if (tooLarge_[url] || r.body.size() > cap) {
      finish(url, std::nullopt, error(kImageDownloadTooLarge, "image too large"));
    } else if (r.status != 200) {
      finish(url, std::nullopt, error(kImageDownloadBadServerResponse, "unexpected HTTP status"));
    } else {
      finish(url, r.body, std::nullopt);
    }
  });
  cb.onError = base::bindWeak(weak, [this, url](base::http::Error e) {
    if (tooLarge_[url]) {
      finish(url, std::nullopt, error(kImageDownloadTooLarge, "image too large"));
    } else {
      finish(url, std::nullopt, Error{kImageDownloadErrorDomain, e.code, e.message});
    }
  });
  *id = base::http::send(std::move(request), std::move(cb));
  requests_[url] = *id;
}

void ImageDownloader::finish(const std::string& url, const std::optional<std::string>& bytes,
                             const std::optional<Error>& error) {
  auto it = waiting_.find(url);
  if (it == waiting_.end()) return;
  // The list is taken out and the maps are cleared before any completion runs: one of them may
  // call download for the same address, which must then start a new transfer and not join this
  // finished one.
  auto completions = std::move(it->second);
  waiting_.erase(it);
  tooLarge_.erase(url);
  requests_.erase(url);
  for (auto& c : completions)
    if (c) c(bytes, error);
}

}  // namespace svc
