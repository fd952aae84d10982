/*
 * Turns device input into calls on the key window, keyboard, motion feed and application object,
 * and shows the home screen instead while the application object reports the background state. A
 * touch in progress is remembered either in touchWindow_ or in homeTouch_ until it ends. The
 * notification scheduler keeps an application state of its own, so suspending or resuming the app
 * here updates both. Due notifications reach the home screen through the presenter set in the
 * constructor, and a banner tap leads back into the application.
 */
#include "Sim/UiDevice.h"

#include "Base/Date.h"
#include "Base/Log.h"
#include "Base/RunLoop.h"
#include "Services/LocalNotification.h"
#include "Services/MotionControl.h"
#include "UI/Application.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

namespace sim {

using Scheduler = svc::NotificationScheduler;

UiDevice::UiDevice(AppSession* session, std::string appName) : session_(session), home_(std::move(appName)) {
  // The lambda holds a bare `this`, and the scheduler is shared by the process, so the destructor
  // must take the presenter out again.
  Scheduler::sharedManager().setBannerPresenter([this](const svc::LocalNotification& n) { home_.showBanner(n); });
}

UiDevice::~UiDevice() { Scheduler::sharedManager().setBannerPresenter({}); }

ui::Window* UiDevice::keyWindow() const { return ui::Application::shared().keyWindow(); }

ui::View* UiDevice::screenView() {
  if (isInBackground()) return home_.view(Scheduler::sharedManager().applicationIconBadgeNumber());
  return keyWindow();
}

void UiDevice::touchBegan(ui::Point p) {
  if (isInBackground()) {
    // Only the start point is kept; touchEnded needs both ends of the touch to decide whether the
    // banner was tapped.
    homeTouch_ = p;
    return;
  }
  // A sequence that never ended is cancelled first, so its window is not left with a half-finished
  // touch.
  if (touchWindow_) touchWindow_->sendTouch(ui::TouchPhase::Cancelled, p);
  touchWindow_ = keyWindow();
  if (touchWindow_) touchWindow_->sendTouch(ui::TouchPhase::Began, p);
}

void UiDevice::touchMoved(ui::Point p) {
  if (touchWindow_ && touchWindow_ == keyWindow()) touchWindow_->sendTouch(ui::TouchPhase::Moved, p);
}

void UiDevice::touchEnded(ui::Point p) {
  if (homeTouch_) {
    // A tap on the home screen: only the banner answers one.
    const bool onBanner = home_.bannerFrame().contains(*homeTouch_) && home_.bannerFrame().contains(p);
    homeTouch_.reset();
    if (onBanner && isInBackground()) tapBanner();
    return;
  }
  // Cleared before Ended is sent: if the handler sends the app to the background, enterBackground
  // must not cancel a touch that is already over.
  ui::Window* w = touchWindow_;
  touchWindow_ = nullptr;
  if (w && w == keyWindow()) w->sendTouch(ui::TouchPhase::Ended, p);
}

void UiDevice::pinch(PinchPhase phase, ui::Point centre, double scale) {
  if (isInBackground()) return;
  ui::Window* w = keyWindow();
  if (!w) return;
  w->sendPinch(phase == PinchPhase::Began     ? ui::TouchPhase::Began
               : phase == PinchPhase::Changed ? ui::TouchPhase::Moved
                                              : ui::TouchPhase::Ended,
               centre, scale);
}

std::optional<ui::Point> UiDevice::findText(const std::string& text) {
  ui::Window* window = keyWindow();
  if (!window) return std::nullopt;
  // Pending layout runs first, so the search and the rectangle below use current frames.
  window->layoutIfNeeded();
  ui::View* view = ui::EventDriver(window).findViewWithText(text);
  if (!view) return std::nullopt;
  // The middle of the part of the view that is on the screen.
  ui::Rect onScreen = view->convertRect(view->bounds(), nullptr).intersection(window->bounds());
  if (onScreen.isEmpty()) return std::nullopt;
  // In a window 320 wide, a view spanning x 300 to 400 shows only 300 to 320, so the answer has x
  // 310, a point that can be touched.
  return onScreen.center();
}

void UiDevice::typeText(const std::string& text) { ui::Keyboard::sharedKeyboard().typeText(text); }
void UiDevice::deleteBackward() { ui::Keyboard::sharedKeyboard().deleteBackward(); }
void UiDevice::returnKey() { ui::Keyboard::sharedKeyboard().pressReturn(); }

void UiDevice::setOrientation(Orientation o) {
  orientation_ = o;
  svc::Motion::feedOrientation(o == Orientation::LandscapeLeft    ? svc::DeviceOrientation::landscapeLeft
                               : o == Orientation::LandscapeRight ? svc::DeviceOrientation::landscapeRight
                                                                  : svc::DeviceOrientation::portrait);
}

void UiDevice::shake() {
  if (ui::Window* w = keyWindow()) w->sendMotion(ui::EventSubtype::MotionShake);
}

bool UiDevice::isInBackground() const {
  // Asked of the application object each time rather than kept as a flag, so it cannot drift from
  // the real state.
  return ui::Application::shared().applicationState() == ui::ApplicationState::Background;
}

void UiDevice::enterBackground() {
  if (isInBackground()) return;
  if (touchWindow_) {
    // The touch is cancelled while the app is still in the foreground; there is no real position
    // to report, hence the empty point.
    touchWindow_->sendTouch(ui::TouchPhase::Cancelled, {});
    touchWindow_ = nullptr;
  }
  ui::Application::shared().enterBackground();
  Scheduler::sharedManager().setApplicationState(Scheduler::ApplicationState::Background);
}

void UiDevice::enterForeground() {
  if (!isInBackground()) return;
  home_.dismissBanner();
  // A start point left here would make the next touchEnded count as a home screen touch and never
  // reach the app.
  homeTouch_.reset();
  // The scheduler turns active first, so code run by the application's foreground callbacks
  // already finds it so.
  Scheduler::sharedManager().setApplicationState(Scheduler::ApplicationState::Active);
  ui::Application::shared().enterForeground();
}

bool UiDevice::hasBanner() const { return isInBackground() && home_.banner().has_value(); }

bool UiDevice::tapBanner() {
  if (!hasBanner()) return false;
  // Copied because the notification is still needed after dismissBanner has removed it from the
  // home screen.
  const svc::LocalNotification n = *home_.banner();
  home_.dismissBanner();
  homeTouch_.reset();
  base::Log::write("simulator: banner tapped: " + n.alertBody());
  if (session_ && !session_->delegate()) {
    // An app that was ended is launched anew with the notification.
    session_->relaunch(Scheduler::launchOptionsFor(n));
    return true;
  }
  // A suspended app comes back in its process, where it was, and hears of
  // the notification before it becomes active, as on the device.
  Scheduler::sharedManager().setApplicationState(Scheduler::ApplicationState::Active);
  // The lambda refers to the local `n`, so it may only run before enterForeground returns.
  ui::Application::shared().enterForeground([&n] { ui::Application::shared().receiveLocalNotification(n.toValue()); });
  return true;
}

void UiDevice::scheduleNotification(double seconds, const std::string& body, const std::string& key) {
  svc::LocalNotification n;
  n.setFireDate(base::Date::now().addingSeconds(seconds));
  n.setAlertBody(body);
  // An empty key leaves the user info unset.
  if (!key.empty()) n.setUserInfo(base::Value::dictionary({{"key", key}}));
  Scheduler::sharedManager().scheduleLocalNotification(n);
}

void UiDevice::openURL(const std::string& url) {
  base::Log::write("simulator: open URL " + url);
  // The URL brings an app in the background to the front (the application
  // object delivers it between will-enter-foreground and did-become-active).
  if (isInBackground()) {
    home_.dismissBanner();
    homeTouch_.reset();
    Scheduler::sharedManager().setApplicationState(Scheduler::ApplicationState::Active);
  }
  ui::Application::shared().openURL(url);
}

}  // namespace sim
