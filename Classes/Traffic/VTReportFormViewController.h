// The report form, the last step of the report flow: the chosen station,
// line and direction, the congestion and operation status, the comment, the
// reporter name and whether the report also goes to the social service. It
// posts the report ("1103") and, once the gateway accepted it, posts it
// through the chosen social account too; then it closes the flow, except
// after a refusal for its content, when the user may change it and send
// again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Traffic/VTReportCommentDelegate.h"
#include "UI/AlertView.h"
#include "UI/TableView.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

class VTReportFormViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextViewDelegate,
                                   public VTNetworkManagerDelegate,
                                   public ui::AlertViewDelegate,
                                   public VTReportCommentDelegate {
 public:
  static constexpr const char* kTitle = "リポート";
  static constexpr const char* kConfirm = "この内容をリポートしますか？";
  static constexpr const char* kDone = "リポートを完了しました";
  static constexpr const char* kRefused =
      "リポートを受け付けられませんでした。\n電話番号,URL,その他不適切な表現が含まれている可能性があります。";
  static constexpr const char* kFailed = "リポートに失敗しました";
  static constexpr const char* kGuest = "ゲスト";
  static constexpr const char* kCommentPlaceholder = "コメント(任意)";
  // twitterState.
  enum TwitterState { kSharing = 0, kNotSharing = 1, kNoAccount = 2 };

  void setStationName(const std::string& station, const base::Value& entry, bool modal);
  void setStatus(const std::string& type, int number);
  void vtReportCommentResponse(const std::string& text) override;

  void setAdditionalText();
  void setTwitterTextNum();
  void sendTweet();
  void closeReportFormView();
  void endTweet();
  void failedTweet();
  void illegalTweet();

  // What the form holds now.
  const std::string& station() const { return station_; }
  const std::string& line() const { return line_; }
  const std::string& direction() const { return direction_; }
  int congestionNum() const { return congestionNum_; }
  int trafficNum() const { return trafficNum_; }
  const std::string& addValue() const { return addValue_; }
  const std::string& hashTag() const { return hashTag_; }
  const std::string& addValueTweet() const { return addValueTweet_; }
  const std::optional<std::string>& commentString() const { return commentString_; }
  int twitterState() const { return twitterState_; }
  const std::string& userName() const { return userName_; }
  const std::optional<std::string>& profileImageUrl() const { return profileImageUrl_; }
  bool isModalView() const { return isModalView_; }
  ui::TableView* statusTableView() const { return statusTableView_.get(); }
  ui::TextView* tweetTextView() const { return tweetTextView_.get(); }
  // The comment text (the text view's).
  std::string commentText() const;
  // The report text as it would be posted now.
  std::string message() const;
  // The social post of the report as it would go out now.
  std::string socialText() const;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  bool textViewShouldBeginEditing(ui::TextView& textView) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

 private:
  std::string statusValue(const char* type, int index) const;
  void checkAccount();
  void openComposer();
  void resolveReporterName();
  void postToSocialService();

  std::string station_, line_, direction_, lineId_;
  int congestionNum_ = 2;
  int trafficNum_ = 1;
  base::Value statusDict_;
  std::string addValue_, hashTag_, addValueTweet_;
  std::optional<std::string> commentString_;
  int twitterState_ = kNotSharing;
  std::string userName_;
  std::optional<std::string> profileImageUrl_;
  bool isModalView_ = false;
  bool isSending_ = false;
  std::shared_ptr<ui::TableView> statusTableView_;
  std::shared_ptr<ui::TextView> tweetTextView_;
  std::shared_ptr<ui::Label> placeholder_;
  std::shared_ptr<ui::AlertView> confirm_;
  base::WeakPtrFactory<VTReportFormViewController> weakFactory_{this};
};
