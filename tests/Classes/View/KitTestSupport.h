// Shared set-up of the kit tests: a virtual clock, fixed-advance text
// metrics (10 points a character, lines 1.2 x the font size) and a key window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Base/RunLoop.h"
#include "Support/FinishRequests.h"
#include "UI/Application.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Application::shared().reset();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    tests::finishRequests();
    base::RunLoop::main().reset();
  }
  static void advance(double s) { base::RunLoop::main().advance(s); }

  std::shared_ptr<ui::Window> window;
};
