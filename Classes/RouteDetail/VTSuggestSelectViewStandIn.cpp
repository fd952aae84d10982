/*
 * Lists a page's routes as buttons on a dimmed panel, with a close button below. The constructor
 * builds the rows from the page's current state; a tap on a row switches the page and then removes
 * the panel.
 */
#include "RouteDetail/VTSuggestSelectViewStandIn.h"

#include "RouteDetail/VTTransitRouteViewController.h"
#include "View/VTStyle.h"

std::shared_ptr<VTSuggestSelectViewStandIn> VTSuggestSelectViewStandIn::make(VTTransitRouteViewController& page) {
  return std::make_shared<VTSuggestSelectViewStandIn>(page);
}

VTSuggestSelectViewStandIn::VTSuggestSelectViewStandIn(VTTransitRouteViewController& page) : page_(&page) {
  ui::Rect bounds = ui::Screen::mainScreen().bounds();
  // The parent screen's bounds are preferred, and the device screen's serve a page without a
  // parent.
  if (ui::ViewController* screen = page.parentViewController()) bounds = screen->view()->bounds();
  setFrame(bounds);
  setBackgroundColor(ui::Color::black().withAlpha(0.5));
  const auto count = page.subRouteCount();
  double y = 80;
  // Rows are 44 points apart: three of them start at 80, 124 and 168, which leaves y at 212 and
  // puts the close button at 220.
  for (std::int64_t i = 0; i < count; ++i, y += 44) {
    auto row = VTStyle::textButton(ui::Rect(20, y, bounds.width() - 40, 36), page.suggestCommetAtSubRouteId(i, true));
    row->setSelected(i == page.subRouteId());
    row->addTarget(base::bindWeak(weakFactory_.weakPtr(),
                                  [this, i](ui::Control&) {
                                    page_->setSubRouteId(i, true);
                                    removeFromSuperview();
                                  }),
                   ui::ControlEventTouchUpInside);
    addSubview(row);
  }
  auto close = VTStyle::textButton(ui::Rect(20, y + 8, bounds.width() - 40, 36), "閉じる");
  close->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { removeFromSuperview(); }),
                   ui::ControlEventTouchUpInside);
  addSubview(close);
}

void VTSuggestSelectViewStandIn::startAnimation() {
  // Starts from transparent so that the animation has a change to show.
  setAlpha(0);
  ui::View::animate(0.2, [this] { setAlpha(1); });
}
