/*
 * Edits a short text in one of two modes: a comment handed back to the report form, or a tweet
 * posted from here with a fixed text appended. The opener calls setParamsOfTweet or
 * setParamsOfReport before the view loads, since viewDidLoad builds the screen from the mode and
 * limit they set. Each change of the text goes through showRemaining, which updates the counter
 * and the send button. Account checks answer later, so their callbacks hold the screen weakly.
 */
#include "Traffic/VTReportCommentViewController.h"

#include "Base/Text.h"
#include "Common/VTSystemVersion.h"
#include "Network/VTAccountVeloraManager.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "Traffic/VTTwitterManager.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {

// Lengths are counted in UTF-16 units, not bytes; the result is signed so that a text over the
// limit gives a negative remainder.
long units(const std::string& text) { return static_cast<long>(base::text::utf16Length(text)); }

}  // namespace

VTReportCommentViewController::VTReportCommentViewController() { setNibName(kNibName); }

void VTReportCommentViewController::setParamsOfTweet(const std::string& text) {
  tweetType_ = kTweet;
  optionMessage_ = text + kTweetTag;
  // The appended text uses up part of the budget in advance, so the counter shows only what the
  // user may still type.
  textSize_ = kPostBudget - units(optionMessage_);
}

void VTReportCommentViewController::setParamsOfReport(const std::string& comment, long size) {
  tweetType_ = kComment;
  comment_ = comment;
  // The given size is the room left beside the existing comment, so that comment's own length is
  // added back. With size 20 and a comment of 5 units the limit is 25: the counter starts at 20
  // and shows 17 once the text has 8 units.
  textSize_ = size + units(comment);
}

long VTReportCommentViewController::remaining() const {
  // Before the view is loaded the stored comment stands in for the typed text.
  return textSize_ - units(commentView_ ? commentView_->text() : comment_);
}

// ---- Life cycle ----------------------------------------------------------------

void VTReportCommentViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  bar_ = VTStyle::navigationBar(root->bounds().width(), "");
  root->addSubview(bar_);
  // This y is worked out again in viewDidLoad, and both places must agree. The text view ends 6
  // points above it: at 186 when y is 192.
  const double y = VTSystemVersion::isAbove("7") ? 192 : 172;
  commentView_ = std::make_shared<ui::TextView>(ui::Rect(4, 64, 312, y - 70));
  commentView_->setFont(VTFont::system(16));
  commentView_->setTextColor(VTColor::text());
  commentView_->setDelegate(this);
  root->addSubview(commentView_);
  // Added after the text view so that the placeholder lies over it.
  commentLabel_ = VTStyle::label(ui::Rect(12, 72, 296, 20), VTFont::system(16), ui::Color::white(0.7));
  commentLabel_->setText(kPlaceholder);
  root->addSubview(commentLabel_);
  statusLabel_ = VTStyle::multilineLabel(ui::Rect(9, y, 251, 18), VTFont::system(14), VTColor::text());
  root->addSubview(statusLabel_);
  numberLabel_ = VTStyle::label(ui::Rect(268, y + 22, 42, 14), VTFont::system(14), ui::Color::gray(),
                                ui::TextAlignment::Right);
  root->addSubview(numberLabel_);
  setView(root);
}

void VTReportCommentViewController::viewDidLoad() {
  isTwitterDetailView_ = false;
  ui::NavigationItem& item = bar_->topItem() ? *bar_->topItem() : navigationItem();
  // Also fills titleLabel2_, the second title line, which showUserName writes to once the account
  // is known.
  item.setTitleView(VTTrafficStyle::twoLineTitle(100, "Twitter", "", ui::Color::fromRGB255(204, 204, 204),
                                                 &titleLabel2_));
  auto weak = weakFactory_.weakPtr();
  item.setLeftBarButtonItem(ui::BarButtonItem::withTitle(
      "キャンセル", ui::BarButtonItemStyle::Bordered, base::bindWeak(weak, [this](ui::BarButtonItem&) { cancelButton(); })));
  sendButton_ = ui::BarButtonItem::withTitle(tweetType_ == kComment ? "完了" : "送信", ui::BarButtonItemStyle::Done,
                                             base::bindWeak(weak, [this](ui::BarButtonItem&) { sendButton(); }));
  item.setRightBarButtonItem(sendButton_);

  const double y = VTSystemVersion::isAbove("7") ? 192 : 172;
  if (tweetType_ == kComment) {
    statusLabel_->setHidden(true);
    // With the status text hidden, the counter moves up 22 points into its row.
    numberLabel_->setFrame(ui::Rect(268, y, 42, 14));
  } else {
    statusLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    statusLabel_->setText(optionMessage_);
    // The label is shrunk to the measured text so that the red border set below fits closely
    // around it.
    const ui::Size one = ui::textMetrics().sizeOfText(optionMessage_, VTFont::system(14), ui::Size(271, 20),
                                                      ui::LineBreakMode::CharWrap);
    statusLabel_->setFrame(ui::Rect(9, y, one.width, one.height));
  }
  commentView_->setText(comment_);
  commentLabel_->setHidden(!comment_.empty());
  // Has to follow both the creation of sendButton_ and the setting of the text, as it uses the
  // button and counts what the text view holds.
  showRemaining();
  border::setBorderColor(*statusLabel_, ui::Color::red());
  commentView_->becomeFirstResponder();
}

