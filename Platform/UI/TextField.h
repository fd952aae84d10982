// A one-line text field. A tap (or becomeFirstResponder) starts editing and
// raises the keyboard; typed text arrives through insertText / deleteBackward
// with the caret at the end. Every change is offered to the delegate first as
// a replaced range counted in UTF-16 units, so a screen can refuse it (to cap
// a length, say).
#pragma once

#include <memory>
#include <string>

#include "UI/Control.h"
#include "UI/Font.h"
#include "UI/Image.h"
#include "UI/Keyboard.h"
#include "UI/TextMetrics.h"

namespace ui {

class TextField;

// A range of text in UTF-16 units.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  constexpr bool operator==(const TextRange&) const = default;
};

// The editing events of text controls, numbered as the platform numbers them.
enum TextControlEvent : unsigned {
  ControlEventEditingDidBegin = 1u << 16,
  ControlEventEditingChanged = 1u << 17,
  ControlEventEditingDidEnd = 1u << 18,
  ControlEventEditingDidEndOnExit = 1u << 19,
};

inline constexpr const char* kTextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField& textField) { return true; }
  virtual void textFieldDidBeginEditing(TextField& textField) {}
  virtual bool textFieldShouldEndEditing(TextField& textField) { return true; }
  virtual void textFieldDidEndEditing(TextField& textField) {}
  virtual bool textFieldShouldChangeCharactersInRange(TextField& textField, TextRange range,
                                                      const std::string& replacement) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField& textField) { return true; }
  virtual bool textFieldShouldReturn(TextField& textField) { return true; }
};

class TextField : public Control, public TextInput {
 public:
  TextField();
  explicit TextField(const Rect& frame);
  ~TextField() override;

  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* d) { delegate_ = d; }

  const std::string& text() const { return text_; }
  // Code setting the text tells nobody.
  void setText(const std::string& t);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s);
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode m);
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool b) { clearsOnBeginEditing_ = b; }
  KeyboardType keyboardType() const override { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ReturnKeyType returnKeyType() const override { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool b);
  const std::shared_ptr<Image>& background() const { return background_; }
  void setBackground(std::shared_ptr<Image> image);

  bool isEditing() const { return editing_; }
  // The clear button's place in the bounds (empty when it is not showing).
  Rect clearButtonRect() const;
  bool isClearButtonShowing() const;
  // What is drawn: the text, bullets for secure entry, or nothing.
  std::string displayText() const;
  // Taps the clear button as a finger would (for the simulator's scripts and tests).
  void clear();

  // --- First responder ---
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // --- Typing ---
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  bool hasText() const override { return !text_.empty(); }

  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  std::string visibleText() const override;

 private:
  bool replace(TextRange range, const std::string& replacement, const std::string& newText);
  void textDidChange();

  TextFieldDelegate* delegate_ = nullptr;
  std::string text_, placeholder_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  bool secure_ = false;
  bool editing_ = false;
  std::shared_ptr<Image> background_;
};

}  // namespace ui
