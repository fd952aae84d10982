// The commuter-pass fares of a route in the running application: a route
// search answered by the local gateway's engine, the toolbar's commuter
// button opening the fares of the page shown, registering the route as the
// commuter pass, the settings page showing it, and the next search sending it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Base/Json.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Model/VTMyDataManager.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitCommuterViewController.h"
#include "RouteResultSupport.h"
#include "Sim/Simulator.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"

namespace {

class RouteCommuterFlowTest : public RouteResult {
 protected:
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  // Searches from 東京 to 新宿 and taps the toolbar's commuter button.
  VTTransitCommuterViewController* openCommuter() {
    VTTransitResultController* screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
    if (!screen) return nullptr;
    ui::Button* button = screen->toolBarButton(VTTransitResultController::kTagCommuter);
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    const ui::Point p = button->convertPoint(button->bounds().center(), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.6"));
    return dynamic_cast<VTTransitCommuterViewController*>(presented());
  }
};

TEST_F(RouteCommuterFlowTest, ARegisteredRouteIsTheSettingsPassAndTheNextSearchSendsIt) {
  VTTransitCommuterViewController* commuter = openCommuter();
  ASSERT_NE(commuter, nullptr);
  const std::string key = commuter->key();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(key.substr(0, 4), "0000");
  EXPECT_EQ(commuter->lblFmSt()->text(), "東京");
  EXPECT_EQ(commuter->lblToSt()->text(), "新宿");
  ASSERT_GE(commuter->tableView()->numberOfSections(), 1);
  EXPECT_GE(commuter->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(commuter->btnRegist()->title(), "登録");
  EXPECT_FALSE(lastSent().has("CS"));

  // The bar's register button, then the alert's.
  ASSERT_TRUE(runScript("tap \"登録\"; wait 0.4"));
  ui::AlertView* ask = ui::AlertView::topAlert();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->message(), "東京から新宿までの定期券を登録しますか？");
  ASSERT_TRUE(ask->tapButtonWithTitle("登録"));
  ASSERT_TRUE(runScript("wait 1"));
  EXPECT_EQ(presented(), nullptr);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "定期券情報");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "定期区間を登録しました。");
  ASSERT_TRUE(runScript("tap \"OK\"; wait 0.4"));

  // The settings hold it: the key, its stations on the route-search settings' row, the switch on.
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  EXPECT_EQ(data.getCommuter()["key"].text(), key);
  EXPECT_TRUE(data.isCommuterSetting());
  const auto [stations, detail] = VTSettingTransitViewController::commuterRowTexts();
  EXPECT_EQ(stations.rfind("東京 → ", 0), 0u) << stations;
  EXPECT_EQ(stations.substr(stations.size() - std::string("新宿").size()), "新宿");
  EXPECT_EQ(detail, "定期券を併用する");

  // Opened again, the route reads as registered.
  commuter = openCommuter();
  ASSERT_NE(commuter, nullptr);
  EXPECT_EQ(commuter->btnRegist()->title(), "登録済み");
  EXPECT_FALSE(commuter->btnRegist()->isEnabled());
  // That opening searched again, with the pass.
  EXPECT_EQ(lastSent()["CS"].text(), key);
}

// 東京 to 新宿 by way of 品川, with an advised route by way of 池袋.
std::string passWithAdvice() {
  using namespace rd;
  base::Value r = route(base::Value::array({leg("1", "JR山手線", point("東京", "20001", "09:00"),
                                                 point("新宿", "20015", "09:30"))}));
  r.set("commuterFareList", base::json::parse(R"([
    {"~A":{"type":"business"},"commuterRegistKey":{"~T":"00004E2100014E2700014E2F"},
     "commuterFare":[{"term":{"~T":"1ヶ月"},"fare":{"~T":"9870"}},{"term":{"~T":"3ヶ月"},"fare":{"~T":"28130"}},
                     {"term":{"~T":"6ヶ月"},"fare":{"~T":"123456"}}],
     "commuterAdviceList":{"commuterAdvice":[{"comment":{"~T":"池袋経由の定期券なら、山手線の内回りと外回りのどちらでも乗れます。"}}]}},
    {"~A":{"type":"highSchool"},"commuterFare":[{"term":{"~T":"1ヶ月"},"fare":{"~T":"5000"}}]}])"));
  return base::json::write(document(base::Value::array({std::move(r)})));
}

TEST_F(RouteCommuterFlowTest, Screenshot) {
  pin(gateway::Response::json(passWithAdvice()));
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  ASSERT_NE(openCommuter(), nullptr);
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(folder, "route-commuter-fares.png")));
}

}  // namespace
