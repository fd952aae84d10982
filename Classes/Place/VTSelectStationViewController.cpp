#include "Place/VTSelectStationViewController.h"

#include <algorithm>

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

const ui::Color kPlaceholderText = ui::Color::fromRGB255(187, 187, 187);

constexpr double kHeaderHeight = 23;
constexpr double kListRowHeight = 44;
constexpr double kSearchRowHeight = 50;
// The search field leaves this much of the bar's width to its buttons.
constexpr double kBarButtonsWidth = 120;

constexpr const char* kSearchCell = "SEARCH_CELL";
constexpr const char* kMapCell = "MAP_CELL";
constexpr const char* kSavedCell = "SAVED_CELL";
constexpr const char* kHistoryCell = "HISTORY_CELL";
constexpr const char* kPlaceholderCell = "PLACEHOLDER_CELL";

bool containsRecord(const base::Value& list, const base::Value& record) {
  return std::any_of(list.items().begin(), list.items().end(), [&](const base::Value& r) { return r == record; });
}

std::string hitCountTitle(std::size_t hits) {
  if (hits >= 50) return "駅名候補 50件以上";
  return "駅名候補 " + std::to_string(hits) + "件";
}

// The kit's plain row; a second line in the same colours.
void styleRow(VTTableViewCell& cell) {
  VTStyle::plainCell(cell);
  if (ui::Label* detail = cell.detailTextLabel()) {
    detail->setBackgroundColor(ui::Color::clear());
    detail->setTextColor(VTColor::text());
    detail->setHighlightedTextColor(ui::Color::white());
  }
}

}  // namespace

VTSelectStationViewController::VTSelectStationViewController() = default;

VTSelectStationViewController::~VTSelectStationViewController() {
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  if (searchBar_) searchBar_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

void VTSelectStationViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Plain);
  setView(tableView_);
}

void VTSelectStationViewController::viewDidLoad() {
  if (auto* picker = dynamic_cast<VTSelectStationController*>(navigationController())) {
    isStationOnly_ = picker->isStationOnly();
    isNoEditable_ = picker->isNoEditable();
    isDefaultCoodinate_ = picker->isDefaultCoodinate();
    defaultCoordinate_ = picker->defaultCoordinate();
  }

  setTitle(kTitle);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, [](ui::BarButtonItem&) {}));
  if (!isNoEditable_) navigationItem().setRightBarButtonItem(editButtonItem());

  tableView_->setAllowsSelectionDuringEditing(true);
  // Rows draw their own bottom line.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(ui::EdgeInsets());
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);

  // The bar spans its navigation controller's view.
  const double barWidth = navigationController() ? navigationController()->view()->bounds().width()
                                                 : ui::Screen::mainScreen().bounds().width();
  searchBar_ = std::make_shared<ui::SearchBar>(
      ui::Rect(0, 0, barWidth - kBarButtonsWidth, ui::NavigationBar::kHeight));
  searchBar_->setPlaceholder(kPlaceholder);
  searchBar_->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear(), ui::Size(20, 20)));
  searchBar_->setDelegate(this);
  navigationItem().setTitleView(searchBar_);

  readLists();
  if (!VTMyDataManager::sharedManager().isInputStationWithNotKeyboard()) searchBar_->becomeFirstResponder();
}

void VTSelectStationViewController::viewWillAppear(bool animated) {
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

bool VTSelectStationViewController::filtersStations() const { return isStationOnly_ && !isEditing(); }

void VTSelectStationViewController::readLists() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  historyList_ = data.getStationHistoryListIsStationOnly(filtersStations());
  bookmarkList_ = data.getStationBookmarkListIsStationOnly(filtersStations());
}

const base::Value& VTSelectStationViewController::listOf(int section) const {
  return section == kSavedSection ? bookmarkList_ : historyList_;
}

void VTSelectStationViewController::setEditButtonEnabled(bool enabled) {
  if (!isNoEditable_) editButtonItem()->setEnabled(enabled);
}

// ---- Closing and choosing ----

void VTSelectStationViewController::pushCloseButton() {
  ui::ViewController* picker = navigationController();
  if (!picker) return;
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

void VTSelectStationViewController::selectStation(const base::Value& station) {
  // A hit of the name search carries only its name and reading.
  base::Value choice = station.has(VTStationRecord::kCode)
                           ? station.clone()
                           : VTSQLiteManager::sharedManager().stationDataForName(VTStationRecord(station).name());
  if (auto* picker = dynamic_cast<VTSelectStationController*>(navigationController())) picker->selectStation(choice);
  pushCloseButton();
}

void VTSelectStationViewController::openMap() {
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController());
  if (!picker) return;
  auto map = VTSelectStationController::selectStationStoryboard()->instantiateViewControllerWithIdentifier(
      VTSelectStationController::kMapSceneId);
  if (auto* screen = dynamic_cast<VTMapSelectStationController*>(map.get())) {
    screen->setIsStationOnly(picker->isStationOnly());
    if (picker->isDefaultCoodinate()) {
      screen->setDefaultCoordinate(picker->defaultCoordinate());
      screen->setIsDefaultCoodinate(true);
    }
  }
  picker->pushViewController(map, true);
}

