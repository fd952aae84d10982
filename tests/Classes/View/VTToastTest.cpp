// The toast's bubble size and position, its timing across messages, and
// that a message is seen above screens added after the previous one.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "View/VTToast.h"

namespace {

class ToastTest : public KitTest {
 protected:
  VTToast& toast() { return VTToast::sharedManager(); }
  VTToastLabel& bubble() { return *toast().defaultLabel(); }
};

}  // namespace

TEST_F(ToastTest, BubbleFitsTheTextAndIsCentred) {
  // System 14 lines are 16.8 points high with the fixed metrics.
  struct Case {
    const char* what;
    std::string text;
    double width, height;
  } cases[] = {
      {"one line of ten characters", std::string(10, 'a'), 120, 16.8 + 10},
      {"a long text wraps at 280 points", std::string(40, 'a'), 300, 2 * 16.8 + 10},
      {"no text: an empty bubble", "", 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    toast().showToast(c.text, 1.0);
    const ui::Rect f = bubble().frame();
    EXPECT_DOUBLE_EQ(f.width(), c.width);
    EXPECT_NEAR(f.height(), c.height, 1e-9);
    EXPECT_DOUBLE_EQ(f.midX(), 160);
    EXPECT_NEAR(f.midY(), 284, 1e-9);
    EXPECT_EQ(bubble().superview(), window.get());
  }
}

TEST_F(ToastTest, FadesInStaysForTheDurationAndFadesOut) {
  toast().showToast("通信に失敗しました。", 2.0);
  EXPECT_DOUBLE_EQ(bubble().alpha(), 1);  // the model value; the screen shows the fade
  advance(0.25);
  EXPECT_GT(bubble().presentationAlpha(), 0.0);
  EXPECT_LT(bubble().presentationAlpha(), 1.0);
  advance(0.3);  // fade-in over, timer running
  EXPECT_TRUE(toast().isTimerRunning());
  advance(1.9);
  EXPECT_DOUBLE_EQ(bubble().alpha(), 1);
  advance(0.2);  // 2 s after the fade-in ended: fading out
  EXPECT_DOUBLE_EQ(bubble().alpha(), 0);
  advance(0.6);
  EXPECT_DOUBLE_EQ(bubble().presentationAlpha(), 0);
  EXPECT_FALSE(toast().isTimerRunning());
}

TEST_F(ToastTest, ASecondMessageReplacesTheFirstAndRestartsTheTime) {
  toast().showToast("first", 1.0);
  advance(0.2);
  toast().showToast("the second message", 4.0);
  EXPECT_EQ(bubble().text(), "the second message");
  EXPECT_DOUBLE_EQ(bubble().frame().width(), 18 * 10 + 20);
  advance(0.5 + 3.9);  // its fade-in ends 0.5 s after it; 3.9 s later still shown
  EXPECT_DOUBLE_EQ(bubble().alpha(), 1);
  advance(0.2);
  EXPECT_DOUBLE_EQ(bubble().alpha(), 0);
}

TEST_F(ToastTest, AMessageComesInFrontOfViewsAddedSinceTheLastOne) {
  toast().showToast("one", 1.0);
  advance(3);
  // A modal screen or a sheet arrives above the bubble.
  auto modal = std::make_shared<ui::View>(window->bounds());
  window->addSubview(modal);
  ASSERT_EQ(window->subviews().back().get(), modal.get());
  toast().showToast("two", 1.0);
  EXPECT_EQ(window->subviews().back().get(), &bubble());
}
