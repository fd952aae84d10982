// A scrolling, multi-line text editor. Typed text (the return key included,
// as "\n") is offered to the delegate as a replaced range in UTF-16 units
// before it changes the text; the caret is at the end.
#pragma once

#include <string>

#include "UI/Font.h"
#include "UI/Keyboard.h"
#include "UI/ScrollView.h"
#include "UI/TextField.h"

namespace ui {

class TextView;

// The defaults allow everything and do nothing, so a delegate overrides just what it needs.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  // Asked before the responder or keyboard changes; false leaves the view as it was.
  virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
  virtual void textViewDidBeginEditing(TextView& textView) {}
  // False keeps the view first responder with the keyboard attached.
  virtual bool textViewShouldEndEditing(TextView& textView) { return true; }
  virtual void textViewDidEndEditing(TextView& textView) {}
  // Typing arrives as a zero-length range at the end of the text, and deleting as a range with an
  // empty replacement.
  virtual bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement) {
    return true;
  }
  // Called when the text and content size are already updated, and before the notification is
  // posted.
  virtual void textViewDidChange(TextView& textView) {}
};

// Posted with the text view as its object after a typed or deleted change.
inline constexpr const char* kTextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";

// Serves as its own text input: while editing it is registered with the shared keyboard, which it
// leaves on resigning or destruction.
class TextView : public ScrollView, public TextInput {
 public:
  TextView();
  explicit TextView(const Rect& frame);
  ~TextView() override;

  // Not owned; the delegate must outlive the view or be reset first.
  TextViewDelegate* delegate() const { return textDelegate_; }
  void setDelegate(TextViewDelegate* d);

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a);
  bool isEditable() const { return editable_; }
  void setEditable(bool b);
  EdgeInsets textContainerInset() const { return textInset_; }
  void setTextContainerInset(EdgeInsets e);
  KeyboardType keyboardType() const override { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ReturnKeyType returnKeyType() const override { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  // Already true when the delegate hears that editing began.
  bool isEditing() const { return editing_; }
  // Where the text is laid out, in content coordinates.
  Rect textRect() const;

  // Turning editing off therefore also blocks any later attempt to take focus.
  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  void insertText(const std::string& text) override;
  void deleteBackward() override;
  bool hasText() const override { return !text_.empty(); }

  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  std::string visibleText() const override { return text_; }

 private:
  // Returns false, with nothing changed, when the delegate refuses.
  bool replace(TextRange range, const std::string& replacement, const std::string& newText);
  void updateContentSize();

  TextViewDelegate* textDelegate_ = nullptr;
  std::string text_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  bool editable_ = true;
  EdgeInsets textInset_{8, 5, 8, 5};
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  // Gate for insertText and deleteBackward, which do nothing while it is false.
  bool editing_ = false;
};

}  // namespace ui
