/*
 * Turns a timetable reply into the rows of three table sections and keeps the user's choice as
 * sets of excluded texts, so an empty set lets everything through. setResultViewController has to
 * run before the view loads, because viewDidLoad picks the title of the right button from the
 * selection it copied. A tap changes the sets and redraws its section. The title of the right
 * button also serves as state: pushDoneButton reads it to decide whether to hand over the
 * selection or to empty it first.
 */
#include "Timetable/VTTimetableFilterViewController.h"

#include <algorithm>

#include "Model/VTRouteDocument.h"
#include "Timetable/VTStationTimetableDocument.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "UI/AlertView.h"
#include "UI/Image.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {
using Doc = VTRouteDocument;

const ui::Color kBackground = ui::Color::fromRGB255(239, 240, 240);
const ui::Color kHeaderBackground = ui::Color::fromRGB255(170, 170, 170).withAlpha(0.8);
constexpr const char* kCell = "Cell";
constexpr double kHeaderHeight = 23;
constexpr double kRowHeight = 44;

// The texts of a count map, the highest count first (equal counts in the order they were met).
std::vector<std::string> byCount(const std::vector<std::string>& met, const std::map<std::string, int>& counts) {
  // Works on a copy in the order met, which the stable sort keeps among equal counts. Kinds met as
  // A, B, C with the counts 1, 3, 1 come out as B, A, C. Every text in met needs an entry in
  // counts, since at() throws on a missing key.
  std::vector<std::string> out = met;
  std::stable_sort(out.begin(), out.end(),
                   [&counts](const std::string& a, const std::string& b) { return counts.at(a) > counts.at(b); });
  return out;
}
}  // namespace

// Takes shared ownership, so the list stays alive as long as this controller holds it. A null list
// ends the call early and leaves the earlier selection and counts as they were.
void VTTimetableFilterViewController::setResultViewController(std::shared_ptr<VTTimetableResultListViewController> list) {
  resultViewController_ = std::move(list);
  if (!resultViewController_) return;
  const VTTimetableFilter& filter = resultViewController_->filter();
  filterDictBoundFor_ = filter.boundFor;
  filterDictKindName_ = filter.kindName;
  filterNoFirstTrain_ = filter.noFirstTrain;
  setResult(resultViewController_->result());
}

void VTTimetableFilterViewController::setResult(const base::Value& result) {
  // Start from zero, so that a second reply replaces the first instead of adding to its counts.
  // The excluded sets are left alone and may hold texts the new reply does not list.
  boundForDict_.clear();
  kindNameDict_.clear();
  isFirstTrain_ = false;
  std::vector<std::string> boundForMet, kindMet;
  const base::Value& doc = Doc::trainDoc(result);
  const std::size_t days =
      Doc::nodes(doc["timetableListInfo"]["timetableDirectionWeekList"]["timetableDirectionWeek"]).size();
  const base::Value& timetables = doc["timetableList"]["timetable"];
  for (std::size_t i = 0; i < days; ++i) {
    if (!timetables.isArray() || i >= timetables.size()) break;
    const base::Value& timetable = timetables[i];
    const base::Value& info = timetable["timetableInfo"];
    for (const base::Value* train : Doc::nodes(timetable["timetableDataList"]["timetableData"])) {
      if (VTStationTimetableDocument::isFirstTrain(*train)) isFirstTrain_ = true;
      // A train without a text is not offered: there is nothing to show in its row.
      const std::string kind = Doc::text((*train)["kind"]);
      // operator[] creates a count at 0 and the post-increment returns the old value, so a kind
      // enters kindMet with its first train only, while its count goes on rising. Three trains of
      // one kind leave a count of 3 and one entry.
      if (!kind.empty() && kindNameDict_[kind]++ == 0) kindMet.push_back(kind);
      const std::string destination = VTStationTimetableDocument::destinationText(*train, info, false);
      if (!destination.empty() && boundForDict_[destination]++ == 0) boundForMet.push_back(destination);
    }
  }
  boundForArray_ = byCount(boundForMet, boundForDict_);
  kindNameArray_ = byCount(kindMet, kindNameDict_);
}

