// The application object: windows, the delegate that hears launches and
// state changes (the device's facts are base::system's) and the few
// app-wide indicators (badge, status bar, network activity).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/StatusBar.h"

namespace ui {

class Window;
class Application;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application& app, const base::Value& options) { return true; }
  virtual void applicationDidBecomeActive(Application& app) {}
  virtual void applicationWillResignActive(Application& app) {}
  virtual void applicationDidEnterBackground(Application& app) {}
  virtual void applicationWillEnterForeground(Application& app) {}
  // The app is about to end (the device ends a suspended app to relaunch it).
  virtual void applicationWillTerminate(Application& app) {}
  virtual void didReceiveLocalNotification(Application& app, const base::Value& notification) {}
  // A URL that launches the app; answers whether it was handled.
  virtual bool openURL(Application& app, const std::string& url, const std::string& sourceApplication,
                       const base::Value& annotation) {
    return false;
  }
  // The app's main window, when it has one.
  virtual Window* window() const { return nullptr; }
};

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

class Application {
 public:
  static Application& shared();

  ApplicationDelegate* delegate() const { return delegate_; }
  void setDelegate(ApplicationDelegate* d) { delegate_ = d; }

  // Live windows, oldest first, and the key one.
  std::vector<Window*> windows() const;
  Window* keyWindow() const;

  // --- What the platform does to the app ---
  // Launch: did-finish-launching, then for a launch by URL open-URL, then
  // did-become-active, in the platform's order (the app must know it was
  // opened by a URL before it becomes active). Answers the delegate's answer
  // to the launch.
  bool launch(const base::Value& options = base::Value::dictionary(), const std::string& url = "",
              const std::string& sourceApplication = "");
  void enterBackground();
  // Back to the front: will-enter-foreground, then `whileInactive` (what
  // brought the app back, such as a notification), then did-become-active.
  void enterForeground(const std::function<void()>& whileInactive = {});
  void receiveLocalNotification(const base::Value& notification);
  // A URL for the app. An app in the background is brought to the front for
  // it: will-enter-foreground, open-URL, did-become-active.
  bool openURL(const std::string& url, const std::string& sourceApplication = "",
               const base::Value& annotation = base::Value());
  ApplicationState applicationState() const { return state_; }

  // The app ends its own process with an exit status (the C library's exit;
  // no will-terminate). The simulator and tests put their own ending in its
  // place; it belongs to the device, so reset() keeps it.
  void exit(int status);
  using ExitHandler = std::function<void(int status)>;
  void setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }

  // --- Indicators ---
  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int n) { badge_ = n < 0 ? 0 : n; }
  // The status bar the key window draws along its top.
  StatusBar& statusBar();
  StatusBarStyle statusBarStyle() const { return statusBar_ ? statusBar_->style() : StatusBarStyle::Default; }
  void setStatusBarStyle(StatusBarStyle s, bool animated = false) { statusBar().setStyle(s); }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  // The state changes at once; with `fade` the bar fades out or in over
  // StatusBar::kFadeSeconds (and takes no taps once hidden).
  void setStatusBarHidden(bool hidden, bool fade = false);
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool b) { networkActivity_ = b; }

  // Back to the state of a fresh process (tests, a relaunch): panels on
  // screen are discarded unannounced.
  void reset();

 private:
  Application();
  ApplicationDelegate* delegate_ = nullptr;
  ApplicationState state_ = ApplicationState::Inactive;
  int badge_ = 0;
  std::shared_ptr<StatusBar> statusBar_;
  bool statusBarHidden_ = false;
  bool networkActivity_ = false;
  ExitHandler exitHandler_;
};

}  // namespace ui
