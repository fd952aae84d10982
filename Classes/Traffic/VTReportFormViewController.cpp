/*
 * Collects the parts of a report and keeps the text built from them up to date. setStationName,
 * setStatus and vtReportCommentResponse only store values; viewWillAppear turns them into the
 * texts, the table and the state of the send button, so it runs again after each step screen.
 * Sending goes from sendTweet through the confirmation alert to clickedButtonAtIndex, and the
 * reply ends in endTweet, illegalTweet or failedTweet. twitterState_, set by checkAccount, decides
 * the reporter name, the picture and the social post.
 */
#include "Traffic/VTReportFormViewController.h"

#include "Model/VTTrafficLineRow.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTNetworkManager.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Traffic/VTReportCommentViewController.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportMessageText.h"
#include "Traffic/VTReportPostRequest.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTReportSelectStatusViewController.h"
#include "Traffic/VTReportStatusList.h"
#include "Traffic/VTSocialAccountReply.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "Traffic/VTTwitterManager.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {

// Rows of section 0, used as index path rows, so their order is the order on screen. Section 1
// holds the single sharing row and has no entry here.
enum Row { kDirectionRow = 0, kCongestionRow = 1, kOperationRow = 2, kReporterRow = 3 };
constexpr double kCommentAreaHeight = 160;

}  // namespace

// Must be called before the form appears, since the texts are built from these fields in
// viewWillAppear. The hash tag depends on the line id alone and is worked out once here.
void VTReportFormViewController::setStationName(const std::string& station, const base::Value& entry, bool modal) {
  VTTrafficLineRow row(entry);
  station_ = station;
  line_ = row.line();
  direction_ = row.direction();
  lineId_ = row.lineId();
  hashTag_ = VTReportMessageText::tail(lineId_);
  isModalView_ = modal;
}

// The number is an index into the status list of that type. Any type other than the congestion key
// counts as the operation status. viewDidLoad sets both numbers to their defaults, so a choice
// lasts only if it is made after the view has loaded.
void VTReportFormViewController::setStatus(const std::string& type, int number) {
  if (type == VTCongestionStatusList::kPlistKey) {
    congestionNum_ = number;
  } else {
    trafficNum_ = number;
  }
}

// Only stores the text; the text view, and with it commentText(), takes it over in the next
// viewWillAppear.
void VTReportFormViewController::vtReportCommentResponse(const std::string& text) { commentString_ = text; }

// Index 0 stands for "nothing chosen" and gives an empty string, so that such a status adds no
// wording of its own to the texts. Other indexes give the list entry's text.
std::string VTReportFormViewController::statusValue(const char* type, int index) const {
  return index == 0 ? std::string() : statusDict_[type][static_cast<std::size_t>(index)].text();
}

std::string VTReportFormViewController::commentText() const { return tweetTextView_ ? tweetTextView_->text() : ""; }

// Uses addValue_ as last built, so setAdditionalText must have run since the station or a status
// changed. The comment is read live from the text view.
std::string VTReportFormViewController::message() const {
  return VTReportMessageText::text(addValue_, commentText(), hashTag_);
}

// Unlike message(), this is put together without hashTag_ and uses addValueTweet_ in place of
// addValue_.
std::string VTReportFormViewController::socialText() const {
  return VTReportMessageText::socialText(commentText(), addValueTweet_);
}

// ---- Life cycle ----------------------------------------------------------------

void VTReportFormViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  statusTableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Plain);
  statusTableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  statusTableView_->setDataSource(this);
  statusTableView_->setDelegate(this);
  root->addSubview(statusTableView_);

  // The comment, under the rows: a tap opens the comment editor.
  auto area = VTStyle::view(ui::Rect(0, 0, 320, kCommentAreaHeight), ui::Color::clear());
  auto caption = VTStyle::label(ui::Rect(12, 8, 296, 18), VTFont::bold(13), ui::Color::darkGray());
  caption->setText("コメント");
  area->addSubview(caption);
  auto backing = std::make_shared<ui::ImageView>(ui::Rect(11, 30, 298, 115));
  backing->setImage(ui::Image::imageNamed("oth_a_12")->stretchableImage(6, 6));
  area->addSubview(backing);
  tweetTextView_ = std::make_shared<ui::TextView>(ui::Rect(11, 30, 298, 115));
  tweetTextView_->setBackgroundColor(ui::Color::clear());
  tweetTextView_->setTextColor(VTColor::text());
  tweetTextView_->setFont(VTFont::system(14));
  border::setCornerRadius(*tweetTextView_, 4);
  tweetTextView_->setReturnKeyType(ui::ReturnKeyType::Done);
  // The text view only displays the comment; editing happens in the composer, which openComposer
  // presents.
  tweetTextView_->setEditable(false);
  tweetTextView_->setDelegate(this);
  area->addSubview(tweetTextView_);
  placeholder_ = VTStyle::label(ui::Rect(18, 38, 280, 18), VTFont::system(14), ui::Color::white(0.7));
  placeholder_->setText(kCommentPlaceholder);
  area->addSubview(placeholder_);
  // Lies exactly over the text view and is added after it, so it is on top and takes the taps.
  // Keep the two frames equal, or part of the box stops opening the composer this way.
  auto open = std::make_shared<ui::Button>(ui::Rect(11, 30, 298, 115));
  open->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { openComposer(); }),
                  ui::ControlEventTouchUpInside);
  area->addSubview(open);
  statusTableView_->setTableFooterView(area);
  setView(root);
}

void VTReportFormViewController::viewDidLoad() {
  setTitle(kTitle);
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  statusTableView_->setBackgroundView(std::make_shared<ui::View>(statusTableView_->bounds()));
  statusTableView_->setBackgroundColor(ui::Color::clear());
  statusTableView_->setBounces(true);
  statusTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  statusTableView_->setSeparatorInset(ui::EdgeInsets());
  // Defaults are indexes into the status lists. Neither is 0, so a fresh form already counts as
  // having a status chosen and can be sent without a visit to the status screens.
  congestionNum_ = 2;
  trafficNum_ = 1;
  // Has to be loaded before the first viewWillAppear, where setAdditionalText and the cells look
  // up status texts in it.
  statusDict_ = VTReportStatusList::bundleLists();
  twitterState_ = kNotSharing;
}

// The order matters. The send button is made first because setTwitterTextNum, reached through
// setAdditionalText, sets its enabled state and gives up without one. The comment goes into the
// text view before that too, as the length check reads it from there. The account check comes
// last; its callback reloads the table again.
void VTReportFormViewController::viewWillAppear(bool) {
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
      "送信", ui::BarButtonItemStyle::Done,
      base::bindWeak(weakFactory_.weakPtr(), [this](ui::BarButtonItem&) { sendTweet(); })));
  tweetTextView_->setText(commentString_.value_or(""));
  placeholder_->setHidden(!tweetTextView_->text().empty());
  setAdditionalText();
  statusTableView_->reloadData();
  checkAccount();
}

// Rebuilds both texts from the current station, line, direction and statuses, then checks the
// length again, since a longer status text leaves less room for the comment.
void VTReportFormViewController::setAdditionalText() {
  const std::string congestion = statusValue(VTCongestionStatusList::kPlistKey, congestionNum_);
  const std::string operation = statusValue(VTOperationStatusList::kPlistKey, trafficNum_);
  addValue_ = VTReportMessageText::head(line_, direction_, station_, congestion, operation);
  addValueTweet_ = VTReportMessageText::socialMiddle(line_, direction_, station_, congestion, operation);
  setTwitterTextNum();
}

// Sending needs at least one status and a text that fits. With congestionNum_ 0 and trafficNum_ 0
// the button is off whatever the comment; with 0 and 1 it depends on the length alone.
void VTReportFormViewController::setTwitterTextNum() {
  auto send = navigationItem().rightBarButtonItem();
  if (!send) return;
  const bool chosen = congestionNum_ != 0 || trafficNum_ != 0;
  send->setEnabled(chosen && VTReportMessageText::fits(addValue_, commentText(), hashTag_));
}

