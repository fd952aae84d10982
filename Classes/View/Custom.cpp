#include "View/Custom.h"

namespace {

ui::View* directTagged(ui::View& cell) {
  for (const auto& v : cell.subviews()) {
    if (v->tag() == Custom::kBottomLineTag) return v.get();
  }
  return nullptr;
}

ui::View* makeLine(ui::TableViewCell& cell, const ui::Rect& frame) {
  auto line = std::make_shared<ui::View>(frame);
  line->setTag(Custom::kBottomLineTag);
  line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  cell.addSubview(line);
  return line.get();
}

}  // namespace

ui::View* Custom::bottomLine(ui::TableViewCell& cell) { return directTagged(cell); }

void Custom::setBottomBorderColor(ui::TableViewCell& cell, const ui::Color& color) {
  ui::View* line = directTagged(cell);
  const ui::Rect b = cell.bounds();
  if (!line) line = makeLine(cell, ui::Rect(0, b.height() - 1, b.width(), 1));
  line->setBackgroundColor(color);
}

void Custom::setBottomBorderWidth(ui::TableViewCell& cell, double width) {
  const ui::Rect b = cell.bounds();
  const ui::Rect frame(0, b.height() - width, b.width(), width);
  if (ui::View* line = directTagged(cell)) {
    line->setFrame(frame);
  } else {
    makeLine(cell, frame);
  }
}
