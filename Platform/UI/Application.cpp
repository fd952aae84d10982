/*
 * Carries launches, moves to and from the background, notifications and URLs to the delegate, and
 * keeps the app-wide indicators and the device orientation. The state is set before each
 * transition callback, so the delegate reads the new one inside it. Delegate calls are guarded, so
 * the app also works without a delegate. Orientation changes go to the observers registered with
 * the device.
 */
#include "UI/Application.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "UI/AlertView.h"
#include "UI/Device.h"
#include "UI/Window.h"

namespace ui {

Window* currentKeyWindow();
std::vector<Window*>& liveWindows();

Application::Application() = default;

Application& Application::shared() {
  static Application app;
  return app;
}

void Application::reset() {
  delegate_ = nullptr;
  // Alerts and sheets on screen belong to the process that showed them; their
  // delegates are gone with it.
  ModalPanelView::discardAll();
  state_ = ApplicationState::Inactive;
  badge_ = 0;
  statusBar_.reset();
  statusBarHidden_ = false;
  networkActivity_ = false;
}

// Made on first use; reset() lets go of it, so references must not be kept across a reset.
StatusBar& Application::statusBar() {
  if (!statusBar_) statusBar_ = std::make_shared<StatusBar>();
  return *statusBar_;
}

void Application::setStatusBarHidden(bool hidden, bool fade) {
  statusBarHidden_ = hidden;
  StatusBar& bar = statusBar();
  const double alpha = hidden ? 0 : 1;
  if (fade) {
    View::animate(StatusBar::kFadeSeconds, [&] { bar.setAlpha(alpha); });
  } else {
    // Called inside someone else's animation block, the bar would otherwise fade along with it.
    View::performWithoutAnimation([&] { bar.setAlpha(alpha); });
  }
}

void Application::exit(int status) {
  // A handler may return, so exit() can return to its caller, which std::exit never does.
  if (exitHandler_) {
    exitHandler_(status);
    return;
  }
  std::exit(status);
}

std::vector<Window*> Application::windows() const { return liveWindows(); }

Window* Application::keyWindow() const { return currentKeyWindow(); }

bool Application::launch(const base::Value& options, const std::string& url, const std::string& sourceApplication) {
  state_ = ApplicationState::Inactive;
  // A false answer doesn't stop the launch; it is only passed back at the end.
  bool ok = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
  if (!url.empty() && delegate_) delegate_->openURL(*this, url, sourceApplication, base::Value());
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  return ok;
}

void Application::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
}

void Application::enterForeground(const std::function<void()>& whileInactive) {
  // When the app is already active, whileInactive is not run; openURL comes here only from the
  // background, so its URL is not lost that way.
  if (state_ == ApplicationState::Active) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  if (whileInactive) whileInactive();
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void Application::receiveLocalNotification(const base::Value& notification) {
  if (delegate_) delegate_->didReceiveLocalNotification(*this, notification);
}

bool Application::openURL(const std::string& url, const std::string& sourceApplication, const base::Value& annotation) {
  if (!delegate_) return false;
  if (state_ != ApplicationState::Background) return delegate_->openURL(*this, url, sourceApplication, annotation);
  bool handled = false;
  // The delegate is tested again because the will-enter-foreground callback can clear it.
  enterForeground([&] { handled = delegate_ && delegate_->openURL(*this, url, sourceApplication, annotation); });
  return handled;
}

// --- Device ---

Device& Device::currentDevice() {
  static Device d;
  return d;
}

void Device::setOrientation(DeviceOrientation o) {
  if (o == orientation_) return;
  orientation_ = o;
  // Observers may add or remove observers while being told; one removed during the round is still
  // called in it.
  auto copy = observers_;
  for (auto& [id, f] : copy) f(o);
}

void Device::setOrientation(int v) {
  if (v < 0 || v > 6) return;
  setOrientation(static_cast<DeviceOrientation>(v));
}

int Device::addObserver(Observer observer) {
  int id = nextId_++;
  observers_[id] = std::move(observer);
  return id;
}

void Device::removeObserver(int id) { observers_.erase(id); }

void Device::reset() {
  orientation_ = DeviceOrientation::Portrait;
  // nextId_ is left alone, so an id from before the reset can't remove a later observer.
  observers_.clear();
}

}  // namespace ui
