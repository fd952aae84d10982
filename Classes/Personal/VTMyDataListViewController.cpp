/*
 * Runs a table of saved and recent entries for subclasses that supply the entries, the cells and
 * the way an entry is opened. savedEntries and recentEntries return references to the subclass's
 * arrays, and these are the table's data: each change edits the array, writes the store, and then
 * animates the matching rows. entryAt turns a row into an entry and gives null for a placeholder,
 * a test most handlers rely on. An empty section still counts one row, so adding the first entry
 * or deleting the last reloads a row instead of inserting or removing one.
 */
#include "Personal/VTMyDataListViewController.h"

#include "Model/VTManagedObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "UI/Image.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {

constexpr const char* kBookmark = "Bookmark";
constexpr const char* kHistory = "History";
constexpr const char* kNoBookmarkId = "NoBookmark";
constexpr const char* kNoHistoryId = "NoHistory";
const ui::Color kPale = ui::Color::fromRGB255(175, 176, 178);

}  // namespace

void VTMyDataListViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // The bar starts 20 points down, and the table starts where the bar ends.
  const double top = 20 + ui::NavigationBar::kHeight;

  navigationBar_ = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, kDrawerWidth, ui::NavigationBar::kHeight));
  navigationBar_->setDelegate(this);
  customNavigationItem_ = std::make_shared<ui::NavigationItem>("マイデータ");
  customNavigationItem_->setLeftBarButtonItem(
      ui::BarButtonItem::withTitle("閉じる", ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { closeBookmark(); }));
  navigationBar_->setItems({customNavigationItem_});
  root->addSubview(navigationBar_);

  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, kDrawerWidth, root->bounds().height() - top));
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
}

void VTMyDataListViewController::viewDidLoad() {
  auto edit = editButtonItem();
  ui::TextAttributes normal;
  normal.font = VTFont::bold(17);
  normal.color = ui::Color::fromRGB255(0, 122, 255);
  normal.shadowOffset = ui::Size(0, 0);
  edit->setTitleTextAttributes(normal, ui::ControlStateNormal);
  customNavigationItem_->setRightBarButtonItem(edit);
  // The hook runs after the edit button is in place, so a subclass can add to the item or change
  // it.
  decorateNavigationItem(*customNavigationItem_);
  navigationBar_->backgroundGray(true);
  tableView_->setRowHeight(rowHeight());
  // This is the subclass's reloadData, which reads the two arrays; it does not reload the table.
  reloadData();
  view()->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_a_02.png")));
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void VTMyDataListViewController::setEditing(bool editing, bool animated) {
  ui::ViewController::setEditing(editing, animated);
  // The table does not exist until loadView has run, so an earlier call changes only the
  // controller's own state.
  if (tableView_) tableView_->setEditing(editing, animated);
}

std::shared_ptr<VTStoredObject> VTMyDataListViewController::entryAt(ui::IndexPath indexPath) {
  if (indexPath.section != 0 && indexPath.section != 1) return nullptr;
  auto& entries = indexPath.section == 0 ? savedEntries() : recentEntries();
  // In an empty section row 0 is already past the end (0 >= 0), and this is how a placeholder row
  // comes out as null.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(indexPath.row)];
}

int VTMyDataListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  const auto& entries = section == 0 ? savedEntries() : recentEntries();
  return std::max<int>(1, static_cast<int>(entries.size()));
}

std::shared_ptr<ui::View> VTMyDataListViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, 23));
  header->setBackgroundColor(ui::Color::fromRGB255(41, 44, 46, 0.9));
  header->setTextColor(kPale);
  header->setFont(VTFont::bold(12));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 12, 0, 0));
  header->setText(section == 0 ? "保存" : "履歴");
  return header;
}

std::shared_ptr<ui::TableViewCell> VTMyDataListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                             ui::IndexPath indexPath) {
  auto entry = entryAt(indexPath);
  const bool saved = indexPath.section == 0;
  // Four identifiers keep four kinds of cell apart on reuse: a placeholder cell is not handed to
  // an entry, and a recent cell with its plus button does not turn up among the saved ones.
  const char* identifier = entry ? (saved ? kBookmark : kHistory) : (saved ? kNoBookmarkId : kNoHistoryId);
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = makeCell(identifier, !entry);
    cell->setBackgroundView(VTStyle::view(ui::Rect(), ui::Color::fromRGB255(69, 71, 74, 0.8)));
    cell->setSelectedBackgroundView(VTStyle::view(ui::Rect(), ui::Color::fromRGB255(55, 57, 60, 0.8)));
    cell->setBackgroundColor(ui::Color::clear());
    border::setBottomBorderColor(*cell, ui::Color::fromRGB255(50, 50, 50, 0.7), 1);
  }
  if (!entry) {
    ui::Label& text = cell->textLabel();
    text.setAlpha(1);
    text.setFont(VTFont::bold(16));
    text.setTextColor(kPale);
    text.setHighlightedTextColor(ui::Color::gray());
    text.setText(saved ? kNoBookmark : kNoHistory);
    return cell;
  }
  fillEntryCell(*cell, *entry);
  // The button's state is set each time, since a reused cell still has that of its former entry.
  if (!saved) plusButton(*cell)->setEnabled(!isSaved(*entry));
  return cell;
}

