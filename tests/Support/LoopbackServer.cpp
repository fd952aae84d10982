/*
 * Answers HTTP requests for tests with one accepting thread and a thread per connection. start()
 * binds the socket and launches the acceptor, which passes each descriptor to serve(); that reads
 * one request, runs the first matching handler, writes a whole or chunked answer and closes. The
 * threads share Impl, whose mutex guards the open descriptors and the connection threads. stop()
 * ends the acceptor first, then the connections. Routes are read without a lock, so register them
 * before start().
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cstdio>
#include <set>

#include "Base/Text.h"
#include "Base/Url.h"

namespace tests {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

// Names must match in case, unlike in header(). serve() adds a form's pairs after the query's, so
// a name present in both gives the query's value.
std::string HttpRequest::param(const std::string& name) const {
  for (const auto& [k, v] : params) {
    if (k == name) return v;
  }
  return "";
}

std::string HttpRequest::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (base::text::equalsIgnoringCase(k, name)) return v;
  }
  return "";
}

// Appends without replacing, so a name set twice is sent twice.
void HttpResponse::setHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }

void HttpResponse::setContent(std::string content, const std::string& contentType) {
  body = std::move(content);
  setHeader("Content-Type", contentType);
}

void HttpResponse::setRedirect(const std::string& location) {
  status = 302;
  setHeader("Location", location);
}

// Once a provider is set, serve() takes the streaming branch and does not send body.
void HttpResponse::setChunkedContentProvider(const std::string& contentType, ContentProvider contentProvider) {
  setHeader("Content-Type", contentType);
  provider = std::move(contentProvider);
}

struct LoopbackServer::Impl {
  int listenFd = -1;
  // The acceptor polls wake[0]; a byte written to wake[1] ends a poll that has no time-out.
  int wake[2] = {-1, -1};
  std::thread acceptor;
  std::mutex mutex;
  std::set<int> open;  // connections being served
  // Threads that have finished stay here until stop() joins them.
  std::vector<std::thread> connections;
  std::atomic<bool> running{false};
};

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() { stop(); }

LoopbackServer& LoopbackServer::get(const std::string& pattern, Handler handler) {
  // The pattern is compiled here, so a malformed one throws std::regex_error at registration, not
  // during a request.
  routes_.push_back({"GET", std::regex(pattern), std::move(handler)});
  return *this;
}

LoopbackServer& LoopbackServer::post(const std::string& pattern, Handler handler) {
  routes_.push_back({"POST", std::regex(pattern), std::move(handler)});
  return *this;
}

bool LoopbackServer::start() {
  if (impl_) return true;
  auto impl = std::make_unique<Impl>();
  impl->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed port asks the system for a free one; getsockname() then writes the chosen port back
  // into addr.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  // The pipe is created last, so on failure the listening socket is the only descriptor there can
  // be to close.
  if (impl->listenFd < 0 || ::bind(impl->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(impl->listenFd, 128) != 0 ||
      ::getsockname(impl->listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0 ||
      ::pipe2(impl->wake, O_CLOEXEC) != 0) {
    if (impl->listenFd >= 0) ::close(impl->listenFd);
    return false;
  }
  port_ = ntohs(addr.sin_port);
  impl->running = true;
  // The thread gets the raw pointer because impl_ is set only after it starts; moving the
  // unique_ptr leaves the object where it is.
  Impl* running = impl.get();
  impl->acceptor = std::thread([this, running] {
    for (;;) {
      pollfd events[2] = {{running->listenFd, POLLIN, 0}, {running->wake[0], POLLIN, 0}};
      if (::poll(events, 2, -1) < 0) continue;
      // Looked at before the listening socket, so a stop wins over a client that is waiting to be
      // accepted.
      if (events[1].revents) return;
      const int fd = ::accept4(running->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // The descriptor goes into the set before its thread starts, so serve() cannot erase it too
      // early, and stop() finds both or neither.
      std::lock_guard<std::mutex> lock(running->mutex);
      running->open.insert(fd);
      running->connections.emplace_back([this, running, fd] { serve(*running, fd); });
    }
  });
  impl_ = std::move(impl);
  return true;
}

void LoopbackServer::stop() {
  if (!impl_) return;
  impl_->running = false;
  const char byte = 0;
  (void)!::write(impl_->wake[1], &byte, 1);
  // With the acceptor gone, no connection can be added after the set is walked below.
  impl_->acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A client that never finishes its request would hold its thread.
    for (int fd : impl_->open) ::shutdown(fd, SHUT_RDWR);
    // Moved out so that the joins run without the mutex. Each serving thread needs it to erase its
    // descriptor, and joining while holding it would deadlock.
    connections = std::move(impl_->connections);
  }
  for (auto& t : connections) t.join();
  ::close(impl_->listenFd);
  ::close(impl_->wake[0]);
  ::close(impl_->wake[1]);
  // Clearing impl_ lets start() bind again; the routes are kept.
  impl_.reset();
}

bool LoopbackServer::isRunning() const { return impl_ && impl_->running; }

std::string LoopbackServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

namespace {

class ChunkSink final : public DataSink {
 public:
  explicit ChunkSink(tcp::socket& socket) : socket_(socket) {}
  bool write(const char* data, std::size_t size) override {
    // In chunked encoding a chunk of size zero ends the body, so an empty write sends nothing.
    if (size == 0 || failed_) return !failed_;
    char head[32];
    // The size line is hexadecimal: 26 bytes are announced as "1a".
    std::snprintf(head, sizeof head, "%zx\r\n", size);
    send(std::string(head) + std::string(data, size) + "\r\n");
    // Counts the content without its framing, as this is the offset the provider gets next.
    written_ += size;
    return !failed_;
  }
  void done() override {
    if (finished_) return;
    finished_ = true;
    send("0\r\n\r\n");
  }
  // A failed write counts as finished too, so the loop in serve() ends when the client has gone.
  bool finished() const { return finished_ || failed_; }
  std::size_t written() const { return written_; }

 private:
  void send(const std::string& bytes) {
    beast::error_code ec;
    net::write(socket_, net::buffer(bytes), ec);
    if (ec) failed_ = true;
  }
  tcp::socket& socket_;
  std::size_t written_ = 0;
  bool finished_ = false, failed_ = false;
};

}  // namespace

void LoopbackServer::serve(Impl& impl, int fd) {
  net::io_context io;
  // The socket takes over the descriptor and closes it; no other code here may close it.
  tcp::socket socket(io, tcp::v4(), fd);
  beast::flat_buffer buffer;
  http::request<http::string_body> message;
  beast::error_code ec;
  // Blocks until a whole request has come or the connection ends, which is why stop() shuts down
  // open sockets.
  http::read(socket, buffer, message, ec);
  if (!ec) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const auto q = request.target.find('?');
    // Without a '?', q is npos and substr() takes the whole target.
    request.path = base::url::unescape(request.target.substr(0, q));
    for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
    request.body = std::move(message.body());
    if (q != std::string::npos) request.params = base::url::parseQuery(request.target.substr(q + 1), true);
    if (request.header("Content-Type").find("application/x-www-form-urlencoded") != std::string::npos) {
      for (auto& p : base::url::parseQuery(request.body, true)) request.params.push_back(std::move(p));
    }

    HttpResponse response;
    const Route* route = nullptr;
    std::smatch groups;
    for (const auto& r : routes_) {
      // The groups point into request.path, so the path must stay unchanged until they are copied
      // into matches.
      if (r.method == request.method && std::regex_match(request.path, groups, r.pattern)) {
        route = &r;
        break;
      }
    }
    if (route) {
      for (const auto& g : groups) request.matches.push_back(g.str());
      route->handler(request, response);
    } else {
      // A path registered only for another method ends here as well.
      response.status = 404;
    }

    if (!response.provider) {
      http::response<http::string_body> answer{static_cast<http::status>(response.status), 11};
      for (const auto& [k, v] : response.headers) answer.insert(k, v);
      answer.set(http::field::connection, "close");
      answer.body() = std::move(response.body);
      // Sets Content-Length from the body, so it must come after the body is in place.
      answer.prepare_payload();
      http::write(socket, answer, ec);
    } else {
      http::response<http::empty_body> head{static_cast<http::status>(response.status), 11};
      for (const auto& [k, v] : response.headers) head.insert(k, v);
      head.set(http::field::connection, "close");
      head.set(http::field::transfer_encoding, "chunked");
      http::response_serializer<http::empty_body> serializer(head);
      // The header goes out by itself, so the client has it before the provider makes its first
      // chunk.
      http::write_header(socket, serializer, ec);
      ChunkSink sink(socket);
      while (!ec && !sink.finished()) {
        // Unless done() was called, leaving here omits the final chunk, and the client sees a body
        // cut short.
        if (!response.provider(sink.written(), sink)) break;
      }
    }
  }
  socket.shutdown(tcp::socket::shutdown_send, ec);
  {
    // Out of the set before the descriptor can be given to another.
    std::lock_guard<std::mutex> lock(impl.mutex);
    impl.open.erase(fd);
  }
  socket.close(ec);
}

}  // namespace tests
