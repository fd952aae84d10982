/*
 * Raises and lowers a drawn keyboard panel as text inputs gain and lose focus, and passes typed
 * text to the focused input. attach and detach record the client and decide whether show or hide
 * must run. Those two flip the visible flag, start the slide through updateView, post the "will"
 * notification and schedule the "did" one for when the animation time has passed. The client and
 * its view are raw pointers, so an input has to detach before it is destroyed.
 */
#include "UI/Keyboard.h"

#include "UI/GraphicsContext.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace ui {

namespace {

// Rows of grey keys on a light panel: enough for a screenshot to read as a keyboard.
class KeyboardView final : public View {
 public:
  explicit KeyboardView(const Rect& frame) : View(frame) { setBackgroundColor(Color::fromRGB255(209, 213, 219)); }
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    const int keys[4] = {10, 9, 7, 3};
    double w = bounds().width();
    ctx.setFillColor(Color::white());
    for (int row = 0; row < 4; ++row) {
      // At width 320 the upper rows get keys 25.4 wide, so ten keys with gaps of 6 take 308 and
      // start at x 6. The last row has three keys of 64.
      double keyW = row == 3 ? w / 5 : (w - 6) / 10 - 6;
      double rowW = keys[row] * (keyW + 6) - 6;
      double x = (w - rowW) / 2;
      double y = 10 + row * 54;
      for (int k = 0; k < keys[row]; ++k) {
        ctx.beginPath();
        ctx.addRoundedRect(Rect(x + k * (keyW + 6), y, keyW, 42), 5);
        ctx.fillPath();
      }
    }
  }
};

}  // namespace

Keyboard& Keyboard::sharedKeyboard() {
  static Keyboard k;
  return k;
}

Rect Keyboard::shownFrame() const {
  Rect s = Screen::mainScreen().bounds();
  return Rect(0, s.height() - kHeight, s.width(), kHeight);
}

Rect Keyboard::hiddenFrame() const {
  Rect s = Screen::mainScreen().bounds();
  return Rect(0, s.height(), s.width(), kHeight);
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::attach(TextInput* input, View* view) {
  client_ = input;
  clientView_ = view;
  // If the keyboard is already up, only the client changes: no slide and no notifications.
  if (!visible_) show();
}

void Keyboard::detach(TextInput* input) {
  // A late detach from an input that has already been replaced must not drop the new client.
  if (!input || client_ != input) return;
  client_ = nullptr;
  clientView_ = nullptr;
  // During a hand-over the keyboard stays up without a client; endHandOver then decides whether it
  // goes down.
  if (visible_ && handOver_ == 0) hide();
}

void Keyboard::endHandOver() {
  // Hand-overs may nest, so only the outermost end can hide the keyboard. The guard keeps an
  // unmatched end from making the count negative.
  if (handOver_ > 0) --handOver_;
  if (handOver_ == 0 && !client_ && visible_) hide();
}

void Keyboard::post(const char* name, bool showing) {
  KeyboardInfo info;
  info.frameBegin = showing ? hiddenFrame() : shownFrame();
  info.frameEnd = showing ? shownFrame() : hiddenFrame();
  info.animationDuration = kAnimationDuration;
  NotificationCenter::defaultCenter().postNotificationName(name, nullptr, info);
}

void Keyboard::show() {
  // Set first, because updateView branches on it.
  visible_ = true;
  // A show soon after a hide drops the "did hide" still waiting, so observers don't hear of a hide
  // that was overtaken.
  if (pendingDid_) base::RunLoop::main().cancel(pendingDid_);
  updateView();
  post(kKeyboardWillShowNotification, true);
  pendingDid_ = base::RunLoop::main().callAfter(kAnimationDuration, [this] {
    // Cleared before posting, so an observer that shows or hides the keyboard doesn't cancel the
    // task now running.
    pendingDid_ = 0;
    post(kKeyboardDidShowNotification, true);
  });
}

void Keyboard::hide() {
  visible_ = false;
  if (pendingDid_) base::RunLoop::main().cancel(pendingDid_);
  post(kKeyboardWillHideNotification, false);
  updateView();
  pendingDid_ = base::RunLoop::main().callAfter(kAnimationDuration, [this] {
    pendingDid_ = 0;
    post(kKeyboardDidHideNotification, false);
  });
}

void Keyboard::updateView() {
  Window* w = clientView_ ? clientView_->window() : nullptr;
  if (!visible_) {
    if (view_) {
      auto v = view_;
      std::weak_ptr<View> weak = v;  // the animation lives in the view: no cycle through it
      View::animate(kAnimationDuration, [&] { v->setFrame(hiddenFrame()); }, [weak](bool) {
        if (auto view = weak.lock()) view->removeFromSuperview();
      });
      // Let go at once, while the old panel is still sliding out, so that a new show builds its
      // own panel.
      view_.reset();
    }
    return;
  }
  // Without a window there is nowhere to put a panel, yet the keyboard still counts as visible and
  // notifies.
  if (!w || view_) return;
  view_ = std::make_shared<KeyboardView>(hiddenFrame());
  w->addOverlayView(view_);
  auto v = view_;
  View::animate(kAnimationDuration, [&] { v->setFrame(shownFrame()); });
}

void Keyboard::typeText(const std::string& text) {
  // The return key is a key of its own: text around it arrives in pieces.
  std::size_t start = 0;
  // The client is checked again for each piece, since handling the return key may move or drop
  // focus. "ab\ncd" arrives as "ab", "\n", "cd".
  while (client_ && start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      client_->insertText(text.substr(start));
      break;
    }
    if (nl > start) client_->insertText(text.substr(start, nl - start));
    if (client_) client_->insertText("\n");
    start = nl + 1;
  }
}

void Keyboard::deleteBackward() {
  if (client_) client_->deleteBackward();
}

void Keyboard::pressReturn() { typeText("\n"); }

void Keyboard::reset() {
  if (pendingDid_) base::RunLoop::main().cancel(pendingDid_);
  // With the task cancelled and its id cleared, no "did" notification arrives after the reset.
  pendingDid_ = 0;
  if (view_) view_->removeFromSuperview();
  view_.reset();
  client_ = nullptr;
  clientView_ = nullptr;
  visible_ = false;
  handOver_ = 0;
}

}  // namespace ui
