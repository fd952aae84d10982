// The choice of the device's Twitter account that the app posts reports and
// arrival tweets with: the accounts of the device's account service, the
// chosen one checked; a tap on it clears the choice, a tap on another picks
// that one. The choice is stored as the account's identifier ("" for none).
// Pushed from the account menu and the report form; presented (setIsModal)
// from the report comment screen, with a close button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/WeakPtr.h"
#include "Services/Social.h"
#include "UI/Controls.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTAccountDetailViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  // The title its openers give it.
  static constexpr const char* kTitle = "Twitterアカウント";
  static constexpr const char* kNoAccountText = "iOSの設定>Twitterでサインインしてください";

  void loadView() override;
  void viewDidLoad() override;

  void setIsModal(bool modal) { isModalView_ = modal; }
  const std::string& selectSNS() const { return selectSNS_; }
  void setSelectSNS(std::string sns) { selectSNS_ = std::move(sns); }

  // Asks the device for its Twitter accounts, the screen covered meanwhile.
  void getTwitterAccount();
  void stopLoading();
  void pushCloseButton();

  ui::TableView* tableView() const { return tableView_.get(); }
  bool isLoading() const { return loadingFlg_; }
  const std::string& settingUserID() const { return settingUserID_; }

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 14; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void readSetting();

  std::shared_ptr<ui::TableView> tableView_;
  std::string settingUserID_;
  std::vector<svc::AccountRef> accountAry_;
  bool isModalView_ = false;
  bool loadingFlg_ = false;
  std::string selectSNS_;
  std::unique_ptr<svc::AccountStore> accountStore_;
  std::shared_ptr<ui::View> loadingView_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  base::WeakPtrFactory<VTAccountDetailViewController> weakFactory_{this};
};
