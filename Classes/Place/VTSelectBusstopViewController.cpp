#include "Place/VTSelectBusstopViewController.h"

#include <algorithm>

#include "Model/VTBusstopRecord.h"
#include "Model/VTMyDataManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkManager.h"
#include "Place/VTBusstopHits.h"
#include "Place/VTSelectBusstopController.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

const ui::Color kPlaceholderText = ui::Color::fromRGB255(187, 187, 187);

constexpr double kHeaderHeight = 23;
constexpr double kListRowHeight = 44;
constexpr double kSearchRowHeight = 50;
// The search field leaves this much of the bar's width to its buttons.
constexpr double kBarButtonsWidth = 120;

constexpr const char* kSearchCell = "SEARCH_CELL";
constexpr const char* kSavedCell = "SAVED_CELL";
constexpr const char* kHistoryCell = "HISTORY_CELL";
constexpr const char* kPlaceholderCell = "PLACEHOLDER_CELL";

bool containsRecord(const base::Value& list, const base::Value& record) {
  return std::any_of(list.items().begin(), list.items().end(), [&](const base::Value& r) { return r == record; });
}

// The kit's plain row; a second line in the same colours.
void styleRow(VTTableViewCell& cell) {
  VTStyle::plainCell(cell);
  if (ui::Label* detail = cell.detailTextLabel()) {
    detail->setBackgroundColor(ui::Color::clear());
    detail->setTextColor(VTColor::text());
    detail->setHighlightedTextColor(ui::Color::white());
  }
}

}  // namespace

VTSelectBusstopViewController::VTSelectBusstopViewController() = default;

VTSelectBusstopViewController::~VTSelectBusstopViewController() {
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  if (searchBar_) searchBar_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

std::string VTSelectBusstopViewController::hitCountTitle(const base::Value& hits) {
  return VTBusstopHits::countTitle(hits);
}

void VTSelectBusstopViewController::loadView() {
  tableView_ = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Plain);
  setView(tableView_);
}

void VTSelectBusstopViewController::viewDidLoad() {
  if (auto* picker = dynamic_cast<VTSelectBusstopController*>(navigationController())) {
    isNoEditable_ = picker->isNoEditable();
  }
  setTitle(kTitle);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, [](ui::BarButtonItem&) {}));
  if (!isNoEditable_) navigationItem().setRightBarButtonItem(editButtonItem());

  tableView_->setAllowsSelectionDuringEditing(true);
  // Rows draw their own bottom line.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(ui::EdgeInsets());
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);

  const double barWidth = navigationController() ? navigationController()->view()->bounds().width()
                                                 : ui::Screen::mainScreen().bounds().width();
  searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect(0, 0, barWidth - kBarButtonsWidth, ui::NavigationBar::kHeight));
  searchBar_->setPlaceholder(kPlaceholder);
  searchBar_->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear(), ui::Size(20, 20)));
  searchBar_->setDelegate(this);
  navigationItem().setTitleView(searchBar_);

  readLists();
  if (!VTMyDataManager::sharedManager().isInputStationWithNotKeyboard()) searchBar_->becomeFirstResponder();
}

void VTSelectBusstopViewController::viewWillAppear(bool animated) {
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

void VTSelectBusstopViewController::readLists() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  historyList_ = data.getBusstopHistoryList();
  bookmarkList_ = data.getBusstopBookmarkList();
}

const base::Value& VTSelectBusstopViewController::listOf(int section) const {
  return section == kSavedSection ? bookmarkList_ : historyList_;
}

int VTSelectBusstopViewController::shownHitCount() const {
  return static_cast<int>(VTBusstopHits::shownCount(searchBusstopList_));
}

void VTSelectBusstopViewController::setEditButtonEnabled(bool enabled) {
  if (!isNoEditable_) editButtonItem()->setEnabled(enabled);
}

// ---- Closing and choosing ----

