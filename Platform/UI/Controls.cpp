/*
 * Keeps the state of five widgets and draws each by hand in drawRect. The four controls act when a
 * touch ends: Control's touch handling calls endTracking, which checks where the finger lifted,
 * changes the value and then sends ValueChanged, so handlers read the new value. The plain setters
 * just store, limit and ask for a redraw, so setting a value from code sends no action. The
 * activity indicator takes no touches; a repeating timer on the main run loop advances its phase
 * between startAnimating and stopAnimating.
 */
#include "UI/Controls.h"

#include <algorithm>
#include <cmath>

#include "Base/RunLoop.h"
#include "UI/GraphicsContext.h"
#include "UI/ImageView.h"

namespace ui {

// --- Switch ---

Switch::Switch() : Switch(Rect(Point(), kSize)) {}

// Takes just the origin from the frame; the size is fixed at kSize.
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) {}

void Switch::setOn(bool on, bool) {
  on_ = on;
  setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch, const Event&) {
  // Lifting up to 20 points outside still flips the switch, a tighter margin than the 70 points
  // Control allows for the highlight.
  if (!bounds().insetBy(-20, -20).contains(touch.locationInView(this))) return;
  setOn(!on_, true);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(GraphicsContext& ctx, const Rect&) {
  Rect b = bounds();
  ctx.setFillColor(on_ ? onTint_.value_or(Color::fromRGB255(76, 217, 100)) : Color::white(0.9));
  ctx.beginPath();
  ctx.addRoundedRect(b, b.height() / 2);
  ctx.fillPath();
  double d = b.height() - 4;
  // The knob keeps 2 points clear of the edge: in bounds of 50 by 30 it is 26 across and sits at x
  // 2 when off, 50 - 26 - 2 = 22 when on.
  Rect knob(on_ ? b.maxX() - d - 2 : b.x() + 2, b.y() + 2, d, d);
  ctx.setFillColor(Color::white());
  ctx.beginPath();
  ctx.addEllipseInRect(knob);
  ctx.fillPath();
}

// --- Stepper ---

Stepper::Stepper() : Stepper(Rect(Point(), kSize)) {}

Stepper::Stepper(const Rect& frame) : Control(Rect(frame.origin, kSize)) {}

void Stepper::setValue(double v) {
  value_ = std::clamp(v, min_, max_);
  setNeedsDisplay();
}

void Stepper::setMinimumValue(double v) {
  min_ = v;
  // Pulling the maximum along keeps min_ <= max_, which std::clamp in setValue needs. Raising the
  // minimum of a 0 to 10 range to 20 makes both ends, and then the value, 20.
  if (max_ < min_) max_ = min_;
  setValue(value_);
}

void Stepper::setMaximumValue(double v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
}

void Stepper::step(int direction) {
  // Control calls endTracking even if the stepper was disabled mid-touch, so the check is made
  // here.
  if (!isEnabled()) return;
  double next = value_ + step_ * direction;
  // The tolerance keeps rounding from counting as overshoot. Going up by 0.1 from 0.2 gives
  // 0.30000000000000004; with a maximum of 0.3 a wrapping stepper would jump to its minimum, but
  // here setValue clamps it to 0.3.
  if (next > max_ + 1e-9) next = wraps_ ? min_ : max_;
  if (next < min_ - 1e-9) next = wraps_ ? max_ : min_;
  // At an end without wrapping nothing changes, so no action is sent.
  if (next == value_) return;
  setValue(next);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void Stepper::endTracking(const Touch& touch, const Event&) {
  Point p = touch.locationInView(this);
  // No margin here, unlike the switch: the finger must lift inside. The left half steps down, the
  // right half and the exact middle up.
  if (!bounds().contains(p)) return;
  step(p.x < bounds().midX() ? -1 : 1);
}

void Stepper::drawRect(GraphicsContext& ctx, const Rect&) {
  // Half a point in, so the 1-point stroke isn't cut at the edges.
  Rect b = bounds().insetBy(0.5, 0.5);
  ctx.setStrokeColor(tint_);
  ctx.setLineWidth(1);
  ctx.beginPath();
  ctx.addRoundedRect(b, 4);
  ctx.strokePath();
  ctx.beginPath();
  ctx.moveTo(Point(b.midX(), b.minY()));
  ctx.lineTo(Point(b.midX(), b.maxY()));
  ctx.strokePath();
  TextStyle s;
  s.font = Font::systemFont(20);
  s.alignment = TextAlignment::Center;
  s.verticallyCentered = true;
  // A sign fades when a step that way would change nothing; with wrapping both keep full colour.
  s.color = value_ <= min_ && !wraps_ ? tint_.withAlpha(0.3) : tint_;
  ctx.drawText("\xE2\x88\x92", Rect(b.x(), b.y(), b.width() / 2, b.height()), s);  // minus sign
  s.color = value_ >= max_ && !wraps_ ? tint_.withAlpha(0.3) : tint_;
  ctx.drawText("+", Rect(b.midX(), b.y(), b.width() / 2, b.height()), s);
}

// --- SegmentedControl ---

SegmentedControl::SegmentedControl() : Control(Rect(0, 0, 0, 29)) {}

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : SegmentedControl() {
  for (auto& t : titles) segments_.push_back({t, nullptr, true, 0, Size()});
  // 60 points a title, so three titles give a width of 180.
  setFrame(Rect(0, 0, 60.0 * static_cast<double>(segments_.size()), 29));
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index, bool) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{title, nullptr, true, 0, Size()});
  // The selection stays on the same segment: with 1 selected, inserting at 0 or 1 moves it to 2,
  // inserting at 2 leaves it.
  if (selected_ >= index) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(std::shared_ptr<Image> image, int index, bool) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{"", std::move(image), true, 0, Size()});
  if (selected_ >= index) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(int index, bool) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_.erase(segments_.begin() + index);
  // Removing the selected segment leaves none selected; removing an earlier one moves the index
  // down to follow its segment. No action is sent.
  if (selected_ == index) selected_ = kNoSegment;
  else if (selected_ > index) --selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
  setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
  return index >= 0 && index < numberOfSegments() ? segments_[static_cast<std::size_t>(index)].title : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].title = title;
  setNeedsDisplay();
}

