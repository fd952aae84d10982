// A demonstration screen for the simulator (--demo): Japanese text in
// several fonts, a stretchable button, a shadowed rounded panel, custom
// drawing with vertical station names, a navigation bar attached to the top
// under the status bar, a long station strip drawn in tiles (on the tile
// workers) that a pinch zooms, and a tab bar with a badge. Tests render it
// and check pixels; it is a fixture, not a feature.
#pragma once

#include <memory>

#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/ScrollView.h"
#include "UI/TabBar.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace sim {

struct DemoScreen {
  // The strip's zooming delegate and the bar's position, kept until the
  // views that use them have gone.
  std::unique_ptr<ui::ScrollViewDelegate> zooming;
  std::unique_ptr<ui::NavigationBarDelegate> attachedToTop;
  std::shared_ptr<ui::View> root;  // 320 x 568, the whole screen
  ui::NavigationBar* navigationBar = nullptr;
  ui::Label* tokyoLabel = nullptr;  // "東京" in HiraKakuProN-W3
  ui::Label* shinjukuLabel = nullptr;  // "新宿" in HiraKakuProN-W6
  ui::View* panel = nullptr;        // white, rounded, shadowed
  ui::View* routeView = nullptr;    // custom drawing: a line with vertical names
  ui::Button* button = nullptr;     // stretchable background
  ui::ScrollView* stripScroll = nullptr;  // zooms its strip from 0.5 to 2
  ui::View* strip = nullptr;              // drawn in 256-point tiles

  ui::TabBar* tabBar = nullptr;     // five items, "NEW" on the last
  // Taps on the button count here (the demo shows the count in its title).
  int buttonTaps = 0;
};

inline ui::Color demoBackground() { return ui::Color::fromRGB255(239, 239, 244); }

// Builds the screen; images come from the process image provider.
std::unique_ptr<DemoScreen> makeDemoScreen();

// The demo's application delegate: on launch it shows the demo screen in a
// key window, and prints what happens to the application.
class DemoApplicationDelegate : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) override;
  void applicationDidEnterBackground(ui::Application& app) override;
  void applicationWillEnterForeground(ui::Application& app) override;
  bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication,
               const base::Value& annotation) override;
  ui::Window* window() const override { return window_.get(); }
  DemoScreen* demo() const { return demo_.get(); }

 private:
  std::shared_ptr<ui::Window> window_;
  std::unique_ptr<DemoScreen> demo_;
};

std::shared_ptr<ui::ApplicationDelegate> makeDemoDelegate();

}  // namespace sim
