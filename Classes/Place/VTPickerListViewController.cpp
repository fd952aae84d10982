/*
 * Runs a picker screen with two layouts in one table: sections for saved entries, history and the
 * screen's own rows, or a single section of search hits. isSearchMode() selects the layout in
 * nearly all table methods, and kind_ supplies section numbers, texts and the search delay. Typing
 * restarts a timer that ends in runSearch; a tapped entry or hit ends in choose. bookmarkList_ and
 * historyList_ feed the rows, so they must change before the table hears of it. An empty list
 * still takes one row, a placeholder, which shapes counting, deleting and inserting.
 */
#include "Place/VTPickerListViewController.h"

#include <algorithm>

#include "Model/VTMyDataManager.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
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
constexpr const char* kSavedCell = "SAVED_CELL";
constexpr const char* kHistoryCell = "HISTORY_CELL";
constexpr const char* kPlaceholderCell = "PLACEHOLDER_CELL";

// Compares whole records: an entry that differs from a saved one in a single field counts as not
// saved.
bool containsRecord(const base::Value& list, const base::Value& record) {
  return std::any_of(list.items().begin(), list.items().end(), [&](const base::Value& r) { return r == record; });
}

}  // namespace

VTPickerListViewController::VTPickerListViewController(const Kind& kind) : kind_(kind) {}

// A search may still be pending and the bar and table may be held elsewhere, so the timer is
// cancelled and the raw delegate pointers are cleared. Each check covers a screen that was never
// loaded or has no timer.
VTPickerListViewController::~VTPickerListViewController() {
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  if (searchBar_) searchBar_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

void VTPickerListViewController::styleRow(VTTableViewCell& cell) {
  VTStyle::plainCell(cell);
  // Cells of the Default style, such as the placeholder, have no detail label.
  if (ui::Label* detail = cell.detailTextLabel()) {
    detail->setBackgroundColor(ui::Color::clear());
    detail->setTextColor(VTColor::text());
    detail->setHighlightedTextColor(ui::Color::white());
  }
}

void VTPickerListViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Plain);
  // The table is the screen's root view itself, not a subview of it.
  setView(tableView_);
}

void VTPickerListViewController::viewDidLoad() {
  setTitle(kind_.title);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  // Shown on a screen pushed on top of this one, to lead back here.
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, [](ui::BarButtonItem&) {}));
  // Read once at load, so isNoEditable_ has to be set before that.
  if (!isNoEditable_) navigationItem().setRightBarButtonItem(editButtonItem());

  // Without this the table ignores taps in editing mode and selectWhileEditing is never reached.
  tableView_->setAllowsSelectionDuringEditing(true);
  // Rows draw their own bottom line.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(ui::EdgeInsets());
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);

  // The bar spans its navigation controller's view.
  const double barWidth = navigationController() ? navigationController()->view()->bounds().width()
                                                 : ui::Screen::mainScreen().bounds().width();
  // On a bar 320 points wide the field gets 320 - 120 = 200.
  searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect(0, 0, barWidth - kBarButtonsWidth, ui::NavigationBar::kHeight));
  searchBar_->setPlaceholder(kind_.placeholder);
  searchBar_->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear(), ui::Size(20, 20)));
  searchBar_->setDelegate(this);
  navigationItem().setTitleView(searchBar_);

  readLists();
  // Taking the focus leads to searchBarTextDidBeginEditing, which disables the edit button; with
  // the setting on, the keyboard waits for a tap on the field.
  if (!VTMyDataManager::sharedManager().isInputStationWithNotKeyboard()) searchBar_->becomeFirstResponder();
}

