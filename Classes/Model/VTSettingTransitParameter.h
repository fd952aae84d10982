// User-defaults keys of the application core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct VTSettingTransitParameter {
  // Route-search settings: a dictionary from a route-engine code to its text.
  static constexpr const char* kKey = "VTSettingTransitParameter";

  // The codes the route-search settings write. Those starting with "_" are
  // not sent as they are: the request builds TU from the means of transport
  // and SG / SA from the advice switch.
  static constexpr const char* kChangeAtVia = "CV";     // "1" change trains at via stations
  static constexpr const char* kSortOrder = "RP";       // "0" time, "1" fare, "2" transfers
  static constexpr const char* kUseAir = "_TU_AIR";     // "1" planes may be used
  static constexpr const char* kUseShinkansen = "_TU_SIN";
  static constexpr const char* kUseExpress = "_TU_EXP";  // paid expresses
  static constexpr const char* kShortExpress = "EP";    // "1" Shinkansen / expresses over short distances
  static constexpr const char* kWalkingSpeed = "TP";    // "2" brisk, "0" normal, "1" slow, "4" slower
  static constexpr const char* kAirline = "AIR";        // "0" any, "1" JAL, "2" ANA, "4" others
  static constexpr const char* kSeatPreference = "DC";  // "0" unreserved, "1" reserved, "2" green car
  static constexpr const char* kRouteCount = "PN";      // "3", "5" or "10" routes
  static constexpr const char* kAdvice = "_SG_SA";      // "1" route advice shown

  // What a code counts as while nothing is stored for it; the settings page
  // and the request read the same value.
  static std::optional<std::string> defaultValue(std::string_view code) {
    if (code == kChangeAtVia || code == kUseAir || code == kUseShinkansen || code == kUseExpress || code == kAdvice) {
      return "1";
    }
    if (code == kShortExpress || code == kWalkingSpeed || code == kAirline || code == kSeatPreference ||
        code == kSortOrder) {
      return "0";
    }
    if (code == kRouteCount) return "5";
    return std::nullopt;
  }
};

struct VTMyDataKeys {
  static constexpr const char* kStationHistory = "VTMyDataStationHistory";
  static constexpr const char* kStationBookmark = "VTMyDataStationBookmark";
  static constexpr const char* kBusstopHistory = "VTMyDataBusstopHistory";
  static constexpr const char* kBusstopBookmark = "VTMyDataBusstopBookmark";
  static constexpr const char* kTrafficBookmark = "VTMyDataTrafficBookMark";
  static constexpr const char* kTransitStartAndList = "VTSettingTransitStartAndList";
  static constexpr const char* kShowTimeViewFirst = "VTSettingShowTimeViewFirst";
  static constexpr const char* kInputStationWithNotKeyboard = "VTSettingInputStationWithNotKeyboard";
  static constexpr const char* kIgnoreOrientationLock = "VTSettingIgnoreOrientationLock";
  static constexpr const char* kShowChangeAndSectionTime = "VTSettingShowChangeAndSectionTime";
  static constexpr const char* kIsShowFareIc = "VTSettingIsShowFareIc";
  static constexpr const char* kCommuterKey = "VTMyDataCommuterKey";
  static constexpr const char* kCommuterLabel = "VTMyDataCommuterLabel";
  static constexpr const char* kCommuterOption = "VTMyDataCommuterOption";
  static constexpr const char* kTwitterAccount = "VTMyDataTwitterAccount";
  static constexpr const char* kFirstApplicationLaunched = "FirstApplicationLaunched";
  static constexpr const char* kGuideFunctionTransit = "VTGuideFunctionTransit";
  static constexpr const char* kGuideFunctionTimetable = "VTGuideFunctionTimetable";
  static constexpr const char* kGuideFunctionBusTimetable = "VTGuideFunctionBusTimetable";
  static constexpr const char* kGuideFunctionTraffic = "VTGuideFunctionTraffic";
  static constexpr const char* kResumeKey = "VTResumeKey";
};
