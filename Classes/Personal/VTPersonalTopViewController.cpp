/*
 * Shows a short menu whose first row opens the account page from the settings storyboard, while
 * any other row only loses its highlight again. loadView builds a root view with the table over
 * all of it, and viewDidAppear then shrinks the table to its rows, so the root's background shows
 * in the rest.
 */
#include "Personal/VTPersonalTopViewController.h"

#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {
constexpr const char* kCellIdentifier = "PersonalTopCell";
// The size applies from the first appearance on; until then the table fills the root view.
constexpr double kTableWidth = 320;
constexpr double kTableHeight = 88;
}  // namespace

void VTPersonalTopViewController::loadView() {
  root_ = VTStyle::view(ui::Screen::mainScreen().bounds(), VTSettingsStyle::listBackground());
  tableView_ = std::make_shared<ui::TableView>(root_->bounds(), ui::TableViewStyle::Plain);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root_->addSubview(tableView_);
  setView(root_);
}

void VTPersonalTopViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
}

void VTPersonalTopViewController::viewDidAppear(bool) {
  // Two rows and nothing under them.
  ui::Rect f = tableView_->frame();
  // Only the size is replaced; the origin stays as loadView set it. This is repeated at each
  // appearance.
  f.size = ui::Size(kTableWidth, kTableHeight);
  tableView_->setFrame(f);
  // The account row is left selected when its page is pushed, and is cleared here on the way back.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

std::shared_ptr<ui::TableViewCell> VTPersonalTopViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                              ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    VTSettingsStyle::styleCell(*cell, cell->textLabel().font());
  }
  // Text and accessory are set outside the creation branch, because a reused cell may have served
  // the other kind of row.
  const bool account = indexPath.row == 0;
  cell->textLabel().setText(account ? kAccountRow : kHintRow);
  cell->setAccessoryType(account ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                 : ui::TableViewCellAccessoryType::None);
  return cell;
}

void VTPersonalTopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.row != 0) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    return;
  }
  auto storyboard = ui::Storyboard::storyboardWithName(VTSettingsStoryboard::kName);
  // A storyboard that cannot be found gives a null menu, so the one test below covers both
  // lookups.
  auto menu = storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kAccountTop)
                         : nullptr;
  if (!menu || !navigationController()) return;
  // The title is set before the push, so the page already has it when it comes in.
  menu->setTitle(kAccountTitle);
  navigationController()->pushViewController(menu, true);
}
