/*
 * Lists stored timetables and reopens one from its saved reply. reloadData fills the two arrays
 * that savedEntries and recentEntries expose, and isSaved compares an entry's request with the
 * saved ones. openEntry creates the result screen, gives it the stored request and reply, and
 * pushes it on the top screen's navigation stack. The shared steps go through placeName, kind,
 * resultOf and willShowEntry, which a subclass overrides to list another sort of timetable.
 */
#include "Timetable/VTMyDataTimeTableViewController.h"

#include "Base/Check.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTManagedObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTimetableResultObject.h"
#include "Timetable/VTTimetableKind.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "Timetable/VTTimetableViewController.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

namespace {
const ui::Color kPale = ui::Color::fromRGB255(175, 176, 178);
}

void VTMyDataTimeTableViewController::reloadData() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  saveResultBookmark_ = data.timetableResultBookmarkArray();
  saveResultHistory_ = data.timetableResultHistoryArray();
}

// Gives null when the parent is no VTTimetableViewController, for example while the list has no
// parent, so callers test the result.
VTTimetableTopViewController* VTMyDataTimeTableViewController::topViewController() const {
  auto* container = dynamic_cast<VTTimetableViewController*>(parentViewController());
  return container ? container->topViewController() : nullptr;
}

void VTMyDataTimeTableViewController::closeBookmark() {
  if (auto* top = topViewController()) top->setBookmarkOpened(false, true);
}

// Requests are compared by their stored text, so two entries match only when that text is
// identical. An empty array gives false.
bool VTMyDataTimeTableViewController::containsTimetableArray(const VTCoreDataManager::ObjectArray& array,
                                                             const VTStoredObject& object) {
  const std::string params = object.valueForKey("params").text();
  return std::any_of(array.begin(), array.end(),
                     [&](const auto& entry) { return entry->valueForKey("params").text() == params; });
}

std::shared_ptr<ui::TableViewCell> VTMyDataTimeTableViewController::makeCell(const std::string& identifier,
                                                                            bool placeholder) {
  // The placeholder row has a title only, and its cell is returned before the detail label is set
  // up.
  if (placeholder) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->textLabel().setFont(VTFont::bold(16));
    cell->textLabel().setTextColor(kPale);
    cell->textLabel().setHighlightedTextColor(ui::Color::gray());
    return cell;
  }
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
  ui::Label& text = cell->textLabel();
  text.setTextColor(ui::Color::white());
  text.setBackgroundColor(ui::Color::clear());
  text.setFont(VTFont::bold(16));
  text.setTextAlignment(ui::TextAlignment::Left);
  ui::Label* detail = cell->detailTextLabel();
  detail->setTextColor(kPale);
  detail->setBackgroundColor(ui::Color::clear());
  detail->setFont(VTFont::system(12));
  detail->setTextAlignment(ui::TextAlignment::Left);
  return cell;
}

std::string VTMyDataTimeTableViewController::placeName(const VTStoredObject& entry) const {
  return entry.valueForKey("stationName").text();
}

// Needs a cell made by makeCell with placeholder false, since the detail label is written without
// a null test. The blank between line and direction stays even when one of them is empty.
void VTMyDataTimeTableViewController::fillEntryCell(ui::TableViewCell& cell, const VTStoredObject& entry) {
  cell.textLabel().setText(placeName(entry));
  cell.detailTextLabel()->setText(entry.valueForKey("lineName").text() + " " + entry.valueForKey("directionName").text());
}

// Looks in the array held by the list, not in the store, so the answer is as current as
// saveResultBookmark_.
bool VTMyDataTimeTableViewController::isSaved(const VTStoredObject& entry) {
  return containsTimetableArray(saveResultBookmark_, entry);
}

bool VTMyDataTimeTableViewController::isAppendingBookmark() {
  return VTMyDataManager::sharedManager().isAppendingTimetableResultBookmark();
}

std::shared_ptr<VTStoredObject> VTMyDataTimeTableViewController::insertBookmarkCopying(const VTStoredObject& entry) {
  auto bookmark = VTMyDataManager::sharedManager().insertNewForTimetableResultBookmark();
  // The copied "params" let isSaved find the new bookmark, and the three names are what
  // fillEntryCell shows.
  copyEntry(entry, *bookmark, {"params", "stationName", "lineName", "directionName"}, true);
  return bookmark;
}

base::Value VTMyDataTimeTableViewController::resultOf(const VTStoredObject& entry) const {
  // Holds for train records only; a list of another record class has to override this.
  return base::downcast<const VTTimetableResultObject>(entry).resultDictionary();
}

void VTMyDataTimeTableViewController::willShowEntry(VTTimetableTopViewController& top,
                                                    const VTStoredObject& entry) {
  // The top screen takes the timetable's station (a name the database does not know leaves its choice as it was).
  top.selectStation(VTSQLiteManager::sharedManager().stationDataForName(placeName(entry)), std::nullopt);
}

const VTTimetableKind& VTMyDataTimeTableViewController::kind() const { return VTTimetableKind::train(); }

// The entry must not be null, as it is dereferenced below.
void VTMyDataTimeTableViewController::openEntry(const std::shared_ptr<VTStoredObject>& entry) {
  VTTimetableTopViewController* top = topViewController();
  auto list = std::dynamic_pointer_cast<VTTimetableResultListViewController>(
      VTTimetableViewController::timetableStoryboard(kind())->instantiateViewControllerWithIdentifier(
          kind().resultListSceneId));
  // Both screens are resolved before anything changes, so a missing one leaves the open list and
  // the top screen as they were.
  if (!top || !list) return;
  // Each record class has its own paramsDictionary, so the class is tested here. An entry of
  // neither class would leave the parameters unset.
  if (const auto* train = dynamic_cast<const VTTimetableResultObject*>(entry.get())) {
    list->setParams(train->paramsDictionary());
  } else if (const auto* bus = dynamic_cast<const VTBusTimetableResultObject*>(entry.get())) {
    list->setParams(bus->paramsDictionary());
  }
  // Request and reply are handed over before the push, so the screen has its content when it
  // appears.
  list->setResult(resultOf(*entry));
  willShowEntry(*top, *entry);
  top->setBookmarkOpened(false, false);
  top->navigationController()->pushViewController(list, true);
}

