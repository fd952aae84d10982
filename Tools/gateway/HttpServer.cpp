#include "HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <exception>
#include <optional>
#include <sstream>
#include <thread>

namespace gateway {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string reasonOf(int status) {
  const auto reason = http::obsolete_reason(static_cast<http::status>(status));
  return reason.empty() ? std::string() : std::string(reason);
}

using Parser = http::request_parser<http::string_body>;
using Response = http::response<http::string_body>;

void limit(Parser& parser, const HttpLimits& limits) {
  parser.header_limit(static_cast<std::uint32_t>(limits.headerLimit));
  parser.body_limit(static_cast<std::uint64_t>(limits.bodyLimit));
}

// What a failed read is answered: nothing to a client that went away, ran
// out of time or stopped halfway (nullopt); a client that sent what is no
// HTTP request is told so.
std::optional<HttpAnswer> refusalOf(beast::error_code ec) {
  if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
      ec == net::error::connection_reset || ec == net::error::operation_aborted || ec == http::error::partial_message) {
    return std::nullopt;
  }
  return HttpAnswer{ec == http::error::body_limit ? 413 : 400, {}, {}};
}

// The request read whole, as the answerer gets it; a target that is too
// long is refused instead.
std::optional<HttpRequest> requestOf(http::request<http::string_body>& message, const HttpLimits& limits,
                                     HttpAnswer* refusal) {
  if (message.target().size() > limits.targetLimit) {
    *refusal = HttpAnswer{414, {}, {}};
    return std::nullopt;
  }
  HttpRequest request;
  request.method = std::string(message.method_string());
  const std::string target(message.target());
  const auto q = target.find('?');
  request.path = decodePath(target.substr(0, q));
  if (q != std::string::npos) request.query = target.substr(q + 1);
  for (const auto& field : message) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  request.body = std::move(message.body());
  return request;
}

HttpAnswer answerOf(const HttpServer::Answerer& answerer, const HttpRequest& request) {
  try {
    return answerer(request);
  } catch (const std::exception&) {
    return HttpAnswer{500, {}, {}};
  }
}

void fill(Response& response, const HttpAnswer& answer, bool head) {
  response.version(11);
  response.result(static_cast<unsigned>(answer.status));
  response.reason(reasonOf(answer.status));
  response.set(http::field::connection, "close");
  if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
  response.content_length(answer.body.size());
  if (!head) response.body() = answer.body;
}

}  // namespace

std::string decodePath(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = hexDigit(path[i + 1]), lo = hexDigit(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

struct HttpServer::Impl {
  Impl(const Answerer& answerer, const HttpLimits& limits)
      : answerer(answerer), limits(limits), workers(static_cast<std::size_t>(limits.workers)) {}

  const Answerer& answerer;
  const HttpLimits& limits;
  net::io_context io{1};
  std::optional<tcp::acceptor> acceptor;
  // A refused accept (no descriptor left) is tried again after a pause
  // instead of at once, which would spin.
  std::optional<net::steady_timer> acceptPause;
  net::thread_pool workers;
  std::thread thread;
  std::atomic<int> port{0};
  std::atomic<int> open{0};

  void accept();
};

namespace {

// One connection, owned by the operations under way on it; everything but
// the handler's work runs on the I/O thread.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpServer::Answerer& answerer, const HttpLimits& limits,
          net::thread_pool& workers, std::atomic<int>& open)
      : stream_(std::move(socket)), answerer_(answerer), limits_(limits), workers_(workers), open_(open) {
    ++open_;
  }
  ~Session() { --open_; }

  void start() {
    // One deadline for the whole request, head and body: a client that
    // sends a byte now and then cannot keep the connection by it.
    stream_.expires_after(limits_.requestDeadline);
    parser_.emplace();
    limit(*parser_, limits_);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
  }

 private:
  void onHead(beast::error_code ec) {
    if (ec) return readFailed(ec);
    const auto& head = parser_->get();
    if (beast::iequals(head[http::field::expect], "100-continue") && !parser_->is_done()) {
      // The client waits for this before it sends its body.
      static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(stream_, net::buffer(kContinue, sizeof kContinue - 1),
                       [self = shared_from_this()](beast::error_code e, std::size_t) {
                         if (e) return self->close();
                         self->readBody();
                       });
      return;
    }
    readBody();
  }

  void readBody() {
    if (parser_->is_done()) return answer();
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->readFailed(ec);
                       self->answer();
                     });
  }

  void readFailed(beast::error_code ec) {
    const auto refusal = refusalOf(ec);
    if (!refusal) return close();
    write(*refusal, false);
  }

  void answer() {
    // The request is in: the handler's time is the server's, not the client's.
    stream_.expires_never();
    auto& message = parser_->get();
    HttpAnswer refusal;
    auto read = requestOf(message, limits_, &refusal);
    if (!read) return write(refusal, false);
    const bool head = message.method() == http::verb::head;
    parser_.reset();
    net::post(workers_, [self = shared_from_this(), request = std::move(*read), head]() mutable {
      HttpAnswer answer = answerOf(self->answerer_, request);
      // The connection goes along with the answer, so that it is let go on
      // the I/O thread and never here.
      auto io = self->stream_.get_executor();
      net::post(io, [self = std::move(self), answer = std::move(answer), head]() { self->write(answer, head); });
    });
  }

  void write(const HttpAnswer& answer, bool head) {
    response_.emplace();
    fill(*response_, answer, head);
    stream_.expires_after(limits_.answerDeadline);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code, std::size_t) {
      self->close();
    });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  const HttpServer::Answerer& answerer_;
  const HttpLimits& limits_;
  net::thread_pool& workers_;
  std::atomic<int>& open_;
  beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::optional<Response> response_;
};

}  // namespace

