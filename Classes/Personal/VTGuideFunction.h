// The operation guides of the four search and status tabs. Each has a key,
// which is also its first-run flag in user defaults (each tab's top screen
// shows its guide while its flag is on and then clears it), its tab, its
// section of the property list GuideInfo, the number of its pictures
// ("guide_FF_PP") and its row in the guide list.
#pragma once

#include <array>
#include <string_view>

struct VTGuideFunction {
  static constexpr const char* kTransit = "VTGuideFunctionTransit";
  static constexpr const char* kTimetable = "VTGuideFunctionTimetable";
  static constexpr const char* kBusTimetable = "VTGuideFunctionBusTimetable";
  static constexpr const char* kTraffic = "VTGuideFunctionTraffic";

  struct Guide {
    const char* key;
    int tab;
    const char* section;
    int picture;
    const char* rowText;
  };
  static constexpr std::array<Guide, 4> kGuides = {{
      {kTransit, 0, "Transit", 1, "乗換案内"},
      {kTimetable, 1, "Timetable", 2, "電車時刻表"},
      {kBusTimetable, 2, "BusTimetable", 3, "バス時刻表"},
      {kTraffic, 3, "Traffic", 4, "運行情報"},
  }};

  // The guide of a key; null for any other text.
  static const Guide* guideForKey(std::string_view key) {
    for (const Guide& guide : kGuides) {
      if (key == guide.key) return &guide;
    }
    return nullptr;
  }
};
