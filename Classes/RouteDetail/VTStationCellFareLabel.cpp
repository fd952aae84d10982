/*
 * Draws a fare from right to left: "円" is placed against the right edge and the amount against its
 * left side. Setting the text asks for a redraw, and the positions are measured afresh on each
 * draw.
 */
#include "RouteDetail/VTStationCellFareLabel.h"

#include "View/TextDrawing.h"
#include "View/VTStyle.h"

VTStationCellFareLabel::VTStationCellFareLabel(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(false);
}

void VTStationCellFareLabel::setText(const std::string& text) {
  text_ = text;
  setNeedsDisplay();
}

void VTStationCellFareLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (text_.empty()) return;
  const ui::Font number = VTFont::light(14);
  const ui::Font unit = VTFont::light(10);
  const ui::Color grey = ui::Color::white(0.4);
  const double width = bounds().width();
  const double middle = bounds().height() / 2;
  const ui::Size yen = TextDrawing::sizeWithFont("円", unit);
  const ui::Size amount = TextDrawing::sizeWithFont(text_, number);
  // The amount ends where "円" begins; "円" sits 2 points lower than centred.
  TextDrawing::drawAtPoint(ctx, "円", ui::Point(width - yen.width, middle - yen.height / 2 + 2), yen.width, unit, grey,
                           ui::LineBreakMode::Clip);
  // With a width of 80, a "円" 10 wide and an amount 30 wide, the unit starts at 70 and the amount
  // at 40.
  TextDrawing::drawAtPoint(ctx, text_, ui::Point(width - yen.width - amount.width, middle - amount.height / 2),
                           amount.width, number, grey, ui::LineBreakMode::Clip);
}
