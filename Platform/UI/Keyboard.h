// The software keyboard stand-in. A text input that becomes first responder
// raises it and one that resigns lowers it; each move posts will/did
// notifications with the keyboard's frames and animation time. The simulator
// and tests type through it (typeText, deleteBackward, pressReturn), which
// calls the focused input's insertText / deleteBackward.
#pragma once

#include <memory>
#include <string>

#include "Base/RunLoop.h"
#include "UI/Animation.h"
#include "UI/Geometry.h"
#include "UI/NotificationCenter.h"

namespace ui {

class View;

inline constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "KeyboardDidHideNotification";

enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5, EmailAddress = 7, DecimalPad = 8 };
enum class ReturnKeyType { Default = 0, Go = 1, Google = 2, Join = 3, Next = 4, Route = 5, Search = 6, Send = 7, Yahoo = 8, Done = 9 };

// Carried as the userInfo of the keyboard notifications (screen coordinates).
struct KeyboardInfo {
  Rect frameBegin;
  Rect frameEnd;
  double animationDuration = 0;
  AnimationCurve animationCurve = AnimationCurve::EaseInOut;
};

// What the keyboard types into.
class TextInput {
 public:
  virtual ~TextInput() = default;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
  virtual bool hasText() const = 0;
  virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
  virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::Default; }
};

class Keyboard {
 public:
  static constexpr double kHeight = 216;
  static constexpr double kAnimationDuration = 0.25;

  static Keyboard& sharedKeyboard();

  bool isVisible() const { return visible_; }
  // Where the keyboard is now (below the screen when hidden).
  Rect frame() const;
  Rect shownFrame() const;
  Rect hiddenFrame() const;
  TextInput* client() const { return client_; }

  // Called by text inputs as they gain and lose first responder. Moving
  // straight from one input to another keeps the keyboard up.
  void attach(TextInput* input, View* view);
  void detach(TextInput* input);
  // While focus moves between inputs the keyboard stays where it is; when the
  // hand-over ends with no input focused, it goes down.
  void beginHandOver() { ++handOver_; }
  void endHandOver();

  // Typing: each call goes to the focused input; "\n" is the return key.
  void typeText(const std::string& text);
  void deleteBackward();
  void pressReturn();

  // Forgets the client and hides at once without notifications (between tests).
  void reset();

 private:
  void show();
  void hide();
  void post(const char* name, bool showing);
  void updateView();

  bool visible_ = false;
  int handOver_ = 0;
  TextInput* client_ = nullptr;
  View* clientView_ = nullptr;
  base::RunLoop::TaskId pendingDid_ = 0;
  std::shared_ptr<View> view_;
};

}  // namespace ui
