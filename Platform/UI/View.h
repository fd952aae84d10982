// The retained view tree. A view is placed by its centre, bounds and
// transform in its superview; its frame is derived from them. Parents own
// their subviews; a subview knows its parent by a plain pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/Animation.h"
#include "UI/Color.h"
#include "UI/Geometry.h"
#include "UI/Layer.h"
#include "UI/Responder.h"

namespace ui {

class GraphicsContext;
class GestureRecognizer;
class ViewController;
class Window;

namespace detail {
struct PropertyAnimation;
}

enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  AutoresizingFlexibleLeftMargin = 1u << 0,
  AutoresizingFlexibleWidth = 1u << 1,
  AutoresizingFlexibleRightMargin = 1u << 2,
  AutoresizingFlexibleTopMargin = 1u << 3,
  AutoresizingFlexibleHeight = 1u << 4,
  AutoresizingFlexibleBottomMargin = 1u << 5,
};
inline AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
  return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class ContentMode {
  ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2, Redraw = 3, Center = 4, Top = 5, Bottom = 6,
  Left = 7, Right = 8, TopLeft = 9, TopRight = 10, BottomLeft = 11, BottomRight = 12,
};

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  ~View() override;

  // --- Geometry (model values; animations change these at once) ---
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  // A new size keeps the centre (the view grows about it).
  virtual void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point c);
  const AffineTransform& transform() const { return transform_; }
  void setTransform(const AffineTransform& t);
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool h);
  Color backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(const Color& c);
  bool clipsToBounds() const { return layer_.masksToBounds(); }
  void setClipsToBounds(bool b) { layer_.setMasksToBounds(b); }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool b) { userInteractionEnabled_ = b; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool b) { opaque_ = b; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode m);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // This view or the first descendant (depth first) carrying the tag.
  View* viewWithTag(int tag);
  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }

  // --- What is on screen now: the model values moved by running animations ---
  Point presentationCenter() const;
  Rect presentationBounds() const;
  AffineTransform presentationTransform() const;
  double presentationAlpha() const;
  Color presentationBackgroundColor() const;
  Rect presentationFrame() const;

  // --- The tree ---
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adding a view that has another parent moves it; adding it again to the same
  // parent brings it to the front.
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  bool isDescendantOfView(const View* view) const;
  // The window this view is in, if any.
  virtual Window* window() const;
  std::shared_ptr<View> sharedView() { return shared_from_this(); }

  virtual void didAddSubview(View* subview) {}
  virtual void willRemoveSubview(View* subview) {}
  virtual void willMoveToSuperview(View* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* newWindow) {}
  virtual void didMoveToWindow() {}
  // Sent to each view of a layout file once the file's whole tree is built
  // and connected to its owner (UI/Nib.h): what the file set is in place.
  virtual void awakeFromNib() {}

  // --- Layout ---
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool b) { autoresizesSubviews_ = b; }
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view and its subtree where marked.
  void layoutIfNeeded();
  virtual Size sizeThatFits(Size size) const { return bounds_.size; }
  void sizeToFit();

  // --- Drawing ---
  // Draws the view's own content in its bounds' coordinates; the renderer
  // has drawn the background, and draws border and subviews after.
  virtual void drawRect(GraphicsContext& ctx, const Rect& rect) {}
  // How far past its bounds the view's own drawing may reach (a bar attached
  // to the top paints up under the status bar); none unless a view says so.
  virtual EdgeInsets drawingOutsets() { return EdgeInsets(); }
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  void clearNeedsDisplay() { needsDisplay_ = false; }
  // Moves on every visible change anywhere (the simulator redraws when it moves).
  static std::uint64_t changeCount();
  static void noteChange();

  // --- Coordinates (through transforms; null means the window/screen) ---
  Point convertPoint(Point p, const View* to) const;
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRect(const Rect& r, const View* to) const;
  Rect convertRectFrom(const Rect& r, const View* from) const;

  // --- Touches ---
  // The deepest visible, interactive descendant containing p (in bounds
  // coordinates), front to back; null when outside.
  virtual View* hitTest(Point p, const Event* event);
  virtual bool pointInside(Point p, const Event* event) const;
  // Asked before a recogniser holding this view's touch begins; controls
  // refuse single taps of the views around them.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& g) { return true; }
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> g);
  void removeGestureRecognizer(const GestureRecognizer* g);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }
  Responder* nextResponder() const override;
  // The controller whose view this is (set by the controller).
  ViewController* viewController() const { return controller_; }
  void setViewController(ViewController* vc) { controller_ = vc; }

  // Text a person sees on this view itself (a label's text, a button's
  // title), used to find things on screen by their text.
  virtual std::string visibleText() const { return {}; }

  // --- Block animations ---
  static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                      std::function<void(bool finished)> completion = {});
  static void animate(double duration, std::function<void()> animations,
                      std::function<void(bool finished)> completion = {});
  // Named animation groups.
  static void beginAnimations(const std::string& name = "");
  static void setAnimationDuration(double seconds);
  static void setAnimationDelay(double seconds);
  static void setAnimationCurve(AnimationCurve curve);
  static void setAnimationBeginsFromCurrentState(bool b);
  static void setAnimationDidStopHandler(std::function<void(const std::string& name, bool finished)> handler);
  static void commitAnimations();
  static void performWithoutAnimation(const std::function<void()>& changes);
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);
  // Stops this view's block animations (completions get finished = false).
  void removeAllBlockAnimations();
  bool hasRunningAnimations() const;
  // Implementation: the block animations running on this view.
  std::vector<std::shared_ptr<detail::PropertyAnimation>>& runningBlockAnimations() { return animations_; }

 protected:
  // Called when the bounds size changed, before layout is marked.
  virtual void boundsSizeDidChange(Size oldSize);

 private:
  friend struct detail::PropertyAnimation;
  friend class Layer;
  friend class Window;

  void resizeSubviews(Size oldSize);
  void autoresize(Size oldParentSize, Size newParentSize);
  void attach(std::shared_ptr<View> view, std::size_t index);
  void moveToWindow(Window* oldWindow, Window* newWindow);
  AffineTransform transformToSuperview(bool presentation) const;
  AffineTransform transformToWindow(bool presentation) const;

  Point center_;
  Rect bounds_;
  AffineTransform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  Color backgroundColor_ = Color::clear();
  bool userInteractionEnabled_ = true;
  bool opaque_ = false;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  int tag_ = 0;
  unsigned autoresizingMask_ = AutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
  ViewController* controller_ = nullptr;
  Layer layer_{this};
  std::vector<std::shared_ptr<detail::PropertyAnimation>> animations_;
};

// The screen: 320 x 568 points at scale 2.
class Screen {
 public:
  static Screen& mainScreen();
  Rect bounds() const { return bounds_; }
  double scale() const { return scale_; }
  void setBounds(const Rect& r) { bounds_ = r; }
  void setScale(double s) { scale_ = s; }
  // The thinnest line the screen shows (0.5 points at scale 2).
  double hairline() const { return 1.0 / scale_; }

 private:
  Rect bounds_{0, 0, 320, 568};
  double scale_ = 2;
};

}  // namespace ui
