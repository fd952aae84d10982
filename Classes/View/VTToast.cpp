/*
 * Runs one reusable bubble through fade in, wait and fade out. showToast adds it to the window,
 * sizes it and starts the fade in; when that ends, cancelInterval starts the timer, and the timer
 * calls cancel to fade it out. A duration of 2 thus gives about 3 seconds from start to end. The
 * label stays in the window at alpha 0 afterwards, ready for the next message.
 */
#include "View/VTToast.h"

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "UI/Application.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"
#include "View/VTStyle.h"

VTToastLabel::VTToastLabel() {
  setBackgroundColor(VTColor::bubble());
  setTextColor(ui::Color::white());
  setFont(VTFont::system(14));
  setLineBreakMode(ui::LineBreakMode::WordWrap);
  setNumberOfLines(0);
  setTextAlignment(ui::TextAlignment::Left);
  layer().setCornerRadius(4);
  setClipsToBounds(true);
  setAlpha(0);
  setUserInteractionEnabled(false);
}

void VTToastLabel::setSizeFitText(const std::string& text) {
  setText(text);
  ui::Size measured;
  if (!text.empty()) {
    measured = ui::textMetrics().sizeOfText(text, font(), ui::Size(kMaxTextWidth, 0), ui::LineBreakMode::WordWrap);
  }
  const double w = measured.width + 2 * kHorizontalInset;
  const double h = measured.height + 2 * kVerticalInset;
  ui::Rect area = ui::Screen::mainScreen().bounds();
  if (ui::View* parent = superview()) area = parent->bounds();
  // A text measured at 100 by 17 gives a bubble of 120 by 27, placed at (100, 226.5) in a 320 by
  // 480 parent.
  setFrame(ui::Rect(area.width() / 2 - w / 2, area.height() / 2 - h / 2, w, h));
  setNeedsDisplay();
}

void VTToastLabel::drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  // Takes off the same insets that setSizeFitText added, so the text is drawn in the area it was
  // measured for.
  ui::Label::drawTextInRect(
      ctx, rect.inset(ui::EdgeInsets(kVerticalInset, kHorizontalInset, kVerticalInset, kHorizontalInset)));
}

VTToast& VTToast::sharedManager() {
  return base::sharedManager<VTToast>([] { return new VTToast(); });
}

ui::Window* VTToast::targetWindow() {
  ui::Application& app = ui::Application::shared();
  if (app.delegate()) {
    if (ui::Window* w = app.delegate()->window()) return w;
  }
  return app.keyWindow();
}

void VTToast::showToast(const std::string& message, double duration) {
  if (!defaultLabel_) defaultLabel_ = std::make_shared<VTToastLabel>();
  duration_ = duration;
  // Re-adding puts the bubble in front of whatever the window gained since
  // the last message (a modal screen, a bottom sheet), so it is always seen.
  if (ui::Window* window = targetWindow()) window->addSubview(defaultLabel_);
  // Must come after the adding, because the centring reads the superview's bounds and falls back
  // to the screen without one.
  defaultLabel_->setSizeFitText(message);
  std::weak_ptr<VTToastLabel> weak = defaultLabel_;
  ui::View::animate(
      kFadeDuration, 0, ui::AnimationOptionCurveEaseInOut,
      [weak] {
        if (auto label = weak.lock()) label->setAlpha(1);
      },
      base::bindWeak(weakFactory_.weakPtr(), [this](bool) { cancelInterval(); }));
}

void VTToast::cancelInterval() {
  base::RunLoop& loop = base::RunLoop::main();
  // Dropping the pending timer first leaves one at most.
  if (showTimer_) loop.cancel(showTimer_);
  showTimer_ = base::callAfter(weakFactory_.weakPtr(), duration_, [this] {
    // Cleared before the fade starts, since isTimerRunning reads 0 as no timer.
    showTimer_ = 0;
    cancel();
  });
}

bool VTToast::isTimerRunning() const { return showTimer_ != 0 && base::RunLoop::main().isScheduled(showTimer_); }

void VTToast::cancel() {
  if (!defaultLabel_) return;
  std::weak_ptr<VTToastLabel> weak = defaultLabel_;
  ui::View::animate(kFadeDuration, 0, ui::AnimationOptionCurveEaseInOut, [weak] {
    if (auto label = weak.lock()) label->setAlpha(0);
  });
}
