// The feedback form: an inquiry by mail to the support desk for users who
// want a reply, or a report without reply typed here and sent to the gateway
// (VTFeedbackRequest). The screen a report is about presents the form with
// its function number and, when it has one, the parameters of its request
// as the context, which the report and the mail carry.
//
//   auto form = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
//   form->setPkey(keyValueString(request));
//   form->setFunction(VTFeedbackRequest::kTransit);
//   presentViewController(form, true);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Network/VTNetworkManagerDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/TableView.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTFeedbackViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kNibName = "VTFeedbackViewController";
  static constexpr double kFadeDuration = 0.2;
  // Where the table scrolls so that the text view shows above the keyboard.
  static constexpr double kEditingOffset = 508;

  // The caller's request parameters as a query string; none: no context.
  const std::optional<std::string>& pkey() const { return pkey_; }
  void setPkey(std::string pkey) { pkey_ = std::move(pkey); }
  int function() const { return function_; }
  void setFunction(int function) { function_ = function; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  ui::TableView* tableView() const { return tableView_.get(); }
  ui::BarButtonItem* sendButton() const { return sendButton_.get(); }
  ui::TextView* messageField() const { return messageField_.get(); }
  ui::View* loadingView() const { return loadingView_.get(); }

  void pushSendButton();
  void pushCloseButton();
  void sendAction();
  void makeMail();
  // Fades the dimming view in (the form stops taking touches) or out.
  void showLoadingView(bool show);
  // The body of the inquiry mail.
  std::string mailBody() const;

  // Table.
  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override { return section == 1 ? 2 : 1; }
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 33; }
  double tableViewHeightForFooterInSection(ui::TableView&, int section) override { return section == 2 ? 120 : 10; }
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  // Text view.
  void textViewDidBeginEditing(ui::TextView& textView) override;
  void textViewDidChange(ui::TextView& textView) override;

  // The two confirmations.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // The gateway's answer.
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

 private:
  enum AlertTag { kMailAlert = 1, kSendAlert = 2 };
  void finishSending(const char* toast);

  std::optional<std::string> pkey_;
  int function_ = 0;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::BarButtonItem> sendButton_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TextView> messageField_;
  std::shared_ptr<ui::View> loadingView_;
};
