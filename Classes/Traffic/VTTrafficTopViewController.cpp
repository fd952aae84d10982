/*
 * Drives the first service-status screen: registered lines, lines near the user, an entry to all
 * lines and a banner row. A fetch starts two requests and a location search, whose results arrive
 * independently; each stores its part and reloads the table. Status and counts go into the shared
 * VTTrafficData, where the cells and the line pages read them, while bookmarks come from
 * VTMyDataManager. isLoading_ keeps fetches from overlapping, isLocation_ tells a finished near
 * search from a running one, and isSendNextView_ marks a return from a pushed page, which shows
 * the data already there instead of fetching again.
 */
#include "Traffic/VTTrafficTopViewController.h"

#include "Base/Json.h"
#include "BuildSettings.h"
#include "Common/VTResumeKey.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrafficBookmarkRecord.h"
#include "Network/VTNetworkManager.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"
#include "Place/VTSearchNearStationManager.h"
#include "Traffic/VTReportCountDocument.h"
#include "Traffic/VTServiceStatusDocument.h"
#include "Traffic/VTTrafficData.h"
#include "Traffic/VTTrafficDetailViewController.h"
#include "Traffic/VTTrafficLineCell.h"
#include "Traffic/VTTrafficLineViewController.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

namespace {

// The line a row of the registered or near section stands for.
struct LineOfRow {
  std::string lineId, name;
};

}  // namespace

VTTrafficTopViewController::VTTrafficTopViewController() { setTitle(kTitle); }

VTTrafficTopViewController::~VTTrafficTopViewController() {
  // The location manager got this screen as a raw pointer, so it is detached before the screen's
  // members go away.
  if (locationManager_) locationManager_->setDelegate(nullptr);
}

const std::optional<std::map<std::string, std::string>>& VTTrafficTopViewController::getTwitterData() {
  return VTTrafficData::sharedManager().reportCounts();
}

std::shared_ptr<VTNetworkManagerDelegate> VTTrafficTopViewController::self() {
  // Gives the requests an owning pointer of the delegate type. shared_from_this() needs a screen
  // already held by a shared_ptr, so this cannot be called from the constructor.
  return std::dynamic_pointer_cast<VTTrafficTopViewController>(shared_from_this());
}

// ---- Life cycle ----------------------------------------------------------------

void VTTrafficTopViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::listBackground());
  tableView_ = VTTrafficStyle::fillingTable(*root, this, this);
  tableView_->setBackgroundColor(ui::Color::clear());
  setView(root);
}

void VTTrafficTopViewController::viewDidLoad() {
  isSendNextView_ = false;
  isLoading_ = false;
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  // The footer banner is made once, with the view, and its cell only borrows it; scrolling the row
  // in and out does not load another advertisement.
  footerAdView_ = std::make_shared<VTDfpAdView>();
  footerAdView_->setAdUnitId(build::kAdUnitTrafficFooter, ui::Rect(0, 0, 300, 250));
  footerAdView_->setAutoresizesSubviews(true);
  footerAdView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  footerAdView_->loadAdvertising(shared_from_this());

  refreshControl_ = std::make_shared<ui::RefreshControl>();
  // The control sits in the screen's own table, so its handler holds the screen weakly; a strong
  // pointer would make the two keep each other alive.
  refreshControl_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { getAllTraffic(); }),
                             ui::ControlEventValueChanged);
  tableView_->addSubview(refreshControl_);
}

// Each appearance starts outside editing mode. This call also puts the edit button into the bar
// the first time.
void VTTrafficTopViewController::viewWillAppear(bool) { changeEditButton(false); }

