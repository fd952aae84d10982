// A small modal editor with a character budget (in UTF-16 units), in two
// modes: the comment of a report, handed back to the report form (comment
// mode), or a post of a route's arrival to the social service, the typed
// words before a fixed part (tweet mode, opened by the route result). Both
// need the chosen social account, except comment mode with a stored reporter
// name; without one the editor says so and closes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/WeakPtr.h"
#include "Services/Social.h"
#include "Traffic/VTReportCommentDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTReportCommentViewController : public ui::ViewController,
                                      public ui::TextViewDelegate,
                                      public ui::AlertViewDelegate {
 public:
  static constexpr const char* kNibName = "VTReportCommentViewController";
  enum TweetType { kTweet = 0, kComment = 1 };
  static constexpr const char* kTweetTag = " #velora_tw";
  static constexpr const char* kSeparator = "／";
  static constexpr const char* kConfirm = "この内容をツイートしますか？";
  static constexpr const char* kTweeted = "ツイートを完了しました";
  static constexpr const char* kTweetFailed = "ツイートに失敗しました";
  static constexpr const char* kEnableAccount = "iOSの設定でTwitterアカウントを有効にしてください。";
  static constexpr const char* kLinkAccount = "Twitterアカウントの連携設定をしてください。";
  static constexpr const char* kPlaceholder = "コメントを入力してください";
  // The room a post leaves for the typed text and the fixed part together.
  static constexpr long kPostBudget = 137;

  VTReportCommentViewController();

  // Tweet mode: "%@ #velora_tw" of the text is the fixed part.
  void setParamsOfTweet(const std::string& text);
  // Comment mode: the comment to edit and the room left beside it.
  void setParamsOfReport(const std::string& comment, long size);
  void setDelegate(std::weak_ptr<VTReportCommentDelegate> delegate) { delegate_ = std::move(delegate); }

  void cancelButton();
  void sendButton();

  int tweetType() const { return tweetType_; }
  const std::string& optionMessage() const { return optionMessage_; }
  long textSize() const { return textSize_; }
  const std::optional<std::string>& userName() const { return userName_; }
  bool isTwitterDetailView() const { return isTwitterDetailView_; }
  ui::TextView* commentView() const { return commentView_.get(); }
  ui::Label* commentLabel() const { return commentLabel_.get(); }
  ui::Label* numberLabel() const { return numberLabel_.get(); }
  ui::Label* statusLabel() const { return statusLabel_.get(); }
  ui::Label* titleLabel2() const { return titleLabel2_.get(); }
  ui::BarButtonItem* sendBarButton() const { return sendButton_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void textViewDidChange(ui::TextView& textView) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  long remaining() const;
  void showRemaining();
  void showUserName();
  void openAccountScreen();
  void close();
  void tweet();

  int tweetType_ = kComment;
  std::string comment_;
  std::string optionMessage_;
  long textSize_ = 0;
  std::optional<std::string> userName_;
  svc::AccountRef acAccount_;
  bool isTwitterDetailView_ = false;
  std::weak_ptr<VTReportCommentDelegate> delegate_;
  std::shared_ptr<VTNavigationBar> bar_;
  std::shared_ptr<ui::TextView> commentView_;
  std::shared_ptr<ui::Label> commentLabel_, numberLabel_, statusLabel_, titleLabel2_;
  std::shared_ptr<ui::BarButtonItem> sendButton_;
  std::shared_ptr<ui::AlertView> confirm_;
  base::WeakPtrFactory<VTReportCommentViewController> weakFactory_{this};
};