// ---- The search ----

void VTSelectStationViewController::searchStationInterval(double seconds) {
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  searchTimer_ = base::callAfter(
      weakFactory_.weakPtr(), seconds,
      [this] {
        searchTimer_ = 0;
        searchStation();
      },
      base::TimerModes::Default);
}

void VTSelectStationViewController::searchStation() {
  const std::string& text = searchBar_->text();
  searchMode_ = !text.empty();
  if (searchMode_) {
    auto hits = VTSQLiteManager::sharedManager().getStationNameHits(text, kMaxRows);
    searchStationList_ = std::move(hits.records);
    searchHitCount_ = hits.count;
  } else {
    searchStationList_ = base::Value();
    searchHitCount_ = 0;
  }
  tableView_->reloadData();
  tableView_->setContentOffset(ui::Point(0, -tableView_->contentInset().top));
}

bool VTSelectStationViewController::searchBarShouldBeginEditing(ui::SearchBar&) { return !isEditing(); }

void VTSelectStationViewController::searchBarTextDidBeginEditing(ui::SearchBar&) { setEditButtonEnabled(false); }

void VTSelectStationViewController::searchBarTextDidEndEditing(ui::SearchBar& searchBar) {
  if (searchBar.text().empty()) setEditButtonEnabled(true);
}

void VTSelectStationViewController::searchBarTextDidChange(ui::SearchBar&, const std::string&) {
  searchStationInterval(kSearchDelay);
}

bool VTSelectStationViewController::searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange,
                                                                     const std::string& replacement) {
  if (replacement != "\n") return true;
  // Return judges the text on screen: a search still waiting for its
  // quiet time runs now rather than leaving the hits of older text.
  if (searchTimer_) {
    base::RunLoop::main().cancel(searchTimer_);
    searchTimer_ = 0;
    searchStation();
  }
  if (searchHitCount_ == 1 && searchStationList_.size() == 1) {
    const base::Value& hit = searchStationList_[0];
    VTToast::sharedManager().showToast("「" + VTStationRecord(hit).name() + "」", 1);
    selectStation(hit);
  } else {
    searchBar.resignFirstResponder();
  }
  return false;
}

void VTSelectStationViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
  searchBar_->resignFirstResponder();
}

// ---- Editing ----

void VTSelectStationViewController::setEditing(bool editing, bool animated) {
  ui::ViewController::setEditing(editing, animated);
  tableView_->setEditing(editing, animated);
  searchBar_->resignFirstResponder();
  // A station-only picker shows places too while editing, so they can be managed.
  if (isStationOnly_) readLists();
  if (!searchMode_) {
    tableView_->reloadSections({kMapSection, kSavedSection, kHistorySection}, ui::TableViewRowAnimation::Fade);
  } else {
    tableView_->reloadData();
  }
}

bool VTSelectStationViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (searchMode_ || indexPath.section == kMapSection) return false;
  return !listOf(indexPath.section).empty();
}

bool VTSelectStationViewController::tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  return !searchMode_ && tableView.isEditing() && indexPath.section == kSavedSection && !bookmarkList_.empty();
}

ui::TableViewCellEditingStyle VTSelectStationViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                                   ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

void VTSelectStationViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                                ui::TableViewCellEditingStyle style,
                                                                ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete || !tableViewCanEditRowAtIndexPath(tableView, indexPath)) return;
  const base::Value& shown = listOf(indexPath.section);
  if (indexPath.row >= static_cast<int>(shown.size())) return;
  const base::Value record = shown[static_cast<std::size_t>(indexPath.row)].clone();
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  base::Value& list = indexPath.section == kSavedSection ? bookmarkList_ : historyList_;
  list = indexPath.section == kSavedSection ? data.removeStationBookmarkObject(record, filtersStations())
                                            : data.removeStationHistoryObject(record, filtersStations());
  if (!list.empty()) {
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Left);
  } else {
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
  }
  // The save buttons of the history follow the saved list.
  tableView.reloadSections({kSavedSection, kHistorySection}, ui::TableViewRowAnimation::Fade);
}

ui::IndexPath VTSelectStationViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                                              ui::IndexPath from,
                                                                                              ui::IndexPath proposed) {
  return proposed.section == kSavedSection ? proposed : from;
}