void VTPickerListViewController::viewWillAppear(bool animated) {
  // Clears the highlight left by a row that opened another screen, once the user comes back.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

// Every section but the saved one yields the history, the screen's own sections too, so callers
// check isListSection first. The reference is to the member itself and shows the new content once
// the list is reassigned.
const base::Value& VTPickerListViewController::listOf(int section) const {
  return section == kind_.savedSection ? bookmarkList_ : historyList_;
}

void VTPickerListViewController::setEditButtonEnabled(bool enabled) {
  if (!isNoEditable_) editButtonItem()->setEnabled(enabled);
}

// ---- Closing ----

void VTPickerListViewController::pushCloseButton() {
  ui::ViewController* picker = navigationController();
  if (!picker) return;
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

// ---- The search ----

void VTPickerListViewController::searchAfter(double seconds) {
  // Replacing the pending timer turns a burst of typing into one search. With a delay of 0.5 s and
  // changes at 0, 0.2 and 0.4 s, it runs once, at 0.9 s.
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  searchTimer_ = base::callAfter(
      weakFactory_.weakPtr(), seconds,
      [this] {
        // 0 means that no timer is pending. It is reset before the search so that a later
        // searchAfter or the destructor doesn't cancel an id that has already fired.
        searchTimer_ = 0;
        runSearch();
      },
      base::TimerModes::Default);
}

void VTPickerListViewController::showSearchResults() {
  tableView_->reloadData();
  // The top inset is part of the scroll range: with an inset of 64 the offset becomes -64, which
  // puts the first hit right below the bar. Otherwise new hits could appear scrolled to where the
  // old list was.
  tableView_->setContentOffset(ui::Point(0, -tableView_->contentInset().top));
}

// Searching and editing exclude each other: the field refuses the focus while editing, and the
// edit button is disabled while the field has it.
bool VTPickerListViewController::searchBarShouldBeginEditing(ui::SearchBar&) { return !isEditing(); }

void VTPickerListViewController::searchBarTextDidBeginEditing(ui::SearchBar&) { setEditButtonEnabled(false); }

void VTPickerListViewController::searchBarTextDidEndEditing(ui::SearchBar& searchBar) {
  // Text left in the field keeps the edit button disabled after the keyboard has gone.
  if (searchBar.text().empty()) setEditButtonEnabled(true);
}

void VTPickerListViewController::searchBarTextDidChange(ui::SearchBar&, const std::string&) {
  searchAfter(kind_.searchDelay);
}

// Only the keyboard goes; the text and its hits stay.
void VTPickerListViewController::scrollViewWillBeginDragging(ui::ScrollView&) { searchBar_->resignFirstResponder(); }

// ---- Editing ----

void VTPickerListViewController::setEditing(bool editing, bool animated) {
  // The controller's and the table's editing flags are both set before any reload, because the
  // field asks isEditing() and the cells ask the table.
  ui::ViewController::setEditing(editing, animated);
  tableView_->setEditing(editing, animated);
  searchBar_->resignFirstResponder();
  // The lists are read anew before the reload, so that the rows match them.
  readListsForEditing();
  // The list layout fades each of its sections, for a count of 3 the sections 0, 1 and 2. Search
  // mode has only section 0, so naming the others there would be invalid.
  if (!isSearchMode()) {
    std::vector<int> sections;
    for (int s = 0; s < kind_.listSectionCount; ++s) sections.push_back(s);
    tableView_->reloadSections(sections, ui::TableViewRowAnimation::Fade);
  } else {
    tableView_->reloadData();
  }
}

bool VTPickerListViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // The last condition keeps the placeholder row of an empty list from being deleted.
  return !isSearchMode() && isListSection(indexPath.section) && !listOf(indexPath.section).empty();
}

bool VTPickerListViewController::tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  return !isSearchMode() && tableView.isEditing() && indexPath.section == kind_.savedSection &&
         !bookmarkList_.empty();
}

ui::TableViewCellEditingStyle VTPickerListViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                                ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

void VTPickerListViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                             ui::TableViewCellEditingStyle style,
                                                             ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete || !tableViewCanEditRowAtIndexPath(tableView, indexPath)) return;
  const base::Value& shown = listOf(indexPath.section);
  if (indexPath.row >= static_cast<int>(shown.size())) return;
  // shown refers to the member that is reassigned below, so the record is copied out first.
  const base::Value record = shown[static_cast<std::size_t>(indexPath.row)].clone();
  const bool saved = indexPath.section == kind_.savedSection;
  base::Value& list = saved ? bookmarkList_ : historyList_;
  // The list returned by the removal replaces the member before the table is told about the row.
  list = saved ? removeBookmark(record) : removeHistory(record);
  // Going from two entries to one removes a row. Going from one to none keeps the row count at 1,
  // as the placeholder moves in, so the row is reloaded; deleting it would contradict the count.
  if (!list.empty()) {
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Left);
  } else {
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
  }
  // The save buttons of the history follow the saved list.
  tableView.reloadSections({kind_.savedSection, kind_.historySection}, ui::TableViewRowAnimation::Fade);
}

