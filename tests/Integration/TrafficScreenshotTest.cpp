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

// Opens the service-status tab on a fixed location, walks from the top screen to a line and its
// reports, and saves pictures on the way. The fixture installs the renderer and picks the folder,
// and `shoot()` runs a small script that writes the current screen to a file. Lines and reports
// arrive asynchronously, so the tests wait with `runUntil` for the data before they touch a row.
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
    // Each picture gets its own device and runner. The callback holds the device by reference,
    // which works because both live until this method returns.
    sim::UiDevice device;
    auto runner = sim::ScriptRunner::headless(
        device, [&device](const std::string& path) { return sim::writeScreenshot(device, path); });
    std::string error;
    const std::string path = base::Paths::join(folder, name);
    // The half second lets running animations settle before the picture; the runner's error text
    // is printed if a step fails.
    EXPECT_TRUE(runner.run(sim::parseScript("wait 0.5\nscreenshot " + path), &error)) << error;
    EXPECT_TRUE(base::files::exists(path)) << path;
  }
  std::string folder;
};

}  // namespace

TEST_F(StatusScreenshots, TopLineReportAndForm) {
  addSocialAccount();
  // The near lines depend on the position, so it has to be fixed before the tab is opened.
  svc::LocationProvider::setFixed(35.681236, 139.767125);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  VTMyDataManager::sharedManager().putTrafficBookmark(VTTrafficBookmarkRecord::make("中央線快速", "00001002"));
  // The bookmark is added after the tab has opened, so the table is reloaded for the picture to
  // include it.
  top.tableView()->reloadData();
  shoot("status-top.png");

  // The row is looked up by line code instead of assuming a place in the list of near lines.
  int yamanote = 0;
  for (std::size_t i = 0; i < top.nearLines().size(); ++i) {
    if (top.nearLines()[i].first == "00001001") yamanote = static_cast<int>(i);
  }
  top.tableViewDidSelectRowAtIndexPath(*top.tableView(), {VTTrafficTopViewController::kNearSection, yamanote});
  settle();
  auto* detail = front<VTTrafficDetailViewController>();
  ASSERT_NE(detail, nullptr);
  // The size test comes first and guards the index. Waiting for the second report's icon as well
  // keeps the picture from being taken before it has loaded.
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 3 && detail->commentArray()[1]->getIconImage(); }));
  detail->detailTableView()->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
  shoot("status-line-reports.png");

  detail->tableViewDidSelectRowAtIndexPath(*detail->detailTableView(), {2, 1});
  settle();
  ASSERT_NE(front<VTReportDetailViewController>(), nullptr);
  shoot("status-report.png");

  // Returns to the line without animation, because the report form is started from there: station
  // first, then direction, then the form itself.
  nav().popViewController(false);
  detail->pushReportButton();
  settle();
  ASSERT_TRUE(tapRow(*front<VTReportSelectStationViewController>()->stationView(), "渋谷"));
  ASSERT_TRUE(tap("外回り"));
  auto* form = front<VTReportFormViewController>();
  ASSERT_NE(form, nullptr);
  // The form reaches the sharing state only after a while; the account added at the start of the
  // test is there for this.
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kSharing; }));
  // Hands the comment to the form directly instead of typing it; `viewWillAppear` is called by
  // hand because no screen change takes place to trigger it.
  form->vtReportCommentResponse("ホームが混雑しています");
  form->viewWillAppear(false);
  shoot("status-report-form.png");
}

// A report whose two status words name nothing the form offers ("混雑状況:"
// and "運行状況:" with nothing after them), as the report list gives it: the
// line's report row and the report's own screen draw no status image there,
// neither the congestion mark nor the operation's check and pill.
TEST_F(StatusScreenshots, AReportWithStatusWordsOutsideTheListDrawsNoStatusImage) {
  // The answer must be replaced before the line is opened, as that is when its reports are
  // fetched. The message keeps both status labels but puts only spaces after them.
  gateway.onFunction("1100", [](const gateway::Request&, gateway::LocalGateway&) {
    return gateway::Response::json(
        R"({"tweets":[{"message":"山手線 外回り 渋谷付近 混雑状況: 運行状況:  http://velora.example.jp/r #velora_r #e00001001",)"
        R"("statusId":"e1","userScreenName":"ゲスト","userName":"","createdAt":1797487278483,)"
        R"("profileImageUrlHttps":"/ios/info/image/icon_report.png","like":2}]})");
  });
  svc::LocationProvider::setFixed(35.681236, 139.767125);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 1; }));
  const auto& record = detail->commentArray()[0];
  // The parsed words are present but empty, not missing. This is the case under test: a check for
  // a missing value alone would let them through to the image lookup.
  ASSERT_EQ(record->getCongestionStatus(), std::optional<std::string>(""));
  ASSERT_EQ(record->getTrafficStatus(), std::optional<std::string>(""));

  ui::TableView& lines = *detail->detailTableView();
  lines.scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
  auto report = row(lines, {2, 0});
  ASSERT_TRUE(report);
  for (int tag : {9, 10, 11}) {  // the congestion mark, the operation's pill and check
    auto* image = dynamic_cast<ui::ImageView*>(report->contentView().viewWithTag(tag));
    // The view must exist and hold no image. Checking the two separately keeps a wrong tag from
    // passing as an undrawn image.
    ASSERT_NE(image, nullptr) << tag;
    EXPECT_EQ(image->image(), nullptr) << tag;
  }
  shoot("status-line-unknown-words.png");

  detail->tableViewDidSelectRowAtIndexPath(lines, {2, 0});
  settle();
  auto* reportDetail = front<VTReportDetailViewController>();
  ASSERT_NE(reportDetail, nullptr);
  // The report's own screen numbers its image views differently from the row, so the same check is
  // repeated with its tags.
  for (int tag : {1, 3}) {  // the congestion and operation images
    auto* image = dynamic_cast<ui::ImageView*>(reportDetail->statusView()->viewWithTag(tag));
    ASSERT_NE(image, nullptr) << tag;
    EXPECT_EQ(image->image(), nullptr) << tag;
  }
  shoot("status-report-unknown-words.png");
}