void VTSelectStationViewController::tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  if (from.section != kSavedSection || to.section != kSavedSection) return;
  const std::size_t count = bookmarkList_.size();
  if (static_cast<std::size_t>(from.row) >= count || static_cast<std::size_t>(to.row) >= count) return;
  base::Value list = bookmarkList_.clone();
  base::Value moved = list[static_cast<std::size_t>(from.row)].clone();
  list.removeAt(static_cast<std::size_t>(from.row));
  list.insert(static_cast<std::size_t>(to.row), std::move(moved));
  bookmarkList_ = VTMyDataManager::sharedManager().setStationBookmarkList(list);
}

void VTSelectStationViewController::editPlace(ui::IndexPath indexPath) {
  const base::Value& record = bookmarkList_[static_cast<std::size_t>(indexPath.row)];
  auto self = std::static_pointer_cast<VTSelectStationViewController>(shared_from_this());
  presentViewController(VTPlaceViewController::navigationAndPlaceViewController(
                            record, std::weak_ptr<VTPlaceViewDelegate>(self), std::any(indexPath)),
                        true);
}

void VTSelectStationViewController::editedPlace(base::Value place, const base::Value& oldPlace,
                                                const std::any& identifier) {
  const auto* indexPath = std::any_cast<ui::IndexPath>(&identifier);
  if (!indexPath) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  if (indexPath->section == kSavedSection) {
    data.replaceBookmarkObject(place, oldPlace);
    bookmarkList_ = data.getStationBookmarkList();
  } else if (indexPath->section == kHistorySection) {
    data.replaceHistoryObject(place, oldPlace);
    historyList_ = data.getStationHistoryList();
  } else {
    return;
  }
  tableView_->reloadRowsAtIndexPaths({*indexPath}, ui::TableViewRowAnimation::Fade);
}

// ---- Saving a history entry ----

void VTSelectStationViewController::pushBookmarkPlusButton(ui::Button& button) {
  const ui::Point centre = button.convertPoint(button.bounds().center(), tableView_.get());
  const auto indexPath = tableView_->indexPathForRowAtPoint(centre);
  if (searchMode_ || !indexPath || indexPath->section != kHistorySection ||
      indexPath->row >= static_cast<int>(historyList_.size())) {
    return;
  }
  const base::Value& record = historyList_[static_cast<std::size_t>(indexPath->row)];
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  if (data.hasBookmarkObject(record)) {
    VTToast::sharedManager().showToast(kAlreadySaved, 1);
    return;
  }
  if (!data.isAppendingStationBookmark()) {
    VTToast::sharedManager().showToast(kSavedListFull, 1);
    return;
  }
  bookmarkList_ = data.putStationBookmark(record, filtersStations());
  if (bookmarkList_.size() > 1) {
    tableView_->insertRowsAtIndexPaths({ui::IndexPath(kSavedSection, static_cast<int>(bookmarkList_.size()) - 1)},
                                       ui::TableViewRowAnimation::Bottom);
  } else {
    tableView_->reloadSections({kSavedSection}, ui::TableViewRowAnimation::Fade);
  }
  button.setEnabled(false);
}

void VTSelectStationViewController::pushHomeButton() { VTToast::sharedManager().showToast(kShakeHint, 3); }

// ---- Table ----

int VTSelectStationViewController::numberOfSectionsInTableView(ui::TableView&) { return searchMode_ ? 1 : 3; }

int VTSelectStationViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (searchMode_) {
    return searchStationList_.isArray() ? static_cast<int>(searchStationList_.size()) : 0;
  }
  if (section == kMapSection) return 1;
  return std::max<int>(1, static_cast<int>(listOf(section).size()));
}

double VTSelectStationViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return searchMode_ ? kSearchRowHeight : kListRowHeight;
}

double VTSelectStationViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  return !searchMode_ && section == kMapSection ? 0 : kHeaderHeight;
}

