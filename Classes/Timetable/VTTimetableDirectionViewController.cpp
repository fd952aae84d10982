/*
 * Requests the directions of a station or bus stop when the view loads, lists them by line and
 * passes the tapped one to the timetable list. viewDidLoad sends the request, httpResponse parses
 * the reply into result_, and readLines fills lineList_, from which the table is drawn. While
 * lineList_ is no array the screen counts as loading: one section, one spinner row, and taps do
 * nothing. A failure shows a toast and closes the screen after a delay. The station data must be
 * set before the view loads, as the request is built from it there.
 */
#include "Timetable/VTTimetableDirectionViewController.h"

#include "Base/Json.h"
#include "Common/AddFormatter.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Timetable/VTTimetableDirectionLines.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "UI/Controls.h"
#include "UI/Image.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {
const ui::Color kBackground = ui::Color::fromRGB255(239, 240, 240);
const ui::Color kHeaderBackground = ui::Color::fromRGB255(170, 170, 170).withAlpha(0.8);
constexpr const char* kDirectionCell = "DirectionCell";
constexpr const char* kLoadingCell = "LoadingCell";
constexpr double kToolbarHeight = 50;
// These set how long a toast stays. The wait before the screen closes comes from kCloseDelay and
// kTransportCloseDelay, so the two can be changed independently.
constexpr double kErrorToastDuration = 1;
constexpr double kRefusedToastDuration = 4;
constexpr double kTransportToastDuration = 2;
// The code of the table's message for a station (bus stop) it has no timetable of.
constexpr int kNotSupported = 1;

using Doc = VTRouteDocument;
}  // namespace

VTTimetableDirectionViewController::VTTimetableDirectionViewController(const VTTimetableKind& kind) : kind_(kind) {}

// Works on a copy, or on an empty dictionary when params is none. FC and NF are overwritten even
// when given, whereas DT and SF are filled in only when absent: {SF: "X"} keeps "X" and gains FC
// "301", NF "0" and today's DT.
base::Value VTTimetableDirectionViewController::makeEngineParameter(const base::Value& params) {
  base::Value out = params.isDictionary() ? params.clone() : base::Value::dictionary();
  out.set("FC", "301");
  out.set("NF", "0");
  if (!out.has("DT")) out.set("DT", AddFormatter::stringWithFormat(base::Date::now(), "yyyyMMdd"));
  if (!out.has("SF")) out.set("SF", "2590");
  return out;
}

void VTTimetableDirectionViewController::veloraEngineRequest(const base::Value& params) {
  // Values go raw: the request frame percent-encodes each one, so a name
  // holding "&" or "=" reaches the gateway whole.
  const base::Value query =
      kind_.isBus ? base::Value::dictionary({{"FC", "501"}, {"SF", VTStationRecord(stationData_).code()}})
                  : makeEngineParameter(params);
  // shared_from_this needs a controller already owned by a shared_ptr, so this cannot be called
  // from the constructor.
  auto self = std::static_pointer_cast<VTTimetableDirectionViewController>(shared_from_this());
  VTNetworkManager::sharedManager()
      .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithDictionary(query, self, kind_.requestIdentifier))
      .requestStart();
}

void VTTimetableDirectionViewController::loadView() {
  auto root = VTStyle::view(ui::Rect(0, 0, 320, 460), kBackground);
  const double w = root->bounds().width();
  const double h = root->bounds().height();
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, w, h), ui::TableViewStyle::Plain);
  // The 320 by 460 frames are only a starting size; the resizing masks stretch the table with the
  // root view.
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setRowHeight(44);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  // Only the train tab gets a toolbar, so toolbarView_ stays null on the bus tab and has to be
  // tested before use. The flexible top margin keeps it at the bottom: it starts at y = 460 - 50 =
  // 410 and moves down as the view grows.
  if (!kind_.isBus) {
    toolbarView_ = std::make_shared<ui::View>(ui::Rect(0, h - kToolbarHeight, w, kToolbarHeight));
    toolbarView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    root->addSubview(toolbarView_);
  }
  setView(root);
}