ui::IndexPath VTPickerListViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                                           ui::IndexPath from,
                                                                                           ui::IndexPath proposed) {
  // A row dragged out of the saved section goes back to where it started.
  return proposed.section == kind_.savedSection ? proposed : from;
}

void VTPickerListViewController::tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  if (from.section != kind_.savedSection || to.section != kind_.savedSection) return;
  const std::size_t count = bookmarkList_.size();
  // The cast turns a negative row into a huge number, so this rejects it as well.
  if (static_cast<std::size_t>(from.row) >= count || static_cast<std::size_t>(to.row) >= count) return;
  base::Value list = bookmarkList_.clone();
  base::Value moved = list[static_cast<std::size_t>(from.row)].clone();
  // The target row counts in the list without the moved entry, hence removal first. Moving row 0
  // of A, B, C, D to row 2 gives B, C, D and then B, C, A, D.
  list.removeAt(static_cast<std::size_t>(from.row));
  list.insert(static_cast<std::size_t>(to.row), std::move(moved));
  // The order is changed in a copy, and the member takes over whatever list the store returns.
  bookmarkList_ = storeBookmarkList(list);
}

// ---- Saving a history entry ----

void VTPickerListViewController::pushBookmarkPlusButton(ui::Button& button) {
  // The button doesn't know its row, and rows shift while cells are reused, so its centre is
  // converted to table coordinates and looked up there at the time of the tap.
  const ui::Point centre = button.convertPoint(button.bounds().center(), tableView_.get());
  const auto indexPath = tableView_->indexPathForRowAtPoint(centre);
  if (isSearchMode() || !indexPath || indexPath->section != kind_.historySection ||
      indexPath->row >= static_cast<int>(historyList_.size())) {
    return;
  }
  const base::Value& record = historyList_[static_cast<std::size_t>(indexPath->row)];
  // Checked again although cells disable the button for saved entries, since the button's state
  // dates from when its cell was last filled.
  if (hasBookmark(record)) {
    VTToast::sharedManager().showToast(kAlreadySaved, 1);
    return;
  }
  if (!canAppendBookmark()) {
    VTToast::sharedManager().showToast(kSavedListFull, 1);
    return;
  }
  bookmarkList_ = appendBookmark(record);
  // The new entry is taken to be the last one: growing from 1 to 2 inserts row 1. Growing from 0
  // to 1 leaves the row count at 1, so the section is reloaded to swap the placeholder for the
  // entry.
  if (bookmarkList_.size() > 1) {
    tableView_->insertRowsAtIndexPaths(
        {ui::IndexPath(kind_.savedSection, static_cast<int>(bookmarkList_.size()) - 1)},
        ui::TableViewRowAnimation::Bottom);
  } else {
    tableView_->reloadSections({kind_.savedSection}, ui::TableViewRowAnimation::Fade);
  }
  // The history rows aren't reloaded here, so the tapped button is disabled by hand.
  button.setEnabled(false);
}

// ---- Table ----

int VTPickerListViewController::numberOfSectionsInTableView(ui::TableView&) {
  return isSearchMode() ? 1 : kind_.listSectionCount;
}

int VTPickerListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (isSearchMode()) return hitRowCount();
  // A section of the screen's own has a single row.
  if (!isListSection(section)) return 1;
  // At least 1, to leave room for the placeholder.
  return std::max<int>(1, static_cast<int>(listOf(section).size()));
}

double VTPickerListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return isSearchMode() ? kSearchRowHeight : kListRowHeight;
}

double VTPickerListViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  // Own sections have no header; the height of 0 here goes with the null view returned below.
  return !isSearchMode() && !isListSection(section) ? 0 : kHeaderHeight;
}

