/*
 * Sends a function code to the search or timetable function that builds its reply, and keeps one
 * engine per timetable path for the whole process. The overload without a time fills in the
 * present moment and calls the other.
 */
#include "Engine.h"

#include <map>
#include <mutex>

#include "Buses.h"
#include "RouteSearch.h"
#include "Timetables.h"

namespace gateway::engine {

Engine::Engine(std::shared_ptr<const Network> network) : planner_(std::move(network)) {}

std::shared_ptr<const Engine> Engine::shared(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Engine>> engines;
  // Held while the network loads, so two callers cannot build the same engine twice. A failed load
  // leaves the slot empty and the next call tries again.
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = engines[path];
  if (!slot) {
    if (auto network = Network::shared(path)) slot = std::make_shared<const Engine>(network);
  }
  return slot;
}

std::optional<std::string> Engine::answer(const std::string& fc, const Params& params) const {
  return answer(fc, params, localNow());
}

std::optional<std::string> Engine::answer(const std::string& fc, const Params& params, const LocalTime& now) const {
  const Network& n = network();
  if (fc == "100" || fc == "200") {
    // Both codes share routeSearch, so a copy of the parameters carries the code under "FC",
    // replacing any value sent there.
    Params p = params;
    p["FC"] = fc;
    return routeSearch(planner_, p);
  }
  if (fc == "101") return legTimetable(n, params);
  if (fc == "300") return stationTimetable(n, params, now);
  if (fc == "301") return stationDirections(n, params);
  if (fc == "315") return oneTrain(n, params);
  if (fc == "500") return busTimetable(n, params);
  if (fc == "501") return busDirections(n, params);
  if (fc == "515") return oneBus(n, params);
  if (fc == "502") return busStopSearch(n, params);
  return std::nullopt;
}

}  // namespace gateway::engine
