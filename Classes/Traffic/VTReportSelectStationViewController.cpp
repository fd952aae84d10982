/*
 * Shows one line's stations in sections and hands the tapped one to the direction step.
 * viewDidLoad queries the stations once and cuts them into stationGroupArray_, from which the
 * table callbacks and prepareForSegue then read by section and row. setLine has to come before the
 * view loads, because the title and the query take their values from it.
 */
#include "Traffic/VTReportSelectStationViewController.h"

#include "Base/Text.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableSectionView.h"

namespace {

// Gives the section key of a reading. When one UTF-16 unit yields nothing, it tries two, which
// takes in a full surrogate pair; an empty reading gives an empty key.
std::string firstCharacter(const std::string& reading) {
  // One character: a surrogate pair stays whole.
  std::string first = base::text::utf16Prefix(reading, 1);
  return first.empty() ? base::text::utf16Prefix(reading, 2) : first;
}

}  // namespace

void VTReportSelectStationViewController::setLine(const std::string& line, const std::string& lineId) {
  line_ = line;
  lineId_ = lineId;
}

void VTReportSelectStationViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  stationView_ = VTTrafficStyle::fillingTable(*root, this, this);
  setView(root);
}

void VTReportSelectStationViewController::viewDidLoad() {
  navigationItem().setTitleView(VTTrafficStyle::twoLineTitle(185, kTitle, line_, ui::Color::darkGray()));
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  const base::Value stations = VTSQLiteManager::sharedManager().getTrafficLineStationList(lineId_);
  // Clearing first keeps a second run from adding the same sections again.
  stationGroupArray_.clear();
  std::string current;
  for (const auto& station : stations.items()) {
    const std::string first = firstCharacter(VTStationRecord(station).ruby());
    // A new section starts when the key differs from the previous station's, so the grouping
    // relies on the query's order: keys か, か, さ make two sections, but か, さ, か would make three.
    // The empty() test covers a first station without a reading, whose key equals the initial
    // current; without it, back() below would run on an empty vector.
    if (stationGroupArray_.empty() || first != current) {
      stationGroupArray_.push_back(base::Value::array());
      current = first;
    }
    stationGroupArray_.back().append(station.clone());
  }
  // With no stations, one empty section remains, so the table reports one section with no rows and
  // a blank header.
  if (stationGroupArray_.empty()) stationGroupArray_.push_back(base::Value::array());
  stationView_->setBackgroundColor(VTTrafficStyle::stepBackground());
  stationView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  stationView_->setSeparatorInset(ui::EdgeInsets());
}

// Redraws the rows from the groups already built; the database is not asked again.
void VTReportSelectStationViewController::viewWillAppear(bool) { stationView_->reloadData(); }

int VTReportSelectStationViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(stationGroupArray_.size());
}

int VTReportSelectStationViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(stationGroupArray_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::View> VTReportSelectStationViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                              int section) {
  const base::Value& group = stationGroupArray_[static_cast<std::size_t>(section)];
  // Rows of a section share their first character, so the first row can name the header. The empty
  // check guards the placeholder section, which has no row 0.
  return std::make_shared<VTTableSectionView>(group.empty() ? "" : firstCharacter(VTStationRecord(group[0]).ruby()));
}

std::shared_ptr<ui::TableViewCell> VTReportSelectStationViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  // Colours and backgrounds are set once, when a cell is made. The texts below are set on every
  // call, since a reused cell still shows its former station.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
    cell->setBackgroundView(VTStyle::view(cell->bounds(), ui::Color::white()));
    cell->setSelectedBackgroundView(VTStyle::view(cell->bounds(), VTColor::systemBlue()));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setHighlightedTextColor(ui::Color::white());
    cell->detailTextLabel()->setBackgroundColor(ui::Color::clear());
    cell->detailTextLabel()->setTextColor(ui::Color::gray());
    cell->detailTextLabel()->setHighlightedTextColor(ui::Color::white());
  }
  VTStationRecord station(stationGroupArray_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
  cell->textLabel().setText(station.name());
  const std::string ruby = station.ruby();
  // Shows the reading up to the first semicolon: "あ;い" becomes "あ". Without a semicolon, find
  // returns npos and substr keeps the whole text.
  cell->detailTextLabel()->setText(ruby.substr(0, ruby.find(';')));
  return cell;
}

void VTReportSelectStationViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
  // The index path travels as the segue's sender, and prepareForSegue uses it to find the station.
  performSegueWithIdentifier(VTTrafficStoryboard::kToDirectionSegue, indexPath);
  table.deselectRowAtIndexPath(indexPath, true);
}

void VTReportSelectStationViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  // The pointer form of any_cast gives null instead of throwing when the sender holds another
  // type. Such a sender, or another destination, leaves the next screen without a station.
  const auto* indexPath = std::any_cast<ui::IndexPath>(&sender);
  auto* step = dynamic_cast<VTReportDirectionViewController*>(segue.destinationViewController());
  if (!indexPath || !step) return;
  VTStationRecord station(stationGroupArray_[static_cast<std::size_t>(indexPath->section)][static_cast<std::size_t>(indexPath->row)]);
  step->setStationWithLineId(station.name(), lineId_);
}