void VTTrafficTopViewController::viewDidAppear(bool) {
  view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // When the guide is presented, nothing below runs: no banner, no fetch and no resume key until
  // the screen appears again.
  if (VTGuideViewController::presentGuideIfNeeded(*this, VTGuideFunction::kTraffic)) return;
  reloadRegisteredLines();

  // Making the banner also shifts the table, so it must happen only once; a second pass would push
  // the table down by another 50 points.
  if (!adView_) {
    adView_ = std::make_shared<VTDfpAdView>();
    adView_->setAdUnitId(build::kAdUnitTrafficTop, ui::Rect(0, 0, 320, 50));
    adView_->setAutoresizesSubviews(true);
    adView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    // With a view 568 points high and the table at y 0, the banner takes 0 to 50 and the table
    // becomes 518 high from y 50, again ending at 568.
    ui::Rect table = tableView_->frame();
    adView_->setFrame(ui::Rect(0, table.y(), 320, 50));
    adView_->setAlpha(0);
    // The banner above the table; the table still ends at the bottom of the view.
    table.size.height = view()->bounds().height() - table.y() - 50;
    table.origin.y += 50;
    tableView_->setFrame(table);
    view()->addSubview(adView_);
  }
  // The banner view is kept, but an advertisement is requested at each appearance, also on the way
  // back from a pushed page.
  adView_->loadAdvertising(shared_from_this());

  // A tap on a row set this flag. The return only redraws and clears the flag, so the next plain
  // appearance fetches again.
  if (isSendNextView_) {
    tableView_->reloadData();
    isSendNextView_ = false;
    // Back from a pushed page before the first fix: listen again.
    if (!isLocation_ && locationManager_ && locationManager_->delegate()) locationManager_->startUpdatingLocation();
    return;
  }
  getAllTraffic();
  VTResumeKey::write(VTResumeKey::kTrafficTop);
}

void VTTrafficTopViewController::reloadRegisteredLines() {
  myRosenArray_ = VTMyDataManager::sharedManager().getTrafficBookmarkList();
}

// ---- Fetch -----------------------------------------------------------------------

void VTTrafficTopViewController::getAllTraffic() {
  // Pulling the table during a fetch, or appearing again before it ends, starts nothing new. The
  // flag is set in loadingStart() and cleared in loadingStop().
  if (isLoading_) return;
  loadingStart();
  // The clearing comes before either request is sent, so that it cannot wipe an answer that has
  // just arrived.
  VTTrafficData::sharedManager().clearData();

  // One network manager carries both requests: each is set and started in turn, status first and
  // counts after the location set-up.
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(VTServiceStatusDocument::request(self()));
  manager->requestStart();

  // The near lines of the previous position go at once; the section falls back to its single
  // placeholder row until a new fix is searched.
  nearLines_.clear();
  // Each fetch uses a new location manager. The old one is detached first, so that a late callback
  // from it cannot be taken for a result of this fetch.
  if (locationManager_) locationManager_->setDelegate(nullptr);
  locationManager_ = std::make_unique<svc::LocationManager>();
  if (svc::LocationManager::locationServicesEnabled()) {
    locationManager_->setDelegate(this);
    // Newer systems need an explicit authorization request, whose answer comes to
    // didChangeAuthorizationStatus(). On older ones starting the updates is enough to bring up the
    // question.
    if (VTSystemVersion::isAbove("7.1")) {
      // Updates start when the grant is reported (at once when given before).
      locationManager_->requestWhenInUseAuthorization();
    } else {
      locationManager_->startUpdatingLocation();
    }
  }

  manager->setHttpRequestQueue(VTReportCountDocument::request(self()));
  manager->requestStart();

  // Resetting isLocation_ turns the empty near section back into a spinner, and resetting the
  // alert flag allows one location message for this fetch.
  isLocation_ = false;
  locationAlertShown_ = false;
  tableView_->reloadData();
}

// Receives both answers, in whichever order they come, and tells them apart by the request's
// identifier. A count answer leaves the loading cover alone; only the status answer takes it down
// here.
void VTTrafficTopViewController::httpResponse(const std::string& body,
                                              const std::shared_ptr<VTNetworkRequestQueue>& request) {
  VTTrafficData& data = VTTrafficData::sharedManager();
  if (request->identifier == VTReportCountDocument::kIdentifier) {
    data.setReportCounts(base::json::parse(body));
    tableView_->reloadData();
    return;
  }
  loadingStop();
  base::Value document = VTServiceStatusDocument::read(body);
  // A body that yields no document stores nothing, yet the cover is already gone and the table is
  // redrawn, so the rows show what the shared data holds.
  if (document.isPresent()) {
    data.setTrafficData(std::move(document));
    // The new document has to be stored first: this call takes no argument and gets it only
    // through the shared object.
    data.setAttentionDataMap();
  }
  tableView_->reloadData();
}

// A failure of either request takes the cover down without a message. Should the other one finish
// or fail later, its loadingStop() finds the flag cleared and does nothing.
void VTTrafficTopViewController::httpResponseError(const base::http::Error&,
                                                   const std::shared_ptr<VTNetworkRequestQueue>&) {
  loadingStop();
}

