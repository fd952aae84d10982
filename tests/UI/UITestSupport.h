// Shared set-up of the UI tests: a virtual clock, fixed-advance text metrics
// (10 points a character, lines 1.2 x the font size) and a fresh key window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "UI/EventDriver.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

namespace uitest {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    window.reset();
    base::RunLoop::main().reset();
  }
  static void advance(double s) { base::RunLoop::main().advance(s); }

  std::shared_ptr<ui::Window> window;
  ui::EventDriver driver;
};

// Records lifecycle calls as "<name>.<call>".
struct CallLog {
  std::vector<std::string> calls;
  void add(const std::string& s) { calls.push_back(s); }
  void clear() { calls.clear(); }
};

}  // namespace uitest
