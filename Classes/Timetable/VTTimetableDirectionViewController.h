// The lines and directions of the chosen station (function code "301") or,
// on the bus tab, of the chosen bus stop ("501"), one section per line (bus
// route) and one row per direction. A tap opens the station timetable list
// of that direction with the request pairs it needs. A failed lookup shows
// its message and closes the screen a moment later.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Timetable/VTTimetableKind.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTTimetableDirectionViewController : public ui::ViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kResultSegue = "ToResultList";
  static constexpr const char* kNoBody = "取得できませんでした。";
  static constexpr const char* kRefused = "検索できませんでした。端末の日付が正しく設定されているかを確認してください。";
  static constexpr const char* kTransportFailure = "通信に失敗しました。";
  static constexpr double kCloseDelay = 0.8;
  static constexpr double kTransportCloseDelay = 0.5;
  static constexpr double kHeaderHeight = 23;

  VTTimetableDirectionViewController() : VTTimetableDirectionViewController(VTTimetableKind::train()) {}

  // The station (a VTStationRecord) to look up; set before the view loads.
  void setStationData(base::Value station) { stationData_ = std::move(station); }
  const base::Value& stationData() const { return stationData_; }

  // The completed "301" pairs: FC, NF, then DT (today) and SF when absent.
  static base::Value makeEngineParameter(const base::Value& params);
  // Completes the pairs (bus: builds them from the bus stop) and queues the request.
  void veloraEngineRequest(const base::Value& params);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void pushClose();
  void backAction() { pushClose(); }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // The pairs handed to the timetable list for a direction.
  base::Value handOver(ui::IndexPath indexPath) const;

  ui::TableView* tableView() const { return tableView_.get(); }
  ui::View* toolbarView() const { return toolbarView_.get(); }
  const base::Value& result() const { return result_; }
  // The line (bus route) entries once a usable reply was read; absent before.
  const base::Value& lineList() const { return lineList_; }
  const VTTimetableKind& kind() const { return kind_; }

 protected:
  explicit VTTimetableDirectionViewController(const VTTimetableKind& kind);

 private:
  // Shows a failure message and closes after the delay.
  void fail(const std::string& message, double duration, double delay);
  // Reads the line list out of a successful reply; false when it has none to show.
  bool readLines();
  const base::Value& directionsOf(int section) const;
  std::string lineName(int section) const;
  std::string directionName(ui::IndexPath indexPath) const;

  const VTTimetableKind& kind_;
  base::Value stationData_;
  base::Value result_;
  base::Value lineList_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> toolbarView_;
  base::WeakPtrFactory<VTTimetableDirectionViewController> weakFactory_{this};
};

// The bus tab's direction screen: routes and directions of a bus stop.
class VTBusTimetableDirectionViewController : public VTTimetableDirectionViewController {
 public:
  VTBusTimetableDirectionViewController() : VTTimetableDirectionViewController(VTTimetableKind::bus()) {}
  void setBusstopData(base::Value busstop) { setStationData(std::move(busstop)); }
  const base::Value& busstopData() const { return stationData(); }
  void veloraEngineRequest() { VTTimetableDirectionViewController::veloraEngineRequest(base::Value()); }
};
