// Train timetables: the lines and directions of a station ("301"), the
// timetable of one line and direction at a station ("300"), the stops of one
// train ("315") and the one-train timetable of a route leg beside the trains
// around it ("101").
#pragma once

#include <string>

#include "Documents.h"
#include "Network.h"

namespace gateway::engine {

std::string stationDirections(const Network& network, const Params& params);  // 301
// 300; `now` is the moment of the request (see Engine::answer).
std::string stationTimetable(const Network& network, const Params& params, const LocalTime& now);
std::string oneTrain(const Network& network, const Params& params);           // 315
std::string legTimetable(const Network& network, const Params& params);       // 101

// The code of a line's direction in "301" and "300": the line id then 0 or 1.
std::string directionCode(const Line& line, int direction);

}  // namespace gateway::engine
