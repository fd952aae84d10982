// The route timeline: every route group of a result side by side on one
// vertical time axis (10 points a minute, one 100-point column per group),
// with the hour strip down the left, the route numbers along the top and a
// summary panel laid over the top of the chart. The four scroll views move
// and zoom together (0.5 to 1.5). A tap on a column hands that group back to
// the result screen and closes the timeline; a tap on a number only scrolls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Model/VTTrainDocManager.h"
#include "RouteSearch/VTRouteListButton.h"
#include "RouteSearch/VTTransitRouteListDelegate.h"
#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTRouteListTimeView;
class VTRouteListIndexView;
class VTRouteListHeaderView;
class VTRouteListInfoView;

class VTTransitRouteListViewController : public ui::ViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kRouteWidth = 100;
  static constexpr double kPointsPerMinute = 10;
  static constexpr double kMinimumChartWidth = 290;

  VTTransitRouteListViewController();

  // The opener's order: delegate, effective values, current route, sub-route
  // ids, then the document last (it builds the chart at once).
  void setListDelegate(std::weak_ptr<VTTransitRouteListDelegate> delegate) { listDelegate_ = std::move(delegate); }
  void setEffective(const base::Value& effective) { effective_ = effective.clone(); }
  void setCurrentRouteId(std::int64_t id) { currentRouteId_ = id; }
  std::int64_t currentRouteId() const { return currentRouteId_; }
  void setSubRouteIds(std::vector<std::int64_t> ids) { subRouteIds_ = std::move(ids); }
  const std::vector<std::int64_t>& subRouteIds() const { return subRouteIds_; }
  // Keeps its own copy of the document: the timeline may still be on its way
  // out after the result screen that opened it has gone.
  void setResult(const base::Value& document);

  // The date of a node with date {year, month, day} and time {hour, min}.
  static std::optional<base::Date> makeDateForJSON(const base::Value& node);

  void drawLayout();
  void checkDateTimeRange();
  void moveRoute(ui::Control& sender);
  void moveRouteId(std::int64_t index);
  void selectRoute(ui::Control& sender);
  void selectRouteId(std::int64_t index);
  void pushCloseButton();
  void changeSegmentedControl(ui::Control& sender);
  void pushInfoButton();
  void infoViewHidden();

  std::optional<base::Date> sDate() const { return sDate_; }
  std::optional<base::Date> eDate() const { return eDate_; }
  double timeHeight() const { return timeHeight_; }
  const VTTrainDocManager::RouteGroups& routeLists() const { return routeLists_; }
  const VTRouteListButton::LineColors& lineColors() const { return *lineColors_; }
  ui::ScrollView* timeLineScrollView() const { return timeLineScrollView_.get(); }
  ui::ScrollView* headerScrollView() const { return headerScrollView_.get(); }
  ui::ScrollView* timeScrollView() const { return timeScrollView_.get(); }
  ui::ScrollView* infoScrollView() const { return infoScrollView_.get(); }
  VTRouteListTimeView* mainContentView() const { return mainContentView_.get(); }
  VTRouteListHeaderView* headerContentView() const { return headerContentView_.get(); }
  VTRouteListIndexView* timeIndexView() const { return timeIndexView_.get(); }
  VTRouteListInfoView* infoContentView() const { return infoContentView_.get(); }
  ui::SegmentedControl* seg1() const { return seg1_.get(); }
  ui::Button* infoButton() const { return infoButton_.get(); }
  ui::Button* closeButton() const { return closeButton_.get(); }
  // The route columns in group order.
  std::vector<VTRouteListButton*> routeButtons() const;

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidZoom(ui::ScrollView& scrollView) override;
  ui::View* viewForZoomingInScrollView(ui::ScrollView& scrollView) override;

 private:
  const base::Value& shownRoute(std::size_t group) const;
  void fadeInfo(bool show);

  base::Value result_;
  VTTrainDocManager::RouteGroups routeLists_;
  std::vector<std::int64_t> subRouteIds_;
  std::int64_t currentRouteId_ = 0;
  std::weak_ptr<VTTransitRouteListDelegate> listDelegate_;
  base::Value effective_;
  std::optional<base::Date> sDate_, eDate_;
  double timeHeight_ = 0;
  std::shared_ptr<VTRouteListButton::LineColors> lineColors_;
  std::shared_ptr<ui::Image> borderBackImageHighlighted_;

  std::shared_ptr<ui::ScrollView> timeLineScrollView_, headerScrollView_, timeScrollView_, infoScrollView_;
  std::shared_ptr<VTRouteListTimeView> mainContentView_;
  std::shared_ptr<VTRouteListHeaderView> headerContentView_;
  std::shared_ptr<VTRouteListIndexView> timeIndexView_;
  std::shared_ptr<VTRouteListInfoView> infoContentView_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::SegmentedControl> seg1_;
  std::shared_ptr<ui::Button> infoButton_;
  std::shared_ptr<ui::Button> closeButton_;
  base::WeakPtrFactory<VTTransitRouteListViewController> weakFactory_{this};
};
