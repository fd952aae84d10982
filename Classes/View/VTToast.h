// The one transient message of the application: a dark bubble with white
// text in the middle of the window that fades in, stays for a number of
// seconds and fades out. Messages are not queued: a new one replaces the
// text at once and restarts the display time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Base/WeakPtr.h"
#include "UI/Label.h"

namespace ui {
class Window;
}

// The bubble: black at 0.7, white system 14, text inset 10 / 5 points.
class VTToastLabel : public ui::Label {
 public:
  static constexpr double kMaxTextWidth = 280;
  static constexpr double kHorizontalInset = 10;
  static constexpr double kVerticalInset = 5;

  VTToastLabel();
  // Sets the text, sizes the bubble to it and centres it in its window.
  void setSizeFitText(const std::string& text);
  void drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
};

class VTToast {
 public:
  static constexpr double kFadeDuration = 0.5;

  static VTToast& sharedManager();

  // Shows the message for `duration` seconds between two half-second fades.
  void showToast(const std::string& message, double duration);
  // Restarts the display timer with the current duration.
  void cancelInterval();
  // Fades the bubble out.
  void cancel();

  VTToastLabel* defaultLabel() const { return defaultLabel_.get(); }
  double duration() const { return duration_; }
  bool isTimerRunning() const;

 private:
  VTToast() = default;
  // The window the bubble lives in: the application delegate's, else the key window.
  static ui::Window* targetWindow();

  std::shared_ptr<VTToastLabel> defaultLabel_;
  double duration_ = 0;
  std::uint64_t showTimer_ = 0;
  base::WeakPtrFactory<VTToast> weakFactory_{this};
};
