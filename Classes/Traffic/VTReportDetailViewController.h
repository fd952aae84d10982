// One traveller's report on a screen of its own: where and on which line,
// the two statuses and the comment in a balloon, the reporter, and the like
// button. The record is the one of the line detail's list, so a like given
// here shows there too. The bar button starts a new report on the same line.
#pragma once

#include <memory>

#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTReportCellData;

class VTReportDetailViewController : public ui::ViewController, public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kLikeCaption = "いいね!";

  void setVTReportCellData(std::shared_ptr<VTReportCellData> record) { reportData_ = std::move(record); }
  const std::shared_ptr<VTReportCellData>& reportData() const { return reportData_; }

  void pushLikeButton();
  void sendReport();

  void loadView() override;
  void viewDidLoad() override;

  // The like reply is not read; a failure changes nothing.
  void httpResponse(const std::string&, const std::shared_ptr<VTNetworkRequestQueue>&) override {}
  void httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>&) override {}

  ui::View* detailView() const { return detailView_.get(); }
  ui::View* statusView() const { return statusView_.get(); }
  ui::View* userView() const { return userView_.get(); }
  ui::View* likeButtonView() const { return likeButtonView_.get(); }

 private:
  void showLike();

  std::shared_ptr<VTReportCellData> reportData_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> detailView_, statusView_, userView_, likeButtonView_;
  base::WeakPtrFactory<VTReportDetailViewController> weakFactory_{this};
};