void VTTrafficTopViewController::loadingStart() {
  // A second cover would overwrite loadingView_, and the first could then no longer be removed.
  if (isLoading_) return;
  isLoading_ = true;
  // The cover spans the navigation view, its bar included.
  ui::View* host = navigationController() ? navigationController()->view() : view();
  loadingView_ = VTStyle::view(host->bounds(), ui::Color::black().withAlpha(0.5));
  loadingView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  indicator_->setCenter(ui::Point(host->bounds().width() / 2, host->bounds().height() / 2));
  indicator_->startAnimating();
  loadingView_->addSubview(indicator_);
  host->addSubview(loadingView_);
  refreshControl_->beginRefreshing();
}

void VTTrafficTopViewController::loadingStop() {
  // Both requests can end up here. After the first stop the cover and the indicator are null, so
  // this check also keeps a second call from using them.
  if (!isLoading_) return;
  isLoading_ = false;
  indicator_->stopAnimating();
  refreshControl_->endRefreshing();
  loadingView_->removeFromSuperview();
  loadingView_.reset();
  indicator_.reset();
}

// ---- Location ----------------------------------------------------------------------

void VTTrafficTopViewController::didUpdateLocations(svc::LocationManager& manager,
                                                    const std::vector<svc::Location>& locations) {
  // The empty check comes first because ignoresLocation() is more than a question: it may stop the
  // updates.
  if (locations.empty() || ignoresLocation(manager)) return;
  // One fix is enough for a search; the next fetch starts the updates anew.
  manager.stopUpdatingLocation();
  // Location updates are delivered oldest first, so the last entry is the most recent position.
  const svc::LocationCoordinate2D c = locations.back().coordinate();
  // Listed in the finder's key order, which then serves cells, taps and edits alike.
  const std::map<std::string, std::string> lines =
      VTSearchNearStationManager::sharedManager().searchLineIdLoction(c, kNearStationCount);
  // The map is copied into a vector because rows are looked up by position.
  nearLines_.assign(lines.begin(), lines.end());
  // Set even when the search found no line: the section then says so instead of showing the
  // spinner for ever.
  isLocation_ = true;
  tableView_->reloadData();
}

// Ends the near search with a message. If nearLines_ is still empty, its section changes from the
// spinner to the "no line" text.
void VTTrafficTopViewController::didFailWithError(svc::LocationManager& manager, const svc::Error& error) {
  if (ignoresLocation(manager)) return;
  std::string message = kLocationFailed;
  // Only a refusal stops the updates: a fix after another failure still fills the near lines.
  if (error.code == svc::kLocationErrorDenied) {
    manager.stopUpdatingLocation();
    message = kLocationDenied;
  }
  isLocation_ = true;
  showLocationAlert(message);
  tableView_->reloadData();
}

// Returns true when the caller should drop the callback, and in those cases has already stopped
// the updates. The delegate stays set for a screen that is merely covered, which is what
// viewDidAppear() checks before it listens again.
bool VTTrafficTopViewController::ignoresLocation(svc::LocationManager& manager) {
  // A request still in flight keeps the screen alive after its tab (and app)
  // is gone: such a screen stops listening instead of alerting over another.
  if (!navigationController()) {
    manager.stopUpdatingLocation();
    manager.setDelegate(nullptr);
    return true;
  }
  // Off screen (another tab, a pushed page) nothing is told and the updates
  // stop; the screen listens again when it is back.
  if (isViewLoaded() && view()->window()) return false;
  manager.stopUpdatingLocation();
  return true;
}

void VTTrafficTopViewController::showLocationAlert(const std::string& message) {
  // Updates that keep failing are told once per fetch.
  if (locationAlertShown_) return;
  locationAlertShown_ = true;
  locationAlert_ = ui::AlertView::make("", message, nullptr, "OK");
  locationAlert_->show();
}

void VTTrafficTopViewController::didChangeAuthorizationStatus(svc::LocationManager& manager,
                                                              svc::AuthorizationStatus status) {
  if (!navigationController()) return;
  // A status that is neither a grant nor a refusal, such as a question not yet answered, starts
  // nothing; the answer brings another call.
  if (status == svc::AuthorizationStatus::authorizedAlways || status == svc::AuthorizationStatus::authorizedWhenInUse) {
    manager.startUpdatingLocation();
  } else if (status == svc::AuthorizationStatus::denied || status == svc::AuthorizationStatus::restricted) {
    // A refusal answered to the question is a refusal like the one a start would report.
    didFailWithError(manager, svc::Error{svc::kLocationErrorDomain, svc::kLocationErrorDenied, "denied"});
  }
}

