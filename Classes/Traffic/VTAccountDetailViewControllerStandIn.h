// STAND-IN for the social account choice (VTAccountDetailViewController,
// scene "accountDetail" of the storyboard "VTSettings", of the settings
// issue) until it lands: the report form pushes it and the comment editor
// presents it. When the real screen is on main, both take it from that
// storyboard and this pair goes.
//
// It lists the device's accounts as "@name", the chosen one checked; a tap
// chooses an account, a tap on the chosen one clears the choice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/WeakPtr.h"
#include "Services/Social.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTAccountDetailViewControllerStandIn : public ui::ViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "Twitterアカウント";
  static constexpr const char* kNoAccount = "iOSの設定>Twitterでサインインしてください";

  void setIsModal(bool modal) { isModalView_ = modal; }
  bool isModal() const { return isModalView_; }

  void loadView() override;
  void viewDidLoad() override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool isModalView_ = false;
  std::string settingUserID_;
  std::vector<svc::AccountRef> accounts_;
  std::shared_ptr<ui::TableView> tableView_;
  base::WeakPtrFactory<VTAccountDetailViewControllerStandIn> weakFactory_{this};
};
