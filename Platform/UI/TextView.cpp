/*
 * Keeps an editable text, its scrollable size and its keyboard session in step. Setters that
 * affect the layout recompute the content size and ask for a redraw, and drawing uses the same
 * rect that the size came from. Typed input passes through replace(), where the delegate can
 * refuse it before the text changes. Input is accepted while editing_ is set, which the two first
 * responder methods switch along with attaching to and detaching from the shared keyboard.
 */
#include "UI/TextView.h"

#include <algorithm>

#include "Base/Text.h"
#include "UI/GraphicsContext.h"
#include "UI/TextMetrics.h"

namespace ui {

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
  setBackgroundColor(Color::white());
  setAlwaysBounceVertical(false);
}

// attach() was given this view's pointer, so the shared keyboard has to let go of it before the
// view is gone.
TextView::~TextView() { Keyboard::sharedKeyboard().detach(this); }

void TextView::setDelegate(TextViewDelegate* d) {
  // Kept a second time with its own type; the base class gets the same object for the scrolling
  // calls.
  textDelegate_ = d;
  ScrollView::setDelegate(d);
}

// Unlike typed input, this neither asks nor tells the delegate, and posts no notification.
void TextView::setText(const std::string& t) {
  text_ = t;
  updateContentSize();
  setNeedsDisplay();
}
void TextView::setFont(const Font& f) {
  font_ = f;
  updateContentSize();
  setNeedsDisplay();
}
void TextView::setTextColor(const Color& c) {
  textColor_ = c;
  setNeedsDisplay();
}
void TextView::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplay();
}
void TextView::setEditable(bool b) {
  editable_ = b;
  if (!b && isFirstResponder()) resignFirstResponder();
}
void TextView::setTextContainerInset(EdgeInsets e) {
  textInset_ = e;
  updateContentSize();
  setNeedsDisplay();
}

// Lays the text out anew on every call. A 200 wide view with insets of 5 left and right wraps at
// 190, and empty text still takes one line's height.
Rect TextView::textRect() const {
  double w = std::max(0.0, bounds().width() - textInset_.left - textInset_.right);
  TextLayout layout = textMetrics().layout(text_, font_, w, 0, LineBreakMode::WordWrap, 0);
  double h = std::max(layout.size.height, textMetrics().lineHeight(font_));
  return Rect(textInset_.left, textInset_.top, w, h);
}

void TextView::updateContentSize() {
  Rect r = textRect();
  setContentSize(Size(bounds().width(), r.maxY() + textInset_.bottom));
}

// Wrapping depends on the width of the bounds, so the height is worked out again on layout.
void TextView::layoutSubviews() { updateContentSize(); }

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (textDelegate_ && !textDelegate_->textViewShouldBeginEditing(*this)) return false;
  Keyboard& kb = Keyboard::sharedKeyboard();
  // Every path from here has to reach endHandOver, including the one where the base class refuses.
  kb.beginHandOver();
  bool became = Responder::becomeFirstResponder();
  if (became) {
    editing_ = true;
    if (textDelegate_) textDelegate_->textViewDidBeginEditing(*this);
    // The delegate may have ended editing in the call above, and then the keyboard must not be
    // attached.
    if (isFirstResponder()) kb.attach(this, this);
  }
  kb.endHandOver();
  return became;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return Responder::resignFirstResponder();
  if (textDelegate_ && !textDelegate_->textViewShouldEndEditing(*this)) return false;
  Responder::resignFirstResponder();
  // Cleared before the delegate hears of the end, so isEditing() is already false in that call.
  editing_ = false;
  if (textDelegate_) textDelegate_->textViewDidEndEditing(*this);
  Keyboard::sharedKeyboard().detach(this);
  return true;
}

// newText is the complete result, while range and replacement just describe the change to the
// delegate. It was built before the delegate is asked, so text set during that call is overwritten
// if the change is allowed.
bool TextView::replace(TextRange range, const std::string& replacement, const std::string& newText) {
  if (textDelegate_ && !textDelegate_->textViewShouldChangeTextInRange(*this, range, replacement)) return false;
  text_ = newText;
  updateContentSize();
  setNeedsDisplay();
  if (textDelegate_) textDelegate_->textViewDidChange(*this);
  NotificationCenter::defaultCenter().postNotificationName(kTextViewTextDidChangeNotification, this);
  return true;
}

void TextView::insertText(const std::string& s) {
  if (!editing_ || s.empty()) return;
  replace(TextRange{base::text::utf16Length(text_), 0}, s, text_ + s);
}

void TextView::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  std::string shorter = base::text::dropLastUtf16Unit(text_);
  std::size_t len = base::text::utf16Length(text_);
  // Measured instead of assumed to be 1: if 5 units shrink to 3, the delegate gets location 3 and
  // length 2.
  std::size_t removed = len - base::text::utf16Length(shorter);
  replace(TextRange{len - removed, removed}, "", shorter);
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (editable_ && !isFirstResponder()) {
    becomeFirstResponder();
    // The touch that starts editing is not passed on to scrolling, even if the delegate refuses.
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

void TextView::drawRect(GraphicsContext& ctx, const Rect&) {
  TextStyle style;
  style.font = font_;
  style.color = textColor_;
  style.alignment = alignment_;
  // Mode and line limit must match those in textRect(), or the drawn lines would not fit the
  // measured height.
  style.lineBreakMode = LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  ctx.drawText(text_, textRect(), style);
}

}  // namespace ui
