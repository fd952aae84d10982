/*
 * Shows the stored commuter pass as a grouped table of two sections: the stations, or one row
 * saying there are none, and below them the switch for using the pass. Each appearance copies the
 * pass from VTMyDataManager into commuter_ and aryCommuterSt_, and the table callbacks draw from
 * those copies; the switch itself is read from the manager as its cell is built. Deleting and
 * switching write to the manager first and reload the table afterwards. loadView has to run before
 * the other view callbacks, since it makes the table and the delete button they use.
 */
#include "Personal/VTSettingCommuterViewController.h"

#include "Base/Text.h"
#include "Model/VTMyDataManager.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {

// Finds the caption again in a reused cell, where no pointer to it is kept.
constexpr int kCaptionTag = 1;

// Shared by both footers. The insets are the caller's, because the hint footer has to leave room
// on its left for an icon.
std::shared_ptr<VTLabel> footerLabel(const ui::Rect& frame, const ui::EdgeInsets& insets, const std::string& text) {
  auto label = std::make_shared<VTLabel>(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setNumberOfLines(10);
  label->setFont(VTFont::system(12));
  label->setTextColor(ui::Color::darkGray());
  label->setContentEdgeInsets(insets);
  label->setText(text);
  return label;
}

}  // namespace

VTSettingCommuterViewController::VTSettingCommuterViewController(bool hasOwnBar) : hasOwnBar_(hasOwnBar) {
  setTitle(kTitle);
}

void VTSettingCommuterViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(VTSettingsStyle::listBackground());
  // With its own bar the table starts below the bar and 20 points above it; in a stack it starts
  // at 0. The same amount comes off the height, so the table still ends at the root's bottom edge.
  const double top = hasOwnBar_ ? 20 + ui::NavigationBar::kHeight : 0;
  tableView_ = std::make_shared<ui::TableView>(
      ui::Rect(0, top, root->bounds().width(), root->bounds().height() - top), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);

  // Made before the branch because both layouts use the same button. Later code enables and
  // disables it through btnDelete_ without knowing which bar holds it.
  btnDelete_ = ui::BarButtonItem::withTitle("削除", ui::BarButtonItemStyle::Bordered,
                                            [this](ui::BarButtonItem&) { btnDelDown(); });
  if (hasOwnBar_) {
    navigationBar_ = VTStyle::navigationBar(root->bounds().width(), kTitle);
    ui::NavigationItem& item = *navigationBar_->topItem();
    item.setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
    item.setRightBarButtonItem(btnDelete_);
    root->addSubview(navigationBar_);
  } else {
    navigationItem().setRightBarButtonItem(btnDelete_);
  }
  setView(root);
}

void VTSettingCommuterViewController::viewDidLoad() {
  tableView_->setBackgroundColor(VTSettingsStyle::listBackground());
  // A fully transparent view takes the background slot, so that the colour set on the table itself
  // is what shows.
  auto background = std::make_shared<ui::View>();
  background->setAlpha(0);
  tableView_->setBackgroundView(background);
  btnDelete_->setTintColor(ui::Color::red());
}

// Reading here and not once at load picks up a pass that changed while the page was away. It has
// to come before the reload, because the row count and texts come from the list it fills.
void VTSettingCommuterViewController::viewWillAppear(bool) {
  readCommuter();
  tableView_->reloadData();
}

// An empty dictionary means that no pass is registered, so the label is looked up only after that
// test.
void VTSettingCommuterViewController::readCommuter() {
  commuter_ = VTMyDataManager::sharedManager().getCommuter();
  btnDelete_->setEnabled(hasPass());
  if (!hasPass()) return;
  // The label holds name, code, name, code ...: the names are the even items.
  aryCommuterSt_.clear();
  const auto items = base::text::split(commuter_["label"].text(), ',');
  // "A,1,B,2" splits into four items; indexes 0 and 2 are taken, which gives A and B.
  for (std::size_t i = 0; i < items.size(); i += 2) aryCommuterSt_.push_back(items[i]);
}

// Reads the pass back after removing it, so that hasPass() follows what the store now holds. With
// the names cleared, the reload brings section 0 down to its single notice row and its hint
// footer.
void VTSettingCommuterViewController::btnDelDown() {
  VTMyDataManager::sharedManager().removeCommuter();
  commuter_ = VTMyDataManager::sharedManager().getCommuter();
  aryCommuterSt_.clear();
  btnDelete_->setEnabled(false);
  tableView_->reloadData();
  ui::AlertView::make("定期券情報", "経路情報を削除しました。", nullptr, "OK")->show();
}

void VTSettingCommuterViewController::pushCloseButton() { dismissViewController(true); }

int VTSettingCommuterViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  // An empty list still counts one row, which the cell code fills with the notice that no route is
  // registered.
  if (section == 0) return std::max<int>(1, static_cast<int>(aryCommuterSt_.size()));
  return 1;
}

