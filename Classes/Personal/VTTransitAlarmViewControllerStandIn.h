// STAND-IN for the transfer-alarm list of reminders (the first screen of the
// storyboard "VTTransitAlarmView"), until it lands: titled "乗換アラーム", it
// lists the alarms that are set by their texts, and with none set it says
// "登録されているアラームはありません。" and returns to the previous screen.
// The real list registers the storyboard itself; then delete this pair and
// its registration in VTSettingsStoryboard.cpp.
#pragma once

#include <memory>

#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

// The alert lies over the whole window while the screen waits on its stack,
// so the screen outlives it.
class VTTransitAlarmViewControllerStandIn : public ui::ViewController, public ui::AlertViewDelegate {
 public:
  static constexpr const char* kStoryboardName = "VTTransitAlarmView";
  static constexpr const char* kSceneIdentifier = "transitAlarm";

  VTTransitAlarmViewControllerStandIn();
  void loadView() override;
  void viewDidAppear(bool animated) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  std::shared_ptr<ui::Label> listLabel_;
};
