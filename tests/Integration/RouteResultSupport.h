// The route-result tests' device: the shell on the local gateway, whose route
// search is answered by the engine unless a test pins the reply, with the
// requests it was sent; and helpers that search from the input and wait for
// the reply to reach the result screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "BuildPaths.h"
#include "Engine.h"
#include "EngineRoutes.h"
#include "Network/VTNetworkManager.h"
#include "RouteDetail/VTTransitHeaderView.h"
#include "RouteSearch/VTTransitResultController.h"
#include "ShellSupport.h"
#include "UI/EventDriver.h"
#include "UI/TableViewCell.h"
#include "View/VTToast.h"


inline std::string fixture(const std::string& name) {
  auto text = base::files::read(std::string(build::kSourceDir) + "/tests/Integration/fixtures/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

class RouteResult : public ShellTest {
 protected:
  // The requests the route search sent, answered by the engine unless a
  // reply is pinned.
  void SetUp() override {
    ShellTest::SetUp();
    // A fresh device: no saved lists, settings or last result from an earlier test.
    base::SharedManagers::resetAll();
    base::files::removeAll(base::Paths::documents());
    base::files::removeAll(base::Paths::preferences());
    base::UserDefaults::resetStandard();
    gateway.onFunction("100", [this](const gateway::Request& request, gateway::LocalGateway&) {
      std::lock_guard<std::mutex> lock(mutex_);
      base::Value params = base::Value::dictionary();
      for (const auto& [k, v] : request.params) params.set(k, v);
      sent_.push_back(std::move(params));
      if (pinned_) return *pinned_;
      gateway::engine::Params p;
      for (const auto& [k, v] : request.params) p.emplace(k, v);
      auto body = gateway::engine::Engine::shared(gateway::defaultTimetablePath())->answer("100", p);
      return gateway::Response::json(body.value_or(""));
    });
  }
  void pin(gateway::Response reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    pinned_ = std::move(reply);
  }
  void unpin() {
    std::lock_guard<std::mutex> lock(mutex_);
    pinned_.reset();
  }
  std::size_t sentCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_.size();
  }
  base::Value lastSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_.empty() ? base::Value() : sent_.back().clone();
  }

  std::vector<VTTransitResultController*> screens() {
    std::vector<VTTransitResultController*> out;
    for (const auto& c : app->transitViewController()->childViewControllers()) {
      if (auto* s = dynamic_cast<VTTransitResultController*>(c.get())) out.push_back(s);
    }
    return out;
  }
  VTTransitResultController* top() { return screens().empty() ? nullptr : screens().back(); }

  // Launch with the two ends handed over by a URL, press search, and wait
  // for the pages (or for the reply that ends the screen).
  VTTransitResultController* search(const std::string& query = "SF=20001&ST=20015&DT=20250602&TM=0800&SR=0") {
    launch(base::Value::dictionary(), "velora://transfer?" + query);
    // The input lays out what the URL filled in.
    base::RunLoop::main().advance(1);
    const std::size_t requests = sentCount() + 1;
    EXPECT_TRUE(ui::EventDriver().tapOnText("検索"));
    return waitForReply(requests);
  }
  // A first launch by a link that asks for the search, as a new user's tap
  // on a shared route: the input's first-run guide is still coming up when
  // the link closes it and the search pushes the result under it.
  VTTransitResultController* searchByLinkOnTheFirstLaunch(
      const std::string& query = "SF=20001&ST=20015&DT=20250602&TM=0800&SR=0") {
    closesFirstRunGuide = false;
    const std::size_t requests = sentCount() + 1;
    launch(base::Value::dictionary(), "velora://transfer?" + query + "&SEARCH=1");
    return waitForReply(requests);
  }
  VTTransitResultController* waitForReply(std::size_t requests) {
    VTTransitResultController* screen = top();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    // The reply has been handed to the screen once the shared manager is idle again.
    runUntil([&] { return sentCount() >= requests && !VTNetworkManager::sharedManager().isConnection(); });
    base::RunLoop::main().advance(0.6);
    return top();
  }
  static std::string toast() {
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }
  // The summary header of a page (its duration, fare and transfers), as drawn.
  static VTTransitHeaderView* header(VTTransitRouteViewController& page) {
    const auto& styles = page.cellStyles();
    const auto at = std::find(styles.begin(), styles.end(), VTTransitRouteViewController::kStyleHeader);
    if (at == styles.end()) return nullptr;
    const ui::IndexPath row(0, static_cast<int>(at - styles.begin()));
    page.tableView()->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Middle, false);
    page.tableView()->layoutIfNeeded();
    auto cell = page.tableView()->cellForRowAtIndexPath(row);
    return cell ? dynamic_cast<VTTransitHeaderView*>(cell->viewWithTag(1)) : nullptr;
  }
  static std::string fareShown(VTTransitRouteViewController& page) {
    VTTransitHeaderView* h = header(page);
    return h ? h->fare() : "";
  }
  ui::ViewController* presented() { return app->tabViewController()->presentedViewController(); }

  std::mutex mutex_;
  std::vector<base::Value> sent_;
  std::optional<gateway::Response> pinned_;
};
