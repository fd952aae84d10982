// The status bar: the strip along the top of the screen with the signal on
// the left, the time in the middle and the battery on the right, drawn over
// whatever lies under it (bars attached to the top reach up beneath it).
// The application has one (Application::statusBar()); the key window draws
// it above everything in its top 20 points, and a tap on it scrolls the
// window's one scrolls-to-top scroll view back to its top.
#pragma once

#include <string>

#include "UI/View.h"

namespace ui {

// Dark content for light bars, or white content for dark ones.
enum class StatusBarStyle { Default = 0, LightContent = 1 };

class StatusBar : public View {
 public:
  static constexpr double kHeight = 20;
  // How long showing or hiding it with a fade takes.
  static constexpr double kFadeSeconds = 0.3;

  StatusBar();

  StatusBarStyle style() const { return style_; }
  void setStyle(StatusBarStyle style);
  // The time it shows now ("9:41"): the clock's, in the device's time zone.
  static std::string timeText();

  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  StatusBarStyle style_ = StatusBarStyle::Default;
};

}  // namespace ui
