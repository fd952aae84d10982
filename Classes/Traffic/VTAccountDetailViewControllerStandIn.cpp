/*
 * Lists the device's Twitter accounts in a plain table and lets the user choose one, while
 * VTTwitterManager holds the choice. viewDidLoad reads the current choice and asks the account
 * store for access; the accounts arrive later on the main loop, and a reload then replaces the
 * single hint row. The row count, the cells and the tap handler each test whether accounts_ is
 * empty, and these tests must stay in step.
 */
#include "Traffic/VTAccountDetailViewControllerStandIn.h"

#include "Base/RunLoop.h"
#include "Traffic/VTTrafficStyle.h"
#include "Traffic/VTTwitterManager.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

void VTAccountDetailViewControllerStandIn::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  tableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setBackgroundColor(VTTrafficStyle::stepBackground());
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
}

void VTAccountDetailViewControllerStandIn::viewDidLoad() {
  setTitle(kTitle);
  auto weak = weakFactory_.weakPtr();
  if (isModalView_) {
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        "閉じる", ui::BarButtonItemStyle::Bordered,
        base::bindWeak(weak, [this](ui::BarButtonItem&) { dismissViewController(true); })));
  }
  VTTwitterManager& twitter = VTTwitterManager::sharedManager();
  // No choice is held as an empty string, the same form the tap handler passes on to clear one.
  settingUserID_ = twitter.identiferForTwitterAccount().value_or("");
  auto store = std::make_shared<svc::AccountStore>();
  auto type = store->accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  base::RunLoop& loop = base::RunLoop::main();
  loop.beginBackgroundWork();
  // The callback keeps the store alive until the answer is handled, but holds the screen only
  // weakly, since it may be gone by then. The result is posted before endBackgroundWork, so the
  // main loop has it queued before the work counts as finished.
  store->requestAccessToAccountsWithType(type, [&loop, weak, store, type](bool, const auto&) {
    loop.post([weak, store, type] {
      if (auto* self = weak.get()) {
        self->accounts_ = store->accountsWithAccountType(type);
        self->tableView_->reloadData();
      }
    });
    loop.endBackgroundWork();
  });
}

int VTAccountDetailViewControllerStandIn::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return accounts_.empty() ? 1 : static_cast<int>(accounts_.size());
}

std::shared_ptr<ui::TableViewCell> VTAccountDetailViewControllerStandIn::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Value1, "Cell");
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->textLabel().setTextColor(VTColor::text());
  // Both branches set text, font and accessory, because a reused cell would otherwise keep the
  // checkmark or font of its former row.
  if (accounts_.empty()) {
    cell->textLabel().setText(kNoAccount);
    cell->textLabel().setFont(VTFont::bold(13));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    return cell;
  }
  const auto& account = accounts_[static_cast<std::size_t>(indexPath.row)];
  cell->textLabel().setText("@" + account->username());
  cell->textLabel().setFont(VTFont::bold(17));
  cell->setAccessoryType(account->identifier() == settingUserID_ ? ui::TableViewCellAccessoryType::Checkmark
                                                                 : ui::TableViewCellAccessoryType::None);
  return cell;
}

void VTAccountDetailViewControllerStandIn::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                           ui::IndexPath indexPath) {
  // The hint row can be tapped too, and accounts_ has no element for it.
  if (accounts_.empty()) return;
  VTTwitterManager& twitter = VTTwitterManager::sharedManager();
  const std::string& id = accounts_[static_cast<std::size_t>(indexPath.row)]->identifier();
  twitter.setTwitterAccount(id == settingUserID_ ? std::string() : id);
  // Read back from the manager, so the checkmark follows what it holds rather than what was
  // tapped.
  settingUserID_ = twitter.identiferForTwitterAccount().value_or("");
  table.reloadData();
}
