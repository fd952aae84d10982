// The service-status tab driven through the real application delegate and
// the local gateway on loopback, on the virtual clock: the guide already
// seen, no registered or liked lines, no social account unless a test adds
// one, and the social API on the test gateway.
#pragma once

#include <string>

#include "Base/Files.h"
#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "Services/Social.h"
#include "ShellSupport.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportManager.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTTrafficDetailViewController.h"
#include "Traffic/VTTrafficTopViewController.h"
#include "Traffic/VTTrafficViewController.h"
#include "Traffic/VTTwitterManager.h"
#include "TrafficRoutes.h"
#include "UI/EventDriver.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

class StatusTabTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
    defaults.set(VTGuideFunction::kTraffic, base::Value(false));
    for (const char* key : {"VTMyDataTrafficBookMark", VTReportManager::kLikeListKey, "REPORTER_NAME",
                            "VTMyDataTwitterAccount"}) {
      defaults.remove(key);
    }
    base::files::removeAll(base::Paths::library() + "/Accounts");
    svc::AccountStore::setAccessGranted(true);
    VTTwitterManager::setAPIBaseURL(gateway.baseURL());
  }
  void TearDown() override {
    VTTwitterManager::setAPIBaseURL("");
    ShellTest::TearDown();
  }

  // A device account the gateway's social service accepts, chosen for the app.
  void addSocialAccount() {
    svc::AccountStore store;
    auto account = store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user",
                                    {"velora-consumer", "c-secret&with/odd=chars", "1234-token", "t-secret"});
    ASSERT_TRUE(account);
    VTTwitterManager::sharedManager().setTwitterAccount(account->identifier());
  }

  // Launches and opens the service-status tab; answers its top screen once
  // the status has come in.
  VTTrafficTopViewController& openTab() {
    launch();
    app->tabViewController()->setSelectedIndex(3);
    settle();
    auto* top = dynamic_cast<VTTrafficTopViewController*>(nav().viewControllers().front().get());
    EXPECT_NE(top, nullptr);
    EXPECT_TRUE(runUntil([top] { return !top->isLoading(); }));
    return *top;
  }
  ui::NavigationController& nav() { return *app->trafficViewController()->navigation(); }
  // The row of a line among the top screen's near lines (-1 when it is not one).
  static int nearRow(const VTTrafficTopViewController& top, const std::string& id) {
    const auto& lines = top.nearLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].first == id) return static_cast<int>(i);
    }
    return -1;
  }
  // A near line's detail, opened from the top screen (nullptr when none opened).
  VTTrafficDetailViewController* openNearLine(VTTrafficTopViewController& top, const std::string& id) {
    top.tableViewDidSelectRowAtIndexPath(*top.tableView(),
                                         {VTTrafficTopViewController::kNearSection, nearRow(top, id)});
    settle();
    return front<VTTrafficDetailViewController>();
  }
  // The report form, reached from a line's detail through the first station
  // and the direction in row `direction` (nullptr when a step did not open).
  VTReportFormViewController* openReportForm(VTTrafficDetailViewController& detail, int direction) {
    detail.pushReportButton();
    settle();
    auto* stations = front<VTReportSelectStationViewController>();
    EXPECT_NE(stations, nullptr);
    if (!stations) return nullptr;
    stations->tableViewDidSelectRowAtIndexPath(*stations->stationView(), {0, 0});
    settle();
    auto* directions = front<VTReportDirectionViewController>();
    EXPECT_NE(directions, nullptr);
    if (!directions) return nullptr;
    directions->tableViewDidSelectRowAtIndexPath(*directions->directionView(), {0, direction});
    settle();
    return front<VTReportFormViewController>();
  }
  // What is presented over the app (presenting goes to the root controller).
  ui::ViewController* presented() { return app->tabViewController()->presentedViewController(); }
  template <typename T>
  T* front() {
    return dynamic_cast<T*>(nav().topViewController());
  }
  // Lets pushes, pops and fades finish.
  static void settle(double seconds = 1) { base::RunLoop::main().advance(seconds); }
  static bool tap(const std::string& text) {
    const bool found = ui::EventDriver().tapOnText(text);
    settle();
    return found;
  }
  // Taps the middle of a view.
  static void tapView(ui::View& view) {
    ui::EventDriver().tap(view.convertRect(view.bounds(), nullptr).center());
    settle();
  }
  // The row of a table on screen (scrolled to first).
  static std::shared_ptr<ui::TableViewCell> row(ui::TableView& table, ui::IndexPath indexPath) {
    table.scrollToRowAtIndexPath(indexPath, ui::TableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    return table.cellForRowAtIndexPath(indexPath);
  }
  // Scrolls to the first row whose text label reads `text` and taps it.
  static bool tapRow(ui::TableView& table, const std::string& text) {
    for (int s = 0; s < table.numberOfSections(); ++s) {
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
        auto cell = row(table, {s, r});
        if (cell && cell->textLabel().text() == text) {
          tapView(*cell);
          return true;
        }
      }
    }
    return false;
  }
  static std::string labelText(ui::TableViewCell& cell, int tag) {
    auto* label = dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(tag));
    return label ? label->text() : "<no label>";
  }
};
