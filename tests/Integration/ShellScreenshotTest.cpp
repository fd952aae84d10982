// Pictures of the shell made by the headless script runner: each tab, the
// toast, the bottom sheet and the navigation application's alert. They go
// to $VT_SCREENSHOT_DIR when set (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Personal/VTGuideViewController.h"
#include "Render/Renderer.h"
#include "Services/LocationControl.h"
#include "Services/URLOpener.h"
#include "ShellSupport.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"
#include "View/VTActionSheet.h"
#include "View/VTAppLaunchManager.h"
#include "View/VTToast.h"

namespace {

class ShellScreenshots : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  }
  static bool run(const std::string& script) { return runScript(script); }
  std::string shot(const std::string& name) { return base::Paths::join(folder, name); }
  std::string folder;
};

}  // namespace

TEST_F(ShellScreenshots, EveryTab) {
  VTAppDelegate& d = launch();
  // The first launch shows the route-search guide over the tabs; close it.
  d.tabViewController()->dismissViewController(false);
  struct Tab {
    const char* title;
    const char* file;
    int index;
  } tabs[] = {{"乗換案内", "tab0-route.png", 0},    {"時刻表", "tab1-timetable.png", 1}, {"バス時刻表", "tab2-bus.png", 2},
              {"運行情報", "tab3-status.png", 3}, {"設定", "tab4-settings.png", 4}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.title);
    // The tab bar's item carries the same title as the screen's bar, so tap the bar's slot by position.
    const double x = 32 + 64 * t.index;
    ASSERT_TRUE(run("tap " + std::to_string(x) + " 545\nwait 0.5"));
    // A tab's first appearance shows its operation guide: picture it, then close it.
    if (dynamic_cast<VTGuideViewController*>(d.tabViewController()->presentedViewController())) {
      ASSERT_TRUE(run("screenshot " + shot(std::string("guide-") + t.file) + "\ntap 160 524\nwait 0.5"));
      EXPECT_EQ(d.tabViewController()->presentedViewController(), nullptr);
    }
    ASSERT_TRUE(run("screenshot " + shot(t.file)));
    EXPECT_EQ(d.tabViewController()->selectedIndex(), t.index);
    EXPECT_TRUE(base::files::exists(shot(t.file)));
  }
}

TEST_F(ShellScreenshots, ToastAfterAFailedDirectionsRequest) {
  svc::LocationProvider::setRefused();
  launch(base::Value::dictionary(), "maps-directions://route?from=35.690921,139.700258&to=20.0,170.0");
  ASSERT_TRUE(run("wait 0.6\nscreenshot " + shot("toast.png")));
  ASSERT_NE(VTToast::sharedManager().defaultLabel(), nullptr);
  EXPECT_EQ(VTToast::sharedManager().defaultLabel()->text(), VTAppDelegate::kNoArrivalMessage);
}

TEST_F(ShellScreenshots, BottomSheetOfChargeChoices) {
  launch();
  base::Value rows = base::Value::array({base::Value::dictionary({{"title", "乗車券"}, {"subtitle", "200円"}}),
                                         base::Value::dictionary({{"title", "特急券"}, {"subtitle", "1,290円"}}),
                                         base::Value::dictionary({{"title", "グリーン券"}, {"subtitle", "2,400円"}})});
  auto sheet = VTActionSheet::make("料金表示の変更", {}, std::move(rows));
  sheet->setSelectIndex(1);
  sheet->show();
  ASSERT_TRUE(run("wait 0.3\nscreenshot " + shot("bottom-sheet.png")));
  EXPECT_EQ(sheet->superview(), ui::Application::shared().keyWindow());
}

TEST_F(ShellScreenshots, NavigationApplicationMissingAlert) {
  launch();
  svc::URLOpener::sharedManager().uninstallScheme(VTAppLaunchManager::kScheme);
  VTAppLaunchManager::sharedManager().launchMapFanApp(base::Value::dictionary(
      {{"TYPE", "RS"}, {"RC", "1"}, {"BGN", "東京"}, {"EDN", "新宿"}, {"BG", "35.681236,139.767125"}, {"ED", "35.690921,139.700258"}}));
  ASSERT_TRUE(run("wait 0.3\nscreenshot " + shot("navi-app-alert.png")));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "MapFan+");
  EXPECT_TRUE(isShowAlert(ui::Application::shared()));
}
