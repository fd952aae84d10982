// The route and timetable engine of the local gateway: answers the route,
// timetable and bus function codes from the compiled timetable.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Documents.h"
#include "Network.h"
#include "Raptor.h"

namespace gateway::engine {

class Engine {
 public:
  explicit Engine(std::shared_ptr<const Network> network);

  // The engine over a compiled timetable, made once per process and path;
  // nullptr when the timetable cannot be read.
  static std::shared_ptr<const Engine> shared(const std::string& path);

  // Function codes answered in the gateway's request frame.
  static constexpr const char* kFunctionCodes[] = {"100", "200", "101", "300", "301", "315", "500", "501", "515"};

  // The reply document of a function code (the bus-stop search "502" answers
  // a bare array); nothing for a code the engine does not answer. `now` is
  // the moment of the request as the gateway's clock reads it (the wall
  // clock when not given): a station timetable asked for before 03:00 is
  // dated from the service day that is still running.
  std::optional<std::string> answer(const std::string& functionCode, const Params& params) const;
  std::optional<std::string> answer(const std::string& functionCode, const Params& params, const LocalTime& now) const;

  const Network& network() const { return planner_.network(); }
  const Planner& planner() const { return planner_; }

 private:
  Planner planner_;
};

}  // namespace gateway::engine
