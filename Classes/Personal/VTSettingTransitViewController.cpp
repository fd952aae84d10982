/*
 * Draws the route-search settings from one static list, in which each row names the stored code it
 * governs and, for a choice, the value it stands for. Cells read those codes through
 * VTMyDataManager and taps write them at once, so the controller holds no pending changes. Some
 * rows depend on other codes; isRowEnabled decides that both when a cell is drawn and before a tap
 * is accepted. The commuter section stands apart: it shows a summary of the pass and opens another
 * page.
 */
#include "Personal/VTSettingTransitViewController.h"

#include <array>
#include <cstdio>
#include <vector>

#include "Base/Text.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSettingTransitParameter.h"
#include "Personal/VTSettingCommuterViewController.h"
#include "Personal/VTSettingTransitHeaderView.h"
#include "Personal/VTSettingsStoryboard.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {

using P = VTSettingTransitParameter;

// One row: a switch of its own code ("1" on), or one value of its section's code.
struct Row {
  std::string text;
  // Null only in the commuter section's placeholder row. Drawing and selection both branch off for
  // that section before they use a code.
  const char* code;
  const char* value;  // null for a switch
};
// A section's position in the list is its table index, which the constants below and
// kCommuterSection rely on.
struct Section {
  const char* header;
  std::vector<Row> rows;
};

std::string routeCountText(int count) {
  // Room for any int: the longest, -2147483648, takes 11 characters, then come a space, three
  // UTF-8 bytes for 件 and the terminator, 16 in all.
  char text[16];
  std::snprintf(text, sizeof text, "%d 件", count);
  return text;
}

// Built on the first call and kept from then on, so pointers into it stay valid. Rows stand in
// display order, which need not be the order of their values: the walking speeds run 2, 0, 1, 4.
const std::vector<Section>& sections() {
  static const std::vector<Section> table = {
      {"経由駅で乗り換え", {{"乗り換える", P::kChangeAtVia, nullptr}}},
      {"表示順", {{"時間順", P::kSortOrder, "0"}, {"料金順", P::kSortOrder, "1"}, {"乗換回数順", P::kSortOrder, "2"}}},
      {"交通機関",
       {{"飛行機", P::kUseAir, nullptr},
        {"新幹線", P::kUseShinkansen, nullptr},
        {"有料特急", P::kUseExpress, nullptr},
        {"近距離での新幹線・有料特急を利用", P::kShortExpress, nullptr}}},
      {"歩く速さ",
       {{"せかせか", P::kWalkingSpeed, "2"},
        {"ふつう", P::kWalkingSpeed, "0"},
        {"ゆっくり", P::kWalkingSpeed, "1"},
        {"もっとゆっくり", P::kWalkingSpeed, "4"}}},
      {"航空会社",
       {{"指定無し", P::kAirline, "0"}, {"JAL", P::kAirline, "1"}, {"ANA", P::kAirline, "2"}, {"その他", P::kAirline, "4"}}},
      {"座席料金",
       {{"自由席優先", P::kSeatPreference, "0"},
        {"指定席優先", P::kSeatPreference, "1"},
        {"グリーン席優先", P::kSeatPreference, "2"}}},
      {"検索件数",
       {{routeCountText(3), P::kRouteCount, "3"},
        {routeCountText(5), P::kRouteCount, "5"},
        {routeCountText(10), P::kRouteCount, "10"}}},
      {"おまかせアドバイス", {{"表示する", P::kAdvice, nullptr}}},
      {"定期券", {{"", nullptr, nullptr}}},
  };
  return table;
}

// Positions in sections(). Moving a section or a row there without changing these would enable,
// grey out or reload the wrong rows.
constexpr int kAirSection = 2;
constexpr int kAirRow = 0;
constexpr int kShortExpressRow = 3;
constexpr int kAirlineSection = 4;

// Returns null for a section or row outside the list; callers then leave the cell without text or
// ignore the tap.
const Row* rowAt(ui::IndexPath indexPath) {
  const auto& table = sections();
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(table.size())) return nullptr;
  const auto& rows = table[static_cast<std::size_t>(indexPath.section)].rows;
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(indexPath.row)];
}

// An empty optional means the code was never stored, which differs from a stored "0": the cell
// code fills in a default only in the first case.
std::optional<std::string> stored(const char* code) {
  return VTMyDataManager::sharedManager().stringForTransitParameterKey(code);
}

