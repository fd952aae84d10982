// The station picker's list: a search field in the navigation bar and one
// table in two modes. With an empty field it lists the map entry, the saved
// stations and places, and the history; with text it lists the stations
// whose name or reading begins with (or holds) the text, searched in the
// local database 0.4 seconds after the last keystroke. The Edit button lets
// the user delete and reorder saved entries, delete history entries and
// edit saved places.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Place/VTPlaceViewDelegate.h"
#include "Services/Location.h"
#include "UI/Button.h"
#include "UI/SearchBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTSelectStationViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::SearchBarDelegate,
                                      public VTPlaceViewDelegate {
 public:
  static constexpr const char* kTitle = "駅名選択";
  static constexpr const char* kPlaceholder = "駅名検索";
  static constexpr const char* kMapEntry = "近くの駅／場所";
  static constexpr const char* kMapEntryStationOnly = "近くの駅";
  static constexpr const char* kSavedHeader = "保存";
  static constexpr const char* kHistoryHeader = "履歴";
  static constexpr const char* kNoSaved = "駅や場所が保存されていません";
  static constexpr const char* kNoHistory = "履歴がありません";
  static constexpr const char* kAlreadySaved = "既に登録されています";
  static constexpr const char* kSavedListFull = "保存件数が上限に達しています";
  static constexpr const char* kShakeHint = "この位置にある駅／場所をシェイクで行き先に設定できます";
  // Seconds of quiet typing before the search runs.
  static constexpr double kSearchDelay = 0.4;
  // Hits drawn at most, whatever the database returns.
  static constexpr std::size_t kMaxRows = 100;

  // The sections of the list mode.
  enum Section { kMapSection = 0, kSavedSection = 1, kHistorySection = 2 };

  VTSelectStationViewController();
  ~VTSelectStationViewController() override;

  // Closes the picker (the screen that presented it dismisses it).
  void pushCloseButton();
  // Completes a hit to the full station record, hands it to the picker and closes it.
  void selectStation(const base::Value& station);
  // The debounce: the search runs once, `seconds` after the last call.
  void searchStationInterval(double seconds);
  void searchStation();
  // The save button of the history row that carries it.
  void pushBookmarkPlusButton(ui::Button& button);
  // The button of the first saved row: what shaking the phone does with it.
  void pushHomeButton();

  // VTPlaceViewDelegate: a saved place (or history entry) was edited.
  void editedPlace(base::Value place, const base::Value& oldPlace, const std::any& identifier) override;

  // What the list shows now.
  const base::Value& historyList() const { return historyList_; }
  const base::Value& bookmarkList() const { return bookmarkList_; }
  // The hits of the last search; absent while the field is empty.
  const base::Value& searchStationList() const { return searchStationList_; }
  bool isSearchMode() const { return searchMode_; }
  ui::SearchBar* searchBar() const { return searchBar_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath indexPath) override;
  void tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;

  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) override;
  ui::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from,
                                                                  ui::IndexPath proposed) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  bool searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange range,
                                        const std::string& replacement) override;

 private:
  // Lists hold stations only while the picker is station-only and not editing.
  bool filtersStations() const;
  void readLists();
  void openMap();
  void editPlace(ui::IndexPath indexPath);
  void setEditButtonEnabled(bool enabled);
  const base::Value& listOf(int section) const;
  std::shared_ptr<ui::TableViewCell> searchCell(ui::TableView& tableView, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> entryCell(ui::TableView& tableView, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> placeholderCell(ui::TableView& tableView, const std::string& text);
  std::shared_ptr<ui::TableViewCell> mapCell(ui::TableView& tableView);

  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::TableView> tableView_;
  base::Value historyList_;
  base::Value bookmarkList_;
  base::Value searchStationList_;  // the shown hits (at most kMaxRows)
  std::size_t searchHitCount_ = 0;  // all hits
  // The mode the table shows: set when the search runs.
  bool searchMode_ = false;
  base::RunLoop::TaskId searchTimer_ = 0;

  bool isStationOnly_ = false;
  bool isNoEditable_ = false;
  bool isDefaultCoodinate_ = false;
  svc::LocationCoordinate2D defaultCoordinate_;

  base::WeakPtrFactory<VTSelectStationViewController> weakFactory_{this};
};
