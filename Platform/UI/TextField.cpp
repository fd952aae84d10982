/*
 * Keeps one line of text, edits it while the field has the focus, and paints it with its border
 * and clear button. Gaining the focus sets editing_ and attaches the field to the shared keyboard;
 * insertText and deleteBackward do nothing until then. Both build the complete new string and pass
 * it through replace, which asks the delegate before storing it and announcing the change.
 * Measuring, hit testing and drawing share isClearButtonShowing, so the button's space, touch area
 * and picture agree.
 */
#include "UI/TextField.h"

#include <algorithm>

#include "Base/Text.h"
#include "UI/GraphicsContext.h"
#include "UI/NotificationCenter.h"

namespace ui {

namespace {
const Color kPlaceholderColor = Color::white(0.7);
const Color kBorderColor = Color::white(0.8);
constexpr double kClearButtonWidth = 30;

// The string passes or fails as a whole: on a number pad "12a" is refused outright, not trimmed to
// "12".
bool acceptsOnly(KeyboardType t, const std::string& s) {
  bool digits = t == KeyboardType::NumberPad || t == KeyboardType::PhonePad || t == KeyboardType::DecimalPad;
  if (!digits) return true;
  return std::all_of(s.begin(), s.end(), [&](char c) {
    return (c >= '0' && c <= '9') || (t == KeyboardType::DecimalPad && c == '.') ||
           (t == KeyboardType::PhonePad && (c == '+' || c == '*' || c == '#'));
  });
}
}  // namespace

TextField::TextField() : TextField(Rect()) {}
TextField::TextField(const Rect& frame) : Control(frame) {}

// The keyboard was handed raw pointers to this field, so they must be withdrawn before it is gone.
TextField::~TextField() {
  Keyboard::sharedKeyboard().detach(this);
}

void TextField::setText(const std::string& t) {
  text_ = t;
  setNeedsDisplay();
}
void TextField::setPlaceholder(const std::string& p) {
  placeholder_ = p;
  setNeedsDisplay();
}
void TextField::setFont(const Font& f) {
  font_ = f;
  setNeedsDisplay();
}
void TextField::setTextColor(const Color& c) {
  textColor_ = c;
  setNeedsDisplay();
}
void TextField::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle s) {
  borderStyle_ = s;
  setNeedsDisplay();
}
void TextField::setClearButtonMode(TextFieldViewMode m) {
  clearButtonMode_ = m;
  setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool b) {
  secure_ = b;
  setNeedsDisplay();
}
// A null image brings back the drawing of the border style.
void TextField::setBackground(std::shared_ptr<Image> image) {
  background_ = std::move(image);
  setNeedsDisplay();
}

// Empty text hides the button in every mode, Always included.
bool TextField::isClearButtonShowing() const {
  if (text_.empty()) return false;
  switch (clearButtonMode_) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
    case TextFieldViewMode::Always: return true;
  }
  return false;
}

// In bounds of 200 by 30 the showing button takes x 170 to 200 at full height.
Rect TextField::clearButtonRect() const {
  if (!isClearButtonShowing()) return Rect();
  return Rect(bounds().width() - kClearButtonWidth, 0, kClearButtonWidth, bounds().height());
}

// Secure entry gives one bullet per code point, not per byte.
std::string TextField::displayText() const {
  if (!secure_) return text_;
  std::string out;
  for (std::size_t i = 0; i < splitCodePoints(text_).size(); ++i) out += "\xE2\x97\x8F";  // U+25CF
  return out;
}

std::string TextField::visibleText() const { return text_.empty() ? placeholder_ : displayText(); }

// --- First responder ---

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
  Keyboard& kb = Keyboard::sharedKeyboard();
  // From here no path returns early, so each beginHandOver meets its endHandOver even if the focus
  // is refused.
  kb.beginHandOver();
  bool became = Responder::becomeFirstResponder();
  if (became) {
    editing_ = true;
    // This clearing asks no delegate and sends no change event.
    if (clearsOnBeginEditing_) text_.clear();
    setNeedsDisplay();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    // The delegate or a target may have given up the focus during the calls above; attaching then
    // would tie the keyboard to a field that is no longer editing.
    if (isFirstResponder()) kb.attach(this, this);
  }
  kb.endHandOver();
  return became;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return Responder::resignFirstResponder();
  // A refusal leaves focus, editing_ and keyboard as they were.
  if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
  Responder::resignFirstResponder();
  // Cleared before the callbacks, so they already see isEditing() as false.
  editing_ = false;
  setNeedsDisplay();
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  Keyboard::sharedKeyboard().detach(this);
  return true;
}

// --- Typing ---

bool TextField::replace(TextRange range, const std::string& replacement, const std::string& newText) {
  // The delegate still sees the old text here. newText was built beforehand, so text the delegate
  // sets itself is overwritten if it returns true.
  if (delegate_ && !delegate_->textFieldShouldChangeCharactersInRange(*this, range, replacement)) return false;
  text_ = newText;
  textDidChange();
  return true;
}

