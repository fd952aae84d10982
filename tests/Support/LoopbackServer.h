// A small HTTP server on 127.0.0.1 for tests: register handlers, start() it on
// an ephemeral port, and point the code under test at baseURL(). Each
// connection is served on a thread of its own (a handler may wait or drip its
// answer without holding the others); it stops when destroyed.
//
//   tests::LoopbackServer server;
//   server.get("/ping", [](const tests::HttpRequest&, tests::HttpResponse& res) {
//     res.setContent("pong", "text/plain");
//   });
//   ASSERT_TRUE(server.start());
//   fetch(server.baseURL() + "/ping");
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tests {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: the path and the query
  std::string path;    // escapes decoded
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The query's pairs, then those of a form body ("+" a blank).
  std::vector<std::pair<std::string, std::string>> params;
  // The groups of the handler's pattern; [0] is the whole path.
  std::vector<std::string> matches;

  // The first value; "" when missing. Header names are compared without case.
  std::string param(const std::string& name) const;
  std::string header(const std::string& name) const;
};

// Where a streamed answer writes its chunks.
class DataSink {
 public:
  virtual ~DataSink() = default;
  virtual bool write(const char* data, std::size_t size) = 0;
  virtual void done() = 0;
};

struct HttpResponse {
  // Called with the bytes written so far until it calls done() or answers
  // false (the connection is then cut).
  using ContentProvider = std::function<bool(std::size_t offset, DataSink& sink)>;

  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  ContentProvider provider;

  void setHeader(const std::string& name, const std::string& value);
  void setContent(std::string content, const std::string& contentType);
  // 302 to the address.
  void setRedirect(const std::string& location);
  // A body sent in chunks as the provider makes them.
  void setChunkedContentProvider(const std::string& contentType, ContentProvider contentProvider);
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Patterns are regular expressions matched against the whole path; the
  // first handler registered that matches answers. Handlers run on the
  // connections' threads.
  LoopbackServer& get(const std::string& pattern, Handler handler);
  LoopbackServer& post(const std::string& pattern, Handler handler);

  // Binds 127.0.0.1 on a free port and starts serving; false when it cannot.
  bool start();
  // Stops accepting, cuts the connections still open and waits for their
  // threads (a handler that waits must have been released).
  void stop();
  bool isRunning() const;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string baseURL() const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  struct Impl;
  void serve(Impl& impl, int fd);

  std::vector<Route> routes_;
  std::unique_ptr<Impl> impl_;
  int port_ = -1;
};

}  // namespace tests
