/*
 * Hands a route to another application by opening a URL that carries it as the query. When the URL
 * does not open, an alert offers the store page, and its second button comes back through
 * clickedButtonAtIndex to open that page.
 */
#include "Application/VTAppLaunchManager.h"

#include <mutex>

#include "BuildSettings.h"
#include "Common/KeyValueString.h"
#include "Services/URLOpener.h"
#include "UI/Application.h"
#include "UI/Window.h"

VTAppLaunchManager& VTAppLaunchManager::sharedManager() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Allocated once and not deleted, so the reference handed out stays good until the process ends.
  static VTAppLaunchManager* manager = new VTAppLaunchManager();
  return *manager;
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
  if (alert.title() == kAlertTitle && buttonIndex == 1) svc::URLOpener::sharedManager().openURL(storeURL());
}

bool isShowAlert(const ui::Application& application) {
  for (ui::Window* window : application.windows()) {
    for (const auto& sub : window->subviews()) {
      // Looks only at the direct subviews of each window, not deeper in the tree.
      if (dynamic_cast<ui::AlertView*>(sub.get())) return true;
    }
  }
  return false;
}
