/*
 * Shows a route as one wrapped line of station names on a black, landscape-shaped view. setRoute
 * rebuilds the text on each call and keeps only the pointer, so the route node must outlive its
 * use here.
 */
#include "RouteSearch/VTTransitStationListViewStandIn.h"

#include "Model/VTRouteDocument.h"
#include "View/VTStyle.h"

VTTransitStationListView::VTTransitStationListView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::black());
  // Laid out landscape (the long side across): the result screen turns the
  // strip a quarter round over the portrait window.
  const ui::Rect b = bounds();
  // Width and height trade places: a 320 by 568 frame gets bounds of 568 by 320.
  setBounds(ui::Rect(0, 0, b.height(), b.width()));
  label_ = std::make_shared<ui::Label>(ui::Rect(16, b.width() / 2 - 40, b.height() - 32, 80));
  label_->setNumberOfLines(0);
  label_->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label_->setFont(VTFont::hiraKakuBold(14));
  label_->setTextColor(ui::Color::white());
  addSubview(label_);
}

void VTTransitStationListView::setRoute(const base::Value* route) {
  route_ = route;
  std::string text;
  if (route) {
    const base::Value& lines = VTRouteDocument::lines(*route);
    if (lines.isArray()) {
      for (const base::Value& line : lines.items()) {
        // The start is written once; each leg then adds only its end, so A-B and B-C read A → B →
        // C.
        if (text.empty()) text = VTRouteDocument::text(line["stationFrom"]["stationName"]);
        text += " → " + VTRouteDocument::text(line["stationTo"]["stationName"]);
      }
    }
  }
  label_->setText(text);
}
