/*
 * Shows one level of the area, company and line hierarchy, with pageType_ deciding the query, the
 * row look and the page a tap opens. viewWillAppear() fills cellArray_ from the local database,
 * and the table callbacks and prepareForSegue() index into that same array. A tap sends its index
 * path along as the segue's sender, and prepareForSegue() uses it to set up the next controller.
 * The page type and names therefore have to be set before the page appears.
 */
#include "Traffic/VTTrafficLineViewController.h"

#include "Common/VTResumeKey.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrafficLineRow.h"
#include "Traffic/VTTrafficData.h"
#include "Traffic/VTTrafficDetailViewController.h"
#include "Traffic/VTTrafficLineCell.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

namespace {

// Wraps plain names as values so that area and company pages can share cellArray_ with the
// structured line rows.
base::Value textArray(const std::vector<std::string>& texts) {
  base::Value out = base::Value::array();
  for (const auto& t : texts) out.append(t);
  return out;
}

}  // namespace

void VTTrafficLineViewController::setCompanyWithArea(const std::string& area) {
  pageType_ = kCompanyPage;
  areaName_ = area;
}

// An empty company stands for an area whose lines are listed directly; the area page passes it for
// its first row.
void VTTrafficLineViewController::setLineWithAreaCompany(const std::string& area, const std::string& company) {
  pageType_ = kLinePage;
  areaName_ = area;
  companyName_ = company;
}

void VTTrafficLineViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::listBackground());
  tableView_ = VTTrafficStyle::fillingTable(*root, this, this);
  tableView_->setBackgroundColor(ui::Color::clear());
  setView(root);
}

void VTTrafficLineViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

// The query runs at each appearance, also on the way back from a pushed page, so cellArray_ is
// rebuilt from the current names and page type.
void VTTrafficLineViewController::viewWillAppear(bool) {
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  switch (pageType_) {
    case kAreaPage:
      setTitle(kAreaTitle);
      cellArray_ = textArray(db.getTrafficAreaList());
      break;
    case kCompanyPage:
      setTitle(areaName_);
      cellArray_ = textArray(db.getTrafficCompanyList(areaName_));
      break;
    default:
      // With no company the title falls back to the Shinkansen one, while the empty name still
      // goes to the query as it is.
      setTitle(companyName_.empty() ? kShinkansenTitle : companyName_);
      cellArray_ = db.getTrafficLineList(areaName_, companyName_);
      break;
  }
  // The row count and the cells come from cellArray_, so the table has to ask again once the array
  // is replaced.
  tableView_->reloadData();
}

// These pages write the same resume key as the top screen, not one of their own.
void VTTrafficLineViewController::viewDidAppear(bool) { VTResumeKey::write(VTResumeKey::kTrafficTop); }

int VTTrafficLineViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(cellArray_.size());
}

double VTTrafficLineViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  // Line rows need the taller cell for their second text line; names fit the plain 44 points.
  return pageType_ == kLinePage ? VTTrafficLineCell::kHeight : 44;
}

std::shared_ptr<ui::TableViewCell> VTTrafficLineViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  const base::Value& row = cellArray_[static_cast<std::size_t>(indexPath.row)];
  if (pageType_ == kLinePage) {
    VTTrafficLineRow line(row);
    auto cell = VTTrafficLineCell::dequeue(table);
    // These rows come from the line table itself, so the line is passed as known without the
    // lookup the top screen makes.
    cell->showLine(line.lineId(), line.line(), true);
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  // Only the look that stays the same is set here, once per cell; the name and the mark are set
  // below on each use.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    VTTrafficStyle::plainRow(*cell);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    ui::Label& text = cell->textLabel();
    text.setTextColor(VTColor::text());
    text.setHighlightedTextColor(ui::Color::white());
    text.setShadowColor(ui::Color::white());
    text.setShadowOffset(ui::Size(0, 0));
    text.setBackgroundColor(ui::Color::clear());
  }
  const std::string name = row.text();
  cell->textLabel().setText(name);
  const VTTrafficData& data = VTTrafficData::sharedManager();
  // A company is looked up together with its area, an area by its name alone.
  const bool marked = pageType_ == kAreaPage ? data.isAttentionArea(name) : data.isAttentionCompany(name, areaName_);
  // The null image matters on reuse: it removes the mark left by a previous name.
  cell->imageView().setImage(marked ? ui::Image::imageNamed("ico_a_13") : nullptr);
  return cell;
}

void VTTrafficLineViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Row 0 of the area page skips the company level. Row 0 there gives kJumpLineSegue and a line
  // page, row 2 gives kLineSegue and a company page; on the other pages row 0 is an ordinary row.
  const bool jump = pageType_ == kAreaPage && indexPath.row == 0;
  performSegueWithIdentifier(jump ? VTTrafficStoryboard::kJumpLineSegue : VTTrafficStoryboard::kLineSegue, indexPath);
  table.deselectRowAtIndexPath(indexPath, true);
}

void VTTrafficLineViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  // The pointer form of any_cast gives null instead of throwing when the sender is not an index
  // path; the destination then keeps its defaults.
  const auto* indexPath = std::any_cast<ui::IndexPath>(&sender);
  if (!indexPath || indexPath->row >= static_cast<int>(cellArray_.size())) return;
  const base::Value& row = cellArray_[static_cast<std::size_t>(indexPath->row)];
  ui::ViewController* destination = segue.destinationViewController();
  // The destination's class separates another list page from the detail. Among list pages, the
  // source page type and the segue name decide whether the next level is companies or lines.
  if (auto* page = dynamic_cast<VTTrafficLineViewController*>(destination)) {
    if (pageType_ == kAreaPage && segue.identifier() == VTTrafficStoryboard::kJumpLineSegue) {
      page->setLineWithAreaCompany(row.text(), "");
    } else if (pageType_ == kAreaPage) {
      page->setCompanyWithArea(row.text());
    } else {
      page->setLineWithAreaCompany(areaName_, row.text());
    }
  } else if (auto* detail = dynamic_cast<VTTrafficDetailViewController*>(destination)) {
    detail->setLineWithLineId(VTTrafficLineRow(row).lineId());
  }
}
