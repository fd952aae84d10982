/*
 * Runs the feedback form, which offers two ways out: an inquiry mail and a report sent to the
 * gateway. Both pass through an alert whose tag tells clickedButtonAtIndex() which action to take.
 * A report raises the dimming cover, goes through the shared network manager with this form as
 * delegate, and ends in finishSending(), which shows a toast and lowers the cover. The table's
 * texts and heights come from one fixed list, while the message field sits in the last section's
 * footer.
 */
#include "Personal/VTFeedbackViewController.h"

#include <cstdio>

#include "Base/SystemInfo.h"
#include "BuildSettings.h"
#include "Common/Hardware.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Network/VTNetworkRequestQueue.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTSettingsStyle.h"
#include "Reminder/VTMailToManager.h"
#include "UI/Controls.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

// Height and texts of a row are kept together because the height is fixed by hand, not measured: a
// longer text needs a larger height.
struct FormRow {
  double height;
  std::string text;
  std::string detail;  // "" for none
};

const FormRow& rowAt(ui::IndexPath indexPath) {
  // Built once, on the first call, so the references returned stay valid and a row costs nothing
  // to look up again.
  static const FormRow rows[] = {
      {110,
       "・アプリのバージョンが最新かご確認ください。すでに修正されている場合もあります。\n"
       "・アプリが不安定な場合は、端末の再起動をお試しください。",
       ""},
      {50, "メールでのお問い合わせ", "※返信が必要な場合はこちらからご連絡ください。"},
      {230,
       "【営業時間】\n月～金\n(土日祝祭日・年末年始・弊社休日を除く)\n10:00～19:00\n\n通常、1～2営業日で回答いたします。\n"
       "ただし内容により、回答に日数を要する場合があります。\n",
       std::string("※重要※\n迷惑メールフィルターでブロックされ、回答メールをお届けできないケースが増えています。\n") +
           build::kSupportMailDomain + " ドメインからのメールを受信できるように、あらかじめ設定をお願いします。"},
      {100, "iOSアプリへのご要望やお気づきの不具合などがありましたら、こちらからお知らせください。",
       "※ここからの報告には返信はできません。"},
  };
  // Flattens sections to list positions: section 0 gives 0, section 1 gives 1 for row 0 and 2 for
  // row 1, section 2 gives 3. In section 1 the row must be 0 or 1.
  const int index = indexPath.section == 0 ? 0 : indexPath.section == 1 ? 1 + indexPath.row : 3;
  return rows[index];
}

// One test decides the bold font, the arrow, the highlight and the reaction to a tap, so these
// cannot disagree about which row opens the mail.
bool isMailRow(ui::IndexPath indexPath) { return indexPath.section == 1 && indexPath.row == 0; }

}  // namespace

void VTFeedbackViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(VTSettingsStyle::formBackground());
  const double width = root->bounds().width();
  const double top = 20 + ui::NavigationBar::kHeight;

  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, width, root->bounds().height() - top),
                                               ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);

  navigationBar_ = VTStyle::navigationBar(width, "報告");
  ui::NavigationItem& item = *navigationBar_->topItem();
  item.setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  sendButton_ = ui::BarButtonItem::withTitle("送信", ui::BarButtonItemStyle::Done,
                                             [this](ui::BarButtonItem&) { pushSendButton(); });
  // Disabled at first because the message is empty; textViewDidChange() enables it.
  sendButton_->setEnabled(false);
  item.setRightBarButtonItem(sendButton_);
  root->addSubview(navigationBar_);
  setView(root);
}

void VTFeedbackViewController::viewDidLoad() {
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::formBackground());

  // Created here but put on screen by the footer of section 2. The member keeps the field, and the
  // text typed so far, independent of any one footer view.
  messageField_ = std::make_shared<ui::TextView>(ui::Rect(8, 10, 304, 100));
  messageField_->layer().setCornerRadius(4);
  messageField_->setClipsToBounds(true);
  messageField_->layer().setBorderWidth(1);
  messageField_->layer().setBorderColor(ui::Color::gray());
  messageField_->setContentInset(ui::EdgeInsets(0, 0, 0, 0));
  messageField_->setFont(VTFont::system(14));
  messageField_->setDelegate(this);

  // Above everything, the bar included, so nothing can be tapped while a report is on its way.
  loadingView_ = VTStyle::view(view()->bounds(), ui::Color::black().withAlpha(0.7));
  loadingView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  // The cover starts transparent and deaf to touches, so the form under it stays usable until
  // showLoadingView(true). Its indicator spins all along, hidden by the cover's alpha.
  loadingView_->setAlpha(0);
  loadingView_->setUserInteractionEnabled(false);
  auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  indicator->setFrame(ui::Rect(0, 0, 44, 44));
  indicator->setCenter(loadingView_->bounds().center());
  // The flexible margins keep the indicator centred when the cover's height follows the screen.
  indicator->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
  indicator->startAnimating();
  loadingView_->addSubview(indicator);
  view()->addSubview(loadingView_);
}

