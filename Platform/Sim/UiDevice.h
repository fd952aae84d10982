// The simulated device over the platform layer: the screen is the
// application's key window; touches go through the window's event delivery,
// typing through the keyboard to the focused text input, a shake to the
// first responder, rotation to the motion feed, background/foreground and
// URL launches to the application object.
//
// In the background the screen is the home screen; notifications that come
// due meanwhile show there as banners, and a tap on one brings the suspended
// app back with the notification, as a phone does; only an app that was
// ended is relaunched (through the session) with it in its launch options.
#pragma once

#include <memory>
#include <string>

#include "Sim/AppSession.h"
#include "Sim/Device.h"
#include "Sim/HomeScreen.h"

namespace ui {
class Window;
}

namespace sim {

class UiDevice : public Device {
 public:
  // `session`, when given, is what a banner tap relaunches once ended; the device
  // presents the scheduler's banners from now on.
  explicit UiDevice(AppSession* session = nullptr, std::string appName = "VeloraTransit");
  ~UiDevice() override;

  ui::View* screenView() override;
  void touchBegan(ui::Point p) override;
  void touchMoved(ui::Point p) override;
  void touchEnded(ui::Point p) override;
  void pinch(PinchPhase phase, ui::Point centre, double scale) override;
  std::optional<ui::Point> findText(const std::string& text) override;
  void typeText(const std::string& text) override;
  void deleteBackward() override;
  void returnKey() override;
  void setOrientation(Orientation o) override;
  Orientation orientation() const override { return orientation_; }
  void shake() override;
  void enterBackground() override;
  void enterForeground() override;
  bool isInBackground() const override;
  void openURL(const std::string& url) override;
  bool hasBanner() const override;
  bool tapBanner() override;
  void scheduleNotification(double seconds, const std::string& body, const std::string& key) override;

  HomeScreen& homeScreen() { return home_; }

 private:
  ui::Window* keyWindow() const;
  AppSession* session_ = nullptr;
  HomeScreen home_;
  Orientation orientation_ = Orientation::Portrait;
  // The window a touch sequence began in receives the whole sequence.
  ui::Window* touchWindow_ = nullptr;
  // Where a touch on the home screen began.
  std::optional<ui::Point> homeTouch_;
};

}  // namespace sim