std::shared_ptr<Image> SegmentedControl::imageForSegmentAtIndex(int index) const {
  return index >= 0 && index < numberOfSegments() ? segments_[static_cast<std::size_t>(index)].image : nullptr;
}

void SegmentedControl::setImage(std::shared_ptr<Image> image, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].image = std::move(image);
  setNeedsDisplay();
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].enabled = enabled;
  setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const {
  return index >= 0 && index < numberOfSegments() && segments_[static_cast<std::size_t>(index)].enabled;
}

void SegmentedControl::setWidth(double width, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].width = std::max(0.0, width);
  setNeedsDisplay();
}

void SegmentedControl::setContentOffset(Size offset, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].contentOffset = offset;
  setNeedsDisplay();
}

Size SegmentedControl::contentOffsetForSegmentAtIndex(int index) const {
  if (index < 0 || index >= numberOfSegments()) return Size();
  return segments_[static_cast<std::size_t>(index)].contentOffset;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
  setNeedsDisplay();
}

void SegmentedControl::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
  backgrounds_[state] = std::move(image);
  setNeedsDisplay();
}

std::shared_ptr<Image> SegmentedControl::backgroundImageForState(unsigned state) const {
  auto it = backgrounds_.find(state);
  // A null image stored for a state counts as found, so it hides the normal image instead of
  // falling back to it.
  if (it == backgrounds_.end()) it = backgrounds_.find(ControlStateNormal);
  return it == backgrounds_.end() ? nullptr : it->second;
}

void SegmentedControl::setDividerImage(std::shared_ptr<Image> image, unsigned left, unsigned right) {
  dividers_[{left, right}] = std::move(image);
  setNeedsDisplay();
}

std::shared_ptr<Image> SegmentedControl::dividerImage(unsigned left, unsigned right) const {
  auto it = dividers_.find({left, right});
  if (it == dividers_.end()) it = dividers_.find({ControlStateNormal, ControlStateNormal});
  return it == dividers_.end() ? nullptr : it->second;
}

void SegmentedControl::setTitleTextAttributes(TextAttributes attributes, unsigned state) {
  attributes_[state] = std::move(attributes);
  setNeedsDisplay();
}

TextAttributes SegmentedControl::titleTextAttributesForState(unsigned state) const {
  TextAttributes out;
  // The normal attributes are the base and the state's own replace just the fields they set: a
  // selected colour alone keeps the normal font.
  if (auto it = attributes_.find(ControlStateNormal); it != attributes_.end()) out = it->second;
  if (state == ControlStateNormal) return out;
  if (auto it = attributes_.find(state); it != attributes_.end()) {
    const TextAttributes& s = it->second;
    if (s.font) out.font = s.font;
    if (s.color) out.color = s.color;
    if (s.shadowColor) out.shadowColor = s.shadowColor;
    if (s.shadowOffset) out.shadowOffset = s.shadowOffset;
  }
  return out;
}

