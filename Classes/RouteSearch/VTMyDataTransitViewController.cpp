/*
 * Serves two parallel lists, route conditions and whole stored results, from one table. reloadData
 * reads all four arrays from the data manager, and the other methods choose between them through
 * mode(), so the segment picked decides what is listed, checked and bookmarked. Opening an entry
 * hands its stations to the route input and closes the list; a route goes on to the result screen
 * with its stored reply.
 */
#include "RouteSearch/VTMyDataTransitViewController.h"

#include <algorithm>

#include "Model/VTMyDataManager.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "RouteSearch/VTTransitViewController.h"
#include "UI/Label.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"

namespace {

const ui::Color kPale = ui::Color::fromRGB255(175, 176, 178);
// makeCell puts these tags on the labels and fillEntryCell finds them again by tag. They start at
// 1 because an untagged view has tag 0.
constexpr int kDepartureTag = 1;
constexpr int kArrivalTag = 2;
constexpr int kSubtitleTag = 3;

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& colour) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(font);
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

// The shown name of one end of a condition ({SF, ST, SV}).
std::string endName(const base::Value& condition, const char* end) { return condition[end]["name"].text(); }

}  // namespace

void VTMyDataTransitViewController::reloadData() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  saveStationHistory_ = data.transitConditionHistoryArray();
  saveResultHistory_ = data.transitResultHistoryArray();
  // The store gives the saved conditions highest position first; the list shows the user's order.
  saveStationBookmark_ = data.transitConditionBookmarkArray();
  // Positions 3, 2, 1 from the store become 1, 2, 3 in the list. Only the saved conditions are
  // turned round; the other arrays keep the order they are given in.
  std::reverse(saveStationBookmark_.begin(), saveStationBookmark_.end());
  saveResultBookmark_ = data.transitResultBookmarkArray();
}

int VTMyDataTransitViewController::mode() const {
  // Anything but the second segment counts as condition mode, including the time before
  // decorateNavigationItem has made the control.
  return modeControl_ && modeControl_->selectedSegmentIndex() == kRouteMode ? kRouteMode : kConditionMode;
}

VTCoreDataManager::ObjectArray& VTMyDataTransitViewController::savedEntries() {
  // The reference is to the member itself, so a caller's change to it lasts until the next
  // reloadData, and a change of mode makes the next call return the other array.
  return mode() == kRouteMode ? saveResultBookmark_ : saveStationBookmark_;
}

VTCoreDataManager::ObjectArray& VTMyDataTransitViewController::recentEntries() {
  return mode() == kRouteMode ? saveResultHistory_ : saveStationHistory_;
}

void VTMyDataTransitViewController::closeBookmark() {
  if (topViewController_) topViewController_->setBookmarkOpened(false, true);
}

void VTMyDataTransitViewController::changeModeControl() {
  // The arrays are read before the table reloads, so that its rows come from fresh data. The table
  // is tested because it may not exist yet.
  reloadData();
  if (tableView()) tableView()->reloadData();
}