void VTFeedbackViewController::viewWillAppear(bool) {
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

std::optional<std::string> VTFeedbackViewController::tableViewTitleForHeaderInSection(ui::TableView&, int section) {
  static const char* titles[] = {"送信するまえに...", "お問い合わせ（返信が必要な方）", "報告（返信が不要な方）"};
  // Keeps the index inside the three titles; the header view turns a missing title into "".
  if (section < 0 || section > 2) return std::nullopt;
  return titles[section];
}

double VTFeedbackViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return rowAt(indexPath).height;
}

std::shared_ptr<ui::View> VTFeedbackViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                    int section) {
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 33));
  auto label = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, 23));
  label->setBackgroundColor(ui::Color::white(0.667, 0.8));
  label->setTextColor(ui::Color::white());
  label->setFont(VTFont::bold(14));
  label->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  label->setText(tableViewTitleForHeaderInSection(tableView, section).value_or(""));
  header->addSubview(label);
  return header;
}

std::shared_ptr<ui::View> VTFeedbackViewController::tableViewViewForFooterInSection(ui::TableView&, int section) {
  if (section != 2) return std::make_shared<ui::View>(ui::Rect(0, 0, 320, 10));
  // The field's frame starts at 10 and is 100 high, which leaves 10 free at the bottom of these
  // 120 points.
  auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 120));
  footer->addSubview(messageField_);
  return footer;
}

std::shared_ptr<ui::TableViewCell> VTFeedbackViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  char identifier[32];
  // Each position has an identifier of its own, such as "Cell 1-0", so a reused cell already holds
  // the right text and style and is returned unchanged. Rows whose content could change would
  // break this.
  std::snprintf(identifier, sizeof identifier, "Cell %d-%d", indexPath.section, indexPath.row);
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (cell) return cell;

  const FormRow& row = rowAt(indexPath);
  cell = std::make_shared<VTTableViewCell>(
      indexPath.section == 0 ? ui::TableViewCellStyle::Default : ui::TableViewCellStyle::Subtitle, identifier);
  cell->setBackgroundView(VTStyle::view(ui::Rect(), ui::Color::white()));
  cell->setSelectedBackgroundView(VTStyle::view(ui::Rect(), ui::Color::fromRGB255(0, 120, 255)));
  ui::Label& text = cell->textLabel();
  text.setTextColor(ui::Color::black());
  text.setHighlightedTextColor(ui::Color::white());
  text.setBackgroundColor(ui::Color::clear());
  text.setNumberOfLines(0);
  text.setLineBreakMode(ui::LineBreakMode::WordWrap);
  text.setFont(isMailRow(indexPath) ? VTFont::bold(16) : VTFont::system(15));
  text.setText(row.text);
  // Section 0 uses the Default style, which has no detail label; the check skips its settings
  // there.
  if (ui::Label* detail = cell->detailTextLabel()) {
    detail->setTextColor(ui::Color::red());
    detail->setBackgroundColor(ui::Color::clear());
    detail->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // The note in section 2 is set larger and held to three lines, while 0 lets the others take as
    // many lines as they need.
    detail->setFont(VTFont::system(indexPath.section == 2 ? 14 : 10));
    detail->setNumberOfLines(indexPath.section == 2 ? 3 : 0);
    detail->setText(row.detail);
  }
  if (isMailRow(indexPath)) {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  } else {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  return cell;
}

void VTFeedbackViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (isMailRow(indexPath)) {
    auto alert = ui::AlertView::make(
        "", std::string("回答メールを受け取れるよう、必ず") + build::kSupportMailDomain + "ドメインの受信許可をお願いします。",
        this, "キャンセル", {"メールを作成"});
    // The mail is not composed yet: the tag leads the confirming button to makeMail().
    alert->setTag(kMailAlert);
    alert->show();
  }
  // Runs for every row, so the mail row does not stay highlighted behind its alert.
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void VTFeedbackViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Only a drag by the user puts the keyboard away, not the scroll to the text view.
  if (&scrollView == tableView_.get() && scrollView.isDragging() && messageField_) {
    messageField_->resignFirstResponder();
  }
}

