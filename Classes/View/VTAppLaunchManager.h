// Hands a route to the car-navigation application by its URL scheme, or
// offers its store page when it is not installed.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "UI/AlertView.h"

namespace ui {
class Application;
}

class VTAppLaunchManager : public ui::AlertViewDelegate {
 public:
  static constexpr const char* kScheme = "mapfanplus";
  static constexpr const char* kAlertTitle = "MapFan+";
  static constexpr const char* kAlertMessage = "MapFan+がインストールされていません。AppStoreよりインストールしてください。";

  static VTAppLaunchManager& sharedManager();

  // The hand-over {TYPE, RC, BGN, EDN, BG, ED} as "mapfanplus:/?" and the
  // pairs in case-insensitive key order with escaped values.
  static std::string launchURL(const base::Value& route);
  void launchMapFanApp(const base::Value& route);
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // The store page's address (a build setting).
  static std::string storeURL();

 private:
  VTAppLaunchManager() = default;
  std::shared_ptr<ui::AlertView> alert_;
};

// Whether any window of the application shows an alert among its direct subviews.
bool isShowAlert(const ui::Application& application);
