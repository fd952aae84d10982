/*
 * Measures both texts on each draw and paints them side by side as one centred group.
 */
#include "RouteSearch/VTSelectDatePickerLabel.h"

#include "Common/VTSystemVersion.h"
#include "UI/GraphicsContext.h"
#include "UI/TextMetrics.h"

VTSelectDatePickerLabel::VTSelectDatePickerLabel(const ui::Rect& frame) : ui::View(frame) {}

void VTSelectDatePickerLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::TextMetrics& metrics = ui::textMetrics();
  const double sw = metrics.lineWidth(string_, stringFont_);
  const double sh = metrics.lineHeight(stringFont_);
  const double uw = metrics.lineWidth(unit_, unitFont_);
  const double uh = metrics.lineHeight(unitFont_);
  // In a row 90 wide, a string of 20 and a unit of 16 start at 45 - 18 = 27 and 47.
  const double x0 = bounds().width() / 2 - (sw + uw) / 2;
  const double y0 = bounds().height() / 2 - sh / 2;
  auto draw = [&](const ui::Color& color, double dy) {
    ui::TextStyle style;
    style.color = color;
    style.font = stringFont_;
    ctx.drawText(string_, ui::Rect(x0, y0 + dy, sw + 1, sh), style);
    style.font = unitFont_;
    ctx.drawText(unit_, ui::Rect(x0 + sw, y0 + 8 + dy, uw + 1, uh), style);
  };
  // The flat look has no embossing.
  if (VTSystemVersion::isUpTo("7.0")) draw(ui::Color::white(), 1);
  // Drawn last, so the coloured text lies over the white copy one point below it.
  draw(stringColor_, 0);
}