void HttpServer::Impl::accept() {
  acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
    if (ec) {
      acceptPause->expires_after(std::chrono::milliseconds(20));
      acceptPause->async_wait([this](beast::error_code e) {
        if (!e) accept();
      });
      return;
    }
    std::make_shared<Session>(std::move(socket), answerer, limits, workers, open)->start();
    accept();
  });
}

HttpServer::HttpServer(Answerer answerer, HttpLimits limits)
    : answerer_(std::move(answerer)), limits_(std::move(limits)) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(int port) {
  if (impl_) return true;
  auto impl = std::make_unique<Impl>(answerer_, limits_);
  beast::error_code ec;
  impl->acceptor.emplace(impl->io);
  const tcp::endpoint at(net::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
  impl->acceptor->open(at.protocol(), ec);
  if (!ec) impl->acceptor->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor->bind(at, ec);
  if (!ec) impl->acceptor->listen(limits_.backlog, ec);
  if (ec) return false;
  impl->port = impl->acceptor->local_endpoint().port();
  impl->acceptPause.emplace(impl->io);
  impl->accept();
  Impl* running = impl.get();
  impl->thread = std::thread([running] { running->io.run(); });
  impl_ = std::move(impl);
  return true;
}

void HttpServer::stop() {
  if (!impl_) return;
  impl_->io.stop();
  impl_->thread.join();
  // Answers still being worked out finish first; what they post back to the
  // stopped I/O context is dropped with it, and with it their connections.
  impl_->workers.join();
  impl_.reset();
}

int HttpServer::port() const { return impl_ ? impl_->port.load() : 0; }

int HttpServer::openConnections() const { return impl_ ? impl_->open.load() : 0; }

std::string HttpServer::answerBytes(std::string_view bytes) const {
  Parser parser;
  limit(parser, limits_);
  parser.eager(true);
  beast::error_code ec;
  net::const_buffer rest(bytes.data(), bytes.size());
  while (!ec && !parser.is_done() && rest.size() > 0) {
    const std::size_t used = parser.put(rest, ec);
    rest += used;
    if (ec == http::error::need_more && used == 0) break;  // a part that ends within a token
    if (ec == http::error::need_more) ec = {};
  }
  // The connection ends with the bytes, read as the stream reader reads
  // an end: a request still short of its end is a client that stopped
  // halfway, and no bytes at all a client that sent nothing.
  if (!parser.is_done() && (!ec || ec == http::error::need_more)) {
    ec = {};
    if (parser.got_some()) {
      parser.put_eof(ec);
    } else {
      ec = http::error::end_of_stream;
    }
    if (!ec && !parser.is_done()) ec = http::error::partial_message;
  }
  Response response;
  if (ec) {
    const auto refusal = refusalOf(ec);
    if (!refusal) return {};
    fill(response, *refusal, false);
  } else {
    HttpAnswer refusal;
    auto& message = parser.get();
    const bool head = message.method() == http::verb::head;
    const auto request = requestOf(message, limits_, &refusal);
    fill(response, request ? answerOf(answerer_, *request) : refusal, request && head);
  }
  std::ostringstream out;
  out << response;
  return out.str();
}

}  // namespace gateway
