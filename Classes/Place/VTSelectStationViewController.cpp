/*
 * Fills the picker's list screen: the map entry, saved entries and history, or the hits of a name
 * search. It copies the caller's options from the surrounding VTSelectStationController, reads its
 * lists from VTMyDataManager and its hits from VTSQLiteManager, and returns a choice through that
 * same controller before closing. The filter for stations depends on both the caller's option and
 * the editing state, so it is worked out anew at each use. Editing a saved place sends its index
 * path to the editor and gets it back in editedPlace, which finds the row to refresh by it.
 */
#include "Place/VTSelectStationViewController.h"

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "UI/Image.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

constexpr const char* kMapCell = "MAP_CELL";

std::string hitCountTitle(std::size_t hits) {
  // Takes the count of all hits, not of rows: 49 gives "駅名候補 49件", while 50 and 120 both give
  // "駅名候補 50件以上".
  if (hits >= 50) return "駅名候補 50件以上";
  return "駅名候補 " + std::to_string(hits) + "件";
}

}  // namespace

VTSelectStationViewController::VTSelectStationViewController()
    : VTPickerListViewController(Kind{kTitle, kPlaceholder, kNoSaved, kSearchDelay, kSavedSection, kHistorySection, 3}) {
}

VTSelectStationViewController::~VTSelectStationViewController() = default;

void VTSelectStationViewController::viewDidLoad() {
  // The options are copied before the base class sets up the screen, so a list read from then on
  // is filtered by the caller's isStationOnly. Outside a picker the defaults stay: places are
  // shown and no coordinate is set.
  if (auto* picker = dynamic_cast<VTSelectStationController*>(navigationController())) {
    isStationOnly_ = picker->isStationOnly();
    isNoEditable_ = picker->isNoEditable();
    isDefaultCoodinate_ = picker->isDefaultCoodinate();
    defaultCoordinate_ = picker->defaultCoordinate();
  }
  VTPickerListViewController::viewDidLoad();
}

// Reading, removing and appending all pass this value on, so they agree on whether places count.
// For a station-only picker it is true in normal use and turns false as soon as editing starts.
bool VTSelectStationViewController::filtersStations() const { return isStationOnly_ && !isEditing(); }

void VTSelectStationViewController::readLists() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  historyList_ = data.getStationHistoryListIsStationOnly(filtersStations());
  bookmarkList_ = data.getStationBookmarkListIsStationOnly(filtersStations());
}

// ---- Choosing ----

void VTSelectStationViewController::selectStation(const base::Value& station) {
  // A hit of the name search carries only its name and reading.
  base::Value choice = station.has(VTStationRecord::kCode)
                           ? station.clone()
                           : VTSQLiteManager::sharedManager().stationDataForName(VTStationRecord(station).name());
  // The picker writes the history and tells the delegate before the screen closes. Without a
  // picker around this list, the choice goes nowhere and only the closing happens.
  if (auto* picker = dynamic_cast<VTSelectStationController*>(navigationController())) picker->selectStation(choice);
  pushCloseButton();
}

// Passes the picker's options to the map screen before pushing it, so the map has them by the time
// it appears. Without a picker there is nothing to push onto, and the call does nothing.
void VTSelectStationViewController::openMap() {
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController());
  if (!picker) return;
  auto map = VTSelectStationController::selectStationStoryboard()->instantiateViewControllerWithIdentifier(
      VTSelectStationController::kMapSceneId);
  if (auto* screen = dynamic_cast<VTMapSelectStationController*>(map.get())) {
    screen->setIsStationOnly(picker->isStationOnly());
    // The flag tells a coordinate the caller really gave from the member's initial value, so the
    // map gets one only when it was set.
    if (picker->isDefaultCoodinate()) {
      screen->setDefaultCoordinate(picker->defaultCoordinate());
      screen->setIsDefaultCoodinate(true);
    }
  }
  picker->pushViewController(map, true);
}

// ---- The search ----

void VTSelectStationViewController::searchStationInterval(double seconds) { searchAfter(seconds); }

