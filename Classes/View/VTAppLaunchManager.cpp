/*
 * Hands a route over as a URL and falls back to an alert when openURL returns false. The manager
 * makes itself the alert's delegate, so the user's choice comes back to clickedButtonAtIndex,
 * which opens the store page.
 */
#include "View/VTAppLaunchManager.h"

#include "Base/SharedManager.h"
#include "BuildSettings.h"
#include "Common/KeyValueString.h"
#include "Services/URLOpener.h"
#include "UI/Application.h"
#include "UI/Window.h"

VTAppLaunchManager& VTAppLaunchManager::sharedManager() {
  return base::sharedManager<VTAppLaunchManager>([] { return new VTAppLaunchManager(); });
}

std::string VTAppLaunchManager::storeURL() { return build::kNaviStoreURL; }

std::string VTAppLaunchManager::launchURL(const base::Value& route) {
  return std::string(kScheme) + ":/?" + keyValueStringURLEncoding(route);
}

void VTAppLaunchManager::launchMapFanApp(const base::Value& route) {
  if (svc::URLOpener::sharedManager().openURL(launchURL(route))) return;
  alert_ = ui::AlertView::make(kAlertTitle, kAlertMessage, this, "閉じる", {"AppStore"});
  alert_->show();
}

void VTAppLaunchManager::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Index 1 is the AppStore choice, and the title test keeps the second button of some other alert
  // from opening the store.
  if (alert.title() == kAlertTitle && buttonIndex == 1) svc::URLOpener::sharedManager().openURL(storeURL());
}

bool isShowAlert(const ui::Application& application) {
  // Looks one level deep: an alert nested inside another subview is not found.
  for (ui::Window* window : application.windows()) {
    for (const auto& sub : window->subviews()) {
      if (dynamic_cast<ui::AlertView*>(sub.get())) return true;
    }
  }
  return false;
}