std::shared_ptr<ui::View> VTSelectStationViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                        int section) {
  if (!searchMode_ && section == kMapSection) return nullptr;
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kHeaderHeight));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setBackgroundColor(VTColor::sectionHeader().withAlpha(0.7));
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  if (searchMode_) {
    header->setText(hitCountTitle(searchHitCount_));
  } else {
    header->setText(section == kSavedSection ? kSavedHeader : kHistoryHeader);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  if (searchMode_) return searchCell(tableView, indexPath);
  if (indexPath.section == kMapSection) return mapCell(tableView);
  if (listOf(indexPath.section).empty()) {
    return placeholderCell(tableView, indexPath.section == kSavedSection ? kNoSaved : kNoHistory);
  }
  return entryCell(tableView, indexPath);
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::searchCell(ui::TableView& tableView,
                                                                            ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kSearchCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kSearchCell);
    styleRow(*cell);
  }
  const VTStationRecord hit(searchStationList_[static_cast<std::size_t>(indexPath.row)]);
  cell->textLabel().setText(hit.name());
  cell->detailTextLabel()->setText(hit.ruby());
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::mapCell(ui::TableView& tableView) {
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
  cell->textLabel().setAlpha(editing ? 0.2 : 1);
  cell->setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Default);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::placeholderCell(ui::TableView& tableView,
                                                                                 const std::string& text) {
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kPlaceholderCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, kPlaceholderCell);
    styleRow(*cell);
    cell->textLabel().setFont(VTFont::bold(16));
    cell->textLabel().setTextColor(kPlaceholderText);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setUserInteractionEnabled(false);
  }
  cell->textLabel().setText(text);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTSelectStationViewController::entryCell(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  const bool saved = indexPath.section == kSavedSection;
  const char* identifier = saved ? kSavedCell : kHistoryCell;
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
    styleRow(*cell);
    cell->textLabel().setFont(VTFont::bold(18));
    if (!saved) {
      auto normal = ui::Image::imageNamed("btn_a_54_1.png");
      const ui::Size size = normal->size();
      auto save = std::make_shared<ui::Button>(ui::Rect(0, 0, size.width + 20, size.height + 20));
      save->setImage(normal, ui::ControlStateNormal);
      save->setImage(ui::Image::imageNamed("btn_a_54_4.png"), ui::ControlStateHighlighted);
      save->setImage(ui::Image::imageNamed("btn_a_54_2.png"), ui::ControlStateSelected);
      save->addTarget([this](ui::Control& sender) { pushBookmarkPlusButton(static_cast<ui::Button&>(sender)); },
                      ui::ControlEventTouchUpInside);
      cell->setAccessoryView(save);
    }
  }

  const base::Value& record = listOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)];
  const VTStationRecord entry(record);
  const bool isPlace = entry.code() == VTPlaceRecord::kCodePlaceWithStations || entry.code() == VTPlaceRecord::kCodePoint;
  cell->textLabel().setText(entry.name());
  cell->textLabel().setTextColor(isPlace ? VTColor::linkBlue() : VTColor::text());
  cell->detailTextLabel()->setText("");
  cell->imageView().setImage(ui::Image::imageNamed(isPlace ? "ico_a_15_1.png" : "ico_a_16_1.png"));
  cell->imageView().setHighlightedImage(ui::Image::imageNamed(isPlace ? "ico_a_15_2.png" : "ico_a_16_2.png"));

  if (saved) {
    // Shaking the phone sets the first saved entry as the destination.
    if (indexPath.row == 0 && !isStationOnly_) {
      auto home = std::make_shared<ui::Button>(ui::Rect(0, 0, 36, 30));
      home->setBackgroundImage(ui::Image::imageNamed("ico_a_90_1.png"));
      home->addTarget([this](ui::Control&) { pushHomeButton(); }, ui::ControlEventTouchUpInside);
      cell->setAccessoryView(home);
    } else {
      cell->setAccessoryView(nullptr);
    }
  } else if (auto* save = dynamic_cast<ui::Button*>(cell->accessoryView().get())) {
    save->setEnabled(!containsRecord(bookmarkList_, record));
  }

  // While editing, only saved places can be touched (to edit them).
  double alpha = 1;
  bool touchable = true;
  if (tableView.isEditing()) {
    if (!saved) {
      alpha = 0.5;
      touchable = false;
    } else if (entry.codeValue() >= 1) {
      alpha = 0.2;
      touchable = false;
    }
  }
  cell->textLabel().setAlpha(alpha);
  cell->imageView().setAlpha(alpha);
  cell->setSelectionStyle(touchable ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::optional<ui::IndexPath> VTSelectStationViewController::tableViewWillSelectRowAtIndexPath(
    ui::TableView&, ui::IndexPath indexPath) {
  if (searchMode_) return indexPath;
  if (indexPath.section != kMapSection && listOf(indexPath.section).empty()) return std::nullopt;
  return indexPath;
}

void VTSelectStationViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) {
  if (searchMode_) {
    if (searchStationList_.isArray() && indexPath.row < static_cast<int>(searchStationList_.size())) {
      selectStation(searchStationList_[static_cast<std::size_t>(indexPath.row)]);
    }
    return;
  }
  if (tableView.isEditing()) {
    if (indexPath.section == kSavedSection && indexPath.row < static_cast<int>(bookmarkList_.size()) &&
        VTStationRecord(bookmarkList_[static_cast<std::size_t>(indexPath.row)]).codeValue() < 0) {
      editPlace(indexPath);
    } else {
      tableView.deselectRowAtIndexPath(indexPath, false);
    }
    return;
  }
  if (indexPath.section == kMapSection) {
    openMap();
    return;
  }
  const base::Value& list = listOf(indexPath.section);
  if (indexPath.row < static_cast<int>(list.size())) selectStation(list[static_cast<std::size_t>(indexPath.row)]);
}