// Sets the sharing state from the account check and, when sharing, asks for the profile picture in
// a second call. Both callbacks are bound to the weak pointer because they use this and may come
// after the form has closed.
void VTReportFormViewController::checkAccount() {
  auto weak = weakFactory_.weakPtr();
  VTTwitterManager::sharedManager().checkAccount(base::bindWeak(weak, [this, weak](const VTTwitterManager::AccountCheck& check) {
    if (!check.granted) {
      twitterState_ = kNotSharing;
    } else if (!check.hasAccounts) {
      // Within this class kNoAccount acts like kNotSharing, as the decisions here test only for
      // kSharing; twitterState() still tells the two apart.
      twitterState_ = kNoAccount;
    } else if (check.account) {
      twitterState_ = kSharing;
      userName_ = check.account->username();
    } else {
      twitterState_ = kNotSharing;
    }
    // The sharing and reporter rows depend on the state and name just set, so they are redrawn
    // before the picture is asked for.
    statusTableView_->reloadData();
    if (twitterState_ != kSharing) return;
    VTTwitterManager::sharedManager().verifyCredentials(
        check.account, base::bindWeak(weak, [this](int status, const std::string& body) {
          // Without an address in the reply, profileImageUrl_ stays as it was. It starts out
          // unset, and a report sent then carries no picture.
          if (auto url = VTSocialAccountReply::profileImageUrl(status, body)) profileImageUrl_ = std::move(*url);
        }));
  }));
}

// ---- Table -------------------------------------------------------------------------

int VTReportFormViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? 4 : 1;
}

// The direction row holds three labels, the last ending at 62 + 18 = 80, so 90 leaves a margin of
// 10 below it.
double VTReportFormViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == 0 && indexPath.row == kDirectionRow ? 90 : 48;
}

std::shared_ptr<ui::View> VTReportFormViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? nullptr : VTStyle::view(ui::Rect(0, 0, 320, 10), ui::Color::clear());
}

// Two kinds of cell are reused under separate identifiers: the three-line direction cell, and a
// title and value cell shared by the other rows of both sections.
std::shared_ptr<ui::TableViewCell> VTReportFormViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == 0 && indexPath.row == kDirectionRow) {
    auto cell = table.dequeueReusableCellWithIdentifier("Direction");
    if (!cell) {
      cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "Direction");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      // The tags let a reused cell find its labels again, as they are created only once per cell.
      // They must match the viewWithTag calls below, which dereference the result unchecked.
      const struct {
        int tag;
        ui::Rect frame;
        ui::Font font;
      } labels[] = {{1, ui::Rect(16, 12, 288, 24), VTFont::bold(18)},
                    {2, ui::Rect(16, 40, 288, 18), VTFont::system(14)},
                    {3, ui::Rect(16, 62, 288, 18), VTFont::system(14)}};
      for (const auto& l : labels) {
        auto label = VTStyle::label(l.frame, l.font, VTColor::text());
        label->setTag(l.tag);
        cell->contentView().addSubview(label);
      }
    }
    dynamic_cast<ui::Label&>(*cell->contentView().viewWithTag(1)).setText(station_);
    dynamic_cast<ui::Label&>(*cell->contentView().viewWithTag(2)).setText(line_);
    dynamic_cast<ui::Label&>(*cell->contentView().viewWithTag(3)).setText(direction_);
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Value1, "Cell");
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->textLabel().setTextColor(VTColor::text());
    cell->detailTextLabel()->setBackgroundColor(ui::Color::clear());
    cell->detailTextLabel()->setFont(VTFont::bold(16));
  }
  // Selection style, accessory and detail colour are set on every pass because the reporter row
  // changes them, and its cell may come back for another row.
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  ui::Label& detail = *cell->detailTextLabel();
  detail.setTextColor(VTColor::text());
  if (indexPath.section == 1) {
    cell->textLabel().setText("Twitterで共有");
    detail.setText(twitterState_ == kSharing ? "オン" : "オフ");
  } else if (indexPath.row == kCongestionRow) {
    cell->textLabel().setText("混雑状況");
    // Reads the list directly and not through statusValue, so index 0 shows the list's own entry
    // for it where the report text gets an empty string.
    detail.setText(statusDict_[VTCongestionStatusList::kPlistKey][static_cast<std::size_t>(congestionNum_)].text());
  } else if (indexPath.row == kOperationRow) {
    cell->textLabel().setText("運行状況");
    detail.setText(statusDict_[VTOperationStatusList::kPlistKey][static_cast<std::size_t>(trafficNum_)].text());
  } else {
    // Shown only: the stored name follows the account when the report is sent.
    cell->textLabel().setText("リポーター名");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    if (twitterState_ == kSharing) {
      detail.setText(userName_);
    } else {
      detail.setText(kGuest);
      detail.setTextColor(ui::Color::darkGray());
    }
  }
  cell->setNeedsLayout();
  return cell;
}

