// On/off switch, stepper, segmented control, page control and activity indicator.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Color.h"
#include "UI/Control.h"
#include "UI/Font.h"
#include "UI/Image.h"
#include "UI/TextAttributes.h"

namespace ui {

// Everything here about the on/off state is one flag. The colour is optional, so drawing has two
// cases to cover: a tint that was set and none at all.
class Switch : public Control {
 public:
  static constexpr Size kSize{51, 31};
  Switch();
  explicit Switch(const Rect& frame);

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<Color> onTintColor() const { return onTint_; }
  // Passing an empty value removes the custom tint. The redraw request is part of the setter
  // because changing the field alone would leave the old picture on screen.
  void setOnTintColor(std::optional<Color> c) { onTint_ = c; setNeedsDisplay(); }

  // The proposed size is ignored: 51 by 31 is the answer even when less room is offered.
  Size sizeThatFits(Size) const override { return kSize; }
  void endTracking(const Touch& touch, const Event& event) override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  bool on_ = false;
  std::optional<Color> onTint_;
};

// A number moved in fixed steps between two limits. The value, both limits and the step are
// separate fields, so a change to one limit can leave the value outside the range until it is
// adjusted.
class Stepper : public Control {
 public:
  static constexpr Size kSize{94, 29};
  Stepper();
  explicit Stepper(const Rect& frame);

  double value() const { return value_; }
  void setValue(double v);
  double minimumValue() const { return min_; }
  void setMinimumValue(double v);
  double maximumValue() const { return max_; }
  void setMaximumValue(double v);
  double stepValue() const { return step_; }
  // A step of zero or less is dropped silently and the former one stays, so step_ remains above
  // zero. After setStepValue(-5) on a new stepper the step is still 1.
  void setStepValue(double v) { if (v > 0) step_ = v; }
  bool wraps() const { return wraps_; }
  void setWraps(bool w) { wraps_ = w; }
  // The reference points into the control: it shows later tint changes and is valid only while the
  // control lives. Copy the colour to keep it.
  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c) { tint_ = c; setNeedsDisplay(); }

  // What a tap on the minus (-1) or plus (+1) half does.
  void step(int direction);

  Size sizeThatFits(Size) const override { return kSize; }
  void endTracking(const Touch& touch, const Event& event) override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  // The starting value 0 equals the lower limit, so a new stepper is already in range, at its
  // bottom end.
  double value_ = 0, min_ = 0, max_ = 100, step_ = 1;
  bool wraps_ = false;
  Color tint_ = Color::fromRGB255(0, 122, 255);
};

// Segments are known by their position in a vector, and the selection is such a position rather
// than a link to a segment. Inserting or removing a segment shifts those after it: with segment 2
// selected, an insertion at 0 moves that same segment to 3. Pictures and text attributes are kept
// apart from the segments, keyed by state.
class SegmentedControl : public Control {
 public:
  // No vector position is negative, so this value cannot be mistaken for a real segment.
  static constexpr int kNoSegment = -1;
  SegmentedControl();
  explicit SegmentedControl(std::vector<std::string> titles);

  // The cast gives callers a signed count. Compared with the unsigned size, an index of -1 would
  // turn into a huge number and range checks would go wrong.
  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  void insertSegmentWithTitle(const std::string& title, int index, bool animated = false);
  void insertSegmentWithImage(std::shared_ptr<Image> image, int index, bool animated = false);
  void removeSegmentAtIndex(int index, bool animated = false);
  void removeAllSegments();
  std::string titleForSegmentAtIndex(int index) const;
  void setTitle(const std::string& title, int index);
  std::shared_ptr<Image> imageForSegmentAtIndex(int index) const;
  void setImage(std::shared_ptr<Image> image, int index);
  void setEnabledForSegment(bool enabled, int index);
  bool isEnabledForSegmentAtIndex(int index) const;
  // Fixed width for a segment (0: share the rest equally).
  void setWidth(double width, int index);
  // Moves a segment's title or image from the middle of its segment.
  void setContentOffset(Size offset, int index);
  Size contentOffsetForSegmentAtIndex(int index) const;

