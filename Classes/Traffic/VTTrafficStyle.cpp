/*
 * Supplies the colours and ready-made views that the status and report screens share. The
 * functions keep no state: each call builds new objects or styles the cell it is given.
 */
#include "Traffic/VTTrafficStyle.h"

#include "View/VTStyle.h"
#include "View/border.h"

namespace VTTrafficStyle {

ui::Color listBackground() { return ui::Color::fromRGB255(240, 240, 240); }
ui::Color stepBackground() { return ui::Color::fromRGB255(239, 240, 240); }
ui::Color rowLine() { return ui::Color::fromRGB255(204, 204, 204); }
ui::Color mutedText() { return ui::Color::fromRGB255(136, 136, 136); }

std::shared_ptr<VTLabel> sectionHeader(const std::string& title) {
  auto label = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, 23));
  label->setBackgroundColor(VTColor::sectionHeader().withAlpha(0.8));
  label->setFont(VTFont::bold(14));
  label->setTextColor(ui::Color::white());
  // The inset moves only the text; the band's background still spans the full width.
  label->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  label->setText(title);
  return label;
}

// The backgrounds take the cell's bounds at the time of the call, so a cell with its own height
// has to set its frame first, as VTTrafficLineCell does.
void plainRow(ui::TableViewCell& cell) {
  cell.setBackgroundView(VTStyle::view(cell.bounds(), ui::Color::white()));
  cell.setSelectedBackgroundView(VTStyle::view(cell.bounds(), VTColor::systemBlue()));
  border::setBottomBorderColor(cell, rowLine(), 0.5);
}

std::shared_ptr<ui::View> twoLineTitle(double width, const std::string& title, const std::string& subtitle,
                                       const ui::Color& subtitleColor, std::shared_ptr<ui::Label>* subtitleLabel) {
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
  auto top = VTStyle::label(ui::Rect(0, 0, width, 16), VTFont::bold(16), ui::Color::black(), ui::TextAlignment::Center);
  top->setText(title);
  view->addSubview(top);
  auto bottom = VTStyle::label(ui::Rect(0, 21, width, 10), VTFont::bold(10), subtitleColor, ui::TextAlignment::Center);
  bottom->setText(subtitle);
  view->addSubview(bottom);
  // Callers that need to change the subtitle later pass a pointer to receive its label; with null
  // the label is reachable only through the view.
  if (subtitleLabel) *subtitleLabel = bottom;
  return view;
}

std::shared_ptr<ui::TableView> fillingTable(ui::View& root, ui::TableViewDataSource* dataSource,
                                            ui::TableViewDelegate* delegate) {
  // The table takes the root's present size, and the flexible mask carries later size changes over
  // to it. The root therefore needs its frame before this call.
  auto table = std::make_shared<ui::TableView>(root.bounds(), ui::TableViewStyle::Plain);
  table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  table->setDataSource(dataSource);
  table->setDelegate(delegate);
  root.addSubview(table);
  return table;
}

}  // namespace VTTrafficStyle
