// The simulated device over the platform layer: the screen is the
// application's key window; touches go through the window's event delivery,
// typing through the keyboard to the focused text input, a shake to the
// first responder, rotation to the motion feed, background/foreground and
// URL launches to the application object.
#pragma once

#include <string>

#include "Sim/Device.h"

namespace ui {
class Window;
}

namespace sim {

class UiDevice : public Device {
 public:
  UiDevice() = default;

  ui::View* screenView() override;
  void touchBegan(ui::Point p) override;
  void touchMoved(ui::Point p) override;
  void touchEnded(ui::Point p) override;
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

 private:
  ui::Window* keyWindow() const;
  Orientation orientation_ = Orientation::Portrait;
  // The window a touch sequence began in receives the whole sequence.
  ui::Window* touchWindow_ = nullptr;
};

}  // namespace sim
