/*
 * Tells whether the caller is on the main run loop's thread, and aborts the process on a failed
 * check after writing place and reason to stderr.
 */
#include "Base/Check.h"

#include <cstdio>
#include <cstdlib>

#include "Base/RunLoop.h"

namespace base {

bool isMainThread() { return RunLoop::main().isLoopThread(); }

namespace internal {

CheckFailure::CheckFailure(const char* file, int line, const char* condition)
    : file_(file), line_(line), condition_(condition) {}

// Runs when the checking statement ends, by which time the streamed message is in os_.
CheckFailure::~CheckFailure() {
  const std::string message = os_.str();
  std::fprintf(stderr, "%s:%d: check failed: %s%s%s\n", file_, line_, condition_, message.empty() ? "" : ": ",
               message.c_str());
  std::fflush(stderr);
  std::abort();
}

void notReached(const char* file, int line) {
  std::fprintf(stderr, "%s:%d: reached code that cannot be reached\n", file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace internal
}  // namespace base