void VTFeedbackViewController::textViewDidBeginEditing(ui::TextView&) {
  // The offset is a constant, not derived from the field's position, so changed row heights in
  // rowAt() may call for another value.
  tableView_->setContentOffset(ui::Point(0, kEditingOffset), true);
}

void VTFeedbackViewController::textViewDidChange(ui::TextView& textView) {
  // Only an empty text disables the button; a single space is enough to enable it.
  sendButton_->setEnabled(!textView.text().empty());
}

void VTFeedbackViewController::pushSendButton() {
  // Puts the keyboard away before the alert asks for confirmation; the text stays in the field,
  // where sendAction() reads it.
  messageField_->resignFirstResponder();
  auto alert = ui::AlertView::make(
      "", "ここからの報告には返信はできません。返信が必要な場合はメールでお問い合わせください。", this, "キャンセル",
      {"送信"});
  alert->setTag(kSendAlert);
  alert->show();
}

void VTFeedbackViewController::pushCloseButton() {
  showLoadingView(false);
  dismissViewController(true);
}

void VTFeedbackViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Cancelling either alert leaves the form and its text as they were.
  if (buttonIndex == alert.cancelButtonIndex()) return;
  if (alert.tag() == kMailAlert) makeMail();
  if (alert.tag() == kSendAlert) sendAction();
}

std::string VTFeedbackViewController::mailBody() const {
  std::string body = "【機種名】\n" + Hardware::platform() + "\n\n";
  body += "【iOSバージョン】\n" + base::system::version() + "\n\n";
  body += "【Appバージョン】\n" + base::system::bundleVersion() + "\n\n";
  body += "【お問い合わせ内容】\n（例：途中駅の表示方法がわからない）\n";
  // The context is added only when there is one. It is escaped here because mail text gets no
  // further encoding, whereas the report passes it on raw for the request frame to encode.
  if (pkey_) body += "\n\n\n【お問い合わせ情報】\n" + VTFeedbackRequest::escapedContext(*pkey_);
  return body;
}

void VTFeedbackViewController::makeMail() {
  const std::vector<std::string> toAddress = {build::kSupportMailAddress};
  VTMailToManager::sharedManager().sendMailTo(*this, VTFeedbackRequest::mailSubject(function_), mailBody(), &toAddress);
}

void VTFeedbackViewController::sendAction() {
  base::Value params = VTFeedbackRequest::parameters(messageField_->text(), pkey_, function_);
  showLoadingView(true);
  // The request holds this shared pointer, so the form outlives its own closing until the answer
  // arrives. shared_from_this() requires that the form is already owned by a shared pointer.
  auto self = std::dynamic_pointer_cast<VTNetworkManagerDelegate>(shared_from_this());
  auto request = VTAuthApiRequestQueue::getPostRequestQueueWithDictionary(params, self, VTFeedbackRequest::kIdentifier);
  // The request is only appended when another one is under way, since requestStart() then does
  // nothing; the cover, already up, stays for that wait too.
  VTNetworkManager::sharedManager().setHttpRequestQueue(request).requestStart();
}

void VTFeedbackViewController::showLoadingView(bool show) {
  // The request keeps the form alive until its answer, and the form keeps its views.
  std::weak_ptr<ui::View> dimming = loadingView_;
  ui::View::animate(kFadeDuration, [view = loadingView_.get(), show] { view->setAlpha(show ? 1 : 0); },
                    [dimming, show](bool) {
                      // The completion runs after the fade, when the form may be gone, so it goes
                      // through the weak pointer. Touches are switched here, apart from the alpha:
                      // true makes the cover absorb them, false lets them through.
                      if (auto view = dimming.lock()) view->setUserInteractionEnabled(show);
                    });
}

// The common end of success, refusal and network failure; whether the form also closes is left to
// the caller.
void VTFeedbackViewController::finishSending(const char* toast) {
  VTToast::sharedManager().showToast(toast, 1);
  showLoadingView(false);
}

void VTFeedbackViewController::httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // An answer under another name is ignored and leaves the cover as it is.
  if (request->identifier != VTFeedbackRequest::kIdentifier) return;
  // An empty body counts as a failure without being parsed. Only an accepted report closes the
  // form; after a refusal it stays open with its text, ready to be sent again.
  if (!body.empty() && VTFeedbackRequest::isAccepted(body)) {
    dismissViewController(true);
    finishSending("報告を送信しました。");
    return;
  }
  finishSending("送信に失敗しました");
}

void VTFeedbackViewController::httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>&) {
  // No identifier is compared here, so a failure of any request with this form as delegate ends
  // the sending state. The form stays open and keeps the message.
  finishSending("通信に失敗しました。");
  messageField_->resignFirstResponder();
}