bool VTTimetableFilterViewController::allExcluded(const std::vector<std::string>& listed,
                                                  const std::set<std::string>& excluded) {
  // Only listed texts matter. With A and B listed and A and C excluded, B is still left, so the
  // answer is false.
  return std::all_of(listed.begin(), listed.end(), [&excluded](const std::string& t) { return excluded.count(t) > 0; });
}

// ---- Views -------------------------------------------------------------------------

void VTTimetableFilterViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), kBackground);
  const double width = root->bounds().width();
  navigationBar_ = VTStyle::navigationBar(width, "絞り込み");
  ui::NavigationItem& item = *navigationBar_->topItem();
  item.setLeftBarButtonItem(VTStyle::barButton("キャンセル", [this](ui::BarButtonItem&) { pushCanselButton(); }));
  doneButton_ = VTStyle::barButton(kDoneTitle, [this](ui::BarButtonItem&) { pushDoneButton(); });
  item.setRightBarButtonItem(doneButton_);
  const double top = navigationBar_->frame().maxY();
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, width, root->bounds().height() - top),
                                               ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setRowHeight(kRowHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  root->addSubview(navigationBar_);
  setView(root);
}

void VTTimetableFilterViewController::viewDidLoad() {
  tableView_->setBackgroundColor(kBackground);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setScrollsToTop(true);
  // A filter already in force opens the screen with the title that clears it. The first tap on a
  // row puts the plain title back, so clearing in one press is offered only while the selection is
  // untouched.
  const bool active = filterNoFirstTrain_ || !filterDictBoundFor_.empty() || !filterDictKindName_.empty();
  doneButton_->setTitle(active ? kClearTitle : kDoneTitle);
}

// ---- Table -------------------------------------------------------------------------

bool VTTimetableFilterViewController::isShown(int section) const {
  // A single destination or kind offers no choice, so those sections need at least two texts. A
  // hidden section keeps its number and merely has no rows and a header of height 0, so the
  // section constants stay valid as indexes.
  switch (section) {
    case kFirstTrainSection: return isFirstTrain_;
    case kBoundForSection: return boundForArray_.size() >= 2;
    case kKindSection: return kindNameArray_.size() >= 2;
    default: return false;
  }
}

int VTTimetableFilterViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (!isShown(section)) return 0;
  if (section == kFirstTrainSection) return 1;
  // One row more than there are texts, for the row that stands for all: three destinations make
  // four rows.
  return static_cast<int>((section == kBoundForSection ? boundForArray_ : kindNameArray_).size()) + 1;
}

std::optional<std::string> VTTimetableFilterViewController::tableViewTitleForHeaderInSection(ui::TableView&,
                                                                                             int section) {
  if (!isShown(section)) return std::string();
  if (section == kFirstTrainSection) return std::string(kFirstTrainHeader);
  return std::string(section == kBoundForSection ? kBoundForHeader : kKindHeader);
}

std::shared_ptr<ui::View> VTTimetableFilterViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                          int section) {
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kHeaderHeight));
  header->setBackgroundColor(kHeaderBackground);
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setText(tableViewTitleForHeaderInSection(tableView, section).value_or(""));
  return header;
}

double VTTimetableFilterViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  return isShown(section) ? kHeaderHeight : 0;
}

// Destinations and kinds are ticked when they are not in the excluded set, while the first train
// row is ticked when its filter is on. The row must belong to a shown section, because row - 1
// indexes the array unchecked.
bool VTTimetableFilterViewController::isTicked(ui::IndexPath indexPath) const {
  if (indexPath.section == kFirstTrainSection) return filterNoFirstTrain_;
  const bool boundFor = indexPath.section == kBoundForSection;
  const std::set<std::string>& excluded = boundFor ? filterDictBoundFor_ : filterDictKindName_;
  const std::vector<std::string>& listed = boundFor ? boundForArray_ : kindNameArray_;
  if (indexPath.row == 0) return excluded.empty();
  return excluded.count(listed[static_cast<std::size_t>(indexPath.row - 1)]) == 0;
}

