// The detail of one line: its name, the announcements the service-status
// document holds for it (read once, when the view loads), and its latest
// travellers' reports ("1100", at most 10, fetched once per screen). From it
// the user registers or unregisters the line, likes a report, opens one on
// its own screen and starts a report on the line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTReportCellData;
class VTReportLikeButton;

// The owner sets the line id before the view loads; everything else is derived from it in
// viewDidLoad. The controller is the table's data source and delegate and the receiver of its own
// network replies, so it has to be held by a shared_ptr.
class VTTrafficDetailViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public VTNetworkManagerDelegate {
 public:
  // The values are the table's section indices, so their order is the order on screen, and
  // numberOfSectionsInTableView has to return their count.
  enum Section { kLineSection = 0, kTrafficSection = 1, kReportSection = 2 };
  static constexpr const char* kNoInformation =
      "現在、運行情報サポート範囲に事故・遅延に関する情報はありません。";
  static constexpr const char* kTrafficHeader = "運行情報";
  static constexpr const char* kReportHeader = "混雑状況";
  static constexpr const char* kRegistered = "路線を登録しました";
  // The 10 is fixed in the text, while the check uses VTMyDataManager::kTrafficLimit; a change of
  // the limit has to be made here as well.
  static constexpr const char* kRegisterLimit = "路線登録は10路線までです";
  static constexpr const char* kUnregistered = "登録を解除しました";
  static constexpr const char* kFetchFailedTitle = "エラー";
  static constexpr const char* kFetchFailed = "リポートの取得に失敗しました。";
  static constexpr const char* kGuestName = "ゲスト";
  static constexpr const char* kGuestComment = "ゲストによる投稿です";
  static constexpr const char* kNoComment = "コメントなし";
  static constexpr const char* kNoReport = "リポート無し";
  // A line with this id gets no report button.
  static constexpr const char* kNoReportLineId = "00000000";
  // Report icons that the bundle holds.
  static constexpr const char* kOtherIconPath = "/ios/info/image/icon_report.png";
  static constexpr const char* kVerifiedIconPath = "/ios/info/image/icon_report_verified.png";

  VTTrafficDetailViewController();
  ~VTTrafficDetailViewController() override;

  // Has no effect on a view already loaded, since the id is read for the lookups in viewDidLoad.
  void setLineWithLineId(const std::string& lineId) { lineIdString_ = lineId; }

  // Actions.
  void pushBookMarkButton();
  void pushReportButton();
  void pushLikeButton(VTReportLikeButton& button);

  // The bundle image a report's icon address stands for; "" when it must be
  // downloaded.
  static std::string bundleIconName(const std::string& url);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 3; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // What the screen holds now.
  const std::string& lineIdString() const { return lineIdString_; }
  const std::string& lineName() const { return lineName_; }
  const base::Value& trafficDetail() const { return trafficDetail_; }
  const std::vector<std::shared_ptr<VTReportCellData>>& commentArray() const { return commentArray_; }
  // Also true while the reply is awaited; false once it is known that there is nothing to show.
  bool isReport() const { return isReport_; }
  ui::TableView* detailTableView() const { return detailTableView_.get(); }
  ui::Button* myDataButton() const { return myDataButton_.get(); }
  ui::Button* reportButton() const { return reportButton_.get(); }
  ui::View* toolbarView() const { return toolbarView_.get(); }

 private:
  class ReportCell;
  void setBookMarkButton();
  int announcementCount() const;
  std::shared_ptr<ui::TableViewCell> trafficDetailTableViewCell(ui::TableView& table, ui::IndexPath indexPath);
  std::shared_ptr<ui::TableViewCell> reportTableViewCell(ui::TableView& table, ui::IndexPath indexPath);
  // Fills the icon at once or starts a download that fills it later, if a visible row still shows
  // the report.
  void showIcon(ReportCell& cell, const std::shared_ptr<VTReportCellData>& record, ui::IndexPath indexPath);
  void showNone();
  std::shared_ptr<VTNetworkManagerDelegate> self();

  std::string lineIdString_;
  // The database row or rows of the line; element 0 gives the name shown and the one registered.
  base::Value lineArray_ = base::Value::array();
  std::string lineName_;
  // The line's entry as it was when the view loaded; absent when the document had none.
  base::Value trafficDetail_;
  // Whether TIME of the entry is an array, that is, whether announcements are counted by element.
  bool isTrafficArray_ = false;
  // Shared with the cells' weak pointers, the pending icon downloads and the report detail screen.
  std::vector<std::shared_ptr<VTReportCellData>> commentArray_;
  // Read together with commentArray_: true and empty is the spinner, true and filled the reports,
  // false the blank row.
  bool isReport_ = true;
  std::shared_ptr<ui::TableView> detailTableView_;
  std::shared_ptr<ui::View> toolbarView_;
  std::shared_ptr<ui::Button> myDataButton_;
  std::shared_ptr<ui::Button> reportButton_;
  std::shared_ptr<ui::AlertView> alert_;
  // Declared last so that it is destroyed first: the weak pointers given to button handlers and
  // icon downloads end before the members those handlers use.
  base::WeakPtrFactory<VTTrafficDetailViewController> weakFactory_{this};
};