// Switches the mode together with the hits, then redraws, so the table does not show list mode
// with old hits or the reverse. Empty text goes back to list mode with an absent hit list and a
// count of 0.
void VTSelectStationViewController::searchStation() {
  const std::string& text = searchBar_->text();
  searchMode_ = !text.empty();
  if (searchMode_) {
    // Records are limited to kMaxRows but the count is not: 230 matches give at most 100 rows,
    // while the title is worked out from 230.
    auto hits = VTSQLiteManager::sharedManager().getStationNameHits(text, kMaxRows);
    searchStationList_ = std::move(hits.records);
    searchHitCount_ = hits.count;
  } else {
    searchStationList_ = base::Value();
    searchHitCount_ = 0;
  }
  showSearchResults();
}

// In list mode searchStationList_ is an absent value rather than an empty array, so the type is
// checked before its size is used.
int VTSelectStationViewController::hitRowCount() const {
  return searchStationList_.isArray() ? static_cast<int>(searchStationList_.size()) : 0;
}

std::string VTSelectStationViewController::hitsTitle() const { return hitCountTitle(searchHitCount_); }

// Return acts as a command and is refused as text, which keeps the line break out of the field;
// other input passes unchanged. It runs a pending search first and then decides by the number of
// hits.
bool VTSelectStationViewController::searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange,
                                                                     const std::string& replacement) {
  if (replacement != "\n") return true;
  // Return judges the text on screen: a search still waiting for its
  // quiet time runs now rather than leaving the hits of older text.
  if (searchTimer_) {
    // Cancelled and zeroed before searching, so the same search does not run again when the delay
    // ends.
    base::RunLoop::main().cancel(searchTimer_);
    searchTimer_ = 0;
    searchStation();
  }
  // A single hit is chosen at once, with a short toast naming it. With no hit or several, only the
  // keyboard goes away and the user picks from the rows. Checking the list's size as well makes
  // sure element 0 exists.
  if (searchHitCount_ == 1 && searchStationList_.size() == 1) {
    const base::Value& hit = searchStationList_[0];
    VTToast::sharedManager().showToast("「" + VTStationRecord(hit).name() + "」", 1);
    selectStation(hit);
  } else {
    searchBar.resignFirstResponder();
  }
  return false;
}

// ---- The saved stations and places, and the history ----

base::Value VTSelectStationViewController::removeBookmark(const base::Value& record) {
  return VTMyDataManager::sharedManager().removeStationBookmarkObject(record, filtersStations());
}

base::Value VTSelectStationViewController::removeHistory(const base::Value& record) {
  return VTMyDataManager::sharedManager().removeStationHistoryObject(record, filtersStations());
}

base::Value VTSelectStationViewController::storeBookmarkList(const base::Value& list) {
  // Takes no station filter, unlike removing and appending. While editing, filtersStations() is
  // false, so lists read in that state hold places too.
  return VTMyDataManager::sharedManager().setStationBookmarkList(list);
}

bool VTSelectStationViewController::hasBookmark(const base::Value& record) {
  return VTMyDataManager::sharedManager().hasBookmarkObject(record);
}

bool VTSelectStationViewController::canAppendBookmark() {
  return VTMyDataManager::sharedManager().isAppendingStationBookmark();
}

base::Value VTSelectStationViewController::appendBookmark(const base::Value& record) {
  return VTMyDataManager::sharedManager().putStationBookmark(record, filtersStations());
}

// ---- Editing a saved place ----

void VTSelectStationViewController::selectWhileEditing(ui::TableView& tableView, ui::IndexPath indexPath) {
  // The row is checked against the list before it is used as an index: with nothing saved, row 0
  // fails 0 < 0 and is just deselected. Stations and history rows also end in the deselect branch,
  // so only saved records with a negative code open the editor.
  if (indexPath.section == kSavedSection && indexPath.row < static_cast<int>(bookmarkList_.size()) &&
      VTStationRecord(bookmarkList_[static_cast<std::size_t>(indexPath.row)]).codeValue() < 0) {
    editPlace(indexPath);
  } else {
    tableView.deselectRowAtIndexPath(indexPath, false);
  }
}

// Relies on the caller for a valid row, as selectWhileEditing has checked. The index path travels
// as the identifier and comes back in editedPlace; the editor gets this screen only as a weak
// delegate.
void VTSelectStationViewController::editPlace(ui::IndexPath indexPath) {
  const base::Value& record = bookmarkList_[static_cast<std::size_t>(indexPath.row)];
  auto self = std::static_pointer_cast<VTSelectStationViewController>(shared_from_this());
  presentViewController(VTPlaceViewController::navigationAndPlaceViewController(
                            record, std::weak_ptr<VTPlaceViewDelegate>(self), std::any(indexPath)),
                        true);
}