void VTReportCommentViewController::showRemaining() {
  numberLabel_->setText(std::to_string(remaining()));
  sendButton_->setEnabled(remaining() >= 0);
}

void VTReportCommentViewController::showUserName() {
  titleLabel2_->setText(userName_ ? "@" + *userName_ : "");
}

// Runs again when the account screen presented from here is dismissed, so the check is repeated
// with whatever the user chose there.
void VTReportCommentViewController::viewDidAppear(bool) {
  const bool commentWithReporter =
      tweetType_ == kComment && VTAccountVeloraManager::sharedManager().hasReporterName();
  auto weak = weakFactory_.weakPtr();
  // The device answers later; nothing waits for it here.
  VTTwitterManager::sharedManager().checkAccount(
      base::bindWeak(weak, [this, commentWithReporter](const VTTwitterManager::AccountCheck& check) {
        // The flag means the account screen was already opened once. If there is still no usable
        // account, the editor closes instead of opening that screen again.
        if (check.status() != VTTwitterManager::kUsable && isTwitterDetailView_) {
          VTToast::sharedManager().showToast(kLinkAccount, 1.0);
          close();
          return;
        }
        // A reporter name is enough for a comment, so this comes before the tests that close the
        // editor for lack of device accounts.
        if (commentWithReporter) {
          userName_ = VTAccountVeloraManager::sharedManager().reporterName();
          showUserName();
          return;
        }
        if (!check.granted || !check.hasAccounts) {
          VTToast::sharedManager().showToast(kEnableAccount, 1.0);
          close();
          return;
        }
        if (check.account) {
          acAccount_ = check.account;
          userName_ = check.account->username();
        } else if (!userName_) {
          openAccountScreen();
        }
        showUserName();
      }));
}

void VTReportCommentViewController::openAccountScreen() {
  isTwitterDetailView_ = true;
  auto storyboard = ui::Storyboard::storyboardWithName(VTSettingsStoryboard::kName);
  auto account = std::dynamic_pointer_cast<VTAccountDetailViewController>(
      storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kAccountDetail) : nullptr);
  // A missing storyboard, or a scene of another class, leaves this null and nothing is presented.
  if (!account) return;
  account->setIsModal(true);
  account->setTitle(VTAccountDetailViewController::kTitle);
  auto nav = std::make_shared<ui::NavigationController>(account);
  nav->setTitle(VTAccountDetailViewController::kTitle);
  presentViewController(nav, true);
}

// ---- Typing and sending ---------------------------------------------------------------

void VTReportCommentViewController::textViewDidChange(ui::TextView& textView) {
  const std::string text = textView.text();
  // A line break means the user is done: it is removed and the text is sent if it fits. Pasted
  // text counts as well, so "ab", a break and "cd" becomes "abcd" and goes to sendButton.
  if (text.find('\n') == std::string::npos && text.find('\r') == std::string::npos) {
    commentLabel_->setHidden(!text.empty());
    showRemaining();
    return;
  }
  std::string joined;
  // Going byte by byte cannot split a character, since in UTF-8 these two bytes never occur inside
  // a longer one.
  for (char c : text) {
    if (c != '\n' && c != '\r') joined += c;
  }
  textView.setText(joined);
  commentLabel_->setHidden(!joined.empty());
  showRemaining();
  if (remaining() >= 0) sendButton();
}

void VTReportCommentViewController::sendButton() {
  if (remaining() < 0) return;
  // A tweet waits for the alert's OK, which arrives in clickedButtonAtIndex; a comment is handed
  // over at once.
  if (tweetType_ == kTweet) {
    confirm_ = ui::AlertView::make("", kConfirm, this, "キャンセル", {"OK"});
    confirm_->show();
    return;
  }
  commentView_->resignFirstResponder();
  // The receiver is held weakly; if it is gone, the editor just closes.
  if (auto delegate = delegate_.lock()) delegate->vtReportCommentResponse(commentView_->text());
  close();
}

void VTReportCommentViewController::cancelButton() { close(); }

void VTReportCommentViewController::close() {
  commentView_->resignFirstResponder();
  dismissViewController(true);
}

void VTReportCommentViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex != alert.cancelButtonIndex()) tweet();
}

void VTReportCommentViewController::tweet() {
  // Put together before the account check, so edits made while the answer is pending do not change
  // what is posted.
  const std::string status = commentView_->text() + kSeparator + optionMessage_;
  auto weak = weakFactory_.weakPtr();
  VTTwitterManager::sharedManager().checkAccount(
      base::bindWeak(weak, [this, weak, status](const VTTwitterManager::AccountCheck& check) {
        if (check.account) {
          userName_ = check.account->username();
          // The editor stays open until the post is answered, then closes on success and failure
          // alike; only status 200 counts as success.
          VTTwitterManager::sharedManager().postStatus(check.account, status,
                                                       base::bindWeak(weak, [this](int httpStatus, const std::string&) {
                                                         VTToast::sharedManager().showToast(
                                                             httpStatus == 200 ? kTweeted : kTweetFailed, 1.0);
                                                         close();
                                                       }));
        }
        showUserName();
      }));
}
