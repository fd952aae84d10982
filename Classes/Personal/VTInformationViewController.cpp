/*
 * Shows the notices that are current now and opens a page for the one tapped. viewDidLoad fills
 * the list from the manager's kept notices and then asks for fresh ones; the manager's callback
 * filters its kept list again and reloads the table. The table methods all read aryInfo_, the
 * filtered copy, and an empty one is shown as a single row of text that cannot be selected.
 */
#include "Personal/VTInformationViewController.h"

#include "Personal/VTInfoDetailViewController.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

void VTInformationViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void VTInformationViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  VTInformationManager& manager = VTInformationManager::sharedManager();
  // What was kept shows at once; the reply redraws the list.
  getViewInformation(manager.ary_info());
  auto background = std::make_shared<ui::View>();
  background->setAlpha(0);
  tableView_->setBackgroundView(background);
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
  // The delegate is set before the request goes out, so the reply finds it. The manager holds it
  // weakly, and shared_from_this needs this controller to be owned by a shared_ptr.
  manager.setInfomationDelegate(std::dynamic_pointer_cast<VTInformationManagerDelegate>(shared_from_this()));
  manager.getInformation();
}

void VTInformationViewController::viewDidAppear(bool) {
  // The row stays selected while its page is open, and fades back when the list appears again.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

void VTInformationViewController::getViewInformation(const base::Value& notices) {
  // The window is tested only here, against one reading of the clock. A notice that expires while
  // the list is open stays until the next call. An absent list gives an empty array.
  aryInfo_ = VTInformationManager::noticesShownAt(notices, base::Date::now());
}

void VTInformationViewController::vtInformationManagerResponse(const std::string&) {
  getViewInformation(VTInformationManager::sharedManager().ary_info());
  tableView_->reloadData();
}

int VTInformationViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  // An empty list still reports one row, which carries the "no notices" text.
  return std::max<int>(1, static_cast<int>(aryInfo_.size()));
}

double VTInformationViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  const int rows = tableViewNumberOfRowsInSection(tableView, 0);
  // The first and last rows are 2 points taller: three rows measure 66, 64 and 66, and a single
  // row 66.
  return indexPath.row == 0 || indexPath.row == rows - 1 ? 66 : 64;
}

std::shared_ptr<ui::TableViewCell> VTInformationViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
    VTSettingsStyle::styleCell(*cell, VTFont::bold(16));
    ui::Label* detail = cell->detailTextLabel();
    detail->setFont(VTFont::system(10));
    detail->setTextColor(ui::Color::fromRGB255(102, 102, 102));
    detail->setHighlightedTextColor(ui::Color::white());
    detail->setBackgroundColor(ui::Color::clear());
  }
  // Both branches set the texts, accessory and selection style in full, because a reused cell may
  // come from the other one.
  if (aryInfo_.empty()) {
    cell->textLabel().setText(kNoNotices);
    cell->detailTextLabel()->setText("");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
  }
  const base::Value& notice = aryInfo_[indexPath.row];
  cell->textLabel().setText(std::string(notice["title"].string()));
  cell->detailTextLabel()->setText(VTInfoDetailViewController::displayDate(notice["showDate"]));
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  return cell;
}

std::optional<ui::IndexPath> VTInformationViewController::tableViewWillSelectRowAtIndexPath(ui::TableView&,
                                                                                           ui::IndexPath indexPath) {
  // Refusing the selection here keeps the tap handler from indexing an empty array.
  if (aryInfo_.empty()) return std::nullopt;
  return indexPath;
}

void VTInformationViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (!storyboard() || !navigationController()) return;
  auto page = std::dynamic_pointer_cast<VTInfoDetailViewController>(
      storyboard()->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kInfoDetail));
  if (!page) return;
  // The page gets its own clone before it is pushed, so a reply that rebuilds aryInfo_ leaves the
  // open page alone.
  page->setDicInfo(aryInfo_[indexPath.row].clone());
  navigationController()->pushViewController(page, true);
}
