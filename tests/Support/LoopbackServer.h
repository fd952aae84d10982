// A small HTTP server on 127.0.0.1 for tests: register handlers, start() it on
// an ephemeral port, and point the code under test at baseURL(). It serves on
// a background thread and stops when destroyed.
//
//   tests::LoopbackServer server;
//   server.get("/ping", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("pong", "text/plain");
//   });
//   ASSERT_TRUE(server.start());
//   fetch(server.baseURL() + "/ping");
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tests {

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Patterns are httplib's (regular expressions or ":param" paths). Handlers
  // run on the server's threads.
  LoopbackServer& get(const std::string& pattern, Handler handler);
  LoopbackServer& post(const std::string& pattern, Handler handler);

  // Binds 127.0.0.1 on a free port and starts serving; false when it cannot.
  bool start();
  void stop();
  bool isRunning() const;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string baseURL() const;
  // The raw server, for anything the helpers above do not cover.
  httplib::Server& server() { return *server_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace tests