void VTSelectBusstopViewController::pushCloseButton() {
  ui::ViewController* picker = navigationController();
  if (!picker) return;
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

void VTSelectBusstopViewController::selectBusstop(const base::Value& busstop) {
  if (auto* picker = dynamic_cast<VTSelectBusstopController*>(navigationController())) picker->selectBusstop(busstop);
}

// ---- The search ----

void VTSelectBusstopViewController::searchBusstopInterval(double seconds) {
  if (searchTimer_) base::RunLoop::main().cancel(searchTimer_);
  searchTimer_ = base::callAfter(
      weakFactory_.weakPtr(), seconds,
      [this] {
        searchTimer_ = 0;
        searchBusstop();
      },
      base::TimerModes::Default);
}

void VTSelectBusstopViewController::showHits(base::Value hits) {
  searchBusstopList_ = std::move(hits);
  tableView_->reloadData();
  tableView_->setContentOffset(ui::Point(0, -tableView_->contentInset().top));
}

void VTSelectBusstopViewController::searchBusstop() {
  const std::string& text = searchBar_->text();
  if (text.empty()) {
    showHits(base::Value());
    return;
  }
  if (auto cached = incSearch_.find(text); cached != incSearch_.end()) {
    showHits(cached->second.clone());
    return;
  }
  veloraEngineRequest(base::Value::dictionary({{"q", text}}));
}

void VTSelectBusstopViewController::veloraEngineRequest(const base::Value& params) {
  base::Value query = params.isDictionary() ? params.clone() : base::Value::dictionary();
  query.set("FC", kFunctionCode);
  query.set("func", "t_bus");
  // The text goes as typed: the request frame percent-encodes every value.
  const std::string text = query["q"].text();
  auto self = std::static_pointer_cast<VTSelectBusstopViewController>(shared_from_this());
  VTNetworkManager::sharedManager()
      .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithUrlDictionary(
          VTGatewayRequest::baseURL() + VTGatewayRequest::kSearchPath, query, self, text))
      .requestStart();
}

void VTSelectBusstopViewController::httpResponse(const std::string& body,
                                                 const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (body.empty()) {
    VTToast::sharedManager().showToast(kNoReply, 1);
    base::callAfter(weakFactory_.weakPtr(), kCloseDelay, [this] { pushCloseButton(); });
    return;
  }
  base::Value reply = VTBusstopHits::read(body);
  if (reply.isAbsent()) {
    showHits(base::Value());
    return;
  }
  incSearch_[request->identifier] = reply.clone();
  showHits(std::move(reply));
}

// A transport failure leaves the hits as they are; the next edit searches again.
void VTSelectBusstopViewController::httpResponseError(const base::http::Error&,
                                                      const std::shared_ptr<VTNetworkRequestQueue>&) {}

bool VTSelectBusstopViewController::searchBarShouldBeginEditing(ui::SearchBar&) { return !isEditing(); }

void VTSelectBusstopViewController::searchBarTextDidBeginEditing(ui::SearchBar&) { setEditButtonEnabled(false); }

void VTSelectBusstopViewController::searchBarTextDidEndEditing(ui::SearchBar& searchBar) {
  if (searchBar.text().empty()) setEditButtonEnabled(true);
}

void VTSelectBusstopViewController::searchBarTextDidChange(ui::SearchBar&, const std::string&) {
  searchBusstopInterval(kSearchDelay);
}

bool VTSelectBusstopViewController::searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange,
                                                                     const std::string& replacement) {
  if (replacement != "\n") return true;
  if (shownHitCount() == 1 && searchBusstopList_.size() == 1) {
    const base::Value hit = searchBusstopList_[0].clone();
    VTToast::sharedManager().showToast("「" + VTBusstopRecord(hit).name() + "」", 1);
    selectBusstop(hit);
    pushCloseButton();
  } else {
    searchBar.resignFirstResponder();
  }
  return false;
}

void VTSelectBusstopViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
  searchBar_->resignFirstResponder();
}

// ---- Editing ----

void VTSelectBusstopViewController::setEditing(bool editing, bool animated) {
  ui::ViewController::setEditing(editing, animated);
  tableView_->setEditing(editing, animated);
  searchBar_->resignFirstResponder();
  readLists();
  if (!isSearchMode()) {
    tableView_->reloadSections({kSavedSection, kHistorySection}, ui::TableViewRowAnimation::Fade);
  } else {
    tableView_->reloadData();
  }
}

