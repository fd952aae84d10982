/*
 * Builds a grouped table of four fixed rows and acts on a tap in it. loadView makes this object
 * the table's data source and delegate, and viewDidLoad then styles that table. Cells and taps
 * both index VTGuideFunction::kGuides by row, so a row's text, flag key and tab come from one
 * entry.
 */
#include "Personal/VTGuideTopViewController.h"

#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTSettingsStyle.h"
#include "View/VTAppShell.h"
#include "View/VTTableViewCell.h"

void VTGuideTopViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void VTGuideTopViewController::viewDidLoad() {
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
}

std::shared_ptr<ui::TableViewCell> VTGuideTopViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                           ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    // Styled only on creation; a dequeued cell already has it.
    VTSettingsStyle::styleCell(*cell, cell->textLabel().font());
  }
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  // The 4 has to agree with the size of kGuides and with the row count in the header.
  if (indexPath.row >= 0 && indexPath.row < 4) {
    cell->textLabel().setText(VTGuideFunction::kGuides[static_cast<std::size_t>(indexPath.row)].rowText);
  }
  return cell;
}

void VTGuideTopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.row >= 0 && indexPath.row < 4) {
    const VTGuideFunction::Guide& guide = VTGuideFunction::kGuides[static_cast<std::size_t>(indexPath.row)];
    // The flag goes on before the tab switch, because the tab's screen reads it when it appears.
    base::UserDefaults::standard().set(guide.key, base::Value(true));
    if (VTAppShell* shell = VTAppShell::current()) shell->TopAndSelect(guide.tab);
  }
  tableView.deselectRowAtIndexPath(indexPath, false);
}
