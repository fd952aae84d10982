// Any bytes as a server's whole answer to the HTTP client: nothing crashes,
// every header field read has a name and neither holds a line break, and a
// redirect the caller refuses is never followed (the caller sees the hop's
// own answer). A loopback server on a thread of its own sends the bytes and
// closes the connection, so the client's reading (curl's and ours) is what runs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzCheck.h"
#include "Base/Http.h"

namespace {

class Server {
 public:
  Server() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      std::abort();
    port_ = ntohs(addr.sin_port);
    std::thread([this] { serve(); }).detach();
  }
  int port() const { return port_; }
  void setAnswer(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(bytes);
  }
  int connections() const { return connections_.load(); }

 private:
  void serve() {
    for (;;) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++connections_;
      // The request head, then the answer as it is, then the end of it.
      std::string head;
      char buf[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      shutdown(c, SHUT_RDWR);
      close(c);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
  std::atomic<int> connections_{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  server.setAnswer(std::string(reinterpret_cast<const char*>(data), size));
  base::http::Request request;
  request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/a/b?c=d";
  request.timeoutSeconds = 5;
  request.allowRedirect = [](const std::string&) { return false; };
  const int before = server.connections();
  const auto [response, error] = base::http::fetchBlocking(request);
  check(server.connections() == before + 1, "a refused redirect is not followed");
  if (response) {
    for (const auto& [name, value] : response->headers) {
      check(!name.empty(), "a field has a name");
      check(name.find_first_of("\r\n") == std::string::npos, "no line break in a name");
      check(value.find_first_of("\r\n") == std::string::npos, "no line break in a value");
    }
    (void)response->header("Location");
  }
  return 0;
}
