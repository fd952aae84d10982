// One running instance of the application inside the simulator: the
// delegate the factory made, launched through ui::Application.
//
// A tap on a notification's banner while the app is suspended ends this
// instance and starts a fresh one, as the device does for an app it had to
// launch: the process state a relaunch keeps (files, user defaults, the
// device's scheduled notifications and badge) stays; what lives only in the
// old process (the delegate, its window and screens, the application object's
// state, the app's shared managers: base::SharedManagers) goes.
#pragma once

#include <functional>
#include <memory>

#include "Base/Value.h"
#include "UI/Application.h"

namespace sim {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

class AppSession {
 public:
  explicit AppSession(DelegateFactory makeDelegate);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // A cold launch: a new delegate, did-finish-launching, the launch URL when
  // there is one, and did-become-active. Notifications that fire while the
  // app is active reach its delegate.
  bool launch(const base::Value& options = base::Value::dictionary(), const std::string& url = "",
              const std::string& sourceApplication = "");
  // The app is ended: will-terminate, then the delegate (and with it its
  // window and screens) is released.
  void terminate();
  void relaunch(const base::Value& options);

  ui::ApplicationDelegate* delegate() const { return delegate_.get(); }
  // How many times the app was launched in this session.
  int launchCount() const { return launches_; }

 private:
  DelegateFactory makeDelegate_;
  std::shared_ptr<ui::ApplicationDelegate> delegate_;
  int launches_ = 0;
};

}  // namespace sim
