// The local gateway under a crowd, on 127.0.0.1 only: how long a normal
// client waits for the FAQ page (one request per connection, as the app's
// web view asks) while other clients
//   - none: the gateway to itself;
//   - idle: 1,000 connections that send nothing;
//   - drip: 1,000 connections that send a request a byte every 0.4 s;
//   - busy: 8 clients sending route searches back to back;
//   - all: the three crowds at once.
// A crowd connection the gateway drops (at its request deadline) is opened
// again at once, so the crowd stays whole. Reported: p50 and p99 (and the
// slowest) of the normal client's answers, in milliseconds.
// Goal: p99 under 100 ms with 1,000 idle or dripping connections open.
// Bounded: each case asks a fixed number of pages and ends its crowd.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Base/Log.h"
#include "LocalGateway.h"

namespace {

using Clock = std::chrono::steady_clock;

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One whole request on its own connection; the answer's first bytes, or ""
// when none came within the guard.
std::string exchange(int port, const std::string& request) {
  const int fd = connectTo(port);
  if (fd < 0) return {};
  timeval guard{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buf[16384];
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return answer;
}

// Connections that hold the gateway without finishing a request: idle ones
// send nothing, dripping ones a byte of an endless head every 0.4 s.
class SlowCrowd {
 public:
  SlowCrowd(int port, int count, bool drip) : port_(port), drip_(drip), fds_(static_cast<std::size_t>(count), -1) {
    for (auto& fd : fds_) fd = connectTo(port_);
    thread_ = std::thread([this] { run(); });
  }
  ~SlowCrowd() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  int reopened() const { return reopened_; }

 private:
  void run() {
    static const std::string head = "GET /ios/info/faq.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
    std::vector<std::size_t> sent(fds_.size(), 0);
    auto nextDrip = Clock::now();
    while (!stop_) {
      // Dropped ones come back at once.
      std::vector<pollfd> events;
      for (int fd : fds_) events.push_back({fd, POLLRDHUP, 0});
      ::poll(events.data(), events.size(), 20);
      for (std::size_t i = 0; i < fds_.size(); ++i) {
        if (fds_[i] >= 0 && !(events[i].revents & (POLLRDHUP | POLLHUP | POLLERR))) continue;
        if (fds_[i] >= 0) ::close(fds_[i]);
        fds_[i] = connectTo(port_);
        sent[i] = 0;
        ++reopened_;
      }
      if (drip_ && Clock::now() >= nextDrip) {
        nextDrip += std::chrono::milliseconds(400);
        for (std::size_t i = 0; i < fds_.size(); ++i) {
          const char byte = sent[i] < head.size() ? head[sent[i]] : 'a';
          if (fds_[i] >= 0 && ::send(fds_[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++sent[i];
        }
      }
    }
  }

  int port_;
  bool drip_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::thread thread_;
};

// Clients that send route searches as fast as they are answered.
class BusyCrowd {
 public:
  BusyCrowd(gateway::LocalGateway& gw, int count) {
    const std::string request = "GET " + std::string(gateway::LocalGateway::kFramePath) +
                                "?LKEY=" + gw.expectedCheckValue() +
                                "&FC=100&SF=20001&ST=20015&DT=20250602&TM=0900&SR=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < count; ++i) {
      threads_.emplace_back([this, request, port = gw.port()] {
        while (!stop_) {
          if (exchange(port, request).compare(0, 15, "HTTP/1.1 200 OK") == 0) ++answered_;
        }
      });
    }
  }
  ~BusyCrowd() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  int answered() const { return answered_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::vector<std::thread> threads_;
};

enum Crowd { kNone, kIdle, kDrip, kBusy, kAll };

void BM_NormalClientUnderCrowd(benchmark::State& state) {
  // Each connection is a descriptor here and one in the gateway.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  base::Log::setEnabled(false);

  gateway::LocalGateway gw;
  if (!gw.start()) {
    state.SkipWithError("the gateway does not start");
    return;
  }
  const auto crowd = static_cast<Crowd>(state.range(0));
  const int slow = static_cast<int>(state.range(1));
  std::unique_ptr<SlowCrowd> idle, drip;
  std::unique_ptr<BusyCrowd> busy;
  if (crowd == kIdle || crowd == kAll) idle = std::make_unique<SlowCrowd>(gw.port(), slow, false);
  if (crowd == kDrip || crowd == kAll) drip = std::make_unique<SlowCrowd>(gw.port(), slow, true);
  if (crowd == kBusy || crowd == kAll) busy = std::make_unique<BusyCrowd>(gw, 8);
  // Let the crowd settle in (and the drip start) before measuring.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  const std::string page = "GET /ios/info/faq.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::vector<double> waits;
  int failed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string answer = exchange(gw.port(), page);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (answer.compare(0, 15, "HTTP/1.1 200 OK") != 0) ++failed;
    waits.push_back(seconds * 1000);
    state.SetIterationTime(seconds);
    // A page every 5 ms, as a person's taps come, not back to back.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::sort(waits.begin(), waits.end());
  auto at = [&](double q) { return waits[std::min(waits.size() - 1, static_cast<std::size_t>(q * waits.size()))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = waits.back();
  state.counters["failed"] = failed;
  if (idle) state.counters["idle_reopened"] = idle->reopened();
  if (drip) state.counters["drip_reopened"] = drip->reopened();
  if (busy) state.counters["busy_answered"] = busy->answered();
  idle.reset();
  drip.reset();
  busy.reset();
}

BENCHMARK(BM_NormalClientUnderCrowd)
    ->ArgNames({"crowd", "slow"})
    ->Args({kNone, 0})
    ->Args({kIdle, 1000})
    ->Args({kDrip, 1000})
    ->Args({kBusy, 0})
    ->Args({kAll, 1000})
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
