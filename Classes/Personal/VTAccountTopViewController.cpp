/*
 * Shows a single-row table and leads its tap to the account choice. The tap performs a storyboard
 * segue, prepareForSegue() sets up the destination on the way, and viewDidAppear() clears the
 * row's highlight after the return.
 */
#include "Personal/VTAccountTopViewController.h"

#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

void VTAccountTopViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void VTAccountTopViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
  tableView_->setContentInset(ui::EdgeInsets(0, 0, 0, 0));
}

void VTAccountTopViewController::viewDidAppear(bool) {
  // On the first appearance nothing is selected and the optional is empty; the row is left
  // selected by the tap handler and fades back only here.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

std::shared_ptr<ui::TableViewCell> VTAccountTopViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                             ui::IndexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("AccountTopViewCell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "AccountTopViewCell");
    // Style and accessory are set once per new cell; a reused cell can keep them because the row's
    // look does not vary.
    VTSettingsStyle::styleCell(*cell, cell->textLabel().font());
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  cell->textLabel().setText("Twitter");
  return cell;
}

void VTAccountTopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  performSegueWithIdentifier(VTSettingsStoryboard::kToAccountDetailSegue);
}

void VTAccountTopViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any&) {
  // The cast gives null for another kind of destination, which is then left untouched. The title
  // has to be set here, since the detail screen does not set its own.
  if (auto* detail = dynamic_cast<VTAccountDetailViewController*>(segue.destinationViewController())) {
    detail->setTitle(VTAccountDetailViewController::kTitle);
    detail->setSelectSNS("Twitter");
  }
}
