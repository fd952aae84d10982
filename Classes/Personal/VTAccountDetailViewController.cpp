/*
 * Lists the device's Twitter accounts and stores the one tapped. viewDidLoad() reads the stored
 * identifier and then asks the account store; the answer fills accountAry_ on the main loop and
 * stopLoading() reloads the table. Cells compare each account with settingUserID_ to place the
 * checkmark, and a tap writes the choice through VTMyDataManager, reads it back and reloads.
 */
#include "Personal/VTAccountDetailViewController.h"

#include "Base/RunLoop.h"
#include "Model/VTMyDataManager.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/AlertView.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

void VTAccountDetailViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void VTAccountDetailViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
  tableView_->setContentInset(ui::EdgeInsets(0, 0, 0, 0));
  readSetting();
  getTwitterAccount();
  // The flag is read only here, so setIsModal() must be called before the view loads; a later call
  // adds no button.
  if (isModalView_) {
    navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  }
}

void VTAccountDetailViewController::readSetting() {
  // No stored choice becomes "", the same value a cleared choice has, so the rest of the screen
  // handles one case.
  settingUserID_ = VTMyDataManager::sharedManager().identiferForTwitterAccount().value_or("");
}

void VTAccountDetailViewController::getTwitterAccount() {
  // The store is a member because it has to outlast this method: the posted task still asks it for
  // the accounts.
  accountStore_ = std::make_unique<svc::AccountStore>();
  svc::AccountTypeRef type = accountStore_->accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);

  loadingView_ = VTStyle::view(view()->bounds(), ui::Color::black().withAlpha(0.5));
  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  indicator_->setCenter(loadingView_->bounds().center());
  indicator_->startAnimating();
  loadingView_->addSubview(indicator_);
  // Added after the table is in place, so the cover lies over it until stopLoading() takes it
  // away.
  view()->addSubview(loadingView_);
  loadingFlg_ = true;

  // The store answers on a thread of its own; the answer is handed to the main loop.
  base::RunLoop::main().beginBackgroundWork();
  // The handler captures a weak pointer, so a pending answer does not keep the screen alive, and
  // it leaves the screen's members to the posted task.
  accountStore_->requestAccessToAccountsWithType(
      type, [weak = weakFactory_.weakPtr(), type](bool granted, const std::optional<svc::Error>&) {
        base::post(weak, [weak, type, granted] {
          VTAccountDetailViewController* screen = weak.get();
          if (granted) {
            // The list is replaced only when access is granted; a refusal leaves it as it was,
            // empty on first load.
            screen->accountAry_ = screen->accountStore_->accountsWithAccountType(type);
          } else {
            ui::AlertView::make("エラー", "Twitterアカウントへのアクセスが許可されていません。", nullptr, "OK")->show();
          }
          // Reached on both outcomes, so a refusal also removes the cover and brings up the hint
          // row.
          screen->stopLoading();
        });
        // Balances beginBackgroundWork() whether access was granted or not, and only after the
        // task has been posted.
        base::RunLoop::main().endBackgroundWork();
      });
}

void VTAccountDetailViewController::stopLoading() {
  loadingFlg_ = false;
  // The null checks allow a call with no loading under way, but the reload below still needs the
  // table from loadView().
  if (indicator_) indicator_->stopAnimating();
  if (loadingView_) loadingView_->removeFromSuperview();
  loadingView_.reset();
  indicator_.reset();
  tableView_->reloadData();
}

void VTAccountDetailViewController::pushCloseButton() { dismissViewController(true); }

int VTAccountDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (section != 0) return 0;
  // An empty list still gets one row, for the sign-in hint: 0 accounts give 1 row, 3 accounts give
  // 3.
  return std::max<int>(1, static_cast<int>(accountAry_.size()));
}

std::shared_ptr<ui::View> VTAccountDetailViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 14));
  if (section == 0) {
    header->addSubview(VTStyle::label(ui::Rect(20, 14, 280, 20), VTFont::bold(16), VTColor::text()));
  } else {
    // Section 1 has no rows; it is there so that its header can carry this instruction.
    auto note = VTStyle::multilineLabel(ui::Rect(30, 0, 260, 50), VTFont::system(12), VTColor::text());
    note->setText("リポート・到着時刻をツイートで、このアカウントを使用する場合は、ユーザ名をタップしてチェックを入れてください。");
    header->addSubview(note);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> VTAccountDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Value1, "Cell");
    cell->setClipsToBounds(false);
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // From here on everything is set on each call, because a reused cell may last have been the hint
  // row, with its 13-point font and no accessory.
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setUserInteractionEnabled(true);
  ui::Label& text = cell->textLabel();
  text.setTextColor(VTColor::text());
  text.setFont(VTFont::bold(17));
  text.setHighlightedTextColor(ui::Color::white());
  // The hint row must return before accountAry_ is indexed below. It also turns selection off for
  // the whole table, which is why account rows turn it on again.
  if (accountAry_.empty()) {
    text.setText(kNoAccountText);
    text.setFont(VTFont::bold(13));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    tableView.setAllowsSelection(false);
    return cell;
  }
  const svc::AccountRef& account = accountAry_[static_cast<std::size_t>(indexPath.row)];
  text.setText("@" + account->username());
  cell->setAccessoryType(account->identifier() == settingUserID_ ? ui::TableViewCellAccessoryType::Checkmark
                                                                 : ui::TableViewCellAccessoryType::None);
  tableView.setAllowsSelection(true);
  return cell;
}

void VTAccountDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Also rejects the hint row: with no accounts the size is 0, so row 0 fails the test.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(accountAry_.size())) return;
  const std::string& identifier = accountAry_[static_cast<std::size_t>(indexPath.row)]->identifier();
  // A tap toggles: with account A stored, tapping A stores "" and tapping B stores B's identifier.
  VTMyDataManager::sharedManager().setTwitterAccount(identifier == settingUserID_ ? std::string() : identifier);
  readSetting();
  tableView.reloadData();
}
