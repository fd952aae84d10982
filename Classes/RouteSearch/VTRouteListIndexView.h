// The hour strip beside the route timeline: a tick every minute of the axis,
// longer every five and grey every ten minutes, with the hour ("HH") or the
// time ("HH:mm") at every ten-minute mark, spaced by the chart's zoom. The
// times at the half hours fade out below zoom 1 by the zoom, the others by
// its square, so a shrunken chart keeps its hours readable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "UI/View.h"

class VTRouteListIndexView : public ui::View {
 public:
  static constexpr double kTopOffset = 30;

  explicit VTRouteListIndexView(const ui::Rect& frame);

  std::optional<base::Date> sDate() const { return sDate_; }
  void setSDate(std::optional<base::Date> start);
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale);

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  // The label of the ten-minute mark n (at n x 100 points of the unzoomed axis).
  struct Mark {
    std::string hour;   // "HH"
    std::string time;   // "HH:mm"
    int minute = 0;
  };
  const Mark& mark(std::size_t n);

  std::optional<base::Date> sDate_;
  double zoomScale_ = 1;
  std::vector<Mark> marks_;
};
