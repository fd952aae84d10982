// The strip of route numbers above the route timeline: one button per route
// group ("1", "2", ...) as wide as a column at the chart's zoom; a tap
// scrolls the chart to that group.
#pragma once

#include <cstdint>
#include <vector>

#include "UI/Button.h"
#include "UI/View.h"

class VTTransitRouteListViewController;

class VTRouteListHeaderButton : public ui::Button {
 public:
  explicit VTRouteListHeaderButton(const ui::Rect& frame);
  // The strip's look under the title.
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
};

class VTRouteListHeaderView : public ui::View {
 public:
  static constexpr double kHeight = 30;

  explicit VTRouteListHeaderView(const ui::Rect& frame);

  void setRouteWidth(double width) { routeWidth_ = width; }
  double routeWidth() const { return routeWidth_; }
  // The receiver of the buttons' taps (not owned); set before the ids.
  void setController(VTTransitRouteListViewController* controller) { controller_ = controller; }
  // One button per entry, laid out at once.
  void setSubRouteIds(std::vector<std::int64_t> ids);
  double zoomScale() const { return zoomScale_; }
  // Lays the buttons out again, zoomScale x routeWidth wide.
  void setZoomScale(double scale);

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  void layoutView();
  void placeButtons();

  std::vector<std::int64_t> subRouteIds_;
  double routeWidth_ = 100;
  double zoomScale_ = 1;
  VTTransitRouteListViewController* controller_ = nullptr;
};
