/*
 * Shows the settings menu as a fixed table of three sections and opens a screen for the tapped
 * row. Row counts and texts come from two constant tables, and selection is dispatched on a number
 * made from section and row, so the three must change together. Screens are pushed from the
 * storyboard, reached by segue, presented from nibs or handed to the browser. Each appearance
 * redraws the rows, stores the resume value and requests an ad for a banner that is created once.
 * The unread mark of the notices is read from the shared account manager, and opening the notices
 * clears it.
 */
#include "Personal/VTSettingsTopViewController.h"

#include "BuildSettings.h"
#include "Common/VTResumeKey.h"
#include "Network/VTAccountVeloraManager.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsStyle.h"
#include "Personal/VTTroubleReportViewController.h"
#include "Personal/VTWebPage.h"
#include "Services/URLOpener.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"
#include "UI/TabBar.h"
#include "View/VTAppShell.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {

// Each count must equal the number of texts in the same row of kRowTexts; the slots left over
// there are null and must not be reached.
constexpr int kRowCounts[] = {1, 3, 5};
constexpr const char* kRowTexts[3][5] = {
    {"アカウント設定"},
    {"検索条件", "その他の設定", "操作ガイド"},
    {"お知らせ", "FAQ（よくある質問と回答）", "報告（ご要望・不具合）", "ご利用サポート", "このアプリについて"},
};

bool isNoticesRow(ui::IndexPath indexPath) { return indexPath.section == 2 && indexPath.row == 0; }

}  // namespace

VTSettingsTopViewController::VTSettingsTopViewController() { setTitle("設定"); }

void VTSettingsTopViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(VTSettingsStyle::listBackground());
  tableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
}

void VTSettingsTopViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
}

// The row that opened a screen is still selected on return, so its highlight fades out as the menu
// comes back.
void VTSettingsTopViewController::viewWillAppear(bool) {
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

void VTSettingsTopViewController::viewDidAppear(bool) {
  // The notices' mark may have changed since the menu was last shown.
  tableView_->reloadData();
  VTResumeKey::write(VTResumeKey::kSettingTop);
  // makeBanner runs on the first appearance only, because it shrinks the table and a second call
  // would shrink it again. The ad request below is repeated on every appearance.
  if (!adView_) makeBanner();
  adView_->loadAdvertising(shared_from_this());
}

void VTSettingsTopViewController::makeBanner() {
  // The banner takes the strip above the list, invisible until an ad arrives.
  const ui::Rect table = tableView_->frame();
  adView_ = std::make_shared<VTDfpAdView>();
  // The slot is placed at the table's old top edge, so this must come before the table is moved
  // down.
  adView_->setAdUnitId(build::kAdUnitConfig1st, ui::Rect(0, table.minY(), 320, kBannerHeight));
  adView_->setAutoresizesSubviews(true);
  adView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  // Alpha 0 hides the banner but the strip stays reserved, so the list does not jump when
  // adViewDidLoad fades it in or adViewDidStoped fades it out.
  adView_->setAlpha(0);
  // The top moves down by the banner height and the bottom stays at the view's edge: a table at y
  // 0 in a view 480 high becomes y 50, height 430.
  tableView_->setFrame(
      ui::Rect(table.minX(), table.minY() + kBannerHeight, table.width(), view()->bounds().height() - table.minY() - kBannerHeight));
  view()->addSubview(adView_);
}

void VTSettingsTopViewController::adViewDidLoad(VTDfpAdView& view) { view.fadeInBanner(); }

void VTSettingsTopViewController::adViewDidStoped(VTDfpAdView& view) { view.fadeOutBanner(); }

void VTSettingsTopViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any&) {
  // The cast gives null for any other destination, so only the route-search settings are retitled.
  if (auto* page = dynamic_cast<VTSettingTransitViewController*>(segue.destinationViewController())) {
    page->setTitle("乗換案内");
  }
}

int VTSettingsTopViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  // A section outside 0 to 2 has no rows, which keeps the index inside kRowCounts.
  return section >= 0 && section < 3 ? kRowCounts[section] : 0;
}

double VTSettingsTopViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? 14 : 2;
}

double VTSettingsTopViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section == 0) return 46;
  // The first and last rows of a section are one point lower than those between: section 1, with
  // three rows, gets 43, 44, 43.
  const bool edge = indexPath.row == 0 || indexPath.row == kRowCounts[indexPath.section] - 1;
  return edge ? 43 : 44;
}

std::shared_ptr<ui::TableViewCell> VTSettingsTopViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const bool notices = isNoticesRow(indexPath);
  // The notices row has its own reuse identifier because its cell style differs; with a shared
  // one, a reused cell could lack the detail label or show it on the wrong row.
  const char* identifier = notices ? "Cell2" : "Cell";
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(notices ? ui::TableViewCellStyle::Value1 : ui::TableViewCellStyle::Default,
                                             identifier);
    VTSettingsStyle::styleCell(*cell, VTFont::bold(16));
  }
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  // Set on every pass, as a dequeued cell still carries the state of the row it showed before.
  cell->textLabel().setAlpha(1);
  cell->textLabel().setText(kRowTexts[indexPath.section][indexPath.row]);
  // Only the Value1 style has a detail label here, so this block runs for the notices row alone.
  // The text is written in both cases, so a reused cell loses its mark once the message is read.
  if (ui::Label* detail = cell->detailTextLabel()) {
    detail->setFont(VTFont::bold(12));
    detail->setTextColor(ui::Color::lightGray());
    detail->setBackgroundColor(ui::Color::clear());
    detail->setText(VTAccountVeloraManager::sharedManager().isMessageRead() ? "" : kNewMark);
  }
  return cell;
}

void VTSettingsTopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Section times ten plus row gives each row its own number: section 2, row 3 is 23. This stays
  // unique while a section has at most ten rows.
  switch (indexPath.section * 10 + indexPath.row) {
    case 0:
      pushScene(VTSettingsStoryboard::kAccountTop, "アカウント設定");
      break;
    case 10:
      // The title of this screen is set in prepareForSegue, not here as with pushScene.
      performSegueWithIdentifier(VTSettingsStoryboard::kToSettingSegue);
      break;
    case 11:
      pushScene(VTSettingsStoryboard::kEtcSetting, "その他の設定");
      break;
    case 12:
      pushScene(VTSettingsStoryboard::kGuide, "操作ガイド");
      break;
    case 20:
      openInformation();
      break;
    case 21:
      if (auto faq = ui::Nib::instantiateViewController(VTTroubleReportViewController::kNibName)) {
        presentViewController(faq, true);
      }
      break;
    case 22:
      if (auto form = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName)) {
        // The form is told its function before it is presented, so the value is in place when its
        // view comes up.
        form->setFunction(VTFeedbackRequest::kOther);
        presentViewController(form, true);
      }
      break;
    case 23:
      svc::URLOpener::sharedManager().openURL(VTWebPage::supportURL());
      // The browser opens beside the app here, so the row would stay lit.
      tableView.deselectRowAtIndexPath(indexPath, true);
      break;
    case 24:
      pushScene(VTSettingsStoryboard::kAbout, "このアプリについて");
      break;
    default:
      break;
  }
}

void VTSettingsTopViewController::pushScene(const char* sceneId, const char* title) {
  // Without a storyboard or a navigation stack the tap does nothing; the same holds for an id that
  // yields no screen.
  if (!storyboard() || !navigationController()) return;
  auto screen = storyboard()->instantiateViewControllerWithIdentifier(sceneId);
  if (!screen) return;
  screen->setTitle(title);
  navigationController()->pushViewController(screen, true);
}

void VTSettingsTopViewController::openInformation() {
  // The message counts as read from the tap on, even if one of the checks below stops the push.
  // The row's mark goes when viewDidAppear reloads the table.
  VTAccountVeloraManager::sharedManager().setIsMessageRead(true);
  if (!storyboard() || !navigationController()) return;
  auto screen = storyboard()->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kInformation);
  if (VTAppShell* shell = VTAppShell::current()) {
    // An empty optional removes the badge from the tab item at index 4. This comes before the
    // check of the screen, so the badge goes together with the read state.
    if (ui::TabBarItem* item = shell->tabItem(4)) item->setBadgeValue(std::nullopt);
  }
  if (!screen) return;
  screen->setTitle("お知らせ");
  navigationController()->pushViewController(screen, true);
}
