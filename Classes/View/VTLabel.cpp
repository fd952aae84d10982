/*
 * Extends the label with insets, a choice of alignment per text and a sliding display. The slide
 * is a loop: drawRect paints the text at the offset and schedules slide, which moves the offset
 * and asks for another drawing. The offset is one variable for the whole process, so labels that
 * slide together share their position.
 */
#include "View/VTLabel.h"

#include "Base/RunLoop.h"
#include "UI/TextMetrics.h"
#include "View/TextMeasure.h"

namespace {
double gSlideOffset = 0;
}

VTLabel::VTLabel() = default;
VTLabel::VTLabel(const ui::Rect& frame) : ui::Label(frame) {}

double VTLabel::slideOffset() { return gSlideOffset; }
void VTLabel::setSlideOffset(double x) { gSlideOffset = x; }

void VTLabel::awakeFromNib() { defaultAlignment_ = textAlignment(); }

void VTLabel::setTextAlignment(ui::TextAlignment a) {
  ui::Label::setTextAlignment(a);
  // Kept so that setText can return to this alignment after a wrapped text was forced to the left.
  defaultAlignment_ = a;
}

void VTLabel::setText(const std::string& text) {
  ui::Label::setText(text);
  const double width = bounds().width() - contentEdgeInsets_.left - contentEdgeInsets_.right;
  // Lines are counted with the font, bounds and insets of this moment; changing those later does
  // not choose the alignment again until the next setText.
  const int lines = TextMeasure::numberOfLinesWithFont(text, font(), width, lineBreakMode());
  // The base setter: choosing the alignment for this text keeps the default.
  if (lines > 1 && isMultiLineWithAlignmentLeft_) {
    ui::Label::setTextAlignment(ui::TextAlignment::Left);
  } else {
    ui::Label::setTextAlignment(defaultAlignment_);
  }
}

void VTLabel::setContentEdgeInsets(ui::EdgeInsets insets) {
  contentEdgeInsets_ = insets;
  setNeedsDisplay();
}

void VTLabel::setIsAnimation(bool on) {
  isAnimation_ = on;
  if (on) {
    // Starts the text a fifth of the way in: a label 200 wide begins at 40. This also moves other
    // labels that are sliding.
    gSlideOffset = bounds().width() / 5;
    setNeedsDisplay();
  }
}

void VTLabel::drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  ui::Label::drawTextInRect(ctx, rect.inset(contentEdgeInsets_));
}

void VTLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  // Leaving here schedules no further step, so switching the animation off ends the loop at the
  // next drawing.
  if (!isAnimation_) {
    ui::Label::drawRect(ctx, rect);
    return;
  }
  // The generous width of 10000 measures the text as one unwrapped line.
  const ui::Size textSize = ui::textMetrics().sizeOfText(text(), font(), ui::Size(10000, 0), ui::LineBreakMode::Clip);
  if (bounds().width() > textSize.width) {
    ui::Label::drawRect(ctx, rect);
    return;
  }
  ui::TextStyle style;
  style.font = font();
  style.color = textColor();
  style.lineBreakMode = ui::LineBreakMode::Clip;
  style.numberOfLines = 1;
  ctx.drawText(text(), ui::Rect(gSlideOffset, (bounds().height() - textSize.height) / 2, textSize.width, textSize.height),
               style);
  if (textSize.width > bounds().width()) {
    base::callAfter(weakFactory_.weakPtr(), kSlideInterval, [this] { slide(); });
  }
}

void VTLabel::slide() {
  const double textWidth = ui::textMetrics().sizeOfText(text(), font(), ui::Size(10000, 0), ui::LineBreakMode::Clip).width;
  gSlideOffset -= kSlideStep;
  // Once the text has passed the left edge it re-enters from the right. With a label 100 wide and
  // a text of 150, the offset runs from 20 down to -148, then -151, which becomes 100.
  if (gSlideOffset < -textWidth) gSlideOffset = bounds().width();
  setNeedsDisplay();
}
