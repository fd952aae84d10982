/*
 * Queues closures that write a result and runs them in order from one main run loop task, or
 * sooner when flush() is called. The destructor and readLastResult() both flush first.
 */
#include "RouteSearch/VTTransitResultWriter.h"

#include <utility>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/SharedManager.h"
#include "Model/VTTransitResultArchive.h"

namespace {

std::string lastResultPath() {
  return base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kLastResultFile);
}

}  // namespace

VTTransitResultWriter& VTTransitResultWriter::sharedManager() {
  return base::sharedManager<VTTransitResultWriter>([] { return new VTTransitResultWriter(); });
}

VTTransitResultWriter* VTTransitResultWriter::existing() {
  return base::existingSharedManager<VTTransitResultWriter>().get();
}

VTTransitResultWriter::~VTTransitResultWriter() { flush(); }

void VTTransitResultWriter::schedule(std::function<void()> write) {
  pending_.push_back(std::move(write));
  // Writes asked for while a task is scheduled share it, so a later request does not push an
  // earlier one further back.
  if (timer_ && base::RunLoop::main().isScheduled(timer_)) return;
  timer_ = base::RunLoop::main().callAfter(kDelay, [this] {
    // Zeroed before flush(), which would otherwise cancel the task now running.
    timer_ = 0;
    flush();
  });
}

bool VTTransitResultWriter::writeLastResult(const base::Value& archive) {
  base::files::createDirectories(base::Paths::documents());
  if (base::archive::writeFile(lastResultPath(), archive)) return true;
  base::Log::debug() << "the last route result was not saved";
  return false;
}

void VTTransitResultWriter::flush() {
  if (timer_) base::RunLoop::main().cancel(timer_);
  timer_ = 0;
  // A write may ask for another (none does today); those run in this turn too.
  while (!pending_.empty()) {
    // The closure leaves the queue before it runs, so one that calls schedule() or flush() itself
    // is not run twice.
    std::function<void()> write = std::move(pending_.front());
    pending_.pop_front();
    write();
  }
}

base::Value VTTransitResultWriter::readLastResult() {
  flush();
  return base::archive::readFile(lastResultPath());
}
