/*
 * Lists the scheduled transit alarms in one multiline label, filled again at each appearance, and
 * with none to list shows an alert whose button pops the screen.
 */
#include "Personal/VTTransitAlarmViewControllerStandIn.h"

#include "Reminder/VTTransitAlarmNotification.h"
#include "Services/LocalNotification.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "View/VTStyle.h"

VTTransitAlarmViewControllerStandIn::VTTransitAlarmViewControllerStandIn() { setTitle("乗換アラーム"); }

void VTTransitAlarmViewControllerStandIn::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  listLabel_ = VTStyle::multilineLabel(ui::Rect(16, 16, 288, 400), VTFont::hiraKaku(14), VTColor::text());
  root->addSubview(listLabel_);
  setView(root);
}

void VTTransitAlarmViewControllerStandIn::viewDidAppear(bool) {
  std::string text;
  // The scheduler holds the app's other local notifications too, so each is tested by its value
  // form and the rest are skipped.
  for (const auto& alarm : svc::NotificationScheduler::sharedManager().scheduledLocalNotifications()) {
    if (!VTTransitAlarmNotification::isTransitAlarm(alarm.toValue())) continue;
    text += alarm.alertBody() + "\n";
  }
  listLabel_->setText(text);
  if (text.empty()) ui::AlertView::make("", "登録されているアラームはありません。", this, "OK")->show();
}

void VTTransitAlarmViewControllerStandIn::clickedButtonAtIndex(ui::AlertView&, int) {
  // Without a navigation controller there is no stack to pop, and the tap changes nothing here.
  if (ui::NavigationController* stack = navigationController()) stack->popViewController(true);
}
