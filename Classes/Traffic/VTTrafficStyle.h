// What the service-status and report screens draw again and again: their
// grey background, the grey section header band, the plain row look and the
// two-line title of the report steps and the composer.
#pragma once

#include <memory>
#include <string>

#include "UI/Color.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"
#include "View/VTLabel.h"

namespace VTTrafficStyle {

// RGB 240, 240, 240: behind the status lists.
ui::Color listBackground();
// RGB 239, 240, 240: behind the line detail's empty report section and the report steps.
ui::Color stepBackground();
// RGB 204, 204, 204: the row and toolbar lines.
ui::Color rowLine();
// RGB 136, 136, 136: a line without information.
ui::Color mutedText();

// A 320 x 23 header: grey 170 at alpha 0.8, white bold 14 with a left inset of 10.
std::shared_ptr<VTLabel> sectionHeader(const std::string& title);
// White background, a blue selected background, a 0.5-point line of grey 204.
void plainRow(ui::TableViewCell& cell);
// A plain table filling `root` and resizing with it, added to it, with its
// data source and delegate; most status and report screens are one such list.
std::shared_ptr<ui::TableView> fillingTable(ui::View& root, ui::TableViewDataSource* dataSource,
                                            ui::TableViewDelegate* delegate);
// A title view of two centred lines: the title in bold 16 and, under it,
// the subtitle in bold 10 of the given colour.
std::shared_ptr<ui::View> twoLineTitle(double width, const std::string& title, const std::string& subtitle,
                                       const ui::Color& subtitleColor, std::shared_ptr<ui::Label>* subtitleLabel = nullptr);

}  // namespace VTTrafficStyle
