#include "Base/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "Base/RunLoop.h"
#include "Base/Text.h"

namespace base::http {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;


std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return std::string(s);
}

// A header field's name: letters, digits and !#$%&'*+-.^_`|~, at least one.
bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// A header field's value without the blanks around it; a line break inside
// it (which a field may not hold) reads as a space, so no value can carry one
// into a later request or a log. (curl refuses a NUL in a head itself.)
std::string fieldValue(std::string_view s) {
  std::string v = trim(s);
  for (char& c : v) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return v;
}

void ensureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Error errorFor(CURLcode code, const char* detail) {
  Error e;
  e.message = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: e.code = kTimedOut; break;
    case CURLE_COULDNT_CONNECT: e.code = kCannotConnectToHost; break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: e.code = kCannotFindHost; break;
    case CURLE_URL_MALFORMAT: e.code = kBadURL; break;
    case CURLE_UNSUPPORTED_PROTOCOL: e.code = kUnsupportedURL; break;
    case CURLE_TOO_MANY_REDIRECTS: e.code = kHTTPTooManyRedirects; break;
    case CURLE_ABORTED_BY_CALLBACK: e.code = kCancelled; break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: e.code = kSecureConnectionFailed; break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: e.code = kNetworkConnectionLost; break;
    default: e.code = kUnknown; break;
  }
  return e;
}

// The caller's callbacks; touched on the main thread only.
struct Delivery {
  Callbacks callbacks;
  bool ended = false;
};

