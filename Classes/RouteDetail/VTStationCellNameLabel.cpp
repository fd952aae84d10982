/*
 * Fits a station name into its row in two steps. The draw pattern first settles the font size by
 * measuring the name, then the name is split at the label's width in that font, and the split
 * decides between one line and two. Nothing is cached, so a new text, font or width takes effect
 * at the next draw.
 */
#include "RouteDetail/VTStationCellNameLabel.h"

#include "UI/TextMetrics.h"
#include "View/TextDrawing.h"
#include "View/TextMeasure.h"

namespace {

// Whether the name takes one line at the width. The name wraps when it
// does not fit, so it is measured wrapped (measured clipped, every text
// would take one line).
bool fitsOneLine(const std::string& text, const ui::Font& font, double width) {
  return TextMeasure::numberOfLinesWithFont(text, font, width, ui::LineBreakMode::WordWrap) <= 1;
}

}  // namespace

void VTStationCellNameLabel::setText(const std::string& text) {
  VTLabel::setText(text);
  setNeedsDisplay();
}

int VTStationCellNameLabel::checkDrawPattern() const {
  const double width = bounds().width();
  if (fitsOneLine(text(), font(), width)) return 1;
  if (fitsOneLine(text(), font().withSize(18), width)) return 2;
  return 3;
}

void VTStationCellNameLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (text().empty()) return;
  const ui::Font font = checkDrawPattern() == 1 ? this->font() : this->font().withSize(16);
  const double width = bounds().width();
  const double middle = bounds().height() / 2;
  const ui::Color grey = ui::Color::white(0.2);
  const double lineHeight = ui::textMetrics().lineHeight(font);
  // The split is made in the font chosen above; with another font the break would not match the
  // drawn widths.
  const auto pieces = TextMeasure::stringsDevidedByWidth(text(), width, font);
  if (!pieces || pieces->size() == 1) {
    TextDrawing::drawAtPoint(ctx, text(), ui::Point(0, middle - lineHeight / 2), width, font, grey,
                             ui::LineBreakMode::TruncateTail);
    return;
  }
  const std::string& first = pieces->front();
  // The lines overlap by 3 points: with a height of 40 and a line height of 20, they start at 3
  // and 20.
  TextDrawing::drawAtPoint(ctx, first, ui::Point(0, middle - lineHeight + 3), width, font, grey,
                           ui::LineBreakMode::TruncateTail);
  // Takes the rest of the name by byte length, so the first piece must be an unchanged prefix of
  // the text. Any further pieces stay joined on this line.
  TextDrawing::drawAtPoint(ctx, text().substr(first.size()), ui::Point(0, middle), width, font, grey,
                           ui::LineBreakMode::TruncateTail);
}
