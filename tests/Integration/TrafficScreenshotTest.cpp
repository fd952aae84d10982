// Pictures of the service-status screens made by the headless script runner:
// the top screen, a line with its reports, a report and the report form. They
// go to $VT_SCREENSHOT_DIR when set (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Model/VTMyDataManager.h"
#include "Model/VTTrafficBookmarkRecord.h"
#include "Render/Renderer.h"
#include "Services/LocationControl.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportDetailViewController.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "TrafficSupport.h"
#include "View/ScreenImage.h"

namespace {

class StatusScreenshots : public StatusTabTest {
 protected:
  void SetUp() override {
    StatusTabTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  }
  void shoot(const std::string& name) {
    sim::UiDevice device;
    auto runner = sim::ScriptRunner::headless(
        device, [&device](const std::string& path) { return sim::writeScreenshot(device, path); });
    std::string error;
    const std::string path = base::Paths::join(folder, name);
    EXPECT_TRUE(runner.run(sim::parseScript("wait 0.5\nscreenshot " + path), &error)) << error;
    EXPECT_TRUE(base::files::exists(path)) << path;
  }
  std::string folder;
};

}  // namespace

TEST_F(StatusScreenshots, TopLineReportAndForm) {
  addSocialAccount();
  svc::LocationProvider::setFixed(35.681236, 139.767125);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  VTMyDataManager::sharedManager().putTrafficBookmark(VTTrafficBookmarkRecord::make("中央線快速", "00001002"));
  top.tableView()->reloadData();
  shoot("status-top.png");

  int yamanote = 0;
  for (std::size_t i = 0; i < top.nearLines().size(); ++i) {
    if (top.nearLines()[i].first == "00001001") yamanote = static_cast<int>(i);
  }
  top.tableViewDidSelectRowAtIndexPath(*top.tableView(), {VTTrafficTopViewController::kNearSection, yamanote});
  settle();
  auto* detail = front<VTTrafficDetailViewController>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 3 && detail->commentArray()[1]->getIconImage(); }));
  detail->detailTableView()->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
  shoot("status-line-reports.png");

  detail->tableViewDidSelectRowAtIndexPath(*detail->detailTableView(), {2, 1});
  settle();
  ASSERT_NE(front<VTReportDetailViewController>(), nullptr);
  shoot("status-report.png");

  nav().popViewController(false);
  detail->pushReportButton();
  settle();
  ASSERT_TRUE(tapRow(*front<VTReportSelectStationViewController>()->stationView(), "渋谷"));
  ASSERT_TRUE(tap("外回り"));
  auto* form = front<VTReportFormViewController>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kSharing; }));
  form->vtReportCommentResponse("ホームが混雑しています");
  form->viewWillAppear(false);
  shoot("status-report-form.png");
}
