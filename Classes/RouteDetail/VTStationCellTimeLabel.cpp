#include "RouteDetail/VTStationCellTimeLabel.h"

#include "View/TextDrawing.h"
#include "View/VTStyle.h"

VTStationCellTimeLabel::VTStationCellTimeLabel(const ui::Rect& frame)
    : ui::Label(frame), unitFont_(VTFont::light(10)) {
  setFont(VTFont::light(18));
}

void VTStationCellTimeLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Size size = TextDrawing::sizeWithFont(text(), font());
  const double y = bounds().height() / 2 - size.height / 2;
  const ui::Color color = textColor();
  // The marks sit 8 points lower than the time's top; the unit follows the
  // time after a gap of 2 points.
  TextDrawing::drawAtPoint(ctx, estimateText_, ui::Point(2, y + 8), unitFont_, color);
  TextDrawing::drawAtPoint(ctx, text(), ui::Point(8, y), font(), color);
  TextDrawing::drawAtPoint(ctx, unitText_, ui::Point(8 + size.width + 2, y + 8), unitFont_, color);
}