void VTTimetableDirectionViewController::viewDidLoad() {
  view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  if (toolbarView_) toolbarView_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_tl_01")));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));
  // The train tab's toolbar covers the last 50 points of the table; the inset lets the final row
  // scroll clear of it.
  tableView_->setContentInset(ui::EdgeInsets(0, 0, kToolbarHeight, 0));
  // A provisional title until the reply names one; on the bus tab the title is set only by
  // readLines.
  if (!kind_.isBus) navigationItem().setTitle(VTStationRecord(stationData_).name());
  // The train lookup goes by name, and readLines then picks the station by its code from the
  // entries that come back.
  veloraEngineRequest(base::Value::dictionary({{"SF", VTStationRecord(stationData_).name()}}));
  tableView_->setBackgroundColor(kBackground);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setScrollsToTop(true);
}

void VTTimetableDirectionViewController::viewDidAppear(bool) {
  // Coming back from the timetable list, the tapped row is still selected; this fades the
  // highlight out.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

void VTTimetableDirectionViewController::fail(const std::string& message, double duration, double delay) {
  VTToast::sharedManager().showToast(message, duration);
  // The delayed close is bound weakly, so it does not keep a screen alive that has been left in
  // the meantime.
  base::callAfter(weakFactory_.weakPtr(), delay, [this] { pushClose(); });
}

void VTTimetableDirectionViewController::pushClose() {
  // A reply that arrives after the screen left finds no stack: nothing to close.
  ui::NavigationController* navigation = navigationController();
  // Without the comparison with the top controller, a delayed close could pop a different screen
  // that has since been pushed above this one.
  if (navigation && navigation->topViewController() == this) navigation->popViewController(true);
}

void VTTimetableDirectionViewController::httpResponse(const std::string& body,
                                                      const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // Replies to requests with another identifier are ignored.
  if (request->identifier != kind_.requestIdentifier) return;
  const auto table = kind_.isBus ? VTTrainDocManager::ErrorTable::BusTimetableDirection
                                 : VTTrainDocManager::ErrorTable::TimetableDirection;
  if (body.empty()) {
    fail(kNoBody, kErrorToastDuration, kCloseDelay);
    return;
  }
  result_ = base::json::parse(body);
  // Tested before isSuccess so that a refusal gets its own text and a toast duration of 4 instead
  // of 1.
  if (Doc::isRefused(result_)) {
    fail(kRefused, kRefusedToastDuration, kCloseDelay);
    return;
  }
  if (!Doc::isSuccess(result_)) {
    // A body that is not JSON, or a reply without a status, gets the table's
    // default message rather than an empty toast.
    fail(VTTrainDocManager::errorMessageForDocument(table, result_).value_or(""), kErrorToastDuration, kCloseDelay);
    return;
  }
  // A successful reply can still be unusable: the station's code is not among the entries, or the
  // bus stop has no routes. A matching station without lines passes and gives a table with no
  // sections.
  if (!readLines()) {
    fail(VTTrainDocManager::errorMessage(table, kNotSupported).value_or(""), kErrorToastDuration, kCloseDelay);
    return;
  }
  tableView_->reloadData();
}

// lineList_ is replaced even when this answers false; the caller then skips the reload and closes.
// Without a title in the reply the current one stays.
bool VTTimetableDirectionViewController::readLines() {
  VTTimetableDirectionLines::Lines lines =
      VTTimetableDirectionLines::read(result_, kind_.isBus, VTStationRecord(stationData_).code());
  lineList_ = std::move(lines.lineList);
  if (lines.title) navigationItem().setTitle(*lines.title);
  return lines.usable;
}

void VTTimetableDirectionViewController::httpResponseError(const base::http::Error&,
                                                           const std::shared_ptr<VTNetworkRequestQueue>&) {
  VTToast::sharedManager().showToast(kTransportFailure, kTransportToastDuration);
  // A transport failure has its own delay and leaves through backAction, not through pushClose as
  // fail does.
  base::callAfter(weakFactory_.weakPtr(), kTransportCloseDelay, [this] { backAction(); });
}

// The caller must have checked that lineList_ is an array and that section lies within it. The
// reference points into lineList_ and is invalid once readLines replaces the list.
const base::Value& VTTimetableDirectionViewController::directionsOf(int section) const {
  return VTTimetableDirectionLines::directions(lineList_[static_cast<std::size_t>(section)], kind_.isBus);
}

std::string VTTimetableDirectionViewController::lineName(int section) const {
  return VTTimetableDirectionLines::lineName(lineList_[static_cast<std::size_t>(section)], kind_.isBus);
}

std::string VTTimetableDirectionViewController::directionName(ui::IndexPath indexPath) const {
  return VTTimetableDirectionLines::directionName(
      directionsOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)], kind_.isBus);
}

