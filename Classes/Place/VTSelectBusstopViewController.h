// The bus-stop picker's list: a search field in the navigation bar, and
// below it either the saved bus stops and the history, or, while the field
// holds text, the bus stops the gateway found for it (function code "502",
// asked 0.1 seconds after the last edit, each text once per presentation).
// Its look, save button, deletion, moving and edit mode are the station
// picker's, from the base both lists share.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Base/Value.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Place/VTPickerListViewController.h"

class VTSelectBusstopViewController : public VTPickerListViewController, public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kTitle = "バス停名選択";
  static constexpr const char* kPlaceholder = "バス停検索";
  static constexpr const char* kNoSaved = "バス停が保存されていません";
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

  bool isSearchMode() const override { return searchBusstopList_.isPresent(); }
  const base::Value& searchBusstopList() const { return searchBusstopList_; }

  void selectBusstop(const base::Value& busstop);
  void searchBusstopInterval(double seconds);
  void searchBusstop();
  void veloraEngineRequest(const base::Value& params);

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  void viewDidLoad() override;

  bool searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange range,
                                        const std::string& replacement) override;

 protected:
  void readLists() override;
  void runSearch() override { searchBusstop(); }
  const base::Value& hits() const override { return searchBusstopList_; }
  // The reply elements drawn: all but a final "more" element.
  int hitRowCount() const override;
  std::string hitsTitle() const override { return hitCountTitle(searchBusstopList_); }
  void showHit(VTTableViewCell& cell, const base::Value& hit) override;
  void choose(const base::Value& busstop) override;
  base::Value removeBookmark(const base::Value& record) override;
  base::Value removeHistory(const base::Value& record) override;
  base::Value storeBookmarkList(const base::Value& list) override;
  bool hasBookmark(const base::Value& record) override;
  bool canAppendBookmark() override;
  base::Value appendBookmark(const base::Value& record) override;
  void prepareEntryCell(VTTableViewCell& cell) override;
  void showEntry(VTTableViewCell& cell, ui::IndexPath indexPath, const base::Value& record) override;

 private:
  void showHits(base::Value hits);

  // The elements of the last reply shown; absent while the field is empty.
  base::Value searchBusstopList_;
  // Replies by the text searched, for this presentation.
  std::map<std::string, base::Value> incSearch_;
};
