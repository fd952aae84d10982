// The summary panel over the route timeline: for each route group, on its
// card, the travel time, the fare (the fare outside the commuter pass, with
// its mark, where the pass applies; IC-card fares when they are shown) and
// the transfers without the walks to and from a place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Model/VTTrainDocManager.h"
#include "UI/View.h"

class VTRouteListInfoView : public ui::View {
 public:
  explicit VTRouteListInfoView(const ui::Rect& frame);

  // The groups are views into the timeline's document.
  void setRouteLists(VTTrainDocManager::RouteGroups groups);
  void setSubRouteIds(std::vector<std::int64_t> ids);
  void setRouteWidth(double width) { routeWidth_ = width; }

  // The three texts of one group's card, and whether it carries the commuter mark.
  struct Summary {
    std::string time;
    std::string fare;
    std::string transfer;
    bool commuter = false;
  };
  const std::vector<Summary>& summaries() const { return summaries_; }
  // The summary of one route as the panel shows it (with the user's switches).
  static Summary summaryOfRoute(const base::Value& route, bool isCommuterSetting, bool isShowFareIc);
  // Transfers without a walk from the departure place or to the arrival place.
  static std::int64_t transfersOfRoute(const base::Value& route);

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  void refresh();

  VTTrainDocManager::RouteGroups routeLists_;
  std::vector<std::int64_t> subRouteIds_;
  bool hasRouteLists_ = false;
  bool hasSubRouteIds_ = false;
  double routeWidth_ = 100;
  std::vector<Summary> summaries_;
};
