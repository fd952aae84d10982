/*
 * Builds a screen with a close button and one button for each offered delay, and schedules a local
 * notification when a delay is pressed. The button's title is what carries the delay: loadView
 * writes the number there and pushSettingButton reads it back, so a title has to begin with its
 * seconds.
 */
#include "RouteSearch/VTTransitNotficationController.h"

#include "Base/Calendar.h"
#include "Base/Date.h"
#include "Base/Value.h"
#include "Services/LocalNotification.h"
#include "UI/View.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {
constexpr double kButtonX = 20;
constexpr double kButtonWidth = 280;
constexpr double kButtonHeight = 44;
constexpr double kButtonStep = 56;
}  // namespace

const std::vector<int>& VTTransitNotficationController::delays() {
  static const std::vector<int> seconds{5, 10, 30, 60};
  return seconds;
}

void VTTransitNotficationController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTColor::groupedBackground());
  const double width = root->bounds().width();
  navigationBar_ = VTStyle::navigationBar(width, "通知テスト");
  closeButton_ = VTStyle::barButton(
      "閉じる", base::bindWeak(weakFactory_.weakPtr(), [this](ui::BarButtonItem&) { pushCloseButton(); }));
  navigationBar_->topItem()->setLeftBarButtonItem(closeButton_);
  root->addSubview(navigationBar_);

  // The heading starts 20 below the navigation bar and the first button 30 below that. Steps of 56
  // leave a gap of 12 between buttons 44 high.
  double y = 20 + ui::NavigationBar::kHeight + 20;
  auto heading = VTStyle::label({kButtonX, y, kButtonWidth, 20}, VTFont::bold(14), VTColor::text());
  heading->setText("通知までの秒数");
  root->addSubview(heading);
  y += 30;
  for (int seconds : delays()) {
    auto button = VTStyle::textButton({kButtonX, y, kButtonWidth, kButtonHeight}, std::to_string(seconds));
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(),
                                     [this](ui::Control& sender) { pushSettingButton(static_cast<ui::Button&>(sender)); }),
                      ui::ControlEventTouchUpInside);
    root->addSubview(button);
    settingButtons_.push_back(button);
    y += kButtonStep;
  }
  setView(root);
}

void VTTransitNotficationController::pushSettingButton(ui::Button& sender) {
  // The title's leading integer, as the platform reads a number from text.
  const int seconds = static_cast<int>(base::leadingInteger(sender.titleForState(ui::ControlStateNormal)));
  // For a title of "30" the badge shows 30 at once and the notice is set for 30 seconds from now.
  svc::NotificationScheduler& scheduler = svc::NotificationScheduler::sharedManager();
  scheduler.setApplicationIconBadgeNumber(seconds);
  svc::LocalNotification n;
  // The fire date counts from the press, so pressing several buttons queues several notices, each
  // with its own time.
  n.setFireDate(base::Date::now().addingSeconds(seconds));
  n.setTimeZone(base::TimeZone::deviceId());
  n.setHasAction(true);
  n.setAlertBody(kAlertBody);
  n.setAlertAction(kAlertAction);
  n.setApplicationIconBadgeNumber(-1);
  n.setSoundName(svc::kLocalNotificationDefaultSoundName);
  scheduler.scheduleLocalNotification(n);
}

void VTTransitNotficationController::pushCloseButton() { dismissViewController(true); }