void VTMyDataTransitViewController::decorateNavigationItem(ui::NavigationItem& item) {
  // The segments drawn from one scratch view: an outlined rounded box, the
  // same box filled, and a one-point divider.
  const ui::Color grey = ui::Color::gray();
  // One view is redrawn for all three images, so each picture must be taken before the next change
  // to the view.
  auto scratch = std::make_shared<ui::View>(ui::Rect(0, 0, 30, 30));
  scratch->layer().setCornerRadius(5);
  scratch->layer().setBorderWidth(1);
  scratch->layer().setBorderColor(grey);
  scratch->setBackgroundColor(ui::Color::clear());
  // The 10-point caps keep the 5-point corners out of the stretching: of the 30 points of width,
  // only the middle 30 - 10 - 10 = 10 are stretched.
  const ui::EdgeInsets caps(0, 10, 0, 10);
  auto normal = ScreenImage::screenImage(*scratch)->resizableImage(caps, ui::ImageResizingMode::Stretch);
  scratch->setBackgroundColor(grey);
  auto selected = ScreenImage::screenImage(*scratch)->resizableImage(caps, ui::ImageResizingMode::Stretch);
  // The grey fill is still set from the selected image, so dropping the corners and border and
  // shrinking the frame is enough for the divider.
  scratch->setFrame(ui::Rect(0, 0, 1, 1));
  scratch->layer().setCornerRadius(0);
  scratch->layer().setBorderWidth(0);
  auto divider = ScreenImage::screenImage(*scratch);

  modeControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"出発・到着", "検索結果"});
  modeControl_->setFrame(ui::Rect(0, 0, 144, 29));
  // A newly made control starts on conditions, whatever an earlier one showed.
  modeControl_->setSelectedSegmentIndex(kConditionMode);
  modeControl_->setBackgroundImage(normal, ui::ControlStateNormal);
  modeControl_->setBackgroundImage(selected, ui::ControlStateSelected);
  // The three pairs cover two normal neighbours and a selected segment on either side; two
  // selected neighbours cannot occur in this control.
  modeControl_->setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateNormal);
  modeControl_->setDividerImage(divider, ui::ControlStateSelected, ui::ControlStateNormal);
  modeControl_->setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateSelected);
  ui::TextAttributes on;
  on.font = VTFont::bold(13);
  on.color = ui::Color::white();
  on.shadowOffset = ui::Size(0, 0);
  modeControl_->setTitleTextAttributes(on, ui::ControlStateSelected);
  // Copied from the selected style so that the two differ only in colour: white on the filled box,
  // grey on the outlined one.
  ui::TextAttributes off = on;
  off.color = grey;
  modeControl_->setTitleTextAttributes(off, ui::ControlStateNormal);
  for (int segment : {0, 1}) modeControl_->setContentOffset(ui::Size(0, 1), segment);
  modeControl_->addTarget([this](ui::Control&) { changeModeControl(); }, ui::ControlEventValueChanged);
  item.setTitleView(modeControl_);
}

std::shared_ptr<ui::TableViewCell> VTMyDataTransitViewController::makeCell(const std::string& identifier,
                                                                          bool placeholder) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
  cell->textLabel().setTextColor(ui::Color::white());
  // The built-in labels start fully transparent; an entry cell shows its text in the labels added
  // below instead.
  cell->textLabel().setAlpha(0);
  cell->detailTextLabel()->setTextColor(ui::Color::lightGray());
  cell->detailTextLabel()->setAlpha(0);
  // A placeholder gets no captions or tagged labels, so fillEntryCell would find nothing to write
  // in it.
  if (placeholder) return cell;
  ui::View& content = cell->contentView();
  const double width = content.bounds().width();
  auto caption = [&](double y, const char* text) {
    auto label = makeLabel(ui::Rect(12, y, 24, 12), VTFont::system(12), ui::Color::white());
    label->setText(text);
    content.addSubview(label);
  };
  caption(10, "出発");
  caption(29, "到着");
  auto tagged = [&](int tag, const ui::Rect& frame, const ui::Font& font, const ui::Color& colour) {
    auto label = makeLabel(frame, font, colour);
    label->setTag(tag);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    content.addSubview(label);
  };
  // The names run to the right edge and the subtitle stops 4 points short of it: at a width of 320
  // they span 40 to 320 and 12 to 316. The flexible width keeps those margins when the cell is
  // resized.
  tagged(kDepartureTag, ui::Rect(40, 8, width - 40, 16), VTFont::bold(16), ui::Color::white());
  tagged(kArrivalTag, ui::Rect(40, 27, width - 40, 16), VTFont::bold(16), ui::Color::white());
  tagged(kSubtitleTag, ui::Rect(12, 47, width - 16, 12), VTFont::system(12), kPale);
  return cell;
}

void VTMyDataTransitViewController::fillEntryCell(ui::TableViewCell& cell, const VTStoredObject& entry) {
  base::Value condition;
  std::string subtitle;
  // Both kinds of entry hold the two ends in the same form but behind different accessors, so the
  // type is settled here and the labels are then filled in one way. An entry of neither type
  // leaves the subtitle empty.
  if (const auto* c = dynamic_cast<const VTTransitConditionObject*>(&entry)) {
    condition = c->dataDictionary();
    subtitle = c->subtitle();
  } else if (const auto* r = dynamic_cast<const VTTransitResultObject*>(&entry)) {
    condition = r->conditionDictionary();
    subtitle = r->subtitle();
  }
  // All three labels are written on each fill, because a reused cell still holds the text of its
  // former entry.
  auto set = [&](int tag, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(tag))) label->setText(text);
  };
  set(kDepartureTag, endName(condition, "SF"));
  set(kArrivalTag, endName(condition, "ST"));
  set(kSubtitleTag, subtitle);
}

