// The local gateway's HTTP layer: an event-driven HTTP/1.1 server on
// 127.0.0.1 (Boost.Beast on Asio).
//
// One I/O thread owns every connection: it accepts, reads and writes without
// ever blocking on a client, so a client that connects and sends nothing, or
// drips its request a byte at a time, costs a socket and a few buffers but
// holds up nobody else. A whole request (its head and its body) must arrive
// within requestDeadline of the connection being accepted, and the answer be
// taken within answerDeadline; a client that is slower is dropped. The
// answers themselves (route searches, archives, pages) are worked out on a
// small pool of worker threads, so a slow handler holds one worker and never
// the reading and writing of the other connections.
//
// Each connection carries one request: the answer says "Connection: close"
// and the server closes it after writing, so no idle kept-alive connection
// lingers (and stop() never waits for one).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gateway {

// A request as the server read it: the method as sent, the path with its
// percent escapes decoded, the query as sent (without "?"), the headers in
// the order received and the body.
struct HttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  std::string contentType;
  std::string body;
};

struct HttpLimits {
  // From the accept to the last byte of the body.
  std::chrono::milliseconds requestDeadline{std::chrono::seconds(5)};
  // For the client to take the whole answer.
  std::chrono::milliseconds answerDeadline{std::chrono::seconds(10)};
  // A longer target is answered 414, a longer head or body 400 or 413.
  std::size_t targetLimit = 8192;
  std::size_t headerLimit = 64 * 1024;
  std::size_t bodyLimit = 16 * 1024 * 1024;
  // Connections that wait to be accepted; the system caps it (somaxconn).
  int backlog = 4096;
  int workers = 4;
};

class HttpServer {
 public:
  // Runs on a worker thread, for each request that was read whole. A HEAD
  // request is answered without the body of the answer it gets.
  using Answerer = std::function<HttpAnswer(const HttpRequest&)>;

  explicit HttpServer(Answerer answerer, HttpLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1:port (0: a free port) and serves in the background;
  // false when the port cannot be bound. Connections made before the I/O
  // thread runs wait in the backlog.
  bool start(int port);
  // Stops accepting, drops every connection and waits for the answers that
  // workers are working out. A stopped server can start again.
  void stop();
  int port() const;
  // Connections accepted and not yet let go of (read, answered or dropped).
  int openConnections() const;

  // The bytes a connection would be answered for these bytes sent as its
  // whole request (the connection ending after them), read by the same
  // parser under the same limits and answered on the calling thread, with
  // no socket: empty where a connection would be closed unanswered. A
  // request that asks to continue gets no interim answer. For callers that
  // drive the routes in-process many times a second (the fuzz target); it
  // needs no start().
  std::string answerBytes(std::string_view bytes) const;

 private:
  struct Impl;
  Answerer answerer_;
  HttpLimits limits_;
  std::unique_ptr<Impl> impl_;
};

// "%2F" and the like decoded; "+" stays "+" (a path, not a form).
std::string decodePath(const std::string& path);

}  // namespace gateway