// Has to agree with tableViewViewForFooterInSection: section 0 gets 50 points exactly when that
// method returns the hint, and 0 when it returns null.
double VTSettingCommuterViewController::tableViewHeightForFooterInSection(ui::TableView&, int section) {
  if (section == 1) return 90;
  return aryCommuterSt_.empty() ? 50 : 0;
}

double VTSettingCommuterViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
  if (indexPath.section == 1) return 46;
  const int rows = tableViewNumberOfRowsInSection(tableView, 0);
  // The first and last rows are a point shorter than the inner ones: three stations give 43, 44
  // and 43. A lone row is both first and last and gets 43.
  return indexPath.row == 0 || indexPath.row == rows - 1 ? 43 : 44;
}

std::shared_ptr<ui::View> VTSettingCommuterViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                           int section) {
  if (section != 0) return std::make_shared<ui::View>();
  return VTSettingsStyle::headerView(14, VTColor::text().withAlpha(0.4), "定期区間");
}

std::shared_ptr<ui::View> VTSettingCommuterViewController::tableViewViewForFooterInSection(ui::TableView&,
                                                                                           int section) {
  if (section == 1) {
    return footerLabel(ui::Rect(0, 0, 320, 90), ui::EdgeInsets(10, 12, 0, 12),
                       " 「定期券を併用する」設定にすると、乗換案内で定期区間を考慮した金額が案内されるようになります。\n"
                       " また、検索条件の表示順を「料金順」にすると、定期ルート優先に変わるので、普段使うルートが案内"
                       "されやすくなります。");
  }
  if (!aryCommuterSt_.empty()) return nullptr;
  // The left inset of 44, against 12 in the other footer, moves the text aside for the icon.
  // Center mode draws that image at its own size inside its 44 x 44 frame.
  auto hint = footerLabel(ui::Rect(0, 0, 320, 50), ui::EdgeInsets(10, 44, 0, 12),
                          "定期券を登録するには、乗換案内の結果で定期券アイコンをタップし登録してください。");
  auto icon = VTStyle::imageView(ui::Rect(3, 6, 44, 44), "ico_a_45.png");
  icon->setContentMode(ui::ContentMode::Center);
  hint->addSubview(icon);
  return hint;
}

std::shared_ptr<ui::TableViewCell> VTSettingCommuterViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.section == 1) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("CheckUse");
    if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, "CheckUse");
    cell->textLabel().setFont(VTFont::system(12));
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->textLabel().setText("定期券を併用する");
    // The mark needs both a pass and the stored setting, so a setting that is on without a pass
    // shows no mark.
    const bool on = hasPass() && VTMyDataManager::sharedManager().isCommuterSetting();
    cell->setSelectionStyle(hasPass() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(on ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
    return cell;
  }

  auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
  // What stays the same for the life of a cell is set once here. The caption's frame and both
  // texts are set on every use below, since a cell may serve the notice row first and a station
  // row later.
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Value1, "Cell");
    cell->setClipsToBounds(false);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto caption = VTStyle::label(ui::Rect(10, 12, 80, 20), VTFont::system(12), VTColor::text());
    caption->setHighlightedTextColor(ui::Color::white());
    caption->setTag(kCaptionTag);
    cell->contentView().addSubview(caption);
    ui::Label* detail = cell->detailTextLabel();
    detail->setFont(VTFont::bold(18));
    detail->setTextColor(VTColor::text());
    detail->setBackgroundColor(ui::Color::clear());
  }
  auto* caption = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kCaptionTag));
  const int count = static_cast<int>(aryCommuterSt_.size());
  if (count == 0) {
    // The notice needs 200 points, where a station's caption has 80; each branch therefore sets
    // the frame again.
    caption->setFrame(ui::Rect(10, 13, 200, 20));
    caption->setText("経路が登録されていません。");
    cell->detailTextLabel()->setText("");
    return cell;
  }
  caption->setFrame(ui::Rect(10, 12, 80, 20));
  const int row = indexPath.row;
  std::string text;
  // The test for the last row comes before the one for row 1, so with two stations row 1 is the
  // arrival and not a via point. With four, the captions are 出発, 経由, an empty one and 到着: only the
  // first via station is labelled.
  if (row == 0) {
    text = "出発";
  } else if (row == count - 1) {
    text = "到着";
  } else if (row == 1) {
    text = "経由";
  }
  caption->setText(text);
  // The bound keeps a row beyond the list from reading past the vector; it gets an empty text.
  cell->detailTextLabel()->setText(row < count ? aryCommuterSt_[static_cast<std::size_t>(row)] : "");
  return cell;
}

void VTSettingCommuterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      ui::IndexPath indexPath) {
  // Station rows only show the pass, so a tap on them ends here.
  if (indexPath.section != 1) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.setCommuterSetting(!data.isCommuterSetting());
  tableView.reloadData();
}
