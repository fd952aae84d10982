/*
 * Lays numbered buttons in a row and passes their taps to the route list controller. New ids
 * replace the buttons through layoutView, which ends in placeButtons; a zoom change runs only
 * placeButtons, so the same buttons are moved and resized. The route width is read in these steps,
 * so a new one shows only after the next of them.
 */
#include "RouteSearch/VTRouteListHeaderView.h"

#include "RouteSearch/VTTransitRouteListViewController.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "View/VTStyle.h"

VTRouteListHeaderButton::VTRouteListHeaderButton(const ui::Rect& frame) : ui::Button(frame) {}

void VTRouteListHeaderButton::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  ctx.drawImageInRect(*ui::Image::imageNamed("oth_a_48.png"), bounds());
}

VTRouteListHeaderView::VTRouteListHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void VTRouteListHeaderView::setSubRouteIds(std::vector<std::int64_t> ids) {
  subRouteIds_ = std::move(ids);
  layoutView();
}

void VTRouteListHeaderView::layoutView() {
  // Walks a copy, since taking a view out of its parent changes the parent's list.
  const auto old = subviews();
  for (const auto& v : old) v->removeFromSuperview();
  for (std::size_t i = 0; i < subRouteIds_.size(); ++i) {
    auto button = std::make_shared<VTRouteListHeaderButton>(
        ui::Rect(static_cast<double>(i) * routeWidth_, 0, routeWidth_, kHeight));
    button->setTitle(std::to_string(i + 1));
    button->setTitleColor(VTColor::text());
    button->setTitleShadowColor(ui::Color::white());
    button->titleLabel().setShadowOffset(ui::Size(0, 1));
    button->titleLabel().setFont(VTFont::bold(20));
    button->setBackgroundColor(ui::Color::clear());
    // The tag counts from 1 and is what placeButtons works the position out from, so it must
    // follow the column order.
    button->setTag(static_cast<int>(i) + 1);
    // Held weakly, so a button that outlives the controller does nothing when tapped; the same
    // goes for buttons built while controller_ is null.
    std::weak_ptr<ui::ViewController> controller;
    if (controller_) controller = controller_->weak_from_this();
    button->addTarget(
        [controller](ui::Control& sender) {
          if (auto c = controller.lock()) static_cast<VTTransitRouteListViewController&>(*c).moveRoute(sender);
        },
        ui::ControlEventTouchUpInside);
    addSubview(button);
  }
  placeButtons();
}

void VTRouteListHeaderView::setZoomScale(double scale) {
  zoomScale_ = scale;
  placeButtons();
  setNeedsDisplay();
}

void VTRouteListHeaderView::placeButtons() {
  const double w = zoomScale_ * routeWidth_;
  int count = 0;
  for (const auto& v : subviews()) {
    if (!dynamic_cast<VTRouteListHeaderButton*>(v.get())) continue;
    ui::Rect f = v->frame();
    // At zoom 0.5 and route width 100, the button with tag 3 gets x 100 and width 50.
    f.origin.x = w * (v->tag() - 1);
    f.size.width = w;
    v->setFrame(f);
    ++count;
  }
  ui::Rect f = frame();
  // The strip is just as wide as its buttons together, and 0 wide without any.
  f.size.width = w * count;
  setFrame(f);
}

void VTRouteListHeaderView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const double width = bounds().width();
  ctx.setStrokeColor(ui::Color::white(0.7));
  ctx.setLineWidth(1);
  for (double y : {0.0, bounds().height()}) {
    ctx.beginPath();
    ctx.moveTo(ui::Point(0, y));
    ctx.lineTo(ui::Point(width, y));
    ctx.strokePath();
  }
}
