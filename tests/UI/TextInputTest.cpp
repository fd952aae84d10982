/*
 * Drives text fields, text views and search bars through taps and the shared keyboard, then checks
 * what reaches the text, the delegates and the keyboard notifications. The fixture subscribes to
 * the keyboard's four notifications before a test body runs and stores their names and payloads
 * side by side. Small delegates log what they are asked and answer from flags that the tests flip.
 * Typed text goes to whichever control is first responder, so a test focuses one before it types.
 * The "did" notifications arrive only once advance() has moved time past the animation. The last
 * test uses a notification center of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Text.h"
#include "UI/Keyboard.h"
#include "UI/NotificationCenter.h"
#include "UI/SearchBar.h"
#include "UI/TextField.h"
#include "UI/TextView.h"
#include "WidgetHarness.h"

namespace {

using ui::Keyboard;
using ui::Point;
using ui::Rect;
using ui::TextField;
using ui::TextRange;

// The keyboard and the default notification center outlive a single test, so the fixture resets
// the one and takes its observers out of the other. A test that registers an observer itself adds
// the id to observers, and TearDown removes it with the rest.
class TextInputTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Keyboard::sharedKeyboard().reset();
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardDidShowNotification,
                             ui::kKeyboardWillHideNotification, ui::kKeyboardDidHideNotification}) {
      observers.push_back(ui::NotificationCenter::defaultCenter().addObserverForName(
          name, nullptr, [this](const ui::Notification& n) {
            events.push_back(n.name);
            // any_cast throws std::bad_any_cast for any other payload type, so all four
            // notifications have to carry a KeyboardInfo. One push to each vector per notification
            // keeps events[i] and infos[i] about the same one.
            infos.push_back(std::any_cast<ui::KeyboardInfo>(n.userInfo));
          }));
    }
  }
  void TearDown() override {
    // The tests' delegates are gone by now: nobody may call them while the window closes.
    for (auto& v : window->subviews()) {
      // Only direct subviews of the window are visited, so a control with a delegate local to the
      // test has to be added straight to the window.
      if (auto* f = dynamic_cast<TextField*>(v.get())) f->setDelegate(nullptr);
      if (auto* t = dynamic_cast<ui::TextView*>(v.get())) t->setDelegate(nullptr);
      if (auto* b = dynamic_cast<ui::SearchBar*>(v.get())) b->setDelegate(nullptr);
    }
    // Comes before the base TearDown, so nothing posted while the window goes down can reach a
    // callback that refers to a test's dead locals.
    for (auto id : observers) ui::NotificationCenter::defaultCenter().removeObserver(id);
    WidgetTest::TearDown();
    Keyboard::sharedKeyboard().reset();
  }
  std::shared_ptr<TextField> addField(const Rect& frame) {
    auto f = std::make_shared<TextField>(frame);
    window->addSubview(f);
    return f;
  }
  // A run without a line break is offered to the delegate as one change. A line break at the end
  // is handled on its own after it: "渋谷\n" first asks about the two characters, then about the
  // break at location 2.
  void type(const std::string& s) { Keyboard::sharedKeyboard().typeText(s); }

  std::vector<ui::NotificationCenter::ObserverId> observers;
  std::vector<std::string> events;
  std::vector<ui::KeyboardInfo> infos;
};

// Caps the text at a number of UTF-16 units, as screens do for names and numbers.
struct Capped : ui::TextFieldDelegate {
  std::size_t limit = 5;
  std::vector<std::string> calls;
  // Filled before the limit is checked, so refused changes are listed too.
  std::vector<TextRange> ranges;
  bool allowBegin = true, allowEnd = true, allowClear = true;
  bool textFieldShouldBeginEditing(TextField&) override {
    calls.push_back("shouldBegin");
    return allowBegin;
  }
  void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
  bool textFieldShouldEndEditing(TextField&) override {
    calls.push_back("shouldEnd");
    return allowEnd;
  }
  void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
  bool textFieldShouldChangeCharactersInRange(TextField& f, TextRange range, const std::string& s) override {
    ranges.push_back(range);
    // Length after the change: current units, less those replaced, plus those coming in. With
    // limit 4 and "ab" in the field, "cde" gives 2 - 0 + 3 = 5 and is refused as a whole.
    return base::text::utf16Length(f.text()) - range.length + base::text::utf16Length(s) <= limit;
  }
  bool textFieldShouldClear(TextField&) override {
    calls.push_back("shouldClear");
    return allowClear;
  }
  bool textFieldShouldReturn(TextField& f) override {
    calls.push_back("shouldReturn");
    // Resigning inside the callback logs "shouldEnd" and "didEnd" after "shouldReturn", so
    // "didEnd" is the last call once Return has been handled.
    f.resignFirstResponder();
    return false;
  }
};

TEST_F(TextInputTest, KeyboardRisesAndFallsWithNotificationsAndStaysUpBetweenFields) {
  auto a = addField(Rect(10, 10, 200, 30));
  auto b = addField(Rect(10, 50, 200, 30));
  Capped delegate;
  a->setDelegate(&delegate);
  // Writes into the delegate's own list, which shows the order across both channels: the keyboard
  // announces itself only after the field has begun editing. The lambda refers to the local
  // delegate, hence the id goes into observers.
  observers.push_back(ui::NotificationCenter::defaultCenter().addObserverForName(
      ui::kKeyboardWillShowNotification, nullptr, [&](const ui::Notification&) { delegate.calls.push_back("willShow"); }));

  ASSERT_TRUE(a->becomeFirstResponder());
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"shouldBegin", "didBegin", "willShow"}));
  EXPECT_TRUE(Keyboard::sharedKeyboard().isVisible());
  // The hidden frame starts at y 568 and the keyboard is 216 high, so it comes to rest at 568 -
  // 216 = 352.
  EXPECT_EQ(Keyboard::sharedKeyboard().frame(), Rect(0, 352, 320, 216));
  ASSERT_EQ(events, std::vector<std::string>{ui::kKeyboardWillShowNotification});
  EXPECT_EQ(infos[0].frameBegin, Rect(0, 568, 320, 216));
  EXPECT_EQ(infos[0].frameEnd, Rect(0, 352, 320, 216));
  EXPECT_EQ(infos[0].animationDuration, 0.25);
  // Longer than the 0.25 second animation, so the "did" notification is due.
  advance(0.3);
  EXPECT_EQ(events.back(), ui::kKeyboardDidShowNotification);

  // Focus moves straight from one field to the other: the first stops editing and the keyboard
  // only changes its client.
  ASSERT_TRUE(b->becomeFirstResponder());
  EXPECT_FALSE(a->isEditing());
  EXPECT_EQ(events.size(), 2u);  // no hide and show in between
  EXPECT_EQ(Keyboard::sharedKeyboard().client(), b.get());

  ASSERT_TRUE(b->resignFirstResponder());
  EXPECT_EQ(events.back(), ui::kKeyboardWillHideNotification);
  EXPECT_EQ(infos.back().frameEnd, Rect(0, 568, 320, 216));
  advance(0.3);
  EXPECT_EQ(events.back(), ui::kKeyboardDidHideNotification);
  EXPECT_FALSE(Keyboard::sharedKeyboard().isVisible());
}

// Each case starts with a new field and types its strings one call at a time. In the last case "a"
// is 1 unit and the pair brings it to 3, the limit; "b" and "c" would each make 4, so two changes
// are accepted.
TEST_F(TextInputTest, DelegateCapsTheLengthInUtf16Units) {
  struct Case {
    const char* name;
    std::size_t limit;
    std::vector<std::string> typed;
    std::string expected;
    int accepted;
  } cases[] = {
      {"digits", 3, {"1", "2", "3", "4", "5"}, "123", 3},
      {"japanese counts one unit a character", 4, {"東", "京", "駅", "前", "口"}, "東京駅前", 4},
      {"a pasted run that would overflow is refused whole", 4, {"ab", "cde"}, "ab", 1},
      {"a surrogate pair counts two", 3, {"a", "\xF0\x9F\x9A\x83", "b", "c"}, "a\xF0\x9F\x9A\x83", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = addField(Rect(10, 10, 200, 30));
    Capped delegate;
    delegate.limit = c.limit;
    f->setDelegate(&delegate);
    int changes = 0;
    f->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventEditingChanged);
    ASSERT_TRUE(f->becomeFirstResponder());
    for (const auto& s : c.typed) type(s);
    EXPECT_EQ(f->text(), c.expected);
    EXPECT_EQ(changes, c.accepted);  // a refused change tells nobody
    // The delegate lives for one pass of the loop only, so the field lets go of it before it is
    // removed, possibly while still editing.
    f->setDelegate(nullptr);
    f->removeFromSuperview();
  }
}

TEST_F(TextInputTest, DeletingReportsTheRemovedUnits) {
  auto f = addField(Rect(10, 10, 200, 30));
  Capped delegate;
  delegate.limit = 10;
  f->setDelegate(&delegate);
  ASSERT_TRUE(f->becomeFirstResponder());
  // Four units: "a" at 0, "b" at 1 and a surrogate pair at 2 and 3. One backspace must take the
  // whole pair, range {2, 2}, and the next one takes "b", range {1, 1}.
  type("ab\xF0\x9F\x9A\x83");
  // Drops the range of the insertion, leaving only the deletions to compare.
  delegate.ranges.clear();
  Keyboard::sharedKeyboard().deleteBackward();
  EXPECT_EQ(f->text(), "ab");
  Keyboard::sharedKeyboard().deleteBackward();
  EXPECT_EQ(delegate.ranges, (std::vector<TextRange>{{2, 2}, {1, 1}}));
  EXPECT_EQ(f->text(), "a");
}

TEST_F(TextInputTest, BeginAndEndCanBeRefused) {
  auto f = addField(Rect(10, 10, 200, 30));
  Capped delegate;
  f->setDelegate(&delegate);
  delegate.allowBegin = false;
  EXPECT_FALSE(f->becomeFirstResponder());
  EXPECT_FALSE(f->isEditing());
  EXPECT_TRUE(events.empty());
  // With the begin refused the keyboard has no client, so the character lands nowhere.
  type("x");
  EXPECT_EQ(f->text(), "");

  delegate.allowBegin = true;
  ASSERT_TRUE(f->becomeFirstResponder());
  delegate.allowEnd = false;
  // A refused end leaves the field first responder; the same call succeeds once the delegate
  // allows it.
  EXPECT_FALSE(f->resignFirstResponder());
  EXPECT_TRUE(f->isFirstResponder());
  delegate.allowEnd = true;
  EXPECT_TRUE(f->resignFirstResponder());
  EXPECT_EQ(delegate.calls.back(), "didEnd");
}

TEST_F(TextInputTest, ReturnGoesToTheDelegateNotIntoTheText) {
  auto f = addField(Rect(10, 10, 200, 30));
  Capped delegate;
  f->setDelegate(&delegate);
  f->setReturnKeyType(ui::ReturnKeyType::Done);
  ASSERT_TRUE(f->becomeFirstResponder());
  type("ab\n");
  EXPECT_EQ(f->text(), "ab");
  EXPECT_EQ(delegate.calls.back(), "didEnd");
  // No time is advanced here: visibility ends as soon as the hide begins, not when its animation
  // is over.
  EXPECT_FALSE(Keyboard::sharedKeyboard().isVisible());
}

TEST_F(TextInputTest, TapOnTheFieldStartsEditingAndTheClearButtonEmptiesIt) {
  auto f = addField(Rect(10, 100, 200, 30));
  f->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  f->setText("Shibuya");
  Capped delegate;
  delegate.limit = 20;
  f->setDelegate(&delegate);
  EXPECT_FALSE(f->isClearButtonShowing());
  // The field covers x 10 to 210 and y 100 to 130. This tap hits its text area, while the later
  // ones at x 200 hit the clear button, 10 points from the right edge.
  tap(Point(50, 115));
  ASSERT_TRUE(f->isFirstResponder());
  ASSERT_TRUE(f->isClearButtonShowing());

  int changes = 0;
  f->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventEditingChanged);
  delegate.allowClear = false;
  tap(Point(200, 115));
  EXPECT_EQ(f->text(), "Shibuya");
  delegate.allowClear = true;
  tap(Point(200, 115));
  EXPECT_EQ(f->text(), "");
  // Both taps ask the delegate, but only the allowed one changes the text and tells the target.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "shouldClear"), 2);
  EXPECT_FALSE(f->isClearButtonShowing());
}

TEST_F(TextInputTest, KeyboardTypeAndSecureEntry) {
  auto f = addField(Rect(10, 10, 200, 30));
  f->setKeyboardType(ui::KeyboardType::NumberPad);
  ASSERT_TRUE(f->becomeFirstResponder());
  type("12a3");
  type("4");
  EXPECT_EQ(f->text(), "4");  // "12a3" is not something a number pad can send
  f->setSecureTextEntry(true);
  type("5");
  // One mask character for each character typed, three bytes apiece; text() still returns what was
  // entered.
  EXPECT_EQ(f->displayText(), "\xE2\x97\x8F\xE2\x97\x8F");
  EXPECT_EQ(f->text(), "45");
}

// A text view has no separate return callback: the line break arrives as an ordinary replacement.
// Refusing it keeps it out of the text, and resigning first makes the key end the editing.
struct NoteEditor : ui::TextViewDelegate {
  std::vector<std::string> replacements;
  int changes = 0;
  bool textViewShouldChangeTextInRange(ui::TextView& tv, TextRange, const std::string& s) override {
    replacements.push_back(s);
    if (s == "\n") {  // the done key
      tv.resignFirstResponder();
      return false;
    }
    return true;
  }
  void textViewDidChange(ui::TextView&) override { ++changes; }
};

TEST_F(TextInputTest, TextViewOffersEveryChangeIncludingReturn) {
  auto tv = std::make_shared<ui::TextView>(Rect(10, 10, 110, 60));
  window->addSubview(tv);
  NoteEditor editor;
  tv->setDelegate(&editor);
  tv->setReturnKeyType(ui::ReturnKeyType::Done);
  tap(Point(50, 30));
  ASSERT_TRUE(tv->isFirstResponder());
  // Height of the empty view, taken as the one-line measure before typing.
  double oneLine = tv->contentSize().height;
  type("one two three four five six seven");
  EXPECT_EQ(editor.changes, 1);
  EXPECT_GT(tv->contentSize().height, oneLine);  // wrapped onto several lines
  type("\n");
  EXPECT_EQ(editor.replacements.back(), "\n");
  EXPECT_EQ(tv->text(), "one two three four five six seven");
  EXPECT_FALSE(tv->isFirstResponder());

  tv->setEditable(false);
  EXPECT_FALSE(tv->becomeFirstResponder());
}

struct SearchLog : ui::SearchBarDelegate {
  std::vector<std::string> calls;
  bool allowBegin = true;
  bool takeReturn = false;
  bool searchBarShouldBeginEditing(ui::SearchBar&) override {
    calls.push_back("shouldBegin");
    return allowBegin;
  }
  void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { calls.push_back("change:" + text); }
  bool searchBarShouldChangeTextInRange(ui::SearchBar&, TextRange r, const std::string& s) override {
    // Logs the location and the replacement, with a line break spelled out as backslash and n to
    // keep the entry readable.
    calls.push_back("shouldChange@" + std::to_string(r.location) + ":" + (s == "\n" ? "\\n" : s));
    // Refuses only the line break, and only when takeReturn is set; other text always passes.
    return !(takeReturn && s == "\n");
  }
  void searchBarSearchButtonClicked(ui::SearchBar&) override { calls.push_back("search"); }
  void searchBarCancelButtonClicked(ui::SearchBar&) override { calls.push_back("cancel"); }
};

TEST_F(TextInputTest, SearchBarReportsTypingClearReturnAndCancel) {
  auto bar = std::make_shared<ui::SearchBar>(Rect(0, 20, 320, 44));
  bar->setPlaceholder("駅名");
  bar->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear(), ui::Size(20, 20)));
  bar->setShowsCancelButton(true);
  window->addSubview(bar);
  window->layoutIfNeeded();
  SearchLog log;
  bar->setDelegate(&log);

  // Points inside the bar's parts are converted to window coordinates, which tap() expects.
  tap(bar->searchField().convertPoint(Point(20, 14), nullptr));
  ASSERT_TRUE(bar->isFirstResponder());
  type("新宿");
  type("\n");
  Rect clear = bar->searchField().clearButtonRect();
  tap(bar->searchField().convertPoint(clear.center(), nullptr));
  EXPECT_EQ(bar->text(), "");
  tap(bar->cancelButton()->convertPoint(Point(40, 22), nullptr));

  // Return is offered as a change first and becomes a search when allowed, without a "change:"
  // entry. The clear button reports the empty text without asking shouldChange.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shouldBegin", "shouldChange@0:新宿", "change:新宿",
                                                 "shouldChange@2:\\n", "search", "change:", "cancel"}));

  log.calls.clear();
  log.takeReturn = true;
  // No new tap is needed, as the bar is still editing after the cancel button.
  type("渋谷\n");
  EXPECT_EQ(log.calls.back(), "shouldChange@2:\\n");  // taken by the delegate: no search

  bar->resignFirstResponder();
  log.allowBegin = false;
  EXPECT_FALSE(bar->becomeFirstResponder());
  EXPECT_FALSE(Keyboard::sharedKeyboard().isVisible());
}

TEST(NotificationCenterTest, ObserversHearTheirNameAndSenderAndMayLeaveWhileHearing) {
  ui::NotificationCenter center;
  int a = 0, b = 0, any = 0;
  // Senders are told apart by address, so it does not matter that both hold 0.
  const int senderA = 0, senderB = 0;
  ui::NotificationCenter::ObserverId self = 0;
  center.addObserverForName("n", &senderA, [&](const ui::Notification&) { ++a; });
  center.addObserverForName("n", &senderB, [&](const ui::Notification&) { ++b; });
  // The callback captures self by reference because the id is known only after this call returns.
  // It removes itself during the first post, so the second raises only the first counter and two
  // observers remain.
  self = center.addObserverForName("n", nullptr, [&](const ui::Notification&) {
    ++any;
    center.removeObserver(self);
  });
  center.postNotificationName("n", &senderA);
  center.postNotificationName("n", &senderA);
  center.postNotificationName("other", &senderB);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(any, 1);
  EXPECT_EQ(center.observerCount(), 2u);
}

}  // namespace