bool VTSelectBusstopViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return !isSearchMode() && !listOf(indexPath.section).empty();
}

bool VTSelectBusstopViewController::tableViewCanMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  return !isSearchMode() && tableView.isEditing() && indexPath.section == kSavedSection && !bookmarkList_.empty();
}

ui::TableViewCellEditingStyle VTSelectBusstopViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                                   ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

void VTSelectBusstopViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                                ui::TableViewCellEditingStyle style,
                                                                ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete || !tableViewCanEditRowAtIndexPath(tableView, indexPath)) return;
  const base::Value& shown = listOf(indexPath.section);
  if (indexPath.row >= static_cast<int>(shown.size())) return;
  const base::Value record = shown[static_cast<std::size_t>(indexPath.row)].clone();
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  base::Value& list = indexPath.section == kSavedSection ? bookmarkList_ : historyList_;
  list = indexPath.section == kSavedSection ? data.removeBusstopBookmarkObject(record)
                                            : data.removeBusstopHistoryObject(record);
  if (!list.empty()) {
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Left);
  } else {
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
  }
  // The save buttons of the history follow the saved list.
  tableView.reloadSections({kSavedSection, kHistorySection}, ui::TableViewRowAnimation::Fade);
}

ui::IndexPath VTSelectBusstopViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                                              ui::IndexPath from,
                                                                                              ui::IndexPath proposed) {
  return proposed.section == kSavedSection ? proposed : from;
}

void VTSelectBusstopViewController::tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  if (from.section != kSavedSection || to.section != kSavedSection) return;
  const std::size_t count = bookmarkList_.size();
  if (static_cast<std::size_t>(from.row) >= count || static_cast<std::size_t>(to.row) >= count) return;
  base::Value list = bookmarkList_.clone();
  base::Value moved = list[static_cast<std::size_t>(from.row)].clone();
  list.removeAt(static_cast<std::size_t>(from.row));
  list.insert(static_cast<std::size_t>(to.row), std::move(moved));
  bookmarkList_ = VTMyDataManager::sharedManager().setBusstopBookmarkList(list);
}

// ---- Saving a history entry ----

void VTSelectBusstopViewController::pushBookmarkPlusButton(ui::Button& button) {
  const ui::Point centre = button.convertPoint(button.bounds().center(), tableView_.get());
  const auto indexPath = tableView_->indexPathForRowAtPoint(centre);
  if (isSearchMode() || !indexPath || indexPath->section != kHistorySection ||
      indexPath->row >= static_cast<int>(historyList_.size())) {
    return;
  }
  const base::Value& record = historyList_[static_cast<std::size_t>(indexPath->row)];
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  if (data.hasBusstopBookmarkObject(record)) {
    VTToast::sharedManager().showToast(kAlreadySaved, 1);
    return;
  }
  if (!data.isAppendingBusstopBookmark()) {
    VTToast::sharedManager().showToast(kSavedListFull, 1);
    return;
  }
  bookmarkList_ = data.putBusstopBookmark(record);
  if (bookmarkList_.size() > 1) {
    tableView_->insertRowsAtIndexPaths({ui::IndexPath(kSavedSection, static_cast<int>(bookmarkList_.size()) - 1)},
                                       ui::TableViewRowAnimation::Bottom);
  } else {
    tableView_->reloadSections({kSavedSection}, ui::TableViewRowAnimation::Fade);
  }
  button.setEnabled(false);
}

// ---- Table ----

int VTSelectBusstopViewController::numberOfSectionsInTableView(ui::TableView&) { return isSearchMode() ? 1 : 2; }

int VTSelectBusstopViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (isSearchMode()) return shownHitCount();
  return std::max<int>(1, static_cast<int>(listOf(section).size()));
}

double VTSelectBusstopViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return isSearchMode() ? kSearchRowHeight : kListRowHeight;
}

double VTSelectBusstopViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> VTSelectBusstopViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kHeaderHeight));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setBackgroundColor(VTColor::sectionHeader().withAlpha(0.7));
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  if (isSearchMode()) {
    header->setText(hitCountTitle(searchBusstopList_));
  } else {
    header->setText(section == kSavedSection ? kSavedHeader : kHistoryHeader);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> VTSelectBusstopViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  if (isSearchMode()) {
    auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kSearchCell));
    if (!cell) {
      cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kSearchCell);
      styleRow(*cell);
    }
    const VTBusstopRecord hit(searchBusstopList_[static_cast<std::size_t>(indexPath.row)]);
    cell->textLabel().setText(hit.name());
    cell->detailTextLabel()->setText(hit.ruby());
    return cell;
  }
  const base::Value& list = listOf(indexPath.section);
  if (list.empty()) {
    auto cell =
        std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kPlaceholderCell));
    if (!cell) {
      cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, kPlaceholderCell);
      styleRow(*cell);
      cell->textLabel().setFont(VTFont::bold(16));
      cell->textLabel().setTextColor(kPlaceholderText);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(false);
    }
    cell->textLabel().setText(indexPath.section == kSavedSection ? kNoSaved : kNoHistory);
    return cell;
  }

  const bool saved = indexPath.section == kSavedSection;
  const char* identifier = saved ? kSavedCell : kHistoryCell;
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
    styleRow(*cell);
    cell->textLabel().setFont(VTFont::bold(18));
    cell->imageView().setImage(ui::Image::imageNamed("ico_a_46_1.png"));
    cell->imageView().setHighlightedImage(ui::Image::imageNamed("ico_a_46_2.png"));
    if (!saved) {
      auto normal = ui::Image::imageNamed("btn_a_54_1.png");
      const ui::Size size = normal->size();
      auto save = std::make_shared<ui::Button>(ui::Rect(0, 0, size.width + 20, size.height + 20));
      save->setImage(normal, ui::ControlStateNormal);
      save->setImage(ui::Image::imageNamed("btn_a_54_4.png"), ui::ControlStateHighlighted);
      save->setImage(ui::Image::imageNamed("btn_a_54_2.png"), ui::ControlStateSelected);
      save->addTarget([this](ui::Control& sender) { pushBookmarkPlusButton(static_cast<ui::Button&>(sender)); },
                      ui::ControlEventTouchUpInside);
      cell->setAccessoryView(save);
    }
  }
  const base::Value& record = list[static_cast<std::size_t>(indexPath.row)];
  cell->textLabel().setText(VTBusstopRecord(record).name());
  cell->detailTextLabel()->setText("");
  if (auto* save = dynamic_cast<ui::Button*>(cell->accessoryView().get())) {
    save->setEnabled(!containsRecord(bookmarkList_, record));
  }
  // While editing, saved entries with a code value of 1 or more are dimmed
  // and history entries half so, as in the station picker.
  double alpha = 1;
  bool touchable = true;
  if (tableView.isEditing()) {
    if (!saved) {
      alpha = 0.5;
      touchable = false;
    } else if (record["code"].intValue() >= 1) {
      alpha = 0.2;
      touchable = false;
    }
  }
  cell->textLabel().setAlpha(alpha);
  cell->imageView().setAlpha(alpha);
  cell->setSelectionStyle(touchable ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::optional<ui::IndexPath> VTSelectBusstopViewController::tableViewWillSelectRowAtIndexPath(
    ui::TableView&, ui::IndexPath indexPath) {
  if (!isSearchMode() && listOf(indexPath.section).empty()) return std::nullopt;
  return indexPath;
}

void VTSelectBusstopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) {
  if (isSearchMode()) {
    if (indexPath.row < shownHitCount()) {
      selectBusstop(searchBusstopList_[static_cast<std::size_t>(indexPath.row)]);
      pushCloseButton();
    }
    return;
  }
  if (tableView.isEditing()) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  const base::Value& list = listOf(indexPath.section);
  if (indexPath.row < static_cast<int>(list.size())) {
    selectBusstop(list[static_cast<std::size_t>(indexPath.row)]);
    pushCloseButton();
  }
}
