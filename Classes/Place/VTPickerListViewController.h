// What the station and bus-stop pickers' lists have in common: a search
// field in the navigation bar over one table in two modes. With an empty
// field the table lists the saved entries and the history (each with its
// placeholder row when empty, a save button on every history row), which
// the Edit button lets the user delete and reorder; with text it lists the
// hits of a search run a quiet moment after the last keystroke. A kind
// (stations, bus stops) gives its texts, its sections, where its lists
// live and how it searches and chooses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/SearchBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTTableViewCell;

class VTPickerListViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate {
 public:
  static constexpr const char* kSavedHeader = "保存";
  static constexpr const char* kHistoryHeader = "履歴";
  static constexpr const char* kNoHistory = "履歴がありません";
  static constexpr const char* kAlreadySaved = "既に登録されています";
  static constexpr const char* kSavedListFull = "保存件数が上限に達しています";

  // What differs between the kinds of list in their look and layout.
  struct Kind {
    const char* title;
    const char* placeholder;
    const char* noSaved;  // the saved section's placeholder row
    double searchDelay;   // seconds of quiet typing before the search runs
    int savedSection;
    int historySection;
    int listSectionCount;  // the sections of the list mode; any but the two lists are the kind's own
  };

  ~VTPickerListViewController() override;

  ui::SearchBar* searchBar() const { return searchBar_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }
  const base::Value& historyList() const { return historyList_; }
  const base::Value& bookmarkList() const { return bookmarkList_; }
  virtual bool isSearchMode() const = 0;

  // Closes the picker (the screen that presented it dismisses it).
  void pushCloseButton();
  // The save button of the history row that carries it.
  void pushBookmarkPlusButton(ui::Button& button);

  void loadView() override;
  // Reads the lists and sets up the bar and the table; a kind reads its
  // picker's settings before.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) override;
  void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath indexPath) override;
  ui::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from,
                                                                  ui::IndexPath proposed) override;
  void tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;

 protected:
  explicit VTPickerListViewController(const Kind& kind);

  // ---- What a kind gives ----
  // Reads the saved list and the history into bookmarkList_ and historyList_.
  virtual void readLists() = 0;
  // Editing may change what the lists hold; by default they are read again.
  virtual void readListsForEditing() { readLists(); }
  // The search, run after the quiet time.
  virtual void runSearch() = 0;
  // The hits shown and their rows.
  virtual const base::Value& hits() const = 0;
  virtual int hitRowCount() const = 0;
  virtual std::string hitsTitle() const = 0;
  virtual void showHit(VTTableViewCell& cell, const base::Value& hit) = 0;
  // Hands a hit or an entry to the picker (and closes it).
  virtual void choose(const base::Value& record) = 0;
  // The lists in the saved data; each returns the list as it is afterwards.
  virtual base::Value removeBookmark(const base::Value& record) = 0;
  virtual base::Value removeHistory(const base::Value& record) = 0;
  virtual base::Value storeBookmarkList(const base::Value& list) = 0;
  virtual bool hasBookmark(const base::Value& record) = 0;
  virtual bool canAppendBookmark() = 0;
  virtual base::Value appendBookmark(const base::Value& record) = 0;
  // An entry row: once when the cell is made, and for each record it shows.
  virtual void prepareEntryCell(VTTableViewCell&) {}
  virtual void showEntry(VTTableViewCell& cell, ui::IndexPath indexPath, const base::Value& record) = 0;
  // The rows of the kind's own sections (none by default).
  virtual std::shared_ptr<ui::TableViewCell> ownSectionCell(ui::TableView&, ui::IndexPath) { return nullptr; }
  virtual void selectOwnSectionRow(ui::IndexPath) {}
  // A touch on a row while editing; by default it only deselects it.
  virtual void selectWhileEditing(ui::TableView& tableView, ui::IndexPath indexPath);

  // ---- For the kinds ----
  // The kit's plain row; a second line in the same colours.
  static void styleRow(VTTableViewCell& cell);
  bool isListSection(int section) const {
    return section == kind_.savedSection || section == kind_.historySection;
  }
  const base::Value& listOf(int section) const;
  void setEditButtonEnabled(bool enabled);
  // The debounce: the search runs once, `seconds` after the last call.
  void searchAfter(double seconds);
  // The table from its top, after the hits changed.
  void showSearchResults();

  bool isNoEditable_ = false;
  base::Value historyList_;
  base::Value bookmarkList_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  base::RunLoop::TaskId searchTimer_ = 0;
  base::WeakPtrFactory<VTPickerListViewController> weakFactory_{this};

 private:
  std::shared_ptr<ui::TableViewCell> searchCell(ui::TableView& tableView, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> placeholderCell(ui::TableView& tableView, const std::string& text);
  std::shared_ptr<ui::TableViewCell> entryCell(ui::TableView& tableView, ui::IndexPath indexPath);

  const Kind kind_;
};
