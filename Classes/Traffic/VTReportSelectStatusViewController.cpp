/*
 * Lists the values of one status vocabulary and returns the chosen row to the report form.
 * setStatusType has to run before the view loads, since viewDidLoad picks the title and the list
 * by the type. A tap passes the type and row index to the form one place down the navigation
 * stack, then pops this screen.
 */
#include "Traffic/VTReportSelectStatusViewController.h"

#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportStatusList.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/NavigationController.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

void VTReportSelectStatusViewController::setStatusType(const std::string& type, int number) {
  statusType_ = type;
  selectPosition_ = number;
}

void VTReportSelectStatusViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  tableView_ = VTTrafficStyle::fillingTable(*root, this, this);
  tableView_->setBackgroundColor(VTTrafficStyle::stepBackground());
  setView(root);
}

void VTReportSelectStatusViewController::viewDidLoad() {
  // Any type other than the congestion key gets the traffic title, though the list is still looked
  // up by the type itself.
  setTitle(statusType_ == VTCongestionStatusList::kPlistKey ? kCongestionTitle : kTrafficTitle);
  // bundleLists returns a temporary, so the list is cloned to outlast this statement.
  setArray_ = VTReportStatusList::bundleLists()[statusType_].clone();
}

std::shared_ptr<ui::View> VTReportSelectStatusViewController::tableViewViewForHeaderInSection(ui::TableView&, int) {
  auto header = VTStyle::view(ui::Rect(0, 0, 320, 39), ui::Color::clear());
  auto label = VTStyle::label(ui::Rect(20, 14, 280, 18), VTFont::bold(16), ui::Color::darkGray());
  label->setAlpha(0.4);
  // The header repeats the screen title that viewDidLoad has set.
  label->setText(title());
  header->addSubview(label);
  return header;
}

int VTReportSelectStatusViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(setArray_.size());
}

std::shared_ptr<ui::TableViewCell> VTReportSelectStatusViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
  cell->textLabel().setTextColor(VTColor::text());
  cell->textLabel().setText(setArray_[static_cast<std::size_t>(indexPath.row)].text());
  // Row 0 stands for no choice and gets no checkmark, even when the position is 0.
  const bool checked = indexPath.row != 0 && indexPath.row == selectPosition_;
  // The accessory is set in both cases, because a reused cell may still carry a checkmark from
  // another row.
  cell->setAccessoryType(checked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  return cell;
}

void VTReportSelectStatusViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  ui::NavigationController* nav = navigationController();
  // Outside a navigation stack a tap does nothing.
  if (!nav) return;
  const auto stack = nav->viewControllers();
  if (stack.size() >= 2) {
    // This screen is expected on top, which puts the form at size - 2. If another kind of screen
    // is there, the choice is dropped and the pop still happens.
    if (auto* form = dynamic_cast<VTReportFormViewController*>(stack[stack.size() - 2].get())) {
      form->setStatus(statusType_, indexPath.row);
    }
  }
  nav->popViewController(true);
}
