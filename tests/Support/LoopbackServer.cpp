#include "LoopbackServer.h"

#include <chrono>

namespace tests {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection: an idle kept-alive connection would hold
  // stop() for the whole keep-alive time-out.
  server_->set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() { stop(); }

LoopbackServer& LoopbackServer::get(const std::string& pattern, Handler handler) {
  server_->Get(pattern, std::move(handler));
  return *this;
}

LoopbackServer& LoopbackServer::post(const std::string& pattern, Handler handler) {
  server_->Post(pattern, std::move(handler));
  return *this;
}

bool LoopbackServer::start() {
  if (thread_.joinable()) return true;
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket already listens; wait until the accept loop runs too, so a
  // stop() right after start() cannot be missed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server_->is_running();
}

void LoopbackServer::stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

bool LoopbackServer::isRunning() const { return server_->is_running(); }

std::string LoopbackServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace tests
