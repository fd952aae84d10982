#include "Sim/AppSession.h"

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Services/LocalNotification.h"
#include "UI/AlertView.h"

namespace sim {

AppSession::AppSession(DelegateFactory makeDelegate) : makeDelegate_(std::move(makeDelegate)) {}

AppSession::~AppSession() {
  if (ui::Application::shared().delegate() == delegate_.get()) ui::Application::shared().setDelegate(nullptr);
}

bool AppSession::launch(const base::Value& options, const std::string& url, const std::string& sourceApplication) {
  delegate_ = makeDelegate_ ? makeDelegate_() : nullptr;
  ui::Application& app = ui::Application::shared();
  app.setDelegate(delegate_.get());
  auto& scheduler = svc::NotificationScheduler::sharedManager();
  scheduler.setApplicationState(svc::NotificationScheduler::ApplicationState::Active);
  scheduler.setDeliveryHandler(
      [](const svc::LocalNotification& n) { ui::Application::shared().receiveLocalNotification(n.toValue()); });
  ++launches_;
  return app.launch(options, url, sourceApplication);
}

void AppSession::terminate() {
  ui::Application& app = ui::Application::shared();
  if (delegate_) delegate_->applicationWillTerminate(app);
  app.setDelegate(nullptr);
  // What the old instance posted runs before its objects go, as a process
  // finishes its last turn of the run loop before it exits.
  base::RunLoop::main().drain();
  // Panels still on screen go with the process, unannounced: their delegates
  // are the screens released next.
  ui::ModalPanelView::discardAll();
  delegate_.reset();
}

void AppSession::relaunch(const base::Value& options) {
  terminate();
  base::SharedManagers::resetAll();
  // Notifications firing between the two instances have no app to reach.
  svc::NotificationScheduler::sharedManager().setDeliveryHandler({});
  // The device's facts (base::system) are the device's and stay.
  ui::Application::shared().reset();
  launch(options);
  base::RunLoop::main().drain();
}

}  // namespace sim