// One transfer: the curl handle and what has arrived so far. Touched by the
// thread that performs it only.
struct Transfer {
  RequestId id = 0;
  Request request;
  std::shared_ptr<Delivery> delivery;  // null for blocking fetches
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  Headers headers;  // of the latest response (a redirect's are dropped)
  std::string body;
  bool responseDelivered = false;
  std::uint64_t expected = 0;
  SteadyClock::time_point lastActivity = SteadyClock::now();
  curl_off_t lastDown = 0, lastUp = 0;
  bool timedOut = false;
  // With allowRedirect: hops taken so far, and the next one once a redirect
  // has been allowed (its body is dropped, the transfer starts again there).
  int redirects = 0;
  std::string nextURL;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
    // Ended without a last post (cancelled or abandoned first): the
    // reference goes to the main thread all the same.
    if (delivery) RunLoop::main().post([d = std::move(delivery)] {});
  }

  SteadyClock::duration idleLimit() const {
    double s = request.timeoutSeconds > 0 ? request.timeoutSeconds : 60.0;
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
  }
  bool idleTooLong(SteadyClock::time_point now) const { return now - lastActivity > idleLimit(); }

  int status() const {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
  }

  // The callbacks hold the caller's objects, which go on the main thread
  // only, so this thread never lets go of the last reference to them: the
  // last post (the answer or the error) takes the transfer's own along.
  // Posted under the engine's lock, it is gone before the request stops
  // counting as in flight.
  void post(std::function<void(Delivery&)> fn, bool last = false) {
    if (!delivery) return;
    std::shared_ptr<Delivery> d = delivery;
    if (last) delivery.reset();
    RunLoop::main().post([d = std::move(d), fn = std::move(fn)] {
      if (!d->ended) fn(*d);
    });
  }

  // The response head is complete once the first body byte (or the end)
  // arrives: by then redirects and interim responses are behind us.
  void deliverResponseOnce() {
    if (responseDelivered) return;
    responseDelivered = true;
    for (const auto& [name, value] : headers) {
      if (text::equalsIgnoringCase(name, "Content-Length")) {
        expected = std::strtoull(value.c_str(), nullptr, 10);
      }
    }
    post([status = status(), headers = headers](Delivery& d) {
      if (d.callbacks.onResponse) d.callbacks.onResponse(status, headers);
    });
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    t->lastActivity = SteadyClock::now();
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
      t->headers.clear();  // a new response (after a redirect or a 100)
    } else if (line == "\r\n" || line == "\n") {
      t->checkRedirect();
    } else if (line.front() == ' ' || line.front() == '\t') {
      // An obsolete folded line continues the field before it.
      if (!t->headers.empty()) {
        std::string& value = t->headers.back().second;
        const std::string more = fieldValue(line);
        if (!value.empty() && !more.empty()) value += ' ';
        value += more;
      }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      // A field whose name is not a token is dropped, as a server cannot
      // mean anything by it.
      std::string name = trim(line.substr(0, colon));
      if (isToken(name)) t->headers.emplace_back(std::move(name), fieldValue(line.substr(colon + 1)));
    }
    return n;
  }

  // At the end of a response head: a redirect the caller allows is taken.
  void checkRedirect() {
    if (!request.allowRedirect) return;
    const int code = status();
    if (code < 300 || code > 399 || redirects >= kMaxRedirects) return;
    // curl knows the next address only once the transfer has ended: the
    // Location field is resolved against the address of this hop here.
    std::string location;
    for (const auto& [name, value] : headers) {
      if (text::equalsIgnoringCase(name, "Location")) location = value;
    }
    char* current = nullptr;
    if (location.empty() || curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) return;
    CURLU* u = curl_url();
    if (!u) return;
    char* next = nullptr;
    if (curl_url_set(u, CURLUPART_URL, current, 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_URL, &next, 0) == CURLUE_OK && next) {
      if (request.allowRedirect(next)) nextURL = next;
    }
    if (next) curl_free(next);
    curl_url_cleanup(u);
  }

  // Starts again at the allowed next hop; a redirected POST goes on as a GET
  // for 301, 302 and 303, as curl does when it follows by itself.
  void takeRedirect() {
    const int code = status();
    ++redirects;
    curl_easy_setopt(easy, CURLOPT_URL, nextURL.c_str());
    if ((code == 301 || code == 302 || code == 303) && text::upper(request.method) == "POST") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    nextURL.clear();
    headers.clear();
    body.clear();
    lastActivity = SteadyClock::now();
  }

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    t->lastActivity = SteadyClock::now();
    if (!t->nextURL.empty()) return n;  // the body of a redirect being taken
    t->deliverResponseOnce();
    t->body.append(data, n);
    t->post([received = static_cast<std::uint64_t>(t->body.size()), expected = t->expected](Delivery& d) {
      if (d.callbacks.onProgress) d.callbacks.onProgress(received, expected);
    });
    return n;
  }

  // Counts uploads as activity; for blocking fetches it also enforces the
  // idle time-out (the asynchronous worker checks it itself).
  static int onXfer(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(self);
    auto now = SteadyClock::now();
    if (dlnow != t->lastDown || ulnow != t->lastUp) {
      t->lastDown = dlnow;
      t->lastUp = ulnow;
      t->lastActivity = now;
    }
    if (!t->delivery && t->idleTooLong(now)) {
      t->timedOut = true;
      return 1;
    }
    return 0;
  }

  // Sets up the handle; false (and *error) when the request cannot be sent.
  bool setup(Error* error) {
    easy = curl_easy_init();
    if (!easy) {
      *error = {kUnknown, "cannot create a transfer"};
      return false;
    }
    if (request.url.empty()) {
      *error = {kBadURL, "empty URL"};
      return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a URL from outside must not read local files or reach
    // other protocols, by itself or through a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A caller that checks each hop follows them itself (checkRedirect).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.allowRedirect ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    const auto limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(idleLimit()).count();
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(1, limitMs)));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onXfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    const std::string method = text::upper(request.method);
    if (method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else if (method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
      if (!request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      }
    }
    // The body goes at once, without waiting for a "100 Continue".
    headerList = curl_slist_append(headerList, "Expect:");
    for (const auto& [name, value] : request.headers) {
      std::string line = name + ": " + value;
      if (line.find_first_of("\r\n") != std::string::npos) continue;  // no header injection
      headerList = curl_slist_append(headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    return true;
  }

  Error failure(CURLcode code) const {
    if (timedOut) return {kTimedOut, "the request timed out"};
    return errorFor(code, errorBuffer);
  }

  void postError(Error e) {
    post(
        [e = std::move(e)](Delivery& d) {
          d.ended = true;
          if (d.callbacks.onError) d.callbacks.onError(e);
        },
        true);
  }

  void finish(CURLcode code) {
    if (code != CURLE_OK) {
      postError(failure(code));
      return;
    }
    deliverResponseOnce();
    Response r;
    r.status = status();
    r.headers = std::move(headers);
    r.body = std::move(body);
    post(
        [r = std::move(r)](Delivery& d) mutable {
          d.ended = true;
          if (d.callbacks.onComplete) d.callbacks.onComplete(std::move(r));
        },
        true);
  }
};

// One worker thread drives every asynchronous transfer through a curl multi
// handle; cancelling removes a transfer at once, and the worker is joined
// when the process exits.
class Engine {
 public:
  static Engine& shared() {
    static Engine engine;
    return engine;
  }

  RequestId send(Request request, Callbacks callbacks) {
    auto delivery = std::make_shared<Delivery>();
    delivery->callbacks = std::move(callbacks);
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->delivery = delivery;
    std::lock_guard<std::mutex> lock(mutex_);
    t->id = nextId_++;
    RequestId id = t->id;
    Error error;
    if (!t->setup(&error)) {
      t->postError(std::move(error));
      return id;
    }
    live_[id] = delivery;
    incoming_.push_back(std::move(t));
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    curl_multi_wakeup(multi_);
    return id;
  }

  std::size_t inFlight() {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.size();
  }

  // Main thread (the deliveries' callbacks are touched there only).
  void abandonAll() {
    std::vector<Callbacks> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& [id, delivery] : live_) {
        cancelled_.push_back(id);
        delivery->ended = true;
        dropped.push_back(std::move(delivery->callbacks));
        delivery->callbacks = {};
      }
      live_.clear();
      curl_multi_wakeup(multi_);
    }
    // What the callbacks hold goes here, outside the lock: its destructors
    // may cancel requests of their own.
    dropped.clear();
  }

  void cancel(RequestId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = live_.find(id);
    if (it != live_.end()) cancelLocked(it);
  }

  std::size_t cancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = live_.size();
    while (!live_.empty()) cancelLocked(live_.begin());
    return n;
  }

 private:
  void cancelLocked(std::map<RequestId, std::shared_ptr<Delivery>>::iterator it) {
    RequestId id = it->first;
    auto delivery = it->second;
    live_.erase(it);
    cancelled_.push_back(id);
    curl_multi_wakeup(multi_);
    RunLoop::main().post([delivery] {
      if (delivery->ended) return;
      delivery->ended = true;
      if (delivery->callbacks.onError) delivery->callbacks.onError({kCancelled, "cancelled"});
    });
  }

  Engine() {
    ensureCurlInitialised();
    RunLoop::main();  // made before us, so it outlives us
    multi_ = curl_multi_init();
  }

  ~Engine() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      curl_multi_wakeup(multi_);
    }
    if (worker_.joinable()) worker_.join();
    for (auto& [easy, t] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
    incoming_.clear();
    curl_multi_cleanup(multi_);
  }

  void run() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        for (auto& t : incoming_) {
          CURL* easy = t->easy;
          t->lastActivity = SteadyClock::now();
          curl_multi_add_handle(multi_, easy);
          running_[easy] = std::move(t);
        }
        incoming_.clear();
        for (RequestId id : cancelled_) {
          for (auto it = running_.begin(); it != running_.end(); ++it) {
            if (it->second->id == id) {
              curl_multi_remove_handle(multi_, it->first);
              running_.erase(it);
              break;
            }
          }
        }
        cancelled_.clear();
      }

      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        end(msg->easy_handle, msg->data.result);
      }
      // The time-out counts idle time, as the phone's URL loading does: a
      // large download that keeps arriving never times out.
      auto now = SteadyClock::now();
      int waitMs = 1000;
      std::vector<CURL*> idle;
      for (auto& [easy, t] : running_) {
        if (t->idleTooLong(now)) {
          idle.push_back(easy);
        } else {
          auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t->lastActivity + t->idleLimit() - now);
          waitMs = std::min<int>(waitMs, static_cast<int>(left.count()) + 1);
        }
      }
      for (CURL* easy : idle) {
        running_[easy]->timedOut = true;
        end(easy, CURLE_OPERATION_TIMEDOUT);
      }
      curl_multi_poll(multi_, nullptr, 0, std::max(waitMs, 1), nullptr);
    }
  }

  void end(CURL* easy, CURLcode code) {
    auto it = running_.find(easy);
    if (it == running_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    running_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    std::lock_guard<std::mutex> lock(mutex_);
    if (code == CURLE_OK && !t->nextURL.empty() && live_.count(t->id)) {
      t->takeRedirect();
      curl_multi_add_handle(multi_, easy);
      running_[easy] = std::move(t);
      return;
    }
    // A transfer cancelled meanwhile has already reported.
    if (live_.erase(t->id) == 0) return;
    t->finish(code);
  }

  std::mutex mutex_;
  CURLM* multi_ = nullptr;
  std::thread worker_;
  bool stopping_ = false;
  RequestId nextId_ = 1;
  std::map<RequestId, std::shared_ptr<Delivery>> live_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<RequestId> cancelled_;
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // worker thread only
};

}  // namespace

std::string Response::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (text::equalsIgnoringCase(key, name)) return value;
  }
  return {};
}

RequestId send(Request request, Callbacks callbacks) {
  return Engine::shared().send(std::move(request), std::move(callbacks));
}

void cancel(RequestId id) { Engine::shared().cancel(id); }

std::size_t cancelAll() { return Engine::shared().cancelAll(); }

std::size_t inFlightCount() { return Engine::shared().inFlight(); }

void abandonAll() { Engine::shared().abandonAll(); }

std::pair<std::optional<Response>, Error> fetchBlocking(const Request& request) {
  ensureCurlInitialised();
  Transfer t;
  t.request = request;
  Error error;
  if (!t.setup(&error)) return {std::nullopt, error};
  CURLcode code = curl_easy_perform(t.easy);
  while (code == CURLE_OK && !t.nextURL.empty()) {
    t.takeRedirect();
    code = curl_easy_perform(t.easy);
  }
  if (code != CURLE_OK) return {std::nullopt, t.failure(code)};
  Response r;
  r.status = t.status();
  r.headers = std::move(t.headers);
  r.body = std::move(t.body);
  return {std::move(r), Error{0, ""}};
}

}  // namespace base::http
