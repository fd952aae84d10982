// VTRouteTrainTimetableRequest: the one-train timetable request of a route
// leg ("101"): every pair of the route search the result screen last sent,
// with the route's train key, the leg's timetable link and the function code.
#pragma once

#include <string>

#include "Base/Value.h"

struct VTRouteTrainTimetableRequest {
  static constexpr const char* kTimetableLink = "TX";  // "00000000", the leg's key, "0000000F000F"
  static constexpr const char* kFunctionCode = "101";

  // A copy of `searchParams` (nothing removed) with FT the route's
  // previous/next key, TX the leg's link key in its frame and FC "101".
  static base::Value make(const base::Value& searchParams, const std::string& prevNextKey, const std::string& linkKey);
  // The TX text of a leg's link key.
  static std::string timetableLink(const std::string& linkKey);
};
