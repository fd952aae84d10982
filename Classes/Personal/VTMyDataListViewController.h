// What the three saved-item lists of the search tabs share (the drawers
// under the route input and the timetable top screens): a dark list of two
// sections, the saved entries ("保存", in the user's order) and the recent
// ones ("履歴", newest first), each with a placeholder row when empty. A plus
// button copies a recent entry into the saved list (at most 20), entries of
// either list can be deleted and saved ones reordered, and a tap reopens an
// entry without a request. Every change is written to the store at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Model/VTCoreDataManager.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNavigationBar;
class VTManagedObject;

class VTMyDataListViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::NavigationBarDelegate {
 public:
  static constexpr const char* kLimitMessage = "保存件数が上限に達しています";
  static constexpr const char* kNoBookmark = "保存されていません";
  static constexpr const char* kNoHistory = "履歴はまだありません";
  // The width of the list that the front screen uncovers.
  static constexpr double kDrawerWidth = 265;

  void loadView() override;
  void viewDidLoad() override;

  // Re-reads the lists from the saved-data store (the table is not reloaded).
  virtual void reloadData() = 0;
  // Passed on to the table.
  void setEditing(bool editing, bool animated) override;
  // The close control: the front screen slides back.
  virtual void closeBookmark() = 0;
  // The plus button of a recent row: that entry joins the saved list.
  void pushBookmarkPlusButton(ui::Button& button, const ui::Event* event);

  ui::TableView* tableView() const { return tableView_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  ui::NavigationItem* customNavigationItem() const { return customNavigationItem_.get(); }
  // The saved and recent entries shown now (sections 0 and 1).
  virtual VTCoreDataManager::ObjectArray& savedEntries() = 0;
  virtual VTCoreDataManager::ObjectArray& recentEntries() = 0;

  // Table.
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 23; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath indexPath) override;
  bool tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from,
                                                                  ui::IndexPath proposed) override;
  void tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;

  ui::BarPosition positionForBar(ui::NavigationBar&) override { return ui::BarPosition::TopAttached; }

 protected:
  // The list's own look and its entries, as each list has them.
  virtual double rowHeight() const = 0;
  // The placeholder and entry cells of a new row (identifier, section empty or not).
  virtual std::shared_ptr<ui::TableViewCell> makeCell(const std::string& identifier, bool placeholder) = 0;
  virtual void fillEntryCell(ui::TableViewCell& cell, const VTStoredObject& entry) = 0;
  // Whether the saved list holds an entry equal to this one.
  virtual bool isSaved(const VTStoredObject& entry) = 0;
  // Room for one more saved entry, and a new saved entry copied from a recent one (unsaved).
  virtual bool isAppendingBookmark() = 0;
  virtual std::shared_ptr<VTStoredObject> insertBookmarkCopying(const VTStoredObject& entry) = 0;
  // Reopens an entry without a request.
  virtual void openEntry(const std::shared_ptr<VTStoredObject>& entry) = 0;
  // Items set on the bar besides the edit button (the route list's mode control).
  virtual void decorateNavigationItem(ui::NavigationItem&) {}

  // Copies the named attributes, and with `withResult` the reply data, into a new entry.
  static void copyEntry(const VTStoredObject& from, VTStoredObject& to, const std::vector<const char*>& keys,
                        bool withResult);
  // The entry at a row of a section (null for a placeholder row).
  std::shared_ptr<VTStoredObject> entryAt(ui::IndexPath indexPath);

 private:
  std::shared_ptr<ui::Button> plusButton(ui::TableViewCell& cell);

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::NavigationItem> customNavigationItem_;
  std::shared_ptr<ui::TableView> tableView_;
};
