// The landscape station strip: laid black over the window when the device
// turns sideways on a route result, a sideways scroller of every station of
// the route shown (VTTransitStationListContentView) with a marker of where
// the journey stands now and a small clock above it. Every half second the
// marker moves on: between two timed stations in proportion to the time
// passed, still at a transfer station while the traveller waits, and parked
// in grey just before the departure or after the arrival. The ticks run on
// the main loop's default mode, so they pause while the strip is dragged.
//
// The result screen makes one strip, hands it the route shown on every turn
// to landscape and stops it on the turn back. The strip keeps its own copy of
// the route: the content's tiles are drawn from it on worker threads, and the
// result screen may replace its document while the strip still shows it.
#pragma once

#include <memory>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "RouteDetail/VTTransitStationSchedule.h"
#include "UI/Color.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/View.h"

class VTTransitStationListContentView;

// The marker: a dot under the clock and a line down to the bottom, drawn
// 20 points inside its left edge.
class VTTransitStationTimeIndicator : public ui::View {
 public:
  static constexpr double kWidth = 40;
  static constexpr double kLineX = 20;
  explicit VTTransitStationTimeIndicator(const ui::Rect& frame);
  const ui::Color& lineColor() const { return lineColor_; }
  void setLineColor(const ui::Color& color);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  ui::Color lineColor_;
};

class VTTransitStationListView : public ui::ScrollView, private ui::ScrollViewDelegate {
 public:
  static constexpr double kTickInterval = 0.5;
  static ui::Color movingColor() { return ui::Color::fromRGB255(60, 166, 219); }
  static ui::Color parkedColor() { return ui::Color::gray(); }

  // `frame` is the window's bounds (portrait); the strip lays itself out
  // landscape, for the result screen to turn it.
  explicit VTTransitStationListView(const ui::Rect& frame);
  ~VTTransitStationListView() override;

  // Shows a route entry (null: an empty strip) and starts the ticks; the
  // route already shown (equal key by key) only starts them again.
  void setRoute(const base::Value* route);
  // The strip's copy of the route shown, if any.
  const base::Value* route() const { return route_.get(); }
  VTTransitStationListContentView* contentView() const { return contentView_.get(); }
  void setContentView(std::shared_ptr<VTTransitStationListContentView> view);

  // (Re)starts the repeating half-second tick; stop ends it and leaves what
  // is shown as it is.
  void start();
  void stop();
  bool isTicking() const { return timer_ != 0; }

  ui::Label* timeView() const { return timeVew_.get(); }
  VTTransitStationTimeIndicator* timeIndicator() const { return timeIndi_.get(); }
  const std::vector<VTTransitStationScheduleEntry>& schedule() const { return schedule_; }

  void makeTimeSchedule();
  void refreshTimePos();
  void refreshTimeViewPositionWithLeft(double x);
  void refreshTimeViewPositionWithAnimated(bool animated);

  // The clock's x kept within the visible part of the strip.
  static double clampedClockX(double wanted, double offsetX, double stripWidth, double clockWidth);

 private:
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  // Sets the clock's x (clamped) and shows it, or only shows it where it stands.
  void placeClock(double wanted, bool animated);

  std::shared_ptr<const base::Value> route_;
  std::shared_ptr<VTTransitStationListContentView> contentView_;
  std::shared_ptr<ui::Label> timeVew_;
  const ui::Rect defaultFrame_{-40, 0, 40, 20};
  std::shared_ptr<VTTransitStationTimeIndicator> timeIndi_;
  std::vector<VTTransitStationScheduleEntry> schedule_;
  base::RunLoop::TaskId timer_ = 0;
};
