/*
 * Lists the stored route conditions in a table and hands the tapped one to the top view
 * controller. loadView builds the bar and the table, then copies the history from VTMyDataManager
 * into saveStationHistory_, which the row count, cell and tap methods all work from. An empty
 * history is shown as one message row, so the cell and tap methods test for emptiness before they
 * look up an entry by row.
 */
#include "RouteSearch/VTMyDataTransitViewControllerStandIn.h"

#include "Base/Check.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTTransitConditionObject.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"

void VTMyDataTransitViewControllerStandIn::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_a_02.png")));
  auto bar = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, 320, ui::NavigationBar::kHeight));
  bar->backgroundGray(true);
  bar->setItems({std::make_shared<ui::NavigationItem>("マイデータ")});
  root->addSubview(bar);
  // The table takes what is left below y 64: a root 568 points high gives it a height of 504.
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 64, 265, root->bounds().height() - 64));
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setRowHeight(66);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
  reloadData();
}

void VTMyDataTransitViewControllerStandIn::reloadData() {
  saveStationHistory_ = VTMyDataManager::sharedManager().transitConditionHistoryArray();
}

void VTMyDataTransitViewControllerStandIn::setEditing(bool editing, bool animated) {
  // tableView_ is null until loadView has run; a call before that is dropped and not remembered.
  if (tableView_) tableView_->setEditing(editing, animated);
}

int VTMyDataTransitViewControllerStandIn::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  // The message needs a row of its own, so 0 entries give 1 row, while 3 entries give 3.
  return std::max<int>(1, static_cast<int>(saveStationHistory_.size()));
}

std::shared_ptr<ui::View> VTMyDataTransitViewControllerStandIn::tableViewViewForHeaderInSection(ui::TableView&, int) {
  auto label = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, 23));
  label->setBackgroundColor(ui::Color::fromRGB255(41, 44, 46, 0.9));
  label->setTextColor(ui::Color::fromRGB255(175, 176, 178));
  label->setFont(ui::Font::boldSystemFont(12));
  label->setContentEdgeInsets(ui::EdgeInsets(0, 12, 0, 0));
  label->setText("履歴");
  return label;
}

std::shared_ptr<ui::TableViewCell> VTMyDataTransitViewControllerStandIn::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("History");
  // Only the fixed looks are set on creation. The texts are set on each call, because a reused
  // cell still holds those of its former row.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "History");
    cell->setBackgroundColor(ui::Color::fromRGB255(69, 71, 74, 0.8));
    cell->textLabel().setTextColor(ui::Color::white());
    cell->textLabel().setFont(ui::Font::boldSystemFont(16));
    cell->detailTextLabel()->setTextColor(ui::Color::fromRGB255(175, 176, 178));
    cell->detailTextLabel()->setFont(ui::Font::systemFont(12));
  }
  // Row 0 has no entry behind it here, so the method returns before the lookup. The subtitle is
  // emptied because a reused cell may still carry one.
  if (saveStationHistory_.empty()) {
    cell->textLabel().setText("履歴はまだありません");
    cell->detailTextLabel()->setText("");
    return cell;
  }
  auto& entry = base::downcast<VTTransitConditionObject>(
      *base::checkedAt(saveStationHistory_, static_cast<std::size_t>(indexPath.row)));
  cell->textLabel().setText(entry.title());
  cell->detailTextLabel()->setText(entry.subtitle());
  return cell;
}

void VTMyDataTransitViewControllerStandIn::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::IndexPath indexPath) {
  // Comes before the guard below so that the message row loses its highlight too.
  tableView.deselectRowAtIndexPath(indexPath, true);
  // The message row has nothing to hand over, and topViewController_ is null until it is set; the
  // tap then ends here.
  if (saveStationHistory_.empty() || !topViewController_) return;
  auto& entry = base::downcast<VTTransitConditionObject>(
      *base::checkedAt(saveStationHistory_, static_cast<std::size_t>(indexPath.row)));
  topViewController_->setStationDictionary(entry.dataDictionary());
  topViewController_->setBookmarkOpened(false, true);
}