int VTTimetableDirectionViewController::numberOfSectionsInTableView(ui::TableView&) {
  // The 1 makes room for the spinner row. Once loaded, two lines with two and one directions give
  // two sections of 2 and 1 rows, and an empty array gives none.
  return lineList_.isArray() ? static_cast<int>(lineList_.size()) : 1;
}

int VTTimetableDirectionViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (!lineList_.isArray()) return 1;
  return static_cast<int>(Doc::nodes(directionsOf(section)).size());
}

double VTTimetableDirectionViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) {
  // No header height while loading, as there is no line to name yet.
  return lineList_.isArray() ? kHeaderHeight : 0;
}

std::shared_ptr<ui::View> VTTimetableDirectionViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                            int section) {
  if (!lineList_.isArray()) return nullptr;
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kHeaderHeight));
  header->setBackgroundColor(kHeaderBackground);
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setText(lineName(section));
  return header;
}

std::shared_ptr<ui::TableViewCell> VTTimetableDirectionViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // The loading row has its own reuse identifier, so a spinner cell is never taken for a direction
  // row.
  if (!lineList_.isArray()) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kLoadingCell);
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kLoadingCell);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
      spinner->setFrame(ui::Rect(0, 0, 44, 44));
      spinner->setCenter(ui::Point(cell->bounds().width() / 2, cell->bounds().height() / 2));
      // Flexible margins on both sides keep the spinner centred when the cell's width changes.
      spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
      spinner->startAnimating();
      cell->contentView().addSubview(spinner);
    }
    return cell;
  }
  auto cell = tableView.dequeueReusableCellWithIdentifier(kDirectionCell);
  // The fixed look is set once per cell; the text and label frame below are set on every call,
  // because a reused cell still holds the text of its former row.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kDirectionCell);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    border::setBottomBorderColor(*cell, VTColor::rowLine(), 0.5);
    ui::Label& text = cell->textLabel();
    text.setTextColor(VTColor::text());
    text.setFont(VTFont::bold(18));
    text.setShadowOffset(ui::Size(0, 0));
    text.setHighlightedTextColor(ui::Color::white());
    // A clear label background lets the white or, when selected, blue view behind it show through.
    text.setBackgroundColor(ui::Color::clear());
    cell->setBackgroundView(VTStyle::view(cell->bounds(), ui::Color::white()));
    cell->setSelectedBackgroundView(VTStyle::view(cell->bounds(), VTColor::systemBlue()));
  }
  cell->textLabel().setText(directionName(indexPath));
  ui::Rect frame = cell->textLabel().frame();
  // Leaves 15 points on each side: a cell 320 wide gives a label 290 wide.
  frame.origin.x = 15;
  frame.size.width = cell->bounds().width() - 30;
  cell->textLabel().setFrame(frame);
  return cell;
}

// Needs a loaded list and an index path within it; the tap handler checks for loading first. The
// stop's code comes from stationData_, not from the line entry.
base::Value VTTimetableDirectionViewController::handOver(ui::IndexPath indexPath) const {
  const base::Value& line = lineList_[static_cast<std::size_t>(indexPath.section)];
  const base::Value& direction = directionsOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)];
  return VTTimetableDirectionLines::handOver(line, direction, kind_.isBus, VTStationRecord(stationData_).code());
}

void VTTimetableDirectionViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (!lineList_.isArray()) return;
  // The pairs travel as the segue's sender in a shared_ptr<base::Value>. prepareForSegue casts to
  // exactly that type, so changing it here alone would leave the list without parameters.
  performSegueWithIdentifier(kResultSegue, std::make_shared<base::Value>(handOver(indexPath)));
}

void VTTimetableDirectionViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  auto* list = dynamic_cast<VTTimetableResultListViewController*>(segue.destinationViewController());
  // The pointer form of any_cast gives null for a sender of another type instead of throwing, so a
  // different segue or destination passes through untouched.
  const auto* params = std::any_cast<std::shared_ptr<base::Value>>(&sender);
  if (list && params && *params) list->setParams((*params)->clone());
}
