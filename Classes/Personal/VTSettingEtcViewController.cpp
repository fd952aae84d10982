/*
 * Draws four sections of settings: the first row opens the transfer-alarm list, and the rest are
 * on/off switches. Drawing and tapping both look a row up through switchAt, which keeps its text,
 * its check mark and its effect in one table entry. The controller holds no copy of the settings;
 * each entry asks VTMyDataManager when it is drawn or tapped, so a reloaded row shows what is
 * stored.
 */
#include "Personal/VTSettingEtcViewController.h"

#include "Model/VTMyDataManager.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {

// The transfer-alarm list is the first screen of this storyboard.
constexpr const char* kTransitAlarmStoryboard = "VTTransitAlarmView";

// Indexed by section, so its length has to match the four sections the controller reports and the
// bound in tableViewViewForHeaderInSection.
constexpr const char* kHeaders[] = {"アラーム設定", "駅・バス停入力", "途中駅表示", "乗換結果表示"};

// A display switch: its row text, and whether its check mark shows now. The
// keyboard row offers to show the keyboard while the store keeps whether
// not to, so its mark stands for the negated switch.
struct Switch {
  const char* text;
  // These are plain function pointers, so the lambdas in the table cannot capture anything and
  // reach the settings through the shared manager.
  bool (*isChecked)();
  void (*toggle)();
};

// Gives null for the alarm row and for any path without a switch, which callers take as nothing to
// draw or toggle. The table is static, so the returned pointers stay valid.
const Switch* switchAt(ui::IndexPath indexPath) {
  static const Switch switches[] = {
      {"起動時にキーボードを表示する",
       [] { return !VTMyDataManager::sharedManager().isInputStationWithNotKeyboard(); },
       [] {
         VTMyDataManager& d = VTMyDataManager::sharedManager();
         // Flips the stored negative: from false, with the mark showing, a tap stores true and the
         // mark goes.
         d.setInputStationWithNotKeyboard(!d.isInputStationWithNotKeyboard());
       }},
      {"端末の傾きロックを無視する", [] { return VTMyDataManager::sharedManager().isIgnoreOrientationLock(); },
       [] {
         VTMyDataManager& d = VTMyDataManager::sharedManager();
         d.setIgnoreOrientationLock(!d.isIgnoreOrientationLock());
       }},
      {"タイムビューを自動で開く", [] { return VTMyDataManager::sharedManager().isShowTimeViewFirst(); },
       [] {
         VTMyDataManager& d = VTMyDataManager::sharedManager();
         d.setShowTimeViewFirst(!d.isShowTimeViewFirst());
       }},
      {"乗換や区間の所要時間を表示する", [] { return VTMyDataManager::sharedManager().isShowChangeAndSectionTime(); },
       [] {
         VTMyDataManager& d = VTMyDataManager::sharedManager();
         d.setShowChangeAndSectionTime(!d.isShowChangeAndSectionTime());
       }},
  };
  // Sections 1 and 2 hold one switch each, section 3 the last two.
  if ((indexPath.section == 1 || indexPath.section == 2) && indexPath.row == 0) return &switches[indexPath.section - 1];
  // Sections 1 and 2 took entries 0 and 1 above; here rows 0 and 1 take entries 2 and 3. A new
  // switch has to keep this arithmetic in step with the order of the table.
  if (indexPath.section == 3 && (indexPath.row == 0 || indexPath.row == 1)) return &switches[2 + indexPath.row];
  return nullptr;
}

}  // namespace

void VTSettingEtcViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  // The table is the controller's view itself, with no root view around it.
  setView(tableView_);
}

void VTSettingEtcViewController::viewDidLoad() {
  // As in UIKit, the back item names the button shown on the screen pushed over this one, here the
  // alarm list.
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::formBackground());
}

void VTSettingEtcViewController::viewDidAppear(bool) {
  // The alarm row stays selected while its screen is open; this fades the highlight out on return.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

std::shared_ptr<ui::View> VTSettingEtcViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  // Guards the kHeaders lookup below against an index outside 0 to 3.
  if (section < 0 || section > 3) return nullptr;
  return VTSettingsStyle::headerView(section == 0 ? 14 : 0, ui::Color::gray(), kHeaders[section]);
}

std::shared_ptr<ui::TableViewCell> VTSettingEtcViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    VTSettingsStyle::styleCell(*cell, VTFont::bold(17));
  }
  // The arrow is the starting state for every row, and switch rows replace it below with a mark or
  // with None. Setting None explicitly matters, or a switch that is off would show the arrow.
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->textLabel().setFont(VTFont::bold(17));
  cell->textLabel().setTextColor(VTColor::text());
  cell->setUserInteractionEnabled(true);
  if (indexPath.section == 0) {
    cell->textLabel().setText("乗換アラーム");
  } else if (const Switch* s = switchAt(indexPath)) {
    cell->textLabel().setText(s->text);
    cell->setAccessoryType(s->isChecked() ? ui::TableViewCellAccessoryType::Checkmark
                                          : ui::TableViewCellAccessoryType::None);
  }
  return cell;
}

void VTSettingEtcViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    auto storyboard = ui::Storyboard::storyboardWithName(kTransitAlarmStoryboard);
    auto alarms = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
    // Without a storyboard, a first screen or a navigation stack, the tap does nothing.
    if (alarms && navigationController()) navigationController()->pushViewController(alarms, true);
    return;
  }
  if (const Switch* s = switchAt(indexPath)) {
    s->toggle();
    // Reloading just this row asks for its cell again, and that reads the value toggled a line
    // earlier.
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
  }
}