Rect SegmentedControl::rectForSegment(int index) const {
  if (index < 0 || index >= numberOfSegments()) return Rect();
  double fixed = 0;
  int flexible = 0;
  for (const auto& s : segments_) {
    if (s.width > 0) fixed += s.width;
    else ++flexible;
  }
  // Segments without a width share what the fixed ones leave. At 320 wide with widths 80, 0 and 0,
  // each share is 240 / 2 = 120 and the third starts at 80 + 120 = 200. Fixed widths beyond the
  // bounds leave a share of 0.
  double share = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
  double x = 0;
  for (int i = 0; i < index; ++i) {
    const auto& s = segments_[static_cast<std::size_t>(i)];
    x += s.width > 0 ? s.width : share;
  }
  const auto& s = segments_[static_cast<std::size_t>(index)];
  return Rect(x, 0, s.width > 0 ? s.width : share, bounds().height());
}

int SegmentedControl::segmentAtPoint(Point p) const {
  for (int i = 0; i < numberOfSegments(); ++i) {
    if (rectForSegment(i).contains(p)) return i;
  }
  return kNoSegment;
}

void SegmentedControl::tapSegment(int index) {
  if (!isEnabled() || !isEnabledForSegmentAtIndex(index)) return;
  if (momentary_) {
    // Selected just while the handlers run, so they can read the index; clearing it afterwards
    // lets the same segment be tapped again.
    selected_ = index;
    sendActionsForControlEvents(ControlEventValueChanged);
    selected_ = kNoSegment;
    setNeedsDisplay();
    return;
  }
  if (index == selected_) return;
  selected_ = index;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::endTracking(const Touch& touch, const Event&) {
  int i = segmentAtPoint(touch.locationInView(this));
  if (i != kNoSegment) tapSegment(i);
}

unsigned SegmentedControl::segmentState(int index) const {
  // Disabled wins over selected, so a disabled selected segment is drawn without the selected
  // look.
  if (!isEnabled() || !isEnabledForSegmentAtIndex(index)) return ControlStateDisabled;
  return index == selected_ ? ControlStateSelected : ControlStateNormal;
}

std::string SegmentedControl::visibleText() const {
  return selected_ >= 0 ? titleForSegmentAtIndex(selected_) : std::string();
}

void SegmentedControl::drawRect(GraphicsContext& ctx, const Rect&) {
  // One background image for any state turns off the default outline, selection fill, divider line
  // and white selected title.
  bool custom = !backgrounds_.empty();
  if (!custom) {
    ctx.setStrokeColor(tint_);
    ctx.setLineWidth(1);
    ctx.beginPath();
    ctx.addRoundedRect(bounds().insetBy(0.5, 0.5), 4);
    ctx.strokePath();
  }
  for (int i = 0; i < numberOfSegments(); ++i) {
    Rect r = rectForSegment(i);
    unsigned state = segmentState(i);
    if (auto bg = backgroundImageForState(state)) {
      ctx.drawImageInRect(*bg, r, 1.0);
    } else if (!custom && state == ControlStateSelected) {
      ctx.setFillColor(tint_);
      ctx.fillRect(r);
    }
    if (i > 0) {
      unsigned left = segmentState(i - 1);
      if (auto div = dividerImage(left, state)) {
        double w = div->size().width;
        // Centred on the boundary and drawn after both neighbours' backgrounds, so neither covers
        // it: 10 wide at x 100 spans 95 to 105.
        ctx.drawImageInRect(*div, Rect(r.x() - w / 2, 0, w, r.height()), 1.0);
      } else if (!custom) {
        ctx.setFillColor(tint_);
        ctx.fillRect(Rect(r.x(), 0, 1, r.height()));
      }
    }
    const auto& seg = segments_[static_cast<std::size_t>(i)];
    const Rect content = r.offsetBy(seg.contentOffset.width, seg.contentOffset.height);
    if (seg.image) {
      ctx.drawImageInRect(*seg.image, rectForContentMode(ContentMode::Center, seg.image->size(), content), 1.0);
    } else if (!seg.title.empty()) {
      TextAttributes a = titleTextAttributesForState(state);
      TextStyle s;
      s.font = a.font.value_or(Font::systemFont(13));
      s.color = a.color.value_or(state == ControlStateSelected && !custom ? Color::white() : tint_);
      // Scales the alpha instead of setting it, so 0.5 becomes 0.2.
      if (state == ControlStateDisabled) s.color = s.color.withAlpha(s.color.a * 0.4);
      if (a.shadowColor) s.shadow = TextShadow{*a.shadowColor, a.shadowOffset.value_or(Size()), 0};
      s.alignment = TextAlignment::Center;
      s.lineBreakMode = LineBreakMode::TruncateTail;
      s.verticallyCentered = true;
      ctx.drawText(seg.title, content, s);
    }
  }
}

// --- PageControl ---

void PageControl::setNumberOfPages(int n) {
  pages_ = std::max(0, n);
  // The inner max keeps the upper bound at 0 when there are no pages; std::clamp needs it not
  // below the lower one.
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int p) {
  current_ = std::clamp(p, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

std::vector<Point> PageControl::dotCenters() const {
  std::vector<Point> out;
  const double spacing = 16;
  double total = spacing * (pages_ - 1);
  // Centres the row: three pages span 32, so the dots lie at midX - 16, midX and midX + 16.
  double x0 = bounds().midX() - total / 2;
  for (int i = 0; i < pages_; ++i) out.emplace_back(x0 + spacing * i, bounds().midY());
  return out;
}

void PageControl::endTracking(const Touch& touch, const Event&) {
  Point p = touch.locationInView(this);
  if (!bounds().contains(p) || pages_ < 2) return;
  auto dots = dotCenters();
  // Compared with the current dot, not the middle of the control; the pages_ check above also
  // keeps this index valid.
  int next = p.x < dots[static_cast<std::size_t>(current_)].x ? current_ - 1 : current_ + 1;
  if (next < 0 || next >= pages_) return;
  setCurrentPage(next);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::drawRect(GraphicsContext& ctx, const Rect&) {
  if (pages_ == 0 || (hidesForSinglePage_ && pages_ == 1)) return;
  auto dots = dotCenters();
  for (int i = 0; i < pages_; ++i) {
    Point c = dots[static_cast<std::size_t>(i)];
    ctx.setFillColor(i == current_ ? currentColor_ : dotColor_);
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 3.5, c.y - 3.5, 7, 7));
    ctx.fillPath();
  }
}

// --- ActivityIndicatorView ---

namespace {
Color defaultIndicatorColor(ActivityIndicatorViewStyle s) {
  return s == ActivityIndicatorViewStyle::Gray ? Color::white(0.5) : Color::white();
}
Size indicatorSize(ActivityIndicatorViewStyle s) {
  return s == ActivityIndicatorViewStyle::WhiteLarge ? Size(37, 37) : Size(20, 20);
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect(Point(), indicatorSize(style))), style_(style), color_(defaultIndicatorColor(style)) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
  // The timer's callback holds a raw this, so it must not outlive the view.
  if (timer_) base::RunLoop::main().cancel(timer_);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s) {
  style_ = s;
  // Replaces the current colour with the style's default; the frame keeps its size.
  color_ = defaultIndicatorColor(s);
  setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool b) {
  hidesWhenStopped_ = b;
  if (!isAnimating()) setHidden(b);
}

void ActivityIndicatorView::startAnimating() {
  setHidden(false);
  // A second timer would overwrite the id of the first, which could then no longer be cancelled.
  if (timer_) return;
  // Twelve steps a second, also while a finger drags a list.
  timer_ = base::RunLoop::main().scheduleRepeating(1.0 / 12, [this] {
    phase_ = (phase_ + 1) % 12;
    setNeedsDisplay();
  }, base::TimerModes::Common);
}

void ActivityIndicatorView::stopAnimating() {
  if (timer_) base::RunLoop::main().cancel(timer_);
  timer_ = 0;
  if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const { return indicatorSize(style_); }

void ActivityIndicatorView::drawRect(GraphicsContext& ctx, const Rect&) {
  Rect b = bounds();
  double r = std::min(b.width(), b.height()) / 2;
  Point c = b.center();
  ctx.setLineCap(LineCap::Round);
  ctx.setLineWidth(std::max(2.0, r / 6));
  for (int i = 0; i < 12; ++i) {
    // Steps since the spoke was the leading one; adding 12 keeps the remainder from going
    // negative. At phase 3, spoke 3 has age 0 and full alpha, spoke 2 age 1, and spoke 4 age 11,
    // about 0.21.
    double age = static_cast<double>((phase_ - i + 12) % 12);
    ctx.setStrokeColor(color_.withAlpha(color_.a * (1.0 - age / 14.0)));
    // Starts at the top, since y grows downwards, and goes clockwise.
    double angle = kPi * 2 * i / 12 - kPi / 2;
    ctx.beginPath();
    ctx.moveTo(Point(c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5));
    ctx.lineTo(Point(c.x + std::cos(angle) * r * 0.95, c.y + std::sin(angle) * r * 0.95));
    ctx.strokePath();
  }
}

}  // namespace ui
