#include "Sim/UiDevice.h"

#include "Base/Log.h"
#include "Services/Motion.h"

namespace sim {

UiDevice::UiDevice(std::shared_ptr<ui::Window> window, Hooks hooks)
    : window_(std::move(window)), hooks_(std::move(hooks)) {}

void UiDevice::touchBegan(ui::Point p) {
  if (!window_ || background_) return;
  if (touching_) window_->sendTouch(ui::TouchPhase::Cancelled, p);
  touching_ = true;
  window_->sendTouch(ui::TouchPhase::Began, p);
}

void UiDevice::touchMoved(ui::Point p) {
  if (!window_ || !touching_) return;
  window_->sendTouch(ui::TouchPhase::Moved, p);
}

void UiDevice::touchEnded(ui::Point p) {
  if (!window_ || !touching_) return;
  touching_ = false;
  window_->sendTouch(ui::TouchPhase::Ended, p);
}

namespace {

bool findIn(ui::View& view, const std::string& text, const ui::Rect& visibleArea, std::optional<ui::Point>& found) {
  if (view.isHidden() || view.presentationAlpha() <= 0.01) return false;
  // Front to back: the last subview is drawn last, on top.
  std::vector<std::shared_ptr<ui::View>> subviews = view.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (*it && findIn(**it, text, visibleArea, found)) return true;
  }
  if (view.visibleText() != text) return false;
  ui::Rect onScreen = view.convertRect(view.bounds(), nullptr).intersection(visibleArea);
  if (onScreen.isEmpty()) return false;
  found = onScreen.center();
  return true;
}

}  // namespace

std::optional<ui::Point> findTextInTree(ui::View& root, const std::string& text) {
  std::optional<ui::Point> found;
  ui::Rect area = root.convertRect(root.bounds(), nullptr);
  findIn(root, text, area, found);
  return found;
}

std::optional<ui::Point> UiDevice::findText(const std::string& text) {
  if (!window_) return std::nullopt;
  window_->layoutIfNeeded();
  return findTextInTree(*window_, text);
}

void UiDevice::typeText(const std::string& text) {
  // A line break in typed text is the Return key.
  std::string run;
  for (char c : text) {
    if (c == '\n') {
      if (!run.empty() && hooks_.insertText) hooks_.insertText(run);
      run.clear();
      returnKey();
    } else {
      run.push_back(c);
    }
  }
  if (!run.empty() && hooks_.insertText) hooks_.insertText(run);
}

void UiDevice::deleteBackward() {
  if (hooks_.deleteBackward) hooks_.deleteBackward();
}

void UiDevice::returnKey() {
  if (hooks_.insertText) hooks_.insertText("\n");
}

void UiDevice::setOrientation(Orientation o) {
  orientation_ = o;
  svc::Motion::feedOrientation(o == Orientation::LandscapeLeft    ? svc::DeviceOrientation::landscapeLeft
                               : o == Orientation::LandscapeRight ? svc::DeviceOrientation::landscapeRight
                                                                  : svc::DeviceOrientation::portrait);
}

void UiDevice::shake() {
  if (window_) window_->sendMotion(ui::EventSubtype::MotionShake);
}

void UiDevice::enterBackground() {
  if (background_) return;
  background_ = true;
  if (touching_ && window_) {
    touching_ = false;
    window_->sendTouch(ui::TouchPhase::Cancelled, {});
  }
  if (hooks_.didEnterBackground) hooks_.didEnterBackground();
}

void UiDevice::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (hooks_.willEnterForeground) hooks_.willEnterForeground();
}

void UiDevice::openURL(const std::string& url) {
  base::Log::write("simulator: open URL " + url);
  if (hooks_.openURL) hooks_.openURL(url);
}

}  // namespace sim
