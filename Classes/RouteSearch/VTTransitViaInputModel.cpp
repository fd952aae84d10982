/*
 * Feeds the via-station table from one array of station records and writes the table's edits back
 * into it. A row number is an index into that array, so deletes, moves and replacements act on the
 * position the table shows. A tap opens the picker with an identifier that carries the row, and
 * selectStation finds the row again from that text when the choice comes back.
 */
#include "RouteSearch/VTTransitViaInputModel.h"

#include <algorithm>

#include "Model/VTStationRecord.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "UI/Font.h"

namespace {

// The row number is appended, so row 1 travels as "ChangeStation 1"; the trailing space is part of
// the text compared later.
constexpr const char* kChangeStation = "ChangeStation ";

}  // namespace

void VTTransitViaInputModel::setStationList(base::Value list) {
  stationList_ = list.isArray() ? std::move(list) : base::Value::array();
}

void VTTransitViaInputModel::relayoutParent() {
  if (parent_) parent_->reloadInputArea();
}

void VTTransitViaInputModel::reverseStationListTableView(ui::TableView& tableView) {
  if (stationList_.size() <= 1) return;
  base::Value reversed = base::Value::array();
  // The test reads i before the decrement, so three records are taken as 2, 1, 0 and the unsigned
  // counter is not used below zero.
  for (std::size_t i = stationList_.size(); i-- > 0;) reversed.append(std::move(stationList_.child(i)));
  stationList_ = std::move(reversed);
  tableView.reloadSections({0}, ui::TableViewRowAnimation::Fade);
}

int VTTransitViaInputModel::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(stationList_.size());
}

std::shared_ptr<ui::TableViewCell> VTTransitViaInputModel::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                          ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setBackgroundColor(ui::Color::white());
    cell->contentView().setBackgroundColor(ui::Color::white());
    auto background = std::make_shared<ui::View>();
    background->setBackgroundColor(ui::Color::white());
    cell->setBackgroundView(background);
    cell->textLabel().setFont(ui::Font::boldSystemFont(16));
    cell->textLabel().setTextColor(ui::Color::darkGray());
  }
  // Set outside the creation branch, because a reused cell still carries the name of another row.
  cell->textLabel().setText(VTStationRecord(stationList_[static_cast<std::size_t>(indexPath.row)]).name());
  return cell;
}

void VTTransitViaInputModel::tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                                         ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= stationList_.size()) return;
  // The record goes first, so the row count is already the lower one when the table takes the row
  // out.
  stationList_.removeAt(row);
  tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Left);
  relayoutParent();
}

void VTTransitViaInputModel::tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  const auto source = static_cast<std::size_t>(from.row);
  if (source >= stationList_.size()) return;
  base::Value record = std::move(stationList_.child(source));
  stationList_.removeAt(source);
  // The target counts positions after the removal: moving row 0 of A, B, C to row 2 leaves B, C,
  // and inserting at 2 gives B, C, A. A larger target becomes an append.
  stationList_.insert(std::min(static_cast<std::size_t>(to.row), stationList_.size()), std::move(record));
}

void VTTransitViaInputModel::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto picker = VTSelectStationController::makeViewControllerDelegate(weak_from_this(),
                                                                   kChangeStation + std::to_string(indexPath.row));
  picker->setIsStationOnly(true);
  if (parent_) parent_->presentViewController(picker, true);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void VTTransitViaInputModel::selectStation(base::Value station, const std::optional<std::string>& identifier) {
  // With two stations left, "ChangeStation 2" fails the size test and the choice is dropped;
  // without an identifier the loop does not run at all.
  for (std::size_t i = 0; identifier && i < 3; ++i) {
    if (*identifier == kChangeStation + std::to_string(i) && i < stationList_.size()) {
      stationList_.child(i) = std::move(station);
      break;
    }
  }
  relayoutParent();
}
