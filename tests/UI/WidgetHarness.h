// Shared set-up of the widget tests: a virtual clock, fixed text metrics, a
// visible window and finger gestures driven through the window's touches.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Base/RunLoop.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

namespace widgets_test {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    base::RunLoop::main().reset();
    base::RunLoop::main().setMode(base::RunLoopMode::Default);
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>(10));
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    if (ui::Responder* r = ui::Responder::firstResponder()) r->resignFirstResponder();
    base::RunLoop::main().reset();
  }

  void advance(double seconds) { base::RunLoop::main().advance(seconds); }

  // A finger from `from` to `to` in `steps` equal moves over `seconds`, then lifted.
  void drag(ui::Point from, ui::Point to, double seconds, int steps = 10, bool lift = true) {
    window->sendTouch(ui::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
      advance(seconds / steps);
      double t = static_cast<double>(i) / steps;
      window->sendTouch(ui::TouchPhase::Moved, ui::Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    if (lift) window->sendTouch(ui::TouchPhase::Ended, to);
  }

  void tap(ui::Point p) {
    window->sendTouch(ui::TouchPhase::Began, p);
    advance(0.05);
    window->sendTouch(ui::TouchPhase::Ended, p);
  }

  std::shared_ptr<ui::Window> window;
};

}  // namespace widgets_test
