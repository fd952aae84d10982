// A developer's screen for trying local notifications: each of its buttons
// sets the app's icon badge to the number its title reads and schedules the
// departure notice that many seconds from now, so the banner, the sound,
// the action and the badge can be watched on the device. Nothing in the app
// leads here; the route-search input opens it with pushTestNotification.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTTransitNotficationController : public ui::ViewController {
 public:
  static constexpr const char* kNibName = "VTTransitNotficationController";
  static constexpr const char* kAlertBody = "まもなく出発の時間です。";
  static constexpr const char* kAlertAction = "起動";
  // The delays offered, in seconds: each button's title.
  static const std::vector<int>& delays();

  void loadView() override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  // A setting button: the badge and a notice after the seconds its title reads.
  void pushSettingButton(ui::Button& sender);
  void pushCloseButton();

  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  ui::BarButtonItem* closeButton() const { return closeButton_.get(); }
  const std::vector<std::shared_ptr<ui::Button>>& settingButtons() const { return settingButtons_; }

 private:
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::BarButtonItem> closeButton_;
  std::vector<std::shared_ptr<ui::Button>> settingButtons_;
  base::WeakPtrFactory<VTTransitNotficationController> weakFactory_{this};
};