// Stops the direction and reporter rows from being selected. The section is tested first because
// the sharing row is row 0 of section 1 and would otherwise be taken for kDirectionRow.
std::optional<ui::IndexPath> VTReportFormViewController::tableViewWillSelectRowAtIndexPath(ui::TableView&,
                                                                                          ui::IndexPath indexPath) {
  if (indexPath.section == 0 && (indexPath.row == kDirectionRow || indexPath.row == kReporterRow)) return std::nullopt;
  return indexPath;
}

void VTReportFormViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section == 1) {
    auto storyboard = ui::Storyboard::storyboardWithName(VTSettingsStoryboard::kName);
    auto account = std::dynamic_pointer_cast<VTAccountDetailViewController>(
        storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kAccountDetail) : nullptr);
    if (!account || !navigationController()) return;
    account->setTitle(VTAccountDetailViewController::kTitle);
    navigationController()->pushViewController(account, true);
  } else if (indexPath.row == kCongestionRow) {
    // The sender must be a std::string: prepareForSegue casts the std::any to exactly that type,
    // and a plain const char* would not match.
    performSegueWithIdentifier(VTTrafficStoryboard::kToSelectStatusSegue, std::string(VTCongestionStatusList::kPlistKey));
  } else if (indexPath.row == kOperationRow) {
    performSegueWithIdentifier(VTTrafficStoryboard::kToSelectStatusSegue, std::string(VTOperationStatusList::kPlistKey));
  }
}

// The pointer forms of any_cast and dynamic_cast give null on a mismatch, so a segue with another
// sender or destination passes through untouched. The status screen receives the list's key and
// the index chosen now.
void VTReportFormViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  const auto* type = std::any_cast<std::string>(&sender);
  auto* step = dynamic_cast<VTReportSelectStatusViewController*>(segue.destinationViewController());
  if (!type || !step) return;
  step->setStatusType(*type, *type == VTCongestionStatusList::kPlistKey ? congestionNum_ : trafficNum_);
}

// ---- The comment -------------------------------------------------------------------

bool VTReportFormViewController::textViewShouldBeginEditing(ui::TextView&) {
  openComposer();
  return false;
}

// The size handed over is the room still left, not the whole budget: with a budget of 100 and a
// comment of 30 it is 70. The length is cast to a signed type so that an overlong comment gives a
// negative number. The new text comes back through vtReportCommentResponse.
void VTReportFormViewController::openComposer() {
  auto composer = std::make_shared<VTReportCommentViewController>();
  const long size = VTReportMessageText::commentBudget(addValue_, hashTag_) -
                    static_cast<long>(VTReportMessageText::length(commentText()));
  composer->setParamsOfReport(commentString_.value_or(""), size);
  composer->setDelegate(std::dynamic_pointer_cast<VTReportCommentDelegate>(shared_from_this()));
  presentViewController(composer, true);
}

// ---- Sending -----------------------------------------------------------------------

void VTReportFormViewController::sendTweet() {
  confirm_ = ui::AlertView::make("", kConfirm, this, "キャンセル", {"OK"});
  confirm_->show();
}