// The integer of a stored text (its leading decimal integer; 0 when absent).
long long storedInteger(const char* code) {
  auto text = stored(code);
  return text ? base::leadingInteger(*text) : 0;
}

}  // namespace

void VTSettingTransitViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void VTSettingTransitViewController::viewDidLoad() {
  VTSettingsStyle::styleTable(*tableView_, VTSettingsStyle::listBackground());
  auto background = std::make_shared<ui::View>();
  background->setAlpha(0);
  tableView_->setBackgroundView(background);
}

void VTSettingTransitViewController::viewDidAppear(bool) {
  // The commuter-pass row may have changed on the commuter page.
  if (navigationController()) tableView_->reloadData();
}

std::pair<std::string, std::string> VTSettingTransitViewController::commuterRowTexts() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const base::Value commuter = data.getCommuter();
  if (commuter.empty()) return {"登録されていません", ""};
  // The label holds name, code, name, code ...: the names are the even items.
  std::string stations;
  const auto items = base::text::split(commuter["label"].text(), ',');
  // For "A,1,B,2" this takes items 0 and 2 and builds "A → B"; the arrow is added only once there
  // is text before it.
  for (std::size_t i = 0; i < items.size(); i += 2) {
    if (!stations.empty()) stations += " → ";
    stations += items[i];
  }
  return {stations, data.isCommuterSetting() ? "定期券を併用する" : "定期券を併用しない"};
}

int VTSettingTransitViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(sections().size());
}

int VTSettingTransitViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || section >= static_cast<int>(sections().size())) return 0;
  return static_cast<int>(sections()[static_cast<std::size_t>(section)].rows.size());
}

double VTSettingTransitViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  // The extra 14 points in the first section make room for the lower label of its "Header0" view.
  return section == 0 ? 41 : 27;
}

// The commuter row is taller because it has two lines of text. Elsewhere a lone row gets 46, and a
// group has edge rows of 43 and inner rows of 44, so four rows measure 43, 44, 44 and 43.
double VTSettingTransitViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
  if (indexPath.section == kCommuterSection) return 54;
  const int rows = tableViewNumberOfRowsInSection(tableView, indexPath.section);
  if (rows == 1) return 46;
  return indexPath.row == 0 || indexPath.row == rows - 1 ? 43 : 44;
}

std::shared_ptr<ui::View> VTSettingTransitViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                          int section) {
  // The label's offset is fixed when the header is built, so the first section needs an identifier
  // of its own. With a shared one, a header with the lower label could be reused further down.
  const char* identifier =
      section == 0 ? VTSettingTransitHeaderView::kFirstIdentifier : VTSettingTransitHeaderView::kIdentifier;
  auto header = std::dynamic_pointer_cast<VTSettingTransitHeaderView>(
      tableView.dequeueReusableHeaderFooterViewWithIdentifier(identifier));
  if (!header) header = std::make_shared<VTSettingTransitHeaderView>(identifier);
  if (section >= 0 && section < static_cast<int>(sections().size())) {
    header->label().setText(sections()[static_cast<std::size_t>(section)].header);
  }
  return header;
}

bool VTSettingTransitViewController::isRowEnabled(ui::IndexPath indexPath) {
  if (indexPath.section == kAirSection && indexPath.row == kShortExpressRow) {
    // Either kind of train is enough to enable the short-distance row; it is off only when both
    // codes read as 0.
    return storedInteger(P::kUseShinkansen) != 0 || storedInteger(P::kUseExpress) != 0;
  }
  if (indexPath.section == kAirlineSection) {
    // A missing code counts as no planes here. Drawing the plane row stores that code's default,
    // if it has one, and from then on the airlines follow the stored value.
    auto air = stored(P::kUseAir);
    return air && *air != "0";
  }
  return true;
}

