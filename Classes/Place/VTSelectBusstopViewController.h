// The bus-stop picker's list: a search field in the navigation bar, and
// below it either the saved bus stops and the history, or, while the field
// holds text, the bus stops the gateway found for it (function code "502",
// asked 0.1 seconds after the last edit, each text once per presentation).
// It follows the station picker's list in its look, its save button, its
// deletion, moving and edit mode.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/Button.h"
#include "UI/SearchBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTSelectBusstopViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::SearchBarDelegate,
                                      public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kTitle = "バス停名選択";
  static constexpr const char* kPlaceholder = "バス停検索";
  static constexpr const char* kSavedHeader = "保存";
  static constexpr const char* kHistoryHeader = "履歴";
  static constexpr const char* kNoSaved = "バス停が保存されていません";
  static constexpr const char* kNoHistory = "履歴がありません";
  static constexpr const char* kAlreadySaved = "既に登録されています";
  static constexpr const char* kSavedListFull = "保存件数が上限に達しています";
  static constexpr const char* kNoReply = "取得できませんでした。";
  static constexpr const char* kFunctionCode = "502";
  static constexpr double kSearchDelay = 0.1;
  // After the no-reply toast the picker closes this much later.
  static constexpr double kCloseDelay = 0.8;

  enum Section { kSavedSection = 0, kHistorySection = 1 };

  VTSelectBusstopViewController();
  ~VTSelectBusstopViewController() override;

  // The header of the hits: "バス停名候補 %d件", or "%d件以上" without the "more" element.
  static std::string hitCountTitle(const base::Value& hits);

  ui::SearchBar* searchBar() const { return searchBar_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }
  bool isSearchMode() const { return searchBusstopList_.isPresent(); }
  const base::Value& searchBusstopList() const { return searchBusstopList_; }
  const base::Value& historyList() const { return historyList_; }
  const base::Value& bookmarkList() const { return bookmarkList_; }

  void pushCloseButton();
  void selectBusstop(const base::Value& busstop);
  void searchBusstopInterval(double seconds);
  void searchBusstop();
  void veloraEngineRequest(const base::Value& params);

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  bool searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange range,
                                        const std::string& replacement) override;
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

 private:
  void readLists();
  const base::Value& listOf(int section) const;
  // The reply elements drawn: all but a final "more" element.
  int shownHitCount() const;
  void setEditButtonEnabled(bool enabled);
  void pushBookmarkPlusButton(ui::Button& button);
  void showHits(base::Value hits);

  bool isNoEditable_ = false;
  base::Value historyList_ = base::Value::array();
  base::Value bookmarkList_ = base::Value::array();
  // The elements of the last reply shown; absent while the field is empty.
  base::Value searchBusstopList_;
  // Replies by the text searched, for this presentation.
  std::map<std::string, base::Value> incSearch_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  base::RunLoop::TaskId searchTimer_ = 0;
  base::WeakPtrFactory<VTSelectBusstopViewController> weakFactory_{this};
};