  int selectedSegmentIndex() const { return selected_; }
  // Code selection does not send value-changed.
  void setSelectedSegmentIndex(int index);
  bool isMomentary() const { return momentary_; }
  // Only the flag changes here: an existing selection stays and no redraw is requested.
  void setMomentary(bool m) { momentary_ = m; }
  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c) { tint_ = c; setNeedsDisplay(); }

  void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
  std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
  void setDividerImage(std::shared_ptr<Image> image, unsigned leftState, unsigned rightState);
  std::shared_ptr<Image> dividerImage(unsigned leftState, unsigned rightState) const;
  void setTitleTextAttributes(TextAttributes attributes, unsigned state);
  // The state's attributes over the normal ones.
  TextAttributes titleTextAttributesForState(unsigned state) const;

  // The segment under a point in bounds coordinates (kNoSegment outside).
  int segmentAtPoint(Point p) const;
  Rect rectForSegment(int index) const;
  // What a tap on a segment does: select it and tell the targets when it changed.
  void tapSegment(int index);

  void endTracking(const Touch& touch, const Event& event) override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  std::string visibleText() const override;

 private:
  // The title and the image are independent fields, and the defaults give an enabled segment with
  // no image and no fixed width.
  struct Segment {
    std::string title;
    // Null until an image is given. The image object is shared with whoever else holds it, not
    // owned by this segment alone.
    std::shared_ptr<Image> image;
    bool enabled = true;
    double width = 0;
    Size contentOffset;
  };
  unsigned segmentState(int index) const;
  std::vector<Segment> segments_;
  int selected_ = kNoSegment;
  bool momentary_ = false;
  Color tint_ = Color::fromRGB255(0, 122, 255);
  std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
  // The key is ordered, left state first, so (0, 1) and (1, 0) are two different entries.
  std::map<std::pair<unsigned, unsigned>, std::shared_ptr<Image>> dividers_;
  std::map<unsigned, TextAttributes> attributes_;
};

class PageControl : public Control {
 public:
  using Control::Control;
  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int n);
  int currentPage() const { return current_; }
  void setCurrentPage(int p);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool b) { hidesForSinglePage_ = b; setNeedsDisplay(); }
  const Color& pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(const Color& c) { dotColor_ = c; setNeedsDisplay(); }
  const Color& currentPageIndicatorTintColor() const { return currentColor_; }
  void setCurrentPageIndicatorTintColor(const Color& c) { currentColor_ = c; setNeedsDisplay(); }
  // Centres of the dots in bounds coordinates.
  std::vector<Point> dotCenters() const;

  // A tap left of the current dot goes back a page, right of it forward.
  void endTracking(const Touch& touch, const Event& event) override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  // A new control has no pages although current_ is 0, so a current page of 0 does not prove that
  // a page exists. Check pages_ before using it as an index.
  int pages_ = 0, current_ = 0;
  bool hidesForSinglePage_ = false;
  Color dotColor_ = Color::white(1, 0.2);
  Color currentColor_ = Color::white();
};

// The numbers are written out, so reordering the names would not change what a stored number
// means.
enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// Derives from View and not from Control, unlike the other classes here. Its animation state is a
// timer handle and a spoke number.
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
  ~ActivityIndicatorView() override;

  ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s);
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; setNeedsDisplay(); }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool b);
  void startAnimating();
  void stopAnimating();
  // There is no separate running flag. Code that ends the timer must also put timer_ back to 0, or
  // this keeps answering true.
  bool isAnimating() const { return timer_ != 0; }
  // Which of the twelve spokes is brightest now.
  int phase() const { return phase_; }

  Size sizeThatFits(Size) const override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  // It has no initial value here, so the constructor has to set it; its argument defaults to
  // White.
  ActivityIndicatorViewStyle style_;
  Color color_;
  bool hidesWhenStopped_ = true;
  // Zero is reserved for "no timer", which is why a real handle must be nonzero.
  unsigned long long timer_ = 0;
  int phase_ = 0;
};

}  // namespace ui
