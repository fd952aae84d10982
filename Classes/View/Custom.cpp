/*
 * Styles table cells and section headers with the kit's fonts and colours. A cell's bottom line is
 * an ordinary subview known by kBottomLineTag: the border setters look it up by that tag and
 * change it, or make it when it is missing, so styling the same cell again adds no second line.
 * The two header functions share one builder and differ in their colours; both return null when it
 * does.
 */
#include "View/Custom.h"

#include "View/VTStyle.h"
#include "View/border.h"

namespace {

// Looks at the cell's own subviews only, not deeper, and takes the first with the tag.
ui::View* directTagged(ui::View& cell) {
  for (const auto& v : cell.subviews()) {
    if (v->tag() == Custom::kBottomLineTag) return v.get();
  }
  return nullptr;
}

ui::View* makeLine(ui::TableViewCell& cell, const ui::Rect& frame) {
  auto line = std::make_shared<ui::View>(frame);
  line->setTag(Custom::kBottomLineTag);
  // The flexible top margin keeps the line at the bottom edge when the cell's height changes.
  line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  cell.addSubview(line);
  return line.get();
}

}  // namespace

ui::View* Custom::bottomLine(ui::TableViewCell& cell) { return directTagged(cell); }

void Custom::setBottomBorderColor(ui::TableViewCell& cell, const ui::Color& color) {
  ui::View* line = directTagged(cell);
  const ui::Rect b = cell.bounds();
  // A new line is 1 high; an existing one keeps its height.
  if (!line) line = makeLine(cell, ui::Rect(0, b.height() - 1, b.width(), 1));
  line->setBackgroundColor(color);
}

void Custom::setBottomBorderWidth(ui::TableViewCell& cell, double width) {
  const ui::Rect b = cell.bounds();
  // In a cell 44 high, a width of 0.5 puts the line at y 43.5.
  const ui::Rect frame(0, b.height() - width, b.width(), width);
  if (ui::View* line = directTagged(cell)) {
    line->setFrame(frame);
  } else {
    makeLine(cell, frame);
  }
}

namespace {

void setBackgrounds(ui::TableViewCell& cell) {
  // A background the cell already has is kept.
  if (!cell.backgroundView()) cell.setBackgroundView(VTStyle::view(cell.bounds(), ui::Color::white()));
  // The platform always has a selected background (its grey by default), so
  // the kit's blue replaces it.
  cell.setSelectedBackgroundView(VTStyle::view(cell.bounds(), VTColor::systemBlue()));
}

void setText(ui::TableViewCell& cell, const ui::Font& font, const ui::Color& highlighted) {
  ui::Label& text = cell.textLabel();
  text.setTextColor(VTColor::text());
  text.setHighlightedTextColor(highlighted);
  text.setFont(font);
  text.setShadowOffset(ui::Size(0, 0));
  text.setBackgroundColor(ui::Color::clear());
}

void setRowLine(ui::TableViewCell& cell) {
  Custom::setBottomBorderColor(cell, VTColor::rowLine());
  Custom::setBottomBorderWidth(cell, 0.5);
}

std::shared_ptr<VTTableViewHeader> header(ui::TableView& table, int section) {
  ui::TableViewDelegate* delegate = table.delegate();
  if (!delegate) return nullptr;
  const double height = delegate->tableViewHeightForHeaderInSection(table, section);
  // The automatic value is a marker, not a height to build a frame from, so the caller gets null.
  if (height == ui::kTableViewAutomaticDimension) return nullptr;
  auto view = std::make_shared<VTTableViewHeader>(ui::Rect(0, 0, table.bounds().width(), height));
  view->textLabel().setFont(VTFont::bold(14));
  return view;
}

}  // namespace

void Custom::designDefaultSetup(ui::TableViewCell& cell) {
  setRowLine(cell);
  setText(cell, VTFont::system(18), ui::Color::white());
  setBackgrounds(cell);
}

void Custom::designGroupedSetup(ui::TableViewCell& cell) {
  setText(cell, VTFont::system(18), ui::Color::white());
  setBackgrounds(cell);
  setRowLine(cell);
}

std::shared_ptr<VTTableViewHeader> Custom::defaultHeaderLabelInSection(ui::TableView& table, int section) {
  auto view = header(table, section);
  if (view) {
    view->textLabel().setBackgroundColor(VTColor::sectionHeader());
    view->textLabel().setTextColor(ui::Color::white());
  }
  return view;
}

std::shared_ptr<VTTableViewHeader> Custom::groupedHeaderLabelInSection(ui::TableView& table, int section) {
  auto view = header(table, section);
  if (view) {
    view->textLabel().setBackgroundColor(ui::Color::clear());
    view->textLabel().setTextColor(VTColor::text());
  }
  return view;
}

std::shared_ptr<ui::TableViewCell> Custom::instanceDefaultCell(ui::TableView&, ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier) {
  // The table is not asked for a reusable cell: each call makes a new one.
  auto cell = std::make_shared<ui::TableViewCell>(style, reuseIdentifier);
  setText(*cell, VTFont::bold(18), ui::Color::clear());
  border::setBorderColor(cell->textLabel(), VTColor::systemBlue());
  setBackgrounds(*cell);
  setRowLine(*cell);
  return cell;
}