bool VTMyDataTransitViewController::containsConditionArray(const VTCoreDataManager::ObjectArray& array,
                                                           const VTStoredObject& object) {
  // Another type of object is answered with false rather than treated as an error, and entries of
  // another type are passed over below.
  const auto* condition = dynamic_cast<const VTTransitConditionObject*>(&object);
  if (!condition) return false;
  return std::any_of(array.begin(), array.end(), [&](const auto& entry) {
    const auto* other = dynamic_cast<const VTTransitConditionObject*>(entry.get());
    return other && other->isEqualCondition(*condition);
  });
}

bool VTMyDataTransitViewController::containsTransitArray(const VTCoreDataManager::ObjectArray& array,
                                                         const VTStoredObject& object) {
  // Routes are matched by request alone, so two entries with the same params count as one even
  // when their stored results differ.
  const std::string params = object.valueForKey("params").text();
  return std::any_of(array.begin(), array.end(),
                     [&](const auto& entry) { return entry->valueForKey("params").text() == params; });
}

bool VTMyDataTransitViewController::isSaved(const VTStoredObject& entry) {
  // This looks in the arrays of the last reloadData, not in the store, so a bookmark made
  // elsewhere counts only after the next read.
  return mode() == kRouteMode ? containsTransitArray(saveResultBookmark_, entry)
                              : containsConditionArray(saveStationBookmark_, entry);
}

bool VTMyDataTransitViewController::isAppendingBookmark() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  return mode() == kRouteMode ? data.isAppendingTransitResultBookmark() : data.isAppendingTransitConditionBookmark();
}

std::shared_ptr<VTStoredObject> VTMyDataTransitViewController::insertBookmarkCopying(const VTStoredObject& entry) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  if (mode() == kRouteMode) {
    auto bookmark = data.insertNewForTransitResultBookmark();
    // The list must name the fields read back later: params for containsTransitArray, condition
    // for openEntry.
    copyEntry(entry, *bookmark, {"params", "condition", "title", "subtitle"}, true);
    return bookmark;
  }
  auto bookmark = data.insertNewForTransitConditionBookmark();
  // Conditions are stored under other keys than routes, so each branch needs its own list.
  copyEntry(entry, *bookmark, {"title", "subtitle", "data"}, false);
  return bookmark;
}

void VTMyDataTransitViewController::openEntry(const std::shared_ptr<VTStoredObject>& entry) {
  // Both kinds of entry are opened through the route input, so without it nothing happens.
  if (!topViewController_) return;
  if (const auto* condition = dynamic_cast<const VTTransitConditionObject*>(entry.get())) {
    // The ends and via stations fill the input; the user searches.
    topViewController_->setStationDictionary(condition->dataDictionary());
    topViewController_->setBookmarkOpened(false, true);
    return;
  }
  const auto* route = dynamic_cast<const VTTransitResultObject*>(entry.get());
  auto* container = dynamic_cast<VTTransitViewController*>(parentViewController());
  // Tested before the list is closed, so an entry of another type, or a list outside the
  // route-search container, changes nothing on screen.
  if (!route || !container) return;
  topViewController_->setBookmarkOpened(false, false);
  // The input gets this value and the result screen a clone of it, so what one changes does not
  // reach the other.
  const base::Value condition = route->conditionDictionary();
  // A route stored without a condition leaves the stations already in the input as they are.
  if (route->valueForKey("condition").isPresent()) topViewController_->setStationDictionary(condition);
  // The stored reply goes with it, so the result screen sends no request.
  VTTransitResultController::addViewController(*container, condition.clone(), route->paramsDictionary(),
                                               route->resultDictionary(), 2);
}
