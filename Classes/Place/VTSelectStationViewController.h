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
#include <string>

#include "Base/Value.h"
#include "Place/VTPickerListViewController.h"
#include "Place/VTPlaceViewDelegate.h"
#include "Services/Location.h"

class VTSelectStationViewController : public VTPickerListViewController, public VTPlaceViewDelegate {
 public:
  static constexpr const char* kTitle = "駅名選択";
  static constexpr const char* kPlaceholder = "駅名検索";
  static constexpr const char* kMapEntry = "近くの駅／場所";
  static constexpr const char* kMapEntryStationOnly = "近くの駅";
  static constexpr const char* kNoSaved = "駅や場所が保存されていません";
  static constexpr const char* kShakeHint = "この位置にある駅／場所をシェイクで行き先に設定できます";
  // Seconds of quiet typing before the search runs.
  static constexpr double kSearchDelay = 0.4;
  // Hits drawn at most, whatever the database returns.
  static constexpr std::size_t kMaxRows = 100;

  // The sections of the list mode.
  enum Section { kMapSection = 0, kSavedSection = 1, kHistorySection = 2 };

  VTSelectStationViewController();
  ~VTSelectStationViewController() override;

  // Completes a hit to the full station record, hands it to the picker and closes it.
  void selectStation(const base::Value& station);
  // The debounce: the search runs once, `seconds` after the last call.
  void searchStationInterval(double seconds);
  void searchStation();
  // The button of the first saved row: what shaking the phone does with it.
  void pushHomeButton();

  // VTPlaceViewDelegate: a saved place (or history entry) was edited.
  void editedPlace(base::Value place, const base::Value& oldPlace, const std::any& identifier) override;

  // The hits of the last search; absent while the field is empty.
  const base::Value& searchStationList() const { return searchStationList_; }
  bool isSearchMode() const override { return searchMode_; }

  void viewDidLoad() override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  bool searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange range,
                                        const std::string& replacement) override;

 protected:
  void readLists() override;
  // A station-only picker shows places too while editing, so they can be managed.
  void readListsForEditing() override {
    if (isStationOnly_) readLists();
  }
  void runSearch() override { searchStation(); }
  const base::Value& hits() const override { return searchStationList_; }
  int hitRowCount() const override;
  std::string hitsTitle() const override;
  void showHit(VTTableViewCell& cell, const base::Value& hit) override;
  void choose(const base::Value& station) override { selectStation(station); }
  base::Value removeBookmark(const base::Value& record) override;
  base::Value removeHistory(const base::Value& record) override;
  base::Value storeBookmarkList(const base::Value& list) override;
  bool hasBookmark(const base::Value& record) override;
  bool canAppendBookmark() override;
  base::Value appendBookmark(const base::Value& record) override;
  void showEntry(VTTableViewCell& cell, ui::IndexPath indexPath, const base::Value& record) override;
  // The map entry, the first section's one row.
  std::shared_ptr<ui::TableViewCell> ownSectionCell(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void selectOwnSectionRow(ui::IndexPath) override { openMap(); }
  // Saved places (a negative code) open their editor.
  void selectWhileEditing(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // Lists hold stations only while the picker is station-only and not editing.
  bool filtersStations() const;
  void openMap();
  void editPlace(ui::IndexPath indexPath);

  base::Value searchStationList_;  // the shown hits (at most kMaxRows)
  std::size_t searchHitCount_ = 0;  // all hits
  // The mode the table shows: set when the search runs.
  bool searchMode_ = false;

  bool isStationOnly_ = false;
  bool isDefaultCoodinate_ = false;
  svc::LocationCoordinate2D defaultCoordinate_;
};
