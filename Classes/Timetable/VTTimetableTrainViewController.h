// The stops of one train ("一列車時刻表") or one bus ("運行経路一覧") as a
// grid: the departure row fixed at the top (the first stop's name beside one
// header per column), the stops between in the middle (the stop column and
// one time column per train or bus, scrolling both ways), the arrival row
// fixed at the bottom (the last stop's name beside one footer per column).
// The headers and footers follow the time area sideways, the stop column
// follows it up and down. The screen sends its request once when its view
// loads; a refused or failed reply closes it after a toast, a transport
// failure leaves it open and empty. A train's coupling mark opens the
// coupled train on a new screen, or returns to the screen beneath when that
// one shows it already.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Timetable/VTTimetableGridViews.h"
#include "Timetable/VTTrainTimetableDocument.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "View/VTTrainGridCard.h"

class VTTimetableOneRunViewController : public ui::ViewController,
                                        public VTNetworkManagerDelegate,
                                        public ui::ScrollViewDelegate {
 public:
  using Form = VTTrainTimetableDocument::Form;
  ~VTTimetableOneRunViewController() override;

  // Given by the opener before the view loads.
  void setParams(base::Value params) { params_ = std::move(params); }
  const base::Value& params() const { return params_; }
  // The departure row the screen was opened with (a station timetable's train).
  void setSelectStation(base::Value row) { selectStation_ = std::move(row); }
  const base::Value& selectStation() const { return selectStation_; }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  base::Value makeEngineParameter(const base::Value* given) const;
  void engineRequest(const base::Value& params);
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  std::int64_t checkSelectGroupId() const;

  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void pushInformation();

  // ---- Inspection ---------------------------------------------------------------
  const base::Value& result() const { return result_; }
  std::int64_t selectedGroup() const { return selectedGroup_; }
  ui::View* contentView() const { return card_.contentView.get(); }
  ui::Label* depLabel() const { return card_.depLabel.get(); }
  ui::Label* arrLabel() const { return card_.arrLabel.get(); }
  ui::ImageView* depBackView() const { return depBackView_.get(); }
  ui::ScrollView* stationScrollView() const { return card_.stationScrollView.get(); }
  ui::ScrollView* timeScrollView() const { return card_.timeScrollView.get(); }
  ui::ScrollView* headerScrollView() const { return card_.headerScrollView.get(); }
  ui::ScrollView* footerScrollView() const { return card_.footerScrollView.get(); }
  VTTimeTableStopColumnView* stopColumn() const { return stopColumn_.get(); }
  const std::vector<std::shared_ptr<VTTimeTableColumnPiece>>& timeViews() const { return timeViews_; }
  const std::vector<std::shared_ptr<VTTimeTableColumnPiece>>& headerViews() const { return headerViews_; }
  const std::vector<std::shared_ptr<VTTimeTableColumnPiece>>& footerViews() const { return footerViews_; }

 protected:
  explicit VTTimetableOneRunViewController(Form form);
  void buildGrid();

  Form form_;
  base::Value params_;
  base::Value selectStation_;
  base::Value result_;
  std::int64_t selectedGroup_ = -1;

 private:
  void fail(const std::optional<std::string>& message, double seconds);
  const char* identifier() const;

  VTTrainGridCard card_;
  std::shared_ptr<ui::ImageView> depBackView_;
  std::shared_ptr<VTTimeTableStopColumnView> stopColumn_;
  std::vector<std::shared_ptr<VTTimeTableColumnPiece>> timeViews_;
  std::vector<std::shared_ptr<VTTimeTableColumnPiece>> headerViews_;
  std::vector<std::shared_ptr<VTTimeTableColumnPiece>> footerViews_;
  base::WeakPtrFactory<VTTimetableOneRunViewController> weakFactory_{this};
};

class VTTimetableTrainViewController : public VTTimetableOneRunViewController {
 public:
  static constexpr const char* kNibName = "VTTimetableTrainViewController";
  static constexpr const char* kTitle = "一列車時刻表";

  VTTimetableTrainViewController();
  // The params of the screen that opened this one for a coupled train.
  void setPrevParams(base::Value params) { prevParams_ = std::move(params); }
  const base::Value& prevParams() const { return prevParams_; }
  // A coupling mark asks for the coupled train.
  void openAnnexationController(const VTTrainTimetableDocument::Annexation& entry);
  VTTrainTimeTableStationView2* stationView() const;

 private:
  base::Value prevParams_;
};

class VTBusTimetableOneBusViewController : public VTTimetableOneRunViewController {
 public:
  static constexpr const char* kNibName = "VTBusTimetableOneBusViewController";
  static constexpr const char* kTitle = "運行経路一覧";

  VTBusTimetableOneBusViewController();
  std::int64_t selectGid() const { return selectedGroup_; }
  void setSelectGid(std::int64_t gid) { selectedGroup_ = gid; }
  VTBusTimeTableBusstopView* busstopView() const;
};
