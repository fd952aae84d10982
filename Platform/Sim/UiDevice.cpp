#include "Sim/UiDevice.h"

#include "Base/Log.h"
#include "Services/Motion.h"
#include "UI/Application.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

namespace sim {

ui::Window* UiDevice::keyWindow() const { return ui::Application::shared().keyWindow(); }

ui::View* UiDevice::screenView() { return keyWindow(); }

void UiDevice::touchBegan(ui::Point p) {
  if (isInBackground()) return;
  if (touchWindow_) touchWindow_->sendTouch(ui::TouchPhase::Cancelled, p);
  touchWindow_ = keyWindow();
  if (touchWindow_) touchWindow_->sendTouch(ui::TouchPhase::Began, p);
}

void UiDevice::touchMoved(ui::Point p) {
  if (touchWindow_ && touchWindow_ == keyWindow()) touchWindow_->sendTouch(ui::TouchPhase::Moved, p);
}

void UiDevice::touchEnded(ui::Point p) {
  ui::Window* w = touchWindow_;
  touchWindow_ = nullptr;
  if (w && w == keyWindow()) w->sendTouch(ui::TouchPhase::Ended, p);
}

std::optional<ui::Point> UiDevice::findText(const std::string& text) {
  ui::Window* window = keyWindow();
  if (!window) return std::nullopt;
  window->layoutIfNeeded();
  ui::View* view = ui::EventDriver(window).findViewWithText(text);
  if (!view) return std::nullopt;
  // The middle of the part of the view that is on the screen.
  ui::Rect onScreen = view->convertRect(view->bounds(), nullptr).intersection(window->bounds());
  if (onScreen.isEmpty()) return std::nullopt;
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
  return ui::Application::shared().applicationState() == ui::ApplicationState::Background;
}

void UiDevice::enterBackground() {
  if (isInBackground()) return;
  if (touchWindow_) {
    touchWindow_->sendTouch(ui::TouchPhase::Cancelled, {});
    touchWindow_ = nullptr;
  }
  ui::Application::shared().enterBackground();
}

void UiDevice::enterForeground() {
  if (isInBackground()) ui::Application::shared().enterForeground();
}

void UiDevice::openURL(const std::string& url) {
  base::Log::write("simulator: open URL " + url);
  ui::Application::shared().openURL(url);
}

}  // namespace sim