void TextField::textDidChange() {
  setNeedsDisplay();
  // Both bits go out in one send; the cast lets constants of different enums combine.
  sendActionsForControlEvents(static_cast<unsigned>(ControlEventEditingChanged) | ControlEventValueChanged);
  NotificationCenter::defaultCenter().postNotificationName(kTextFieldTextDidChangeNotification, this);
}

void TextField::insertText(const std::string& s) {
  if (!editing_ || s.empty()) return;
  if (s == "\n") {
    if (!delegate_ || delegate_->textFieldShouldReturn(*this)) {
      // Return ends editing here only if a target listens for the on-exit event; otherwise the
      // field keeps the focus unless a callback resigns it. This is read before sending because an
      // action may change the targets.
      bool handled = hasTargets(ControlEventEditingDidEndOnExit);
      sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
      if (handled) resignFirstResponder();
    }
    return;
  }
  if (!acceptsOnly(keyboardType_, s)) return;
  // Typing is an insertion at the end: after "ab" the range is {2, 0}.
  TextRange range{base::text::utf16Length(text_), 0};
  replace(range, s, text_ + s);
}

void TextField::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  std::string shorter = base::text::dropLastUtf16Unit(text_);
  std::size_t len = base::text::utf16Length(text_);
  // Measured rather than assumed to be one: going from 3 units to 2 reports {2, 1}.
  std::size_t removed = len - base::text::utf16Length(shorter);
  replace(TextRange{len - removed, removed}, "", shorter);
}

void TextField::clear() {
  if (!isClearButtonShowing()) return;
  // Clearing asks only this question, not the one about changing characters, and works without the
  // focus.
  if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
  text_.clear();
  textDidChange();
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
  bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
  Point p = touches.empty() ? Point() : touches.front()->locationInView(this);
  Control::touchesEnded(touches, event);
  if (!inside || !isEnabled()) return;
  // Tested before taking the focus, so clearing an idle field does not start editing.
  if (isClearButtonShowing() && clearButtonRect().contains(p)) {
    clear();
    return;
  }
  if (!isFirstResponder()) becomeFirstResponder();
}

void TextField::drawRect(GraphicsContext& ctx, const Rect&) {
  Rect b = bounds();
  if (background_) {
    ctx.drawImageInRect(*background_, b);
  } else if (borderStyle_ == TextBorderStyle::RoundedRect) {
    ctx.setFillColor(Color::white());
    ctx.beginPath();
    ctx.addRoundedRect(b.insetBy(0.25, 0.25), 5);
    ctx.fillPath();
    ctx.setStrokeColor(kBorderColor);
    ctx.setLineWidth(0.5);
    ctx.beginPath();
    ctx.addRoundedRect(b.insetBy(0.25, 0.25), 5);
    ctx.strokePath();
  } else if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) {
    ctx.setStrokeColor(borderStyle_ == TextBorderStyle::Line ? Color::black() : Color::gray());
    ctx.setLineWidth(1);
    ctx.strokeRect(b.insetBy(0.5, 0.5));
  }
  // Padding follows the border style even when a background image replaces the border.
  double pad = borderStyle_ == TextBorderStyle::None ? 0 : 7;
  // With a border, width 200 and the button showing, 200 - 14 - 23 = 163, so text runs from 7 to
  // 170, where the button begins. The max keeps a very narrow field from getting a negative width.
  Rect textRect(pad, 0, std::max(0.0, b.width() - 2 * pad - (isClearButtonShowing() ? kClearButtonWidth - pad : 0)),
                b.height());
  TextStyle style;
  style.font = font_;
  style.alignment = alignment_;
  style.lineBreakMode = LineBreakMode::TruncateTail;
  style.verticallyCentered = true;
  if (text_.empty()) {
    style.color = kPlaceholderColor;
    ctx.drawText(placeholder_, textRect, style);
  } else {
    style.color = textColor_;
    ctx.drawText(displayText(), textRect, style);
  }
  if (isClearButtonShowing()) {
    Rect r = clearButtonRect();
    Point c(r.midX(), r.midY());
    ctx.setFillColor(Color::white(0.7));
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 7.5, c.y - 7.5, 15, 15));
    ctx.fillPath();
    ctx.setStrokeColor(Color::white());
    ctx.setLineWidth(1.5);
    ctx.beginPath();
    ctx.moveTo(Point(c.x - 3, c.y - 3));
    ctx.lineTo(Point(c.x + 3, c.y + 3));
    ctx.moveTo(Point(c.x + 3, c.y - 3));
    ctx.lineTo(Point(c.x - 3, c.y + 3));
    ctx.strokePath();
  }
}

}  // namespace ui
