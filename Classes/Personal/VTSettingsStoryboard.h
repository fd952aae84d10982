// The layout files of personal data and settings, found by name: the
// storyboard "VTSettings" (the settings tab's stack: the menu and the
// screens it pushes, with the segues between them) and the nibs of the
// screens other subsystems open. Registered when the app launches, before
// any screen asks for one.
#pragma once

struct VTSettingsStoryboard {
  static constexpr const char* kName = "VTSettings";
  // Scenes.
  static constexpr const char* kNavigation = "settingsNavigation";  // the first screen: the menu's stack
  static constexpr const char* kTop = "settingsTop";
  static constexpr const char* kTransitSetting = "transitSetting";
  static constexpr const char* kAccountTop = "accountTop";
  static constexpr const char* kAccountDetail = "accountDetail";
  static constexpr const char* kEtcSetting = "etcSetting";
  static constexpr const char* kCommuterSetting = "commuterSetting";
  static constexpr const char* kGuide = "guide";
  static constexpr const char* kInformation = "information";
  static constexpr const char* kInfoDetail = "infoDetail";
  static constexpr const char* kAbout = "about";
  // Segues.
  static constexpr const char* kToSettingSegue = "ToSetting";
  static constexpr const char* kToAccountDetailSegue = "toAccountDetail";

  static void registerLayouts();
};
