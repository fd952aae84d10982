// The service-status tab's top screen: one table of the registered lines,
// the lines near the device (from the first location fix of each fetch), an
// entry to all lines by area, and the footer banner. It fetches the service
// status ("1000") and then the report counts ("1101") on a network manager of
// its own whenever it comes on screen (not on the way back from a screen it
// opened) and when the table is pulled down. In editing mode registered
// lines are deleted and reordered and near lines added.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Services/Location.h"
#include "UI/AlertView.h"
#include "UI/Controls.h"
#include "UI/RefreshControl.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "View/VTDfpAdView.h"

class VTTrafficTopViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public VTNetworkManagerDelegate,
                                   public svc::LocationManagerDelegate,
                                   public VTDfpAdViewDelegate {
 public:
  static constexpr const char* kTitle = "運行情報";
  enum Section { kRegisteredSection = 0, kNearSection = 1, kAllLinesSection = 2, kBannerSection = 3 };
  static constexpr const char* kSectionTitles[] = {"保存した路線", "近くの路線", "全ての路線", ""};
  static constexpr const char* kNoRegisteredLine = "保存されていません";
  static constexpr const char* kNoNearLine = "近くに路線は見つかりませんでした";
  static constexpr const char* kAllLines = "エリア別/新幹線から探す";
  static constexpr const char* kLocationDenied = "このアプリは位置情報サービスが許可されていません。";
  static constexpr const char* kLocationFailed = "位置情報の取得に失敗しました。";
  static constexpr int kNearStationCount = 22;

  VTTrafficTopViewController();
  ~VTTrafficTopViewController() override;

  // The report counts by line id; nullopt until the first count reply.
  static const std::optional<std::map<std::string, std::string>>& getTwitterData();

  void getAllTraffic();
  void startEdit();
  void endEdit();
  void changeEditButton(bool editing);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 4; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override { return 23; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) override;
  void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath indexPath) override;
  void tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;

  // Gateway replies.
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // Location.
  void didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) override;
  void didFailWithError(svc::LocationManager& manager, const svc::Error& error) override;
  void didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) override;

  // Banners.
  void adViewDidLoad(VTDfpAdView& view) override;
  void adViewDidStoped(VTDfpAdView& view) override;
  bool respondsToFailure() const override { return true; }

  // What the screen holds now.
  ui::TableView* tableView() const { return tableView_.get(); }
  const base::Value& myRosenArray() const { return myRosenArray_; }
  const std::vector<std::pair<std::string, std::string>>& nearLines() const { return nearLines_; }
  bool isLoading() const { return isLoading_; }
  bool isLocation() const { return isLocation_; }
  ui::View* loadingView() const { return loadingView_.get(); }
  using VTDfpAdViewDelegate::adView;
  VTDfpAdView* adView() const { return adView_.get(); }
  VTDfpAdView* footerAdView() const { return footerAdView_.get(); }
  ui::RefreshControl* refreshControl() const { return refreshControl_.get(); }

 private:
  void loadingStart();
  void loadingStop();
  void reloadRegisteredLines();
  bool ignoresLocation(svc::LocationManager& manager);
  void showLocationAlert(const std::string& message);
  std::shared_ptr<ui::TableViewCell> plainCell(ui::TableView& table, const std::string& identifier);
  std::shared_ptr<VTNetworkManagerDelegate> self();

  base::Value myRosenArray_ = base::Value::array();
  std::vector<std::pair<std::string, std::string>> nearLines_;
  bool isLocation_ = false;
  bool isSendNextView_ = false;
  bool isLoading_ = false;
  // A location failure is told once per fetch.
  bool locationAlertShown_ = false;
  std::unique_ptr<svc::LocationManager> locationManager_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::RefreshControl> refreshControl_;
  std::shared_ptr<ui::View> loadingView_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::shared_ptr<VTDfpAdView> adView_;
  std::shared_ptr<VTDfpAdView> footerAdView_;
  std::shared_ptr<ui::AlertView> locationAlert_;
  base::WeakPtrFactory<VTTrafficTopViewController> weakFactory_{this};
};