// ---- Editing -----------------------------------------------------------------------

void VTTrafficTopViewController::startEdit() {
  // Both edit buttons do nothing during a fetch, so the mode cannot change while the sections are
  // being refilled.
  if (!isLoading_) changeEditButton(true);
}

void VTTrafficTopViewController::endEdit() {
  if (!isLoading_) changeEditButton(false);
}

// Switches the table's mode and the bar button together, so the button offers the way out of the
// current mode. The handlers hold the screen weakly, since the button belongs to the screen's own
// navigation item.
void VTTrafficTopViewController::changeEditButton(bool editing) {
  tableView_->setEditing(editing, true);
  auto weak = weakFactory_.weakPtr();
  if (editing) {
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
        "完了", ui::BarButtonItemStyle::Done, base::bindWeak(weak, [this](ui::BarButtonItem&) { endEdit(); })));
  } else {
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
        "編集", ui::BarButtonItemStyle::Bordered, base::bindWeak(weak, [this](ui::BarButtonItem&) { startEdit(); })));
  }
  // The reload has the table ask again which rows can be edited or moved and with which control.
  tableView_->reloadData();
}

bool VTTrafficTopViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // An empty section still has one row, its placeholder, which must not be editable; hence the
  // check of the list and not only of the section.
  if (indexPath.section == kRegisteredSection) return !myRosenArray_.empty();
  if (indexPath.section == kNearSection) return !nearLines_.empty();
  return false;
}

bool VTTrafficTopViewController::tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == kRegisteredSection && !myRosenArray_.empty();
}

// Editing means two things here: a registered line can be removed, and a near line can be added to
// the registered ones.
ui::TableViewCellEditingStyle VTTrafficTopViewController::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section == kRegisteredSection && !myRosenArray_.empty()) return ui::TableViewCellEditingStyle::Delete;
  if (indexPath.section == kNearSection && !nearLines_.empty()) return ui::TableViewCellEditingStyle::Insert;
  return ui::TableViewCellEditingStyle::None;
}

void VTTrafficTopViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                             ui::TableViewCellEditingStyle style,
                                                             ui::IndexPath indexPath) {
  VTMyDataManager& myData = VTMyDataManager::sharedManager();
  // Style and section are checked together, so that a row number is used only with the list it
  // belongs to.
  if (style == ui::TableViewCellEditingStyle::Delete && indexPath.section == kRegisteredSection) {
    // Both calls return the resulting bookmark list, which replaces the local copy; the stored
    // list and the one on screen stay the same.
    myRosenArray_ = myData.removeTrafficBookmarkIndex(static_cast<std::size_t>(indexPath.row));
  } else if (style == ui::TableViewCellEditingStyle::Insert && indexPath.section == kNearSection &&
             indexPath.row < static_cast<int>(nearLines_.size())) {
    const auto& [lineId, name] = nearLines_[static_cast<std::size_t>(indexPath.row)];
    // Ignored at ten lines or for a line already registered.
    myRosenArray_ = myData.putTrafficBookmark(VTTrafficBookmarkRecord::make(name, lineId));
  }
  // A full reload also copes with the placeholder: deleting the only registered line goes from one
  // row to one row, with different content and height.
  tableView.reloadData();
}

void VTTrafficTopViewController::tableViewMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from,
                                                             ui::IndexPath to) {
  // Both rows are checked against the list, which keeps the placeholder of an empty section out:
  // with a count of 0 no row passes.
  const int count = static_cast<int>(myRosenArray_.size());
  if (from.section == kRegisteredSection && to.section == kRegisteredSection && from.row < count && to.row < count) {
    // The clone is taken before the erase, which destroys the original entry.
    base::Value moved = myRosenArray_[static_cast<std::size_t>(from.row)].clone();
    auto& items = myRosenArray_.mutableItems();
    // The target row counts positions after the removal, so erasing first needs no correction.
    // Moving row 0 of A, B, C, D to row 2 leaves B, C, D and then gives B, C, A, D.
    items.erase(items.begin() + from.row);
    items.insert(items.begin() + to.row, std::move(moved));
    VTMyDataManager::sharedManager().setTrafficBookmarkList(myRosenArray_);
  }
  // A row dropped in another section goes back to its place.
  tableView.reloadData();
}

// ---- Table -------------------------------------------------------------------------

int VTTrafficTopViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case kRegisteredSection:
      // The bookmarks are read again whenever the table counts its rows, so each reload picks up
      // changes made on other screens and the cells index a list of the counted length.
      reloadRegisteredLines();
      return myRosenArray_.empty() ? 1 : static_cast<int>(myRosenArray_.size());
    case kNearSection:
      return nearLines_.empty() ? 1 : static_cast<int>(nearLines_.size());
    default:
      return 1;
  }
}

double VTTrafficTopViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // The heights repeat the choice made for the cells: 44 points for a placeholder, the line cell's
  // height for a line, and 250 for the banner row to match the banner itself.
  switch (indexPath.section) {
    case kRegisteredSection: return myRosenArray_.empty() ? 44 : VTTrafficLineCell::kHeight;
    case kNearSection: return nearLines_.empty() ? 44 : VTTrafficLineCell::kHeight;
    case kAllLinesSection: return 44;
    default: return 250;
  }
}

std::shared_ptr<ui::View> VTTrafficTopViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
  // A section outside the four known ones gets a band without text instead of reading past the
  // titles.
  return VTTrafficStyle::sectionHeader(section >= 0 && section < 4 ? kSectionTitles[section] : "");
}

// Several kinds of row share one identifier, so whatever they set differently is put back to a
// common start on each use. Font and text colour are not reset; callers that show text set them.
std::shared_ptr<ui::TableViewCell> VTTrafficTopViewController::plainCell(ui::TableView& table,
                                                                         const std::string& identifier) {
  auto cell = table.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    VTTrafficStyle::plainRow(*cell);
  }
  // Removes what an earlier use added, such as a spinner, but leaves the cell's own label and
  // image view in place.
  for (auto sub : cell->contentView().subviews()) {
    if (sub.get() != &cell->textLabel() && sub.get() != &cell->imageView()) sub->removeFromSuperview();
  }
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  cell->textLabel().setText("");
  cell->textLabel().setBackgroundColor(ui::Color::clear());
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTTrafficTopViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  // Filled only for a row that stands for a line; left empty, it sends the row on to the
  // placeholder, all-lines and banner cases below.
  std::optional<LineOfRow> line;
  bool known = true;
  if (indexPath.section == kRegisteredSection && !myRosenArray_.empty()) {
    VTTrafficBookmarkRecord record(myRosenArray_[static_cast<std::size_t>(indexPath.row)]);
    line = LineOfRow{record.lineId(), record.line()};
    // A bookmark may name a line the local database does not have. Such a row stays, with the
    // unsupported text in place of its name.
    known = !db.getTrafficLineData(record.lineId()).empty();
  } else if (indexPath.section == kNearSection && !nearLines_.empty()) {
    const auto& [lineId, name] = nearLines_[static_cast<std::size_t>(indexPath.row)];
    line = LineOfRow{lineId, name};
    known = !db.getTrafficLineData(lineId).empty();
  }
  if (line) {
    auto cell = VTTrafficLineCell::dequeue(table);
    cell->showLine(line->lineId, line->name, known);
    return cell;
  }

  switch (indexPath.section) {
    case kRegisteredSection: {
      auto cell = plainCell(table, "Cell");
      cell->textLabel().setText(kNoRegisteredLine);
      cell->textLabel().setFont(VTFont::system(14));
      cell->textLabel().setTextColor(VTColor::text());
      cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      return cell;
    }
    case kNearSection: {
      // Reached only with no near lines: either the search has ended without a result, or it is
      // still running and the spinner below is shown.
      if (isLocation_) {
        auto cell = plainCell(table, "Cell");
        cell->textLabel().setText(kNoNearLine);
        cell->textLabel().setFont(VTFont::system(14));
        cell->textLabel().setTextColor(VTColor::text());
        cell->textLabel().setShadowColor(ui::Color::white());
        cell->textLabel().setShadowOffset(ui::Size(0, 0));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
      }
      // The spinner is a new view each time; plainCell() has already removed the one from the
      // cell's previous use.
      auto cell = plainCell(table, "Cell2");
      auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
      indicator->setFrame(ui::Rect(136, 0, 44, 44));
      indicator->setColor(ui::Color::gray());
      indicator->setTag(1);
      indicator->startAnimating();
      cell->contentView().addSubview(indicator);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      return cell;
    }
    case kAllLinesSection: {
      auto cell = plainCell(table, "Cell");
      cell->textLabel().setText(kAllLines);
      cell->textLabel().setFont(VTFont::bold(18));
      cell->textLabel().setTextColor(VTColor::text());
      cell->textLabel().setHighlightedTextColor(ui::Color::white());
      cell->textLabel().setShadowColor(ui::Color::white());
      cell->textLabel().setShadowOffset(ui::Size(0, 0));
      return cell;
    }
    default: {
      // The banner is placed relative to the cell's present height. In a cell 44 points high its y
      // is 44 - 250 = -206; when the row grows to 250, the flexible margin adds the 206 points and
      // y becomes 0.
      auto cell = table.dequeueReusableCellWithIdentifier("CellDFP");
      if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CellDFP");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      // The banner's flexible top margin takes it to the top of the 250-point row.
      footerAdView_->setFrame(ui::Rect(10, cell->bounds().height() - 250, 300, 250));
      // There is a single footer banner, so adding it here also takes it out of any other cell
      // that held it.
      cell->contentView().addSubview(footerAdView_);
      return cell;
    }
  }
}

void VTTrafficTopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Set before the segue, so that viewDidAppear() takes the coming return as one from a pushed
  // page and does not fetch.
  isSendNextView_ = true;
  if (indexPath.section == kRegisteredSection && !myRosenArray_.empty()) {
    VTTrafficBookmarkRecord record(myRosenArray_[static_cast<std::size_t>(indexPath.row)]);
    // The same lookup that marks the row as unsupported keeps it from opening a detail page.
    if (!VTSQLiteManager::sharedManager().getTrafficLineData(record.lineId()).empty()) {
      performSegueWithIdentifier(VTTrafficStoryboard::kToDetailSegue, indexPath);
    }
  } else if (indexPath.section == kNearSection && !nearLines_.empty()) {
    performSegueWithIdentifier(VTTrafficStoryboard::kToDetailSegue, indexPath);
  } else if (indexPath.section == kAllLinesSection) {
    performSegueWithIdentifier(VTTrafficStoryboard::kToLinesSegue, indexPath);
  }
  table.deselectRowAtIndexPath(indexPath, true);
}

void VTTrafficTopViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  // The tap passes its index path as the sender; with anything else there is no row to read and
  // the destination is left as it is.
  const auto* indexPath = std::any_cast<ui::IndexPath>(&sender);
  if (!indexPath) return;
  if (segue.identifier() == VTTrafficStoryboard::kToLinesSegue) {
    if (auto* lines = dynamic_cast<VTTrafficLineViewController*>(segue.destinationViewController())) {
      lines->setPageType(VTTrafficLineViewController::kAreaPage);
    }
  } else if (segue.identifier() == VTTrafficStoryboard::kToDetailSegue) {
    auto* detail = dynamic_cast<VTTrafficDetailViewController*>(segue.destinationViewController());
    if (!detail) return;
    // The detail segue is performed only for rows of a non-empty registered or near section, so
    // the other branch means a near line, whose id is the first of the pair.
    if (indexPath->section == kRegisteredSection) {
      detail->setLineWithLineId(
          VTTrafficBookmarkRecord(myRosenArray_[static_cast<std::size_t>(indexPath->row)]).lineId());
    } else {
      detail->setLineWithLineId(nearLines_[static_cast<std::size_t>(indexPath->row)].first);
    }
  }
}

// ---- Banners ------------------------------------------------------------------------

void VTTrafficTopViewController::adViewDidLoad(VTDfpAdView& banner) { banner.fadeInBanner(); }

void VTTrafficTopViewController::adViewDidStoped(VTDfpAdView& banner) {
  // A banner that is not showing has nothing to fade, and the layout stays as it is.
  if (!banner.isShowBanner()) return;
  const double height = view()->bounds().height();
  // The block captures local variables by reference, which works because an animation block runs
  // before animate() returns. The completion runs later and captures only its own weak pointer.
  ui::View::animate(VTDfpAdView::kFadeDuration, [&] {
    banner.setAlpha(0);
    ui::Rect f = banner.frame();
    f.origin.y = height;
    banner.setFrame(f);
    ui::Rect table = tableView_->frame();
    table.size.height = height - table.y();
    tableView_->setFrame(table);
  }, [b = std::weak_ptr<ui::View>(banner.sharedView())](bool) {
    // The banner may be gone when the fade ends, hence the lock. The flag drops only now, so it
    // stays true while the banner is still fading.
    if (auto shown = std::dynamic_pointer_cast<VTDfpAdView>(b.lock())) shown->setIsShowBanner(false);
  });
}
