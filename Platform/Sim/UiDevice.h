// The simulated device over a ui::Window: touches go through the window's
// event delivery, a shake to the first responder, rotation to the motion
// feed. What the platform layer cannot do by itself yet (the application's
// background/foreground and URL launches, typing into a text field) goes
// through hooks that the launcher fills.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Sim/Device.h"
#include "UI/Window.h"

namespace sim {

class UiDevice : public Device {
 public:
  struct Hooks {
    std::function<void()> didEnterBackground;
    std::function<void()> willEnterForeground;
    std::function<void(const std::string& url)> openURL;
    std::function<void(const std::string& text)> insertText;
    std::function<void()> deleteBackward;
  };

  explicit UiDevice(std::shared_ptr<ui::Window> window, Hooks hooks = {});

  ui::Window* window() const { return window_.get(); }
  Hooks& hooks() { return hooks_; }

  ui::View* screenView() override { return window_.get(); }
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
  bool isInBackground() const override { return background_; }
  void openURL(const std::string& url) override;

 private:
  std::shared_ptr<ui::Window> window_;
  Hooks hooks_;
  Orientation orientation_ = Orientation::Portrait;
  bool background_ = false;
  bool touching_ = false;
};

// The window point of the frontmost visible view (last drawn first) whose
// visible text is exactly `text`: the centre of its part on the screen.
std::optional<ui::Point> findTextInTree(ui::View& root, const std::string& text);

}  // namespace sim