std::shared_ptr<ui::Button> VTMyDataListViewController::plusButton(ui::TableViewCell& cell) {
  // A reused cell keeps its button, so the tap handler is added once and one tap does not fire
  // twice.
  if (auto existing = std::dynamic_pointer_cast<ui::Button>(cell.accessoryView())) return existing;
  auto image = ui::Image::imageNamed("btn_a_27_1.png");
  auto button = std::make_shared<ui::Button>(ui::Rect(ui::Point(), image->size()));
  button->setImage(image, ui::ControlStateNormal);
  // The handler captures no row, because the cell may later serve another one. The row is worked
  // out from the touch when the tap comes.
  button->addEventTarget(
      [this](ui::Control& sender, const ui::Event* event) {
        pushBookmarkPlusButton(static_cast<ui::Button&>(sender), event);
      },
      ui::ControlEventTouchUpInside);
  cell.setAccessoryView(button);
  return button;
}

void VTMyDataListViewController::pushBookmarkPlusButton(ui::Button& button, const ui::Event* event) {
  if (!event || event->allTouches.empty()) return;
  // The touch is converted to the table's coordinates, which gives the row as it stands now, after
  // any inserts, deletions or scrolling.
  auto indexPath = tableView_->indexPathForRowAtPoint(event->allTouches.front()->locationInView(tableView_.get()));
  if (!indexPath || indexPath->section != 1) return;
  auto entry = entryAt(*indexPath);
  // An entry already saved is passed over silently, before the limit is checked, so the toast
  // appears only when a new entry finds no room.
  if (!entry || isSaved(*entry)) return;
  if (!isAppendingBookmark()) {
    VTToast::sharedManager().showToast(kLimitMessage, 1.0);
    return;
  }
  auto bookmark = insertBookmarkCopying(*entry);
  VTMyDataManager::sharedManager().saveContext();

  // The array must grow before the table is told, since the table asks for its row count again.
  // The first entry leaves the count at 1, so row 0 is reloaded; a second makes it 2, and row 1 is
  // inserted.
  auto& saved = savedEntries();
  saved.push_back(bookmark);
  if (saved.size() == 1) {
    // The placeholder row becomes the entry.
    tableView_->reloadRowsAtIndexPaths({ui::IndexPath(0, 0)}, ui::TableViewRowAnimation::Top);
  } else {
    tableView_->insertRowsAtIndexPaths({ui::IndexPath(0, static_cast<int>(saved.size()) - 1)},
                                       ui::TableViewRowAnimation::Bottom);
  }
  // The recent section is not reloaded here, so the tapped button is switched off directly.
  button.setEnabled(false);
}

void VTMyDataListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (auto entry = entryAt(indexPath)) openEntry(entry);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

bool VTMyDataListViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return entryAt(indexPath) != nullptr;
}

void VTMyDataListViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                            ui::TableViewCellEditingStyle style,
                                                            ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto entry = entryAt(indexPath);
  if (!entry) return;
  auto& entries = indexPath.section == 0 ? savedEntries() : recentEntries();
  // The local shared_ptr keeps the object alive after it leaves the array, so it can still be
  // passed to deleteObject.
  entries.erase(entries.begin() + indexPath.row);
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.deleteObject(entry);
  data.saveContext();
  // Going from 3 entries to 2 removes a row. Going from 1 to 0 leaves the count at 1 because of
  // the placeholder, and a row deletion would then not match the count.
  if (entries.empty()) {
    // The row becomes the placeholder.
    reloadData();
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
  } else {
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Left);
  }
  // Recent entries equal to a deleted saved one can be saved again.
  if (indexPath.section == 0) tableView.reloadSections({1}, ui::TableViewRowAnimation::Fade);
}

bool VTMyDataListViewController::tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == 0 && entryAt(indexPath) != nullptr;
}

ui::IndexPath VTMyDataListViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                                         ui::IndexPath from,
                                                                                         ui::IndexPath proposed) {
  // A row dragged over the recent section goes back to where it started.
  return proposed.section == 0 ? proposed : from;
}

void VTMyDataListViewController::tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  if (from.section != 0 || to.section != 0 || from.row == to.row) return;
  auto moved = entryAt(from);
  // The entry at the destination is looked up before the array changes, as afterwards that row
  // holds another one.
  auto target = entryAt(to);
  if (!moved || !target) return;
  auto& saved = savedEntries();
  saved.erase(saved.begin() + from.row);
  // to.row is the final position, so it needs no correction after the erase. Moving row 0 to 2 in
  // A B C D leaves B C D, then gives B C A D; moving row 3 to 1 gives A D B C.
  saved.insert(saved.begin() + to.row, moved);
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // The store is given the two entries and not row numbers: in the first case above, A and C.
  data.movePositionFromObject(moved, target);
  data.saveContext();
}

void VTMyDataListViewController::copyEntry(const VTStoredObject& from, VTStoredObject& to,
                                           const std::vector<const char*>& keys, bool withResult) {
  for (const char* key : keys) {
    // An absent attribute is skipped, so the new entry keeps whatever it had under that key.
    if (from.valueForKey(key).isPresent()) to.setValue(key, from.valueForKey(key).clone());
  }
  if (!withResult) return;
  auto* source = dynamic_cast<const VTManagedObject*>(&from);
  auto* target = dynamic_cast<VTManagedObject*>(&to);
  // Without a result object on both sides, the copy ends with the attributes alone.
  if (!source || !target || !source->result() || !target->result()) return;
  const base::Bytes& bytes = source->result()->data().bytes();
  // The string is built from the byte range, so zero bytes inside the reply are copied too.
  target->result()->setData(std::string(bytes.begin(), bytes.end()));
}
