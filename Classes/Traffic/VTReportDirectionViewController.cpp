/*
 * Turns the database rows for one station into table sections, one entry per direction, and hands
 * the chosen entry to the report form. One of the two setters has to run before the view loads,
 * because the title, the close button and the query all use what it stores. The table methods then
 * read only the sections built at load time. A station without rows leads to an alert instead, and
 * dismissing it leaves the step.
 */
#include "Traffic/VTReportDirectionViewController.h"

#include "Base/Text.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrafficLineRow.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/NavigationController.h"
#include "View/Custom.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableSectionView.h"

void VTReportDirectionViewController::setStationWithLineId(const std::string& station, const std::string& lineId) {
  station_ = station;
  lineId_ = lineId;
  isModalView_ = false;
}

// Resets the line id so that a filter from an earlier setStationWithLineId does not linger.
void VTReportDirectionViewController::setStation(const std::string& station, bool modal) {
  station_ = station;
  lineId_.reset();
  isModalView_ = modal;
}

void VTReportDirectionViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  directionView_ = VTTrafficStyle::fillingTable(*root, this, this);
  setView(root);
}

void VTReportDirectionViewController::viewDidLoad() {
  navigationItem().setTitleView(VTTrafficStyle::twoLineTitle(185, kTitle, station_, ui::Color::darkGray()));
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  if (isModalView_) {
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        "閉じる", ui::BarButtonItemStyle::Bordered,
        base::bindWeak(weakFactory_.weakPtr(), [this](ui::BarButtonItem&) { dismissViewController(true); })));
  }
  const base::Value rows = VTSQLiteManager::sharedManager().getDirectionList(station_);
  // Taken from the whole result, before the line filter below, and decides whether viewDidAppear
  // raises the alert.
  hasRows_ = !rows.empty();
  // Starts afresh so that loading again cannot double the sections.
  directionArray_.clear();
  for (const auto& value : rows.items()) {
    VTTrafficLineRow row(value);
    // Without a line id every row passes; with one, only rows of exactly that id.
    if (lineId_ && row.lineId() != *lineId_) continue;
    base::Value section = base::Value::array();
    // One row holds all its directions, parted by semicolons. Empty pieces are dropped, so "A;;B;"
    // gives two entries, A and B, each carrying the line and its id for the form.
    for (const auto& direction : base::text::split(row.direction(), ';')) {
      if (!direction.empty()) section.append(VTTrafficLineRow::makeDirection(row.line(), row.lineId(), direction));
    }
    directionArray_.push_back(std::move(section));
  }
  directionView_->setBackgroundColor(VTTrafficStyle::stepBackground());
  directionView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void VTReportDirectionViewController::viewWillAppear(bool) { directionView_->reloadData(); }

void VTReportDirectionViewController::viewDidAppear(bool) {
  // Appearing happens again whenever the user returns to this screen, so alerted_ limits the alert
  // to one.
  if (hasRows_ || alerted_) return;
  alerted_ = true;
  alert_ = ui::AlertView::make(kNoDirectionTitle, kNoDirection, this, "OK");
  alert_->show();
}

// The alert has a single button, so the index does not matter.
void VTReportDirectionViewController::didDismissWithButtonIndex(ui::AlertView&, int) { closeStep(); }

// Undoes the way the step was opened: a modal flow is dismissed as a whole, a pushed step is
// popped. With neither, nothing happens.
void VTReportDirectionViewController::closeStep() {
  if (isModalView_) {
    dismissViewController(true);
  } else if (navigationController()) {
    navigationController()->popViewController(true);
  }
}

int VTReportDirectionViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(directionArray_.size());
}

int VTReportDirectionViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(directionArray_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::View> VTReportDirectionViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                          int section) {
  const base::Value& entries = directionArray_[static_cast<std::size_t>(section)];
  // The title comes from the first entry, as all entries of a section share one line. A section
  // without entries gets an empty title, since there is no entry to read.
  return std::make_shared<VTTableSectionView>(entries.empty() ? "" : VTTrafficLineRow(entries[0]).line());
}

std::shared_ptr<ui::TableViewCell> VTReportDirectionViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  // Only what is the same for every row is set here, once per cell. Anything that differs by row
  // belongs after this block, or a reused cell would show its former row's value.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setHighlightedTextColor(ui::Color::white());
    cell->setBackgroundView(VTStyle::view(cell->bounds(), ui::Color::white()));
    cell->setSelectedBackgroundView(VTStyle::view(cell->bounds(), VTColor::systemBlue()));
    Custom::setBottomBorderColor(*cell, VTColor::rowLine());
    Custom::setBottomBorderWidth(*cell, 0.5);
    cell->setClipsToBounds(true);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  VTTrafficLineRow entry(directionArray_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
  cell->textLabel().setText(entry.direction());
  return cell;
}

void VTReportDirectionViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
  // The index path travels as the sender and is unpacked in prepareForSegue, which needs it to
  // find the entry.
  performSegueWithIdentifier(VTTrafficStoryboard::kToReportFormSegue, indexPath);
  table.deselectRowAtIndexPath(indexPath, true);
}

void VTReportDirectionViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  // The pointer form of any_cast gives null for a sender of another type instead of throwing, so a
  // foreign segue is left alone.
  const auto* indexPath = std::any_cast<ui::IndexPath>(&sender);
  auto* form = dynamic_cast<VTReportFormViewController*>(segue.destinationViewController());
  if (!indexPath || !form) return;
  // The modal flag goes along because the form continues the same flow.
  form->setStationName(station_,
                       directionArray_[static_cast<std::size_t>(indexPath->section)][static_cast<std::size_t>(indexPath->row)],
                       isModalView_);
}