std::shared_ptr<ui::TableViewCell> VTTimetableFilterViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCell);
  // Fonts, colours and backgrounds are the same for every row and are set once per cell. Title and
  // tick are set on each call further down, since a reused cell still carries those of its
  // previous row.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCell);
    ui::Label& text = cell->textLabel();
    text.setFont(VTFont::bold(18));
    text.setTextColor(VTColor::text());
    text.setBackgroundColor(ui::Color::clear());
    auto background = std::make_shared<ui::ImageView>(ui::Image::imageNamed("btn_a_40_1"));
    auto selected = std::make_shared<ui::ImageView>(ui::Image::imageNamed("btn_a_40_2"));
    cell->setBackgroundView(background);
    cell->setSelectedBackgroundView(selected);
  }
  std::string title;
  if (indexPath.section == kFirstTrainSection) {
    title = kFirstTrainRow;
  } else if (indexPath.row == 0) {
    title = indexPath.section == kBoundForSection ? kAllBoundFor : kAllKinds;
  } else {
    const auto& listed = indexPath.section == kBoundForSection ? boundForArray_ : kindNameArray_;
    title = listed[static_cast<std::size_t>(indexPath.row - 1)];
  }
  cell->textLabel().setText(title);
  cell->setAccessoryType(isTicked(indexPath) ? ui::TableViewCellAccessoryType::Checkmark
                                             : ui::TableViewCellAccessoryType::None);
  return cell;
}

void VTTimetableFilterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section == kFirstTrainSection) {
    filterNoFirstTrain_ = !filterNoFirstTrain_;
  } else {
    const bool boundFor = indexPath.section == kBoundForSection;
    std::set<std::string>& excluded = boundFor ? filterDictBoundFor_ : filterDictKindName_;
    const std::vector<std::string>& listed = boundFor ? boundForArray_ : kindNameArray_;
    // The row for all flips its section: with nothing excluded it excludes every listed text,
    // otherwise it empties the set. With A, B and C listed and B excluded, the first tap ticks all
    // three and the second unticks them, which disables the right button.
    if (indexPath.row == 0) {
      if (excluded.empty()) {
        excluded = std::set<std::string>(listed.begin(), listed.end());
      } else {
        excluded.clear();
      }
    } else {
      const std::string& text = listed[static_cast<std::size_t>(indexPath.row - 1)];
      if (!excluded.erase(text)) excluded.insert(text);
    }
  }
  // The whole section is redrawn because a tap on one text can also change the tick of the row for
  // all, and the other way round.
  tableView.reloadSections({indexPath.section}, ui::TableViewRowAnimation::Automatic);
  updateDoneButton();
  // From the first tap on, the button has to apply the selection. With the clearing title left in
  // place, pushDoneButton would throw the new choice away.
  doneButton_->setTitle(kDoneTitle);
}

void VTTimetableFilterViewController::updateDoneButton() {
  doneButton_->setEnabled(!allExcluded(boundForArray_, filterDictBoundFor_) &&
                          !allExcluded(kindNameArray_, filterDictKindName_));
}

// ---- Bar buttons -------------------------------------------------------------------

void VTTimetableFilterViewController::pushCanselButton() {
  if (presentingViewController()) presentingViewController()->dismissViewController(true);
}

void VTTimetableFilterViewController::pushDoneButton() {
  // The check compares what the reply lists, so exclusions left from an
  // earlier reply do not count.
  if (allExcluded(boundForArray_, filterDictBoundFor_) || allExcluded(kindNameArray_, filterDictKindName_)) {
    ui::AlertView::make(kAlertTitle, kAlertMessage, nullptr, "OK")->show();
    return;
  }
  // Clearing empties the working copies first, so that the code below hands over an empty filter
  // by the same path as a normal selection.
  if (doneButton_->title() == kClearTitle) {
    filterNoFirstTrain_ = false;
    filterDictBoundFor_.clear();
    filterDictKindName_.clear();
  }
  if (resultViewController_) {
    VTTimetableResultListViewController& list = *resultViewController_;
    // The order matters: the list gets all three parts of the filter before loadTimetable rebuilds
    // from them, the table reloads once the data is new, and the scroll position is set last, on
    // the new rows.
    list.setFilteringBoundFor(filterDictBoundFor_);
    list.setFilteringKindName(filterDictKindName_);
    list.setFilteringNoFirstTrain(filterNoFirstTrain_);
    list.loadTimetable();
    if (list.tableView()) list.tableView()->reloadData();
    list.defualtScrollPosition();
  }
  if (presentingViewController()) presentingViewController()->dismissViewController(true);
}
