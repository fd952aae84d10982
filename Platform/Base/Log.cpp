/*
 * Collects a log line piece by piece and hands the finished text, with a time prefix, to one
 * process-wide sink. Log::debug() settles on or off when it makes the Line, and the Line's
 * destructor passes the text to write, which checks the switch again. The switch is a lone atomic,
 * while the sink pointer is guarded by gSinkLock.
 */
#include "Base/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace base {

namespace {

// -1: not set by the program, follow VELORA_LOG; otherwise 0 or 1.
std::atomic<int> gEnabled{-1};
std::mutex gSinkLock;
void (*gSink)(const std::string&) = nullptr;

void writeToStderr(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// "HH:MM:SS.mmm " in local time.
std::string timePrefix() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d ", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Secret&) { return os << "<secret>"; }

bool Log::enabled() {
  int state = gEnabled.load(std::memory_order_relaxed);
  if (state >= 0) return state == 1;
  const char* env = std::getenv("VELORA_LOG");
  return env && std::strcmp(env, "1") == 0;
}

void Log::setEnabled(bool on) { gEnabled.store(on ? 1 : 0, std::memory_order_relaxed); }

void Log::resetEnabled() { gEnabled.store(-1, std::memory_order_relaxed); }

void Log::setSink(void (*sink)(const std::string& line)) {
  std::lock_guard<std::mutex> lock(gSinkLock);
  gSink = sink;
}

void Log::write(const std::string& line) {
  if (!enabled()) return;
  std::string full = timePrefix() + line;
  // The sink runs with gSinkLock held, so lines from several threads come out one at a time. A
  // sink must not log or call setSink itself, as the mutex is not recursive.
  std::lock_guard<std::mutex> lock(gSinkLock);
  (gSink ? gSink : writeToStderr)(full);
}

Log::Line::~Line() {
  if (on_) write(os_.str());
}

}  // namespace base
