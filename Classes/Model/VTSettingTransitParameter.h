// User-defaults keys of the application core.
#pragma once

struct VTSettingTransitParameter {
  // Route-search settings: a dictionary from a route-engine code to its text.
  static constexpr const char* kKey = "VTSettingTransitParameter";
  // Codes of the settings that are not sent as they are: route advice on
  // ("1") or off, and the use of planes, the Shinkansen and paid expresses.
  static constexpr const char* kAdvice = "_SG_SA";
  static constexpr const char* kUseAir = "_TU_AIR";
  static constexpr const char* kUseShinkansen = "_TU_SIN";
  static constexpr const char* kUseExpress = "_TU_EXP";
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
