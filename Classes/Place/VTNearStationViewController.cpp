/*
 * Follows the device's position until a database query around it finds stations, then shows them
 * in a table whose rows go to the enclosing picker. viewDidLoad builds the views and starts the
 * search; the location manager then reports back through the authorization and location callbacks.
 * One accepted fix sets a mark, and later ones are judged by it before they are used for a query.
 * A hit fills stationList_ and ends the search, while an empty result keeps it running. searching_
 * ties the start, the callbacks and the stop together.
 */
#include "Place/VTNearStationViewController.h"

#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Place/VTSelectStationController.h"
#include "UI/Controls.h"
#include "UI/MapView.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"

namespace {
constexpr const char* kCell = "NearStaionCell";
constexpr double kFade = 0.4;
// Fixes older than this are from an earlier session of the device.
constexpr double kFixMaxAge = 20;
// A fix this soon after the previous one must be at least as precise.
constexpr double kFixMinInterval = 0.5;
}  // namespace

VTNearStationViewController::VTNearStationViewController() = default;

// The manager exists only after a search was started and the table only after the view was loaded,
// hence the checks. Both were given this object as a raw pointer, which must not stay behind.
VTNearStationViewController::~VTNearStationViewController() {
  if (locationManager_) {
    locationManager_->stopUpdatingLocation();
    locationManager_->setDelegate(nullptr);
  }
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

void VTNearStationViewController::viewDidLoad() {
  ui::View& root = *view();
  tableView_ = std::make_shared<ui::TableView>(root.bounds());
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root.addSubview(tableView_);

  searchingView_ = VTStyle::view(ui::Rect(0, 0, 100, 80), VTColor::bubble());
  searchingView_->layer().setCornerRadius(5);
  searchingView_->layer().setMasksToBounds(true);
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  // The middle of the 100 by 80 bubble.
  spinner->setCenter(ui::Point(50, 40));
  spinner->startAnimating();
  searchingView_->addSubview(spinner);

  // Comes last because the search uses both tableView_ and searchingView_.
  startSearchingAction();
}

void VTNearStationViewController::startSearchingAction() {
  // A second call during a search would fade the bubble in anew and set up the manager again.
  if (searching_) return;
  searching_ = true;
  searchingView_->setCenter(view()->bounds().center());
  searchingView_->setAlpha(0);
  view()->addSubview(searchingView_);
  ui::View::animate(kFade, [this] { searchingView_->setAlpha(1); });
  // Stays off until stopSearchingAction turns it on again.
  tableView_->setScrollEnabled(false);
  const bool created = !locationManager_;
  if (created) locationManager_ = std::make_unique<svc::LocationManager>();
  locationManager_->setDelegate(this);
  locationManager_->setDesiredAccuracy(svc::kLocationAccuracyNearestTenMeters);
  // A new manager asks first and starts once the user has answered.
  if (created) {
    locationManager_->requestWhenInUseAuthorization();
  } else {
    locationManager_->startUpdatingLocation();
  }
}

void VTNearStationViewController::stopSearchingAction() {
  // Runs before the check, so the bubble is hidden even if no search is on. It stays in the view
  // hierarchy at alpha 0.
  ui::View::animate(kFade, [this] { searchingView_->setAlpha(0); });
  if (!searching_) return;
  // The delegate goes first, so that no further fix is reported here while the updates wind down.
  locationManager_->setDelegate(nullptr);
  locationManager_->stopUpdatingLocation();
  tableView_->setScrollEnabled(true);
  searching_ = false;
}

void VTNearStationViewController::didChangeAuthorizationStatus(svc::LocationManager& manager,
                                                               svc::AuthorizationStatus status) {
  // Starts the updates that a new manager was left waiting for. The first two conditions keep a
  // late or repeated status from starting them after a stop or a second time.
  if (searching_ && !manager.isUpdatingLocation() &&
      (status == svc::AuthorizationStatus::authorizedAlways || status == svc::AuthorizationStatus::authorizedWhenInUse)) {
    manager.startUpdatingLocation();
  }
}

void VTNearStationViewController::didUpdateLocations(svc::LocationManager&, const std::vector<svc::Location>& locations) {
  for (const svc::Location& fix : locations) {
    // Copied, because previousFix_ is overwritten below while the old value is still needed for
    // the test after it.
    const std::optional<svc::Location> previous = previousFix_;
    if (base::Date::now().timeIntervalSince(fix.timestamp()) > kFixMaxAge) continue;
    if (previous) {
      const double interval = fix.timestamp().timeIntervalSince(previous->timestamp());
      // A fix older than the mark arrived out of order. Equal times pass on to the precision test.
      if (interval < 0) continue;
      // A larger accuracy value is a less precise fix. After a mark with 50 m, a fix 0.3 s later
      // with 65 m is dropped, one with 30 m is taken, and one with 65 m is taken again if it comes
      // 0.6 s later.
      if (interval < kFixMinInterval && fix.horizontalAccuracy() > previous->horizontalAccuracy()) continue;
    }
    // The mark moves even if the query below finds nothing. It also outlives a search, so a
    // restarted one can query with its first accepted fix.
    previousFix_ = fix;
    // The first fix only sets the mark the next one is judged by.
    if (!previous) continue;
    const ui::CoordinateRegion region = ui::coordinateRegionMakeWithDistance(
        {fix.coordinate().latitude, fix.coordinate().longitude}, kRange, kRange);
    base::Value found = VTSQLiteManager::sharedManager().getStationsRegion(
        {region.center.latitude, region.center.longitude, region.span.latitudeDelta, region.span.longitudeDelta},
        kRange);
    if (found.empty()) continue;
    // The list must be in place before the reload, which takes its row count and cells from it.
    stationList_ = std::move(found);
    tableView_->reloadSections({0}, ui::TableViewRowAnimation::Bottom);
    stopSearchingAction();
    // The rest of the batch is skipped, as the search is over.
    return;
  }
}

int VTNearStationViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(stationList_.size());
}

std::shared_ptr<ui::TableViewCell> VTNearStationViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                              ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCell));
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kCell);
  const VTStationRecord station(stationList_[static_cast<std::size_t>(indexPath.row)]);
  cell->textLabel().setText(station.name());
  cell->detailTextLabel()->setText("約 " + std::to_string(static_cast<long long>(station.distance())) + " m " +
                                   station.ruby());
  return cell;
}

void VTNearStationViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController());
  if (!picker || indexPath.row >= static_cast<int>(stationList_.size())) return;
  // A copy, because the distance is taken out before the hand-over and the listed record still
  // needs it for its row.
  base::Value station = stationList_[static_cast<std::size_t>(indexPath.row)].clone();
  VTMutableStationRecord(station).removeDistance();
  picker->selectStation(station);
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}
