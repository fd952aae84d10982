#include "FinishRequests.h"

#include "Base/Http.h"
#include "Base/RunLoop.h"

namespace tests {

void finishRequests() {
  base::RunLoop& loop = base::RunLoop::main();
  if (!loop.isLoopThread()) return;
  // Each round ends the head of every queue; bounded, for a requester that
  // would start a new request for each one cancelled.
  for (int round = 0; round < 64; ++round) {
    const std::size_t cancelled = base::http::cancelAll();
    loop.waitForBackgroundWork(10);
    loop.drain();
    if (cancelled == 0 && base::http::inFlightCount() == 0 && loop.backgroundWorkCount() == 0) return;
  }
}

}  // namespace tests
