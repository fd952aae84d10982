// Any bytes as a request to the local gateway: the request line, the
// headers, the query and the form body are read by the server's parser
// under its limits and handed to the routes and the engine. Nothing crashes
// or hangs, every request is answered with an HTTP status line, and the
// gateway still answers a plain request afterwards.
//
// Each request is answered in-process (the server's own reading and
// answering of a connection's bytes, without the socket), which costs a
// fraction of a loopback connection and its hand-offs between threads;
// every 64th also goes over loopback as a client sends it, so the server's
// connections are fuzzed too and checked to be let go of.
//
// The input is "METHOD TARGET", a line break, header lines, an empty line
// and the body. The request is sent whole, its length given, so that the
// server never waits for more (a client that stops sending is dropped after
// the read time-out, a case of its own in the gateway's tests). The check
// value of the request frame changes with the day: the text "@LKEY@" in the
// input stands for today's, so the fuzzer reaches the function codes behind
// the check.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FuzzCheck.h"
#include "Base/Log.h"
#include "Base/Text.h"
#include "LocalGateway.h"

namespace {

gateway::LocalGateway& theGateway() {
  static gateway::LocalGateway* g = [] {
    base::Log::setEnabled(false);
    auto* made = new gateway::LocalGateway();
    if (!made->start()) std::abort();
    return made;
  }();
  return *g;
}

// Sends the bytes and answers what came back until the server closed the
// connection (it serves one request per connection).
std::string exchange(int port, std::string_view request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  check(fd >= 0, "a socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  check(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "the gateway accepts");
  // A handler that hangs shows as libFuzzer's time-out, not as a stuck read here.
  timeval wait{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close on a bad head before reading it all
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buf[16384];
  for (;;) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    answer.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return answer;
}

// Until the server has let go of the connection: what it held for the run
// is freed within the run, so that libFuzzer does not take the server's
// late frees for a leak and search the whole heap for it after every input.
void settle(const gateway::LocalGateway& g) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (g.openConnectionsForTesting() > 0) {
    check(std::chrono::steady_clock::now() < until, "the gateway lets go of an answered connection");
    std::this_thread::yield();
  }
}

bool isStatusLine(const std::string& answer) {
  if (answer.size() < 13 || answer.compare(0, 9, "HTTP/1.1 ") != 0) return false;
  for (std::size_t i = 9; i < 12; ++i) {
    if (answer[i] < '0' || answer[i] > '9') return false;
  }
  return answer[12] == ' ';
}

// The input's parts as an HTTP/1.1 request with its length. The input's own
// length and transfer coding are left out: they could make the server wait
// for bytes that never come.
std::string wholeRequest(std::string_view input) {
  const std::size_t lineEnd = input.find('\n');
  std::string out(input.substr(0, lineEnd));
  out += " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) break;
    const std::string_view name = line.substr(0, line.find(':'));
    if (base::text::equalsIgnoringCase(name, "Content-Length") ||
        base::text::equalsIgnoringCase(name, "Transfer-Encoding"))
      continue;
    out.append(line);
    out += "\r\n";
  }
  out += "Content-Length: " + std::to_string(rest.size()) + "\r\n\r\n";
  out.append(rest);
  return out;
}

}  // namespace

// Two of libFuzzer's defaults cost most of each run here, and are set off
// before the caller's flags (which win):
// - The gateway keeps what some requests leave (reports, likes, nonces,
//   counts) and its threads free their buffers on their own time, so many
//   runs end with more allocated than freed though nothing leaked; libFuzzer
//   would search the whole heap for a leak after each of them. Leaks are
//   looked for once, when the process ends (LeakSanitizer).
// - Each run touches tens of thousands of features (the server, the routes,
//   the engine), and the entropic schedule's bookkeeping of each feature
//   took half the time; without it a run is nearly four times cheaper and
//   reaches more in the same time.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gateway::LocalGateway& g = theGateway();
  std::string request(reinterpret_cast<const char*>(data), size);
  static const std::string kPlaceholder = "@LKEY@";
  // The day's check value, worked out again once a second rather than for
  // every input (a date format and a digest; only midnight changes it).
  static std::string lkey;
  static std::chrono::steady_clock::time_point lkeyAt;
  if (const auto now = std::chrono::steady_clock::now(); lkey.empty() || now - lkeyAt >= std::chrono::seconds(1)) {
    lkey = g.expectedCheckValue();
    lkeyAt = now;
  }
  for (std::size_t at = request.find(kPlaceholder); at != std::string::npos;
       at = request.find(kPlaceholder, at + lkey.size()))
    request.replace(at, kPlaceholder.size(), lkey);

  const std::string whole = wholeRequest(request);
  const std::string answer = g.answerBytesForTesting(whole);
  if (!isStatusLine(answer)) std::fprintf(stderr, "answered: %.200s\n", answer.c_str());
  check(isStatusLine(answer), "a whole request is answered, with a status line first");

  // Now and then: the same request over loopback, and then a plain request
  // is still answered, so no request left the server stuck or its workers
  // taken.
  static unsigned runs = 0;
  if (++runs % 64 == 0) {
    const std::string sent = exchange(g.port(), whole);
    settle(g);
    check(isStatusLine(sent), "a whole request sent over loopback is answered, with a status line first");
    const std::string probe = exchange(g.port(), "GET /no/such/path HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    check(probe.compare(0, 13, "HTTP/1.1 404 ") == 0, "the gateway still answers");
    settle(g);
  }
  return 0;
}