std::shared_ptr<ui::TableViewCell> VTSettingTransitViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const bool commuterRow = indexPath.section == kCommuterSection;
  // The two kinds of row need different cell styles, and a style is fixed at creation, so they
  // must not share a reuse identifier.
  const char* identifier = commuterRow ? "SettingCellValue1" : "SettingCell";
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(
        commuterRow ? ui::TableViewCellStyle::Subtitle : ui::TableViewCellStyle::Default, identifier);
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->textLabel().setHighlightedTextColor(ui::Color::white());
    // The Default style has no detail label, hence the test for null.
    if (ui::Label* detail = cell->detailTextLabel()) detail->setHighlightedTextColor(ui::Color::white());
    cell->imageView().setImage(nullptr);
  }
  // Resets what an earlier use may have left on the cell: a check mark, the smaller font, grey
  // text or blocked taps.
  cell->setAccessoryView(nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->textLabel().setFont(VTFont::bold(17));
  cell->textLabel().setTextColor(VTColor::text());
  cell->setUserInteractionEnabled(true);

  // Has to return before the row lookup below, because this section's entry has no code to read.
  if (commuterRow) {
    auto [text, detail] = commuterRowTexts();
    cell->textLabel().setText(text);
    cell->detailTextLabel()->setBackgroundColor(ui::Color::clear());
    cell->detailTextLabel()->setText(detail);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }

  const Row* row = rowAt(indexPath);
  if (!row) return cell;
  cell->textLabel().setText(row->text);
  // A code that was never stored takes its default now; the order is not
  // stored, its absence standing for "0".
  std::optional<std::string> value = stored(row->code);
  if (!value) {
    value = P::defaultValue(row->code);
    // The string_view makes this compare the characters of the codes and not their addresses.
    if (value && std::string_view(row->code) != P::kSortOrder) {
      VTMyDataManager::sharedManager().setTransitParameterString(*value, row->code);
    }
  }
  // A choice is checked when its number equals the stored one: with "1" stored for the order, 料金順
  // is marked and its two neighbours are not. A switch is checked only by the exact text "1".
  const bool checked = row->value ? value && base::leadingInteger(*value) == base::leadingInteger(row->value)
                                  : value && *value == "1";
  const bool enabled = isRowEnabled(indexPath);
  if (indexPath.section == kAirSection && indexPath.row == kShortExpressRow) {
    cell->textLabel().setFont(VTFont::system(14));
  }
  // Only the airlines turn grey when disabled; the short-distance row keeps its colour but loses
  // its mark and its taps.
  if (indexPath.section == kAirlineSection && !enabled) cell->textLabel().setTextColor(ui::Color::lightGray());
  cell->setUserInteractionEnabled(enabled);
  // A disabled row hides its mark, while its stored value stays as it was and shows again once the
  // row is enabled.
  if (enabled && checked) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  return cell;
}

std::optional<ui::IndexPath> VTSettingTransitViewController::tableViewWillSelectRowAtIndexPath(ui::TableView&,
                                                                                              ui::IndexPath indexPath) {
  // An empty result refuses the selection, so a disabled row never gets as far as writing its
  // code.
  if (!isRowEnabled(indexPath)) return std::nullopt;
  return indexPath;
}

void VTSettingTransitViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
  if (indexPath.section == kCommuterSection) {
    openCommuterSetting();
    return;
  }
  const Row* row = rowAt(indexPath);
  if (!row) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // The rows of a choice share one code, so writing this row's value also unmarks the others. A
  // switch is flipped by its number: "1" becomes "0", and "0" or a missing code becomes "1".
  if (row->value) {
    data.setTransitParameterString(row->value, row->code);
  } else {
    data.setTransitParameterString(storedInteger(row->code) != 0 ? "0" : "1", row->code);
  }
  // Planes switch the airline rows on and off at once.
  if (indexPath.section == kAirSection && indexPath.row == kAirRow) {
    tableView.reloadSections({kAirlineSection}, ui::TableViewRowAnimation::Automatic);
  }
  // The whole section is reloaded because a tap can change other rows in it: the mark leaves the
  // previous choice, and the short-distance row follows the two train switches above it.
  tableView.reloadSections({indexPath.section}, ui::TableViewRowAnimation::Automatic);
}

// In a navigation stack with a storyboard the commuter page is pushed, and the method ends there
// even if the storyboard has no such page. Otherwise the page comes from its nib and is handed to
// the host to present.
void VTSettingTransitViewController::openCommuterSetting() {
  if (navigationController() && storyboard()) {
    if (auto page = storyboard()->instantiateViewControllerWithIdentifier(VTSettingsStoryboard::kCommuterSetting)) {
      navigationController()->pushViewController(page, true);
    }
    return;
  }
  // With neither a stack nor a host there is nowhere to show the page, so the tap has no effect.
  if (!topViewController_) return;
  auto page = ui::Nib::instantiateViewController<VTSettingCommuterViewController>(
      VTSettingCommuterViewController::kNibName);
  if (!page) return;
  topViewController_->presentOverSetting(page);
}
