// The first-run guide flags (user defaults, booleans): each tab's top screen
// shows its guide while its flag is on and then clears it.
#pragma once

struct VTGuideFunction {
  static constexpr const char* kTransit = "VTGuideFunctionTransit";
  static constexpr const char* kTimetable = "VTGuideFunctionTimetable";
  static constexpr const char* kBusTimetable = "VTGuideFunctionBusTimetable";
  static constexpr const char* kTraffic = "VTGuideFunctionTraffic";
};
