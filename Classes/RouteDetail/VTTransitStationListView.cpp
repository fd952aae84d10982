/*
 * Shows a marker and a clock moving along a strip of stations that scrolls sideways. A new route
 * is copied, given a fresh content view, centred if it is short, and turned into a schedule of
 * instants and marker positions; a repeating timer then looks up the present moment in that
 * schedule. The marker glides while a stretch runs and is parked in grey otherwise, and the clock
 * follows it within the visible part. The schedule's positions include the content view's x, so it
 * has to be made again after that frame moves.
 */
#include "RouteDetail/VTTransitStationListView.h"

#include <algorithm>

#include "Base/Date.h"
#include "Common/AddFormatter.h"
#include "RouteDetail/VTTransitStationListContentView.h"
#include "UI/GraphicsContext.h"

// ---- The marker -------------------------------------------------------------

VTTransitStationTimeIndicator::VTTransitStationTimeIndicator(const ui::Rect& frame)
    : ui::View(frame), lineColor_(ui::Color::white(0.5, 0.7)) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(false);
}

void VTTransitStationTimeIndicator::setLineColor(const ui::Color& color) {
  lineColor_ = color;
  setNeedsDisplay();
}

void VTTransitStationTimeIndicator::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  ui::Color color = lineColor_;
  color.a = 0.9;
  ctx.setStrokeColor(color);
  ctx.setFillColor(color);
  ctx.setLineWidth(2);
  ctx.beginPath();
  // The line starts at 26, where the dot drawn below (top 20, height 6) ends; the dot's centre is
  // at 17 + 3 = 20, the line's x.
  ctx.moveTo(ui::Point(kLineX, 26));
  ctx.lineTo(ui::Point(kLineX, rect.origin.y + rect.size.height));
  ctx.strokePath();
  ctx.beginPath();
  ctx.addEllipseInRect(ui::Rect(17, 20, 6, 6));
  ctx.fillPath();
}

// ---- The strip --------------------------------------------------------------

VTTransitStationListView::VTTransitStationListView(const ui::Rect& frame) : ui::ScrollView(frame) {
  const ui::Rect b = bounds();
  // Width and height change places: a 320 x 568 frame gives bounds of 568 x 320, which setRoute
  // lays everything out by.
  setBounds(ui::Rect(0, 0, b.size.height, b.size.width));
  setBackgroundColor(ui::Color::black());
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setBounces(true);
  setAlwaysBounceHorizontal(true);
  setDelegate(this);
}

// The timer's closure holds a bare `this`, so the tick must be cancelled before the strip goes.
VTTransitStationListView::~VTTransitStationListView() { stop(); }

void VTTransitStationListView::setContentView(std::shared_ptr<VTTransitStationListContentView> view) {
  contentView_ = std::move(view);
}

void VTTransitStationListView::setRoute(const base::Value* route) {
  if (route && route_ && *route == *route_) {
    start();
    return;
  }
  route_ = route ? std::make_shared<const base::Value>(route->clone()) : nullptr;
  setContentOffset(ui::Point(0, 0));

  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::make_shared<VTTransitStationListContentView>(ui::Rect(ui::Point(0, 0), bounds().size));
  contentView_->setBackgroundColor(ui::Color::clear());
  addSubview(contentView_);
  contentView_->setRoute(route_);
  const double width = contentView_->totalWidth();
  setContentSize(ui::Size(width, 0));
  ui::Rect content = contentView_->frame();
  // The content view resized itself about its centre, so its x is set afresh. With three slots
  // before the arrival it is 30 + 210 + 50 = 290 wide and starts at (568 - 290) / 2 = 139 on a
  // 568-point strip.
  content.origin.x = width < bounds().size.width ? (bounds().size.width - width) / 2 : 0;
  contentView_->setFrame(content);

  if (!timeVew_) {
    timeVew_ = std::make_shared<ui::Label>(defaultFrame_);
    timeVew_->setFont(ui::Font::fontWithName("HelveticaNeue", 13));
    timeVew_->setTextColor(movingColor());
    timeVew_->setTextAlignment(ui::TextAlignment::Center);
    timeVew_->setBackgroundColor(ui::Color::clear());
  } else {
    timeVew_->setFrame(defaultFrame_);
  }
  timeVew_->setAlpha(1);
  addSubview(timeVew_);

  const ui::Rect markerFrame(-VTTransitStationTimeIndicator::kWidth, 0, VTTransitStationTimeIndicator::kWidth,
                             bounds().size.height);
  if (!timeIndi_) {
    timeIndi_ = std::make_shared<VTTransitStationTimeIndicator>(markerFrame);
  } else {
    // A glide towards a position on the previous route may still be running and would compete with
    // the new frame.
    timeIndi_->removeAllBlockAnimations();
    timeIndi_->setFrame(markerFrame);
  }
  addSubview(timeIndi_);

  makeTimeSchedule();
  start();
}

