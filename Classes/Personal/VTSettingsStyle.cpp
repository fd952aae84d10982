/*
 * Builds the common look of the settings lists from plain functions that keep no state: two
 * background colours, the styling of a table and of a row, and section header views.
 */
#include "Personal/VTSettingsStyle.h"

#include "View/VTStyle.h"

namespace VTSettingsStyle {

ui::Color listBackground() { return ui::Color::fromRGB255(239, 240, 240); }
ui::Color formBackground() { return ui::Color::fromRGB255(222, 223, 224); }

void styleTable(ui::TableView& table, const ui::Color& background) {
  table.setBackgroundColor(background);
  table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  table.setSeparatorInset(ui::EdgeInsets(0, 0, 0, 0));
}

// Nothing here depends on the row's content, so one call when a cell is created is enough; reused
// cells keep the look.
void styleCell(ui::TableViewCell& cell, const ui::Font& font) {
  cell.setClipsToBounds(false);
  ui::Label& text = cell.textLabel();
  text.setBackgroundColor(ui::Color::clear());
  text.setTextColor(VTColor::text());
  text.setHighlightedTextColor(ui::Color::white());
  text.setFont(font);
}

std::shared_ptr<ui::Label> headerLabel(double y, const ui::Color& color) {
  return VTStyle::label(ui::Rect(20, y, 320, 20), VTFont::bold(16), color);
}

std::shared_ptr<ui::View> headerView(double y, const ui::Color& color, const std::string& text) {
  // The view ends where the label ends: y = 10 gives a view 30 high with the label from 10 to 30.
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 320, y + 20));
  view->setBackgroundColor(ui::Color::clear());
  auto label = headerLabel(y, color);
  label->setText(text);
  view->addSubview(label);
  return view;
}

}  // namespace VTSettingsStyle