std::shared_ptr<ui::View> VTPickerListViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  if (!isSearchMode() && !isListSection(section)) return nullptr;
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kHeaderHeight));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setBackgroundColor(VTColor::sectionHeader().withAlpha(0.7));
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  if (isSearchMode()) {
    header->setText(hitsTitle());
  } else {
    header->setText(section == kind_.savedSection ? kSavedHeader : kHistoryHeader);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> VTPickerListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // Search mode is asked first because its section 0 holds hits, whatever section 0 means in the
  // list layout. The empty-list test precedes entryCell, which reads the record without a bounds
  // check.
  if (isSearchMode()) return searchCell(tableView, indexPath);
  if (!isListSection(indexPath.section)) return ownSectionCell(tableView, indexPath);
  if (listOf(indexPath.section).empty()) {
    return placeholderCell(tableView, indexPath.section == kind_.savedSection ? kind_.noSaved : kNoHistory);
  }
  return entryCell(tableView, indexPath);
}

std::shared_ptr<ui::TableViewCell> VTPickerListViewController::searchCell(ui::TableView& tableView,
                                                                         ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kSearchCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kSearchCell);
    styleRow(*cell);
  }
  showHit(*cell, hits()[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTPickerListViewController::placeholderCell(ui::TableView& tableView,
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
  // Set on each use, since both lists share this identifier and a reused cell may carry the other
  // one's text.
  cell->textLabel().setText(text);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTPickerListViewController::entryCell(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
  const bool saved = indexPath.section == kind_.savedSection;
  // Separate identifiers keep a history cell with its save button from being reused for a saved
  // entry.
  const char* identifier = saved ? kSavedCell : kHistoryCell;
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
    styleRow(*cell);
    cell->textLabel().setFont(VTFont::bold(18));
    // Runs once for each new cell, whereas showEntry below fills it on every use.
    prepareEntryCell(*cell);
    if (!saved) {
      auto normal = ui::Image::imageNamed("btn_a_54_1.png");
      const ui::Size size = normal->size();
      // The 20 extra points widen the touch area by 10 on each side: a 30 by 30 image gets a 50 by
      // 50 button.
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
  showEntry(*cell, indexPath, record);
  if (!saved) {
    if (auto* save = dynamic_cast<ui::Button*>(cell->accessoryView().get())) {
      // Set every time, because a reused button keeps the state of the record shown before.
      save->setEnabled(!containsRecord(bookmarkList_, record));
    }
  }

  // While editing, history entries are half dimmed and cannot be touched,
  // nor can saved stations and bus stops (a code value of 1 or more): only
  // saved places can, to edit them.
  double alpha = 1;
  bool touchable = true;
  if (tableView.isEditing()) {
    if (!saved) {
      alpha = 0.5;
      touchable = false;
    } else if (record["code"].intValue() >= 1) {
      alpha = 0.2;
      touchable = false;
    }
  }
  // Applied even when alpha is 1, as a reused cell may still be dimmed from editing.
  cell->textLabel().setAlpha(alpha);
  cell->imageView().setAlpha(alpha);
  // This only controls the highlight; taps in editing mode are handled by selectWhileEditing.
  cell->setSelectionStyle(touchable ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::optional<ui::IndexPath> VTPickerListViewController::tableViewWillSelectRowAtIndexPath(ui::TableView&,
                                                                                          ui::IndexPath indexPath) {
  // Returning no path refuses the selection, so a placeholder can't be chosen.
  if (!isSearchMode() && isListSection(indexPath.section) && listOf(indexPath.section).empty()) return std::nullopt;
  return indexPath;
}

void VTPickerListViewController::selectWhileEditing(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Only drops the selection again; no entry is chosen in editing mode here.
  tableView.deselectRowAtIndexPath(indexPath, false);
}

void VTPickerListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) {
  if (isSearchMode()) {
    // The hits may have changed since the row was drawn, so the row is checked against the current
    // count.
    if (indexPath.row < hitRowCount()) choose(hits()[static_cast<std::size_t>(indexPath.row)]);
    return;
  }
  // Comes before the section test, so that own rows don't act in editing mode either.
  if (tableView.isEditing()) {
    selectWhileEditing(tableView, indexPath);
    return;
  }
  if (!isListSection(indexPath.section)) {
    selectOwnSectionRow(indexPath);
    return;
  }
  const base::Value& list = listOf(indexPath.section);
  // The bound also covers an empty list, where row 0 is the placeholder and 0 < 0 fails.
  if (indexPath.row < static_cast<int>(list.size())) choose(list[static_cast<std::size_t>(indexPath.row)]);
}
