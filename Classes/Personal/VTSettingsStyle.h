// What the lists of the settings tab share: their grouped-list look, their
// rows' text and the header labels above their sections.
#pragma once

#include <memory>

#include "UI/Color.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"

namespace VTSettingsStyle {

// RGB (239, 240, 240): the menu, the route-search settings, the notices, the guides and the accounts.
ui::Color listBackground();
// RGB (222, 223, 224): the other settings and the feedback form.
ui::Color formBackground();

// The background colour, single-line separators and no separator inset.
void styleTable(ui::TableView& table, const ui::Color& background);
// A new row's text: grey 0.2 on a clear background, white while highlighted,
// in the given font; the cell does not clip its content.
void styleCell(ui::TableViewCell& cell, const ui::Font& font);
// The label of a section header: (20, y, 320, 20), bold 16 on a clear background.
std::shared_ptr<ui::Label> headerLabel(double y, const ui::Color& color);
// The plain header view holding it.
std::shared_ptr<ui::View> headerView(double y, const ui::Color& color, const std::string& text);

}  // namespace VTSettingsStyle
