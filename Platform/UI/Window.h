// The window: the root of the view tree on the 320 x 568 screen. It holds
// the root screen, presented screens and overlays (kept above everything
// when asked), delivers touches by hit-testing, and runs the layout pass.
#pragma once

#include <memory>
#include <vector>

#include "UI/Responder.h"
#include "UI/View.h"

namespace ui {

class ViewController;
class GestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

class Window : public View {
 public:
  Window();
  explicit Window(const Rect& frame);
  ~Window() override;

  ViewController* rootViewController() const { return root_.get(); }
  // Puts the screen's view in the window, full size; it appears when the
  // window is visible.
  void setRootViewController(std::shared_ptr<ViewController> vc);
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }

  // Keeps the view above everything added later (presented screens and
  // ordinary subviews alike); overlays keep the order they were added in.
  void addOverlayView(std::shared_ptr<View> view);
  bool isOverlay(const View* view) const;
  // Adds a presented screen's view below the overlays.
  void addPresentedView(std::shared_ptr<View> view);

  // --- Events ---
  // One finger: a sequence is Began, any number of Moved, then Ended or Cancelled.
  void sendTouch(TouchPhase phase, Point windowPoint);
  // Two fingers about `centre`: Began (scale 1), Moved (the fingers' spread
  // over their first), then Ended or Cancelled. The pinch recogniser nearest
  // the view under the centre that agrees to begin takes the whole pinch.
  void sendPinch(TouchPhase phase, Point centre, double scale);
  // A shake goes to the first responder (or the root screen).
  void sendMotion(EventSubtype motion);
  // The view the current touch sequence belongs to (null between sequences).
  View* touchedView() const { return touchView_; }
  // A view about to leave this window (its tree still whole) takes its part
  // of the touches in progress with it: the view the touch began in, when in
  // that tree, hears that the touch was cancelled and nothing more of it, and
  // the recognisers of views in the tree (the pinch's too) are cancelled and
  // dropped from the sequence. A screen that closes under a finger may be
  // gone by the time the finger lifts.
  void viewWillLeave(View& leaving);
  // Views that may not take touches now (alerts shown modally set this to
  // their panel: touches elsewhere are dropped).
  void setModalView(View* v) { modalView_ = v; }
  View* modalView() const { return modalView_; }

  // --- The status bar ---
  // The application's status bar, laid across the top of this window, when
  // this is the key window on screen; null otherwise. The renderer draws it
  // above everything the window holds.
  View* statusBarView();
  // What a tap on the status bar does: the one visible scroll view of the
  // front screen that scrolls to the top (scrollsToTop) goes to its top;
  // with none or more than one, nothing moves. Answers whether one moved.
  bool tapStatusBar();
  ScrollView* scrollViewForStatusBarTap();

  Window* window() const override { return const_cast<Window*>(this); }
  void didAddSubview(View* subview) override;

 private:
  void deliver(TouchPhase phase, const Event& event);
  std::shared_ptr<ViewController> root_;
  bool visible_ = false;
  std::vector<std::weak_ptr<View>> overlays_;
  // The current sequence.
  std::shared_ptr<Touch> touch_;
  View* touchView_ = nullptr;
  std::weak_ptr<View> touchViewRef_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
  bool viewCancelled_ = false;
  // Tap counting across sequences.
  double lastTapTime_ = -1;
  Point lastTapPoint_;
  int lastTapCount_ = 0;
  View* modalView_ = nullptr;
  // The recogniser of the current pinch.
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  // The current sequence began on the status bar.
  bool statusBarTouch_ = false;
};

}  // namespace ui