void VTSelectStationViewController::editedPlace(base::Value place, const base::Value& oldPlace,
                                                const std::any& identifier) {
  // The pointer form of any_cast gives null for an identifier of another type instead of throwing,
  // so such a call is ignored.
  const auto* indexPath = std::any_cast<ui::IndexPath>(&identifier);
  if (!indexPath) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  if (indexPath->section == kSavedSection) {
    // The stored object is replaced first and the list read again after it, so the reload below
    // draws the new record.
    data.replaceBookmarkObject(place, oldPlace);
    bookmarkList_ = data.getStationBookmarkList();
  } else if (indexPath->section == kHistorySection) {
    data.replaceHistoryObject(place, oldPlace);
    historyList_ = data.getStationHistoryList();
  } else {
    // The map section holds no record, so there is nothing to replace or reload.
    return;
  }
  tableView_->reloadRowsAtIndexPaths({*indexPath}, ui::TableViewRowAnimation::Fade);
}

void VTSelectStationViewController::pushHomeButton() { VTToast::sharedManager().showToast(kShakeHint, 3); }

// ---- Rows ----

void VTSelectStationViewController::showHit(VTTableViewCell& cell, const base::Value& hit) {
  const VTStationRecord station(hit);
  cell.textLabel().setText(station.name());
  cell.detailTextLabel()->setText(station.ruby());
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::ownSectionCell(ui::TableView& tableView,
                                                                                ui::IndexPath) {
  // Font, icons and arrow are set once, when the cell is made. Text, alpha and selection style are
  // set on each call, because a reused cell may date from before editing began or ended.
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kMapCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, kMapCell);
    styleRow(*cell);
    cell->textLabel().setFont(VTFont::bold(18));
    cell->imageView().setImage(ui::Image::imageNamed("ico_a_17_1.png"));
    cell->imageView().setHighlightedImage(ui::Image::imageNamed("ico_a_17_2.png"));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  cell->textLabel().setText(isStationOnly_ ? kMapEntryStationOnly : kMapEntry);
  const bool editing = tableView.isEditing();
  // While editing the map entry is dimmed and shows no selection.
  cell->textLabel().setAlpha(editing ? 0.2 : 1);
  cell->setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Default);
  return cell;
}

// Places in the link colour with their own icon; the first saved row, on a
// picker that may set the destination, carries the shake button.
void VTSelectStationViewController::showEntry(VTTableViewCell& cell, ui::IndexPath indexPath,
                                              const base::Value& record) {
  const VTStationRecord entry(record);
  const bool isPlace = entry.code() == VTPlaceRecord::kCodePlaceWithStations || entry.code() == VTPlaceRecord::kCodePoint;
  cell.textLabel().setText(entry.name());
  // Colour and icons are set for stations as well as places, since a reused cell may still look
  // like the other kind.
  cell.textLabel().setTextColor(isPlace ? VTColor::linkBlue() : VTColor::text());
  cell.detailTextLabel()->setText("");
  cell.imageView().setImage(ui::Image::imageNamed(isPlace ? "ico_a_15_1.png" : "ico_a_16_1.png"));
  cell.imageView().setHighlightedImage(ui::Image::imageNamed(isPlace ? "ico_a_15_2.png" : "ico_a_16_2.png"));
  if (indexPath.section != kSavedSection) return;
  // Shaking the phone sets the first saved entry as the destination.
  if (indexPath.row == 0 && !isStationOnly_) {
    auto home = std::make_shared<ui::Button>(ui::Rect(0, 0, 36, 30));
    home->setBackgroundImage(ui::Image::imageNamed("ico_a_90_1.png"));
    home->addTarget([this](ui::Control&) { pushHomeButton(); }, ui::ControlEventTouchUpInside);
    cell.setAccessoryView(home);
  } else {
    // A reused cell may still carry the button from when it was the first saved row, so the other
    // saved rows clear it.
    cell.setAccessoryView(nullptr);
  }
}