void VTTransitStationListView::start() {
  // Without this a second call would overwrite the running timer's id, and that timer could no
  // longer be cancelled.
  stop();
  timer_ = base::RunLoop::main().scheduleRepeating(kTickInterval, [this] { refreshTimePos(); },
                                                   base::TimerModes::Default);
}

void VTTransitStationListView::stop() {
  if (timer_ == 0) return;
  base::RunLoop::main().cancel(timer_);
  timer_ = 0;
}

void VTTransitStationListView::makeTimeSchedule() {
  // The marker whose line stands on the centre of the first station's mark.
  constexpr double kFirstMarkCentre = VTTransitStationListContentView::kFirstSlot + 10;
  // For content at x 0 this gives 0 + 40 - 20 = 20: the marker's left edge, with its line at 40.
  const double firstX = (contentView_ ? contentView_->frame().origin.x : 0) + kFirstMarkCentre -
                        VTTransitStationTimeIndicator::kLineX;
  schedule_ = VTTransitStationSchedule::make(route_.get(), firstX);
}

void VTTransitStationListView::refreshTimePos() {
  const base::Date now = base::Date::now();
  if (timeVew_) timeVew_->setText(AddFormatter::stringWithFormat(now, "HH:mm"));
  if (!timeIndi_) return;

  if (const std::optional<double> x = VTTransitStationSchedule::movingPosition(schedule_, now)) {
    timeIndi_->setLineColor(movingColor());
    // The glide is linear and lasts one tick, so successive ticks join into an even movement. The
    // clock is moved in the same block to travel with the marker.
    ui::View::animate(kTickInterval, 0, ui::AnimationOptionCurveLinear, [&] {
      ui::Rect frame = timeIndi_->frame();
      frame.origin.x = *x;
      timeIndi_->setFrame(frame);
      refreshTimeViewPositionWithLeft(*x);
    });
    return;
  }

  timeIndi_->setLineColor(parkedColor());
  ui::Rect frame = timeIndi_->frame();
  const ui::Rect content = contentView_ ? contentView_->frame() : ui::Rect();
  switch (VTTransitStationSchedule::parking(schedule_, now)) {
    case VTTransitStationSchedule::Parking::BeforeDeparture:
      // The line 30 points before the first station's mark.
      frame.origin.x = content.origin.x - 10;
      break;
    case VTTransitStationSchedule::Parking::AfterArrival:
      // The line 30 points after the arrival's mark.
      frame.origin.x = content.origin.x + content.size.width - VTTransitStationTimeIndicator::kWidth + 10;
      break;
    case VTTransitStationSchedule::Parking::Stay:
      break;
  }
  timeIndi_->setFrame(frame);
  refreshTimeViewPositionWithAnimated(true);
}

double VTTransitStationListView::clampedClockX(double wanted, double offsetX, double stripWidth, double clockWidth) {
  // On a 568-point strip scrolled to 100, a 40-point clock may stand from 100 to 628.
  const double left = offsetX;
  const double right = offsetX + stripWidth - clockWidth;
  if (wanted < left) return left;
  if (wanted > right) return right;
  return wanted;
}

void VTTransitStationListView::placeClock(double wanted, bool animated) {
  if (!timeVew_ || timeVew_->superview() != this) return;
  const ui::Rect frame = timeVew_->frame();
  const double x = clampedClockX(wanted, contentOffset().x, bounds().size.width, frame.size.width);
  auto label = timeVew_;
  // A clock held at an edge often needs no move, so only its alpha is brought back to 1.
  if (frame.origin.x == x) {
    ui::View::animate(0.2, [label] { label->setAlpha(1); });
    return;
  }
  auto move = [label, x] {
    ui::Rect moved = label->frame();
    moved.origin.x = x;
    label->setFrame(moved);
    label->setAlpha(1);
  };
  if (animated) {
    ui::View::animate(0.2, 0, ui::AnimationOptionCurveLinear, move);
  } else {
    move();
  }
}

// The marker's x serves as the clock's x because both are 40 points wide, which centres the time
// over the line.
void VTTransitStationListView::refreshTimeViewPositionWithLeft(double x) { placeClock(x, false); }

void VTTransitStationListView::refreshTimeViewPositionWithAnimated(bool animated) {
  if (!timeIndi_) return;
  // Where the marker is seen now, also half-way through its glide.
  placeClock(timeIndi_->presentationCenter().x - VTTransitStationTimeIndicator::kWidth / 2, animated);
}

// The clock lies in the scrolled content, so it is clamped again on each scroll, without
// animation, to keep up with the finger.
void VTTransitStationListView::scrollViewDidScroll(ui::ScrollView&) { refreshTimeViewPositionWithAnimated(false); }