// Runs the send once the alert is confirmed. isSending_ blocks a second report while one is under
// way; only illegalTweet clears it, as the other outcomes close the form.
void VTReportFormViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex() || isSending_) return;
  isSending_ = true;
  // Has to come before the name is read below, because it brings the stored name in line with the
  // account being shared to.
  resolveReporterName();
  VTAccountVeloraManager& account = VTAccountVeloraManager::sharedManager();
  std::optional<std::string> reporter;
  if (account.hasReporterName()) reporter = account.reporterName();
  const std::optional<std::string> picture = twitterState_ == kSharing ? profileImageUrl_ : std::nullopt;
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTReportPostRequest::request(
      message(), reporter, picture, std::dynamic_pointer_cast<VTReportFormViewController>(shared_from_this())));
  manager->requestStart();
}

// Sharing with a known user name stores that name; otherwise a stored name is removed. Both
// branches return early when nothing would change, so updateAccountInfo runs only after a real
// change: stored "a" and sharing as "b" updates, stored "b" does not.
void VTReportFormViewController::resolveReporterName() {
  VTAccountVeloraManager& account = VTAccountVeloraManager::sharedManager();
  if (twitterState_ == kSharing && !userName_.empty()) {
    if (account.hasReporterName() && account.reporterName() == userName_) return;
    account.setReporterName(userName_);
  } else {
    if (!account.hasReporterName()) return;
    account.clearReporterName();
  }
  account.updateAccountInfo();
}

void VTReportFormViewController::httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>&) {
  switch (VTReportPostRequest::read(body)) {
    case VTReportPostRequest::Outcome::Accepted:
      postToSocialService();
      endTweet();
      break;
    case VTReportPostRequest::Outcome::Refused:
      illegalTweet();
      break;
    case VTReportPostRequest::Outcome::Failed:
      failedTweet();
      break;
  }
}

void VTReportFormViewController::httpResponseError(const base::http::Error&,
                                                   const std::shared_ptr<VTNetworkRequestQueue>&) {
  failedTweet();
}

void VTReportFormViewController::postToSocialService() {
  // Only a report the gateway accepted goes out; the post's answer is not
  // awaited (the flow closes now).
  if (twitterState_ != kSharing) return;
  // Copied into the callback, which uses nothing of the form and so needs no weak pointer: the
  // post can still go out after the form has closed. The account is asked for afresh, and without
  // one nothing is posted.
  const std::string text = socialText();
  VTTwitterManager::sharedManager().checkAccount([text](const VTTwitterManager::AccountCheck& check) {
    if (check.account) VTTwitterManager::sharedManager().postStatus(check.account, text, nullptr);
  });
}

void VTReportFormViewController::endTweet() {
  VTToast::sharedManager().showToast(kDone, 1.0);
  closeReportFormView();
}

void VTReportFormViewController::failedTweet() {
  VTToast::sharedManager().showToast(kFailed, 1.0);
  closeReportFormView();
}

// Leaves the form open with its contents and clears isSending_, without which the next
// confirmation would be ignored. The message stays for 5 seconds as it is longer than the others.
void VTReportFormViewController::illegalTweet() {
  isSending_ = false;
  VTToast::sharedManager().showToast(kRefused, 5.0);
}

// Returns to the screen from which the flow was started. A modal form, or one without a navigation
// controller, is simply dismissed.
void VTReportFormViewController::closeReportFormView() {
  ui::NavigationController* nav = navigationController();
  if (isModalView_ || !nav) {
    dismissViewController(true);
    return;
  }
  const auto stack = nav->viewControllers();
  std::size_t steps = 0;
  for (const auto& vc : stack) {
    if (dynamic_cast<VTReportDirectionViewController*>(vc.get()) ||
        dynamic_cast<VTReportSelectStationViewController*>(vc.get())) {
      ++steps;
    }
  }
  // Skips the form and the step screens counted above, which are taken to lie directly beneath it.
  // For a stack of list, detail, direction, form: steps is 1, fromTop 3, and index 4 - 3 = 1 is
  // the detail.
  const std::size_t fromTop = steps + 2;  // the form is the first from the top
  // With no screen below the steps, as in direction, form (fromTop 3, size 2), the unsigned
  // subtraction below would wrap, so the flow goes to the root instead.
  if (fromTop > stack.size()) {
    nav->popToRootViewController(true);
    return;
  }
  nav->popToViewController(stack[stack.size() - fromTop].get(), true);
}
