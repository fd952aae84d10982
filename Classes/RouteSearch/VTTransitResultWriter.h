// The one path by which a shown route result reaches the disk: its entry in
// the result history and the last-result file ("LastTransitResult.dat").
//
// A reply's writes wait until the run loop's turn after its first frame, so
// that archiving a large document does not hold up the pages; they land in
// the order asked. Nothing waiting is lost: leaving for the background,
// ending the process, reading the last result back and the manager's own end
// (a relaunch) write first what is still waiting.
#pragma once

#include <deque>
#include <functional>

#include "Base/RunLoop.h"
#include "Base/Value.h"

class VTTransitResultWriter {
 public:
  // How long a write waits at least: past the frame that shows the reply.
  static constexpr double kDelay = 1.0 / 30;

  static VTTransitResultWriter& sharedManager();
  // The manager when one lives (the app's end writes through it, makes none).
  static VTTransitResultWriter* existing();
  ~VTTransitResultWriter();

  // Queues a write (a history entry, the last result) behind those waiting.
  // A write that reads a screen's state reads it when it runs, so a later
  // choice (a charge, the page shown) goes with it; a screen that ends first
  // calls flush().
  void schedule(std::function<void()> write);
  // Writes the last-result file now (the writes queued here call it).
  static bool writeLastResult(const base::Value& archive);
  // Writes everything waiting, in order, now.
  void flush();
  bool hasPending() const { return !pending_.empty(); }

  // The last result as written (what waits is written first).
  base::Value readLastResult();

 private:
  std::deque<std::function<void()>> pending_;
  base::RunLoop::TaskId timer_ = 0;
};
