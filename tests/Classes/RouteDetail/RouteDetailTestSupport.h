// Shared ground of the route detail tests: a virtual clock, fixed-advance
// text metrics (10 points a character, lines 1.2 x the font size), a key
// window, the shipped station database installed, and small builders of
// route-document nodes in the engine's shapes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Support/FinishRequests.h"
#include "UI/Application.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

namespace rd {

inline base::Value T(const std::string& text) { return base::Value::dictionary({{"~T", text}}); }
inline base::Value A(std::initializer_list<std::pair<std::string_view, base::ValueInit>> attributes) {
  return base::Value::dictionary(attributes);
}

// A station point: name, code, "HH:MM" on 2 June 2025 (or the given day).
inline base::Value point(const std::string& name, const std::string& code, const std::string& hhmm, int day = 2) {
  base::Value p = base::Value::dictionary();
  p.set("~A", A({{"code", code}}));
  p.set("stationName", T(name));
  p.set("date", base::Value::dictionary({{"year", T("2025")}, {"month", T("6")}, {"day", T(std::to_string(day))}}));
  p.set("time", base::Value::dictionary({{"hour", T(hhmm.substr(0, 2))}, {"min", T(hhmm.substr(3, 2))}}));
  p.set("coordinate", base::Value::dictionary({{"latitude", T("35.681236")}, {"longitude", T("139.767125")}}));
  return p;
}

// A leg of a train (group id) from one point to another.
inline base::Value leg(const std::string& group, const std::string& lineName, base::Value from, base::Value to,
                       const std::string& railKind = "電車") {
  base::Value l = base::Value::dictionary();
  if (!group.empty()) l.set("~A", A({{"groupId", group}}));
  l.set("lineName", T(lineName));
  l.set("railKind", T(railKind));
  l.set("stationFrom", std::move(from));
  l.set("stationTo", std::move(to));
  return l;
}

// A charge choice.
inline base::Value charge(const std::string& type, const std::string& amount, bool chosen) {
  return base::Value::dictionary(
      {{"~A", A({{"default", chosen ? "true" : "false"}})}, {"chargeType", T(type)}, {"charge", T(amount)}});
}
inline base::Value chargeList(std::initializer_list<base::ValueInit> charges) {
  return base::Value::dictionary({{"chargeInfo", base::Value::array(charges)}});
}

// A route of the given legs with its totals.
inline base::Value route(base::Value lines, const std::string& fare = "200", const std::string& transfer = "0") {
  base::Value r = base::Value::dictionary();
  r.set("departureTime", base::Value::dictionary(
                             {{"date", base::Value::dictionary({{"year", T("2025")}, {"month", T("6")}, {"day", T("2")}})},
                              {"time", base::Value::dictionary({{"hour", T("9")}, {"min", T("0")}})}}));
  r.set("arrivalTime", base::Value::dictionary(
                           {{"date", base::Value::dictionary({{"year", T("2025")}, {"month", T("6")}, {"day", T("2")}})},
                            {"time", base::Value::dictionary({{"hour", T("9")}, {"min", T("30")}})}}));
  r.set("time", base::Value::dictionary({{"hour", T("0")}, {"min", T("30")}}));
  r.set("transfer", T(transfer));
  r.set("fare", T(fare));
  r.set("lineList", base::Value::dictionary({{"line", std::move(lines)}}));
  return r;
}

// A document of routes (each with its suggestInfo as given).
inline base::Value document(base::Value routes) {
  return base::Value::dictionary(
      {{"trainDoc",
        base::Value::dictionary(
            {{"~A", A({{"status", "0"}})},
             {"condition", base::Value::dictionary({{"stationFrom", base::Value::dictionary({{"~A", A({{"code", "20001"}})},
                                                                                          {"stationName", T("東京")}})},
                                                    {"stationTo", base::Value::dictionary({{"~A", A({{"code", "20015"}})},
                                                                                        {"stationName", T("新宿")}})}})},
             {"routeList", base::Value::dictionary({{"route", std::move(routes)}})}})}});
}
inline base::Value suggest(const std::string& position, int group) {
  return base::Value::dictionary({{"position", T(position)}, {"routeGroup", T(std::to_string(group))}});
}

class RouteDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'748'822'400));  // 2 June 2025 09:00 JST
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Application::shared().reset();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    // The shipped database afresh (a test may have changed the installed copy).
    if (auto dir = VTSQLiteManager::getApplicationSupportDirectory()) {
      base::files::remove(base::Paths::join(*dir, VTSQLiteManager::kDatabaseFileName));
    }
    VTSQLiteManager::formatDataBase();
    settings().setIsShowFareIc(false);
    settings().setCommuterSetting(false);
    settings().setShowChangeAndSectionTime(true);
  }
  void TearDown() override {
    tests::finishRequests();
    base::RunLoop::main().reset();
  }
  static VTMyDataManager& settings() { return VTMyDataManager::sharedManager(); }
  static void advance(double s) { base::RunLoop::main().advance(s); }

  std::shared_ptr<ui::Window> window;
};

}  // namespace rd
