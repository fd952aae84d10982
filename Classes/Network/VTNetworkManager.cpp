#include "Network/VTNetworkManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Base/Log.h"
#include "Base/SharedManager.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "Base/Value.h"
#include "UI/Application.h"

// The platform's network-activity indicator shows while any manager has a
// request under way. The count belongs to the app's process: a relaunch
// starts from none, and a request of the old process that ends later does
// not count against the new one.
class VTNetworkActivity {
 public:
  // Shared so that each running manager can hold it weakly.
  static std::shared_ptr<VTNetworkActivity> sharedManagerPointer() {
    return base::sharedManagerPointer<VTNetworkActivity>([] { return new VTNetworkActivity(); });
  }
  void begin() { update(++running_); }
  void end() { update(running_ > 0 ? --running_ : 0); }
  bool isVisible() const { return running_ > 0; }

 private:
  static void update(int running) { ui::Application::shared().setNetworkActivityIndicatorVisible(running > 0); }
  int running_ = 0;
};

namespace {

std::uint64_t headerLength(const base::http::Headers& headers, const char* name) {
  for (const auto& [key, value] : headers) {
    if (base::text::equalsIgnoringCase(key, name)) {
      std::int64_t n = base::leadingInteger(value);
      return n > 0 ? static_cast<std::uint64_t>(n) : 0;
    }
  }
  return 0;
}

}  // namespace

VTNetworkManager& VTNetworkManager::sharedManager() {
  // A reset lets go of it; a request under way keeps it alive until it answers.
  return base::sharedManager<VTNetworkManager>([] { return new VTNetworkManager(); });
}

std::shared_ptr<VTNetworkManager> VTNetworkManager::create() {
  return std::shared_ptr<VTNetworkManager>(new VTNetworkManager());
}

VTNetworkManager::~VTNetworkManager() {
  // A manager dropped with its request under way (a request given up with
  // the process) stops counting.
  if (auto activity = activity_.lock(); activity && isConnection_) activity->end();
}

void VTNetworkManager::cancelConnectionForTesting() {
  if (hasConnection_) base::http::cancel(connection_);
}

bool VTNetworkManager::isNetworkActivityVisible() {
  auto activity = base::existingSharedManager<VTNetworkActivity>();
  return activity && activity->isVisible();
}

VTNetworkManager& VTNetworkManager::setHttpRequestQueue(std::shared_ptr<VTNetworkRequestQueue> request) {
  if (!request) return *this;
  if (std::find(requestQueues_.begin(), requestQueues_.end(), request) == requestQueues_.end()) {
    requestQueues_.push_back(std::move(request));
  }
  return *this;
}

void VTNetworkManager::requestStart() {
  VT_CHECK_MAIN_THREAD();
  if (isConnection_ || requestQueues_.empty()) return;
  isConnection_ = true;
  auto activity = VTNetworkActivity::sharedManagerPointer();
  activity->begin();
  activity_ = activity;
  currentQueues_ = requestQueues_.front();
  responseDelegate_ = currentQueues_->responseDelegate;

  base::http::Request request;
  // Callers put already-escaped values into the URL; escaping it again would
  // turn "%26" into "%2526" and change what the server reads.
  request.url = base::url::escapeURLKeepingEscapes(currentQueues_->url);
  request.timeoutSeconds = 30;
  request.allowRedirect = currentQueues_->redirectAllowed;
  if (currentQueues_->method == 1) {
    request.method = "POST";
    request.body = currentQueues_->params;
    request.timeoutSeconds = 20;
  }

  if (hasConnection_) {
    base::http::cancel(connection_);
    hasConnection_ = false;
  }
  headerFields_.clear();
  data_.clear();

  // Answers of an earlier request (one cancelled by this start) are dropped.
  requestWeakFactory_.invalidateWeakPtrs();
  auto weak = requestWeakFactory_.weakPtr();
  // The connection's last answer holds this manager (strongly, on purpose: a
  // private manager's owner may drop it right after the start) until it has
  // run. An answer that never runs (a request given up with the process)
  // lets go of the manager, and so of its requester, with it.
  auto self = shared_from_this();
  base::http::Callbacks callbacks;
  callbacks.onResponse = base::bindWeak(weak, [this](int status, const base::http::Headers& headers) {
    onResponse(status, headers);
  });
  callbacks.onProgress = base::bindWeak(weak, [this](std::uint64_t received, std::uint64_t expected) {
    onProgress(received, expected);
  });
  callbacks.onComplete =
      base::bindWeak(weak, [self](base::http::Response response) { self->onComplete(std::move(response)); });
  callbacks.onError = base::bindWeak(weak, [self](base::http::Error error) { self->onError(std::move(error)); });
  base::Log::debug() << "request " << currentQueues_->identifier << " " << (currentQueues_->method == 1 ? "POST" : "GET");
  connection_ = base::http::send(std::move(request), std::move(callbacks));
  hasConnection_ = true;
}

std::uint64_t VTNetworkManager::expectedLength() const {
  std::uint64_t n = headerLength(headerFields_, "Content-Length");
  if (n == 0) n = headerLength(headerFields_, "Xcontent-Length");
  return n;
}

void VTNetworkManager::onResponse(int /*status*/, const base::http::Headers& headers) {
  if (!isConnection_) return;
  headerFields_ = headers;
  data_.clear();
}

void VTNetworkManager::onProgress(std::uint64_t received, std::uint64_t /*expected*/) {
  if (!isConnection_ || requestQueues_.empty()) return;
  auto head = requestQueues_.front();
  if (responseDelegate_) responseDelegate_->httpReceiveDataBytes(received, expectedLength(), head);
}

void VTNetworkManager::onComplete(base::http::Response response) {
  if (!isConnection_ || requestQueues_.empty()) return;
  if (headerFields_.empty()) headerFields_ = response.headers;
  auto head = requestQueues_.front();
  data_ = std::move(response.body);
  // Any status is a reply: the requester reads the body itself.
  if (responseDelegate_) responseDelegate_->httpResponse(data_, head);
  data_.clear();
  finishHead();
}

void VTNetworkManager::onError(base::http::Error error) {
  if (!isConnection_ || requestQueues_.empty()) return;
  error_ = error;
  auto head = requestQueues_.front();
  if (error.code != base::http::kCancelled && responseDelegate_) responseDelegate_->httpResponseError(error, head);
  finishHead();
}

void VTNetworkManager::finishHead() {
  // Keeps this manager alive to the end of the call: the next start below
  // replaces the answers that hold it.
  auto keep = shared_from_this();
  hasConnection_ = false;
  if (!requestQueues_.empty()) requestQueues_.pop_front();
  isConnection_ = false;
  if (auto activity = activity_.lock()) activity->end();
  activity_.reset();
  // The finished request and its requester are let go: holding them until the
  // next start would keep a requester that owns this manager alive forever.
  currentQueues_.reset();
  responseDelegate_.reset();
  if (!requestQueues_.empty()) requestStart();
}
