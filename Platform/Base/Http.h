// HTTP on libcurl: asynchronous GET and POST, per-request time-out, no cache,
// no cookies. Every callback is delivered on the main run loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string url;  // sent as given (escape it first)
  std::string method = "GET";
  std::string body;
  Headers headers;
  double timeoutSeconds = 30;
  // Unset: redirects are followed (at most five). Set: each hop is followed
  // only when this answers true for its absolute URL; a refused redirect is
  // the reply (its status and body). It runs on the HTTP worker thread, so it
  // may only read what it captured.
  std::function<bool(const std::string& url)> allowRedirect;
};

struct Response {
  int status = 0;
  Headers headers;
  std::string body;
  // Case-insensitive header lookup; "" when missing.
  std::string header(const std::string& name) const;
};

// Error codes follow the platform's URL-loading codes.
enum ErrorCode : int {
  kCancelled = -999,
  kBadURL = -1000,
  kTimedOut = -1001,
  kUnsupportedURL = -1002,
  kCannotFindHost = -1003,
  kCannotConnectToHost = -1004,
  kNetworkConnectionLost = -1005,
  kHTTPTooManyRedirects = -1007,
  kNotConnectedToInternet = -1009,
  kSecureConnectionFailed = -1200,
  kUnknown = -1,
};

struct Error {
  int code = kUnknown;
  std::string message;
};

struct Callbacks {
  // Headers received (status and header fields), before any data.
  std::function<void(int status, const Headers& headers)> onResponse;
  // Bytes received so far; expected is Content-Length or 0 when unknown.
  std::function<void(std::uint64_t received, std::uint64_t expected)> onProgress;
  std::function<void(Response)> onComplete;
  std::function<void(Error)> onError;
};

using RequestId = std::uint64_t;

// Starts a request on a worker thread; callbacks arrive on RunLoop::main().
RequestId send(Request request, Callbacks callbacks);
// Cancels a request: its onError receives kCancelled (unless it already ended).
void cancel(RequestId id);
// Cancels every request under way, as cancel() does each; answers how many.
std::size_t cancelAll();
// Requests sent whose last callback is not yet posted to the main run loop
// (the headless simulator waits for them). Any thread.
std::size_t inFlightCount();
// Gives up every request under way, as the end of the process does: none of
// their callbacks runs, and what the callbacks hold is let go now. Main
// thread.
void abandonAll();

// Blocking convenience for tools and tests (not on the main thread of the app).
std::pair<std::optional<Response>, Error> fetchBlocking(const Request& request);

}  // namespace base::http
