/*
 * Every move of the map, whether by drag, stepper, location fix, spot search or info button, ends
 * in the region-changed callback, which is the one place that refills the station list, redraws
 * the lines and asks for the centre's address. Choosing then reads what that callback left behind:
 * a list row goes to the picker as it is, while the centre becomes a place only once its address
 * is there. Location search runs beside this as a small state machine around searching_, with the
 * spinner view following it. A drag, a spot search or leaving the screen ends the search, so that
 * later fixes don't pull the map away.
 */
#include "Place/VTMapSelectStationController.h"

#include <cmath>
#include <cstdlib>

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTLandmarkEditViewController.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTPolyline.h"
#include "Place/VTSelectStationController.h"
#include "Services/Geocoder.h"
#include "UI/AlertView.h"
#include "UI/Image.h"
#include "UI/Window.h"
#include "View/VTMapFailureFlag.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

constexpr const char* kCell = "CELL_IDENTIFIER_STATION";
constexpr double kRowHeight = 52;
// Map, toolbar and list are stacked from the top: the map takes 0 to 260, the toolbar 260 to 304,
// and the list the rest. The mark, the info button and the stepper are placed from this height
// too, so changing it moves them along.
constexpr double kMapHeight = 260;
constexpr double kToolbarHeight = 44;
// Seconds, used both for fading the searching view in and for fading it out.
constexpr double kSearchingFade = 0.4;
// Fixes older than this are from an earlier session of the device.
constexpr double kFixMaxAge = 20;
// A fix this soon after the previous one must be at least as precise.
constexpr double kFixMinInterval = 0.5;

// Where the info action shows the map: Tokyo, a degree each way.
constexpr ui::CoordinateRegion kInfoRegion{{35.680899, 139.767165}, {1, 1}};

const ui::Color kNearestLine = ui::Color::fromRGB255(51, 102, 255);
const ui::Color kOtherLine = ui::Color::fromRGB255(51, 153, 102);

// The location service and the map each have their own coordinate type, so fixes, spot results and
// the caller's default pass through here before they reach the map.
ui::LocationCoordinate2D mapCoordinate(svc::LocationCoordinate2D c) { return {c.latitude, c.longitude}; }

}  // namespace

VTMapSelectStationController::VTMapSelectStationController() = default;

// The manager, the map, the pan recognizer and the table were given this object as a plain
// pointer, and the shared ones may outlive it, so each is detached here. The null checks matter
// because these members stay empty if the view was never loaded or no search was ever started.
VTMapSelectStationController::~VTMapSelectStationController() {
  if (locationManager_) {
    locationManager_->stopUpdatingLocation();
    locationManager_->setDelegate(nullptr);
  }
  if (mapView_) mapView_->setDelegate(nullptr);
  if (pan_) pan_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

// The side doubles with each step: a value of 1 gives 1000 m, 2 gives 2000 m, and the stepper's
// maximum of 11 gives 1,024,000 m.
double VTMapSelectStationController::regionSide(double stepperValue) { return std::pow(2.0, stepperValue) * 500; }

// ---- Opening ----

void VTMapSelectStationController::buildViews() {
  ui::View& root = *view();
  root.setBackgroundColor(ui::Color::white());
  const double width = root.bounds().width();

  mapView_ = std::make_shared<ui::MapView>(ui::Rect(0, 0, width, kMapHeight));
  mapView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  mapView_->setDelegate(this);
  root.addSubview(mapView_);

  // A long press reports several states during one touch. Acting on Began alone opens the editor
  // once per press, while the finger is still down.
  mapView_->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& press) {
    if (press.state() == ui::GestureRecognizerState::Began) pushLandmark();
  }));

  // The chosen point is always the centre, marked over the map's middle.
  centreMark_ = VTStyle::view(ui::Rect(width / 2 - 10, kMapHeight / 2 - 10, 20, 20), ui::Color::clear());
  // A radius of half the 20-point side turns the square into a circle. With a width of 320 its
  // frame starts at (150, 120), which puts its middle at (160, 130), the middle of the map.
  centreMark_->layer().setCornerRadius(10);
  centreMark_->layer().setBorderColor(VTColor::systemBlue());
  centreMark_->layer().setBorderWidth(1);
  // Touches that land on the mark have to reach the map beneath, or a drag or long press begun at
  // the very centre would be lost.
  centreMark_->setUserInteractionEnabled(false);
  root.addSubview(centreMark_);

  // The centre's address along the top of the map.
  spotLabel_ = VTStyle::label(ui::Rect(0, 0, width, 22), VTFont::hiraKakuBold(12), ui::Color::white(),
                              ui::TextAlignment::Center);
  spotLabel_->setBackgroundColor(ui::Color::fromRGB255(170, 170, 170).withAlpha(0.8));
  spotLabel_->setHidden(true);
  root.addSubview(spotLabel_);

  infoButton_ = ui::Button::buttonWithType(ui::ButtonType::InfoDark);
  infoButton_->setFrame(ui::Rect(8, kMapHeight - 34, 26, 26));
  infoButton_->addTarget([this](ui::Control&) { pushInfo(); }, ui::ControlEventTouchUpInside);
  root.addSubview(infoButton_);

  stepper_ = std::make_shared<ui::Stepper>(
      ui::Rect(width - ui::Stepper::kSize.width - 8, kMapHeight - ui::Stepper::kSize.height - 8,
               ui::Stepper::kSize.width, ui::Stepper::kSize.height));
  stepper_->setBackgroundColor(ui::Color::white().withAlpha(0.8));
  stepper_->addTarget([this](ui::Control&) { changeStepper(); }, ui::ControlEventValueChanged);
  root.addSubview(stepper_);

  toolbarView_ = VTStyle::view(ui::Rect(0, kMapHeight, width, kToolbarHeight), ui::Color::white());
  selectButton_ = std::make_shared<ui::Button>(ui::Rect(8, 7, 120, 30));
  selectButton_->setTitle("この地点を選択", ui::ControlStateNormal);
  selectButton_->titleLabel().setFont(VTFont::hiraKakuBold(13));
  selectButton_->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
  selectButton_->addTarget([this](ui::Control&) { pushSelected(); }, ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(selectButton_);
  addButton_ = VTStyle::textButton(ui::Rect(134, 7, 56, 30), "保存");
  addButton_->addTarget([this](ui::Control&) { pushAddLandmark(); }, ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(addButton_);
  auto here = VTStyle::textButton(ui::Rect(width - 126, 7, 60, 30), "現在地");
  here->addTarget([this](ui::Control&) { pushUserLocation(); }, ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(here);
  auto search = VTStyle::textButton(ui::Rect(width - 60, 7, 52, 30), "検索");
  search->addTarget([this](ui::Control&) { pushSearching(); }, ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(search);

  const double tableTop = kMapHeight + kToolbarHeight;
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, tableTop, width, root.bounds().height() - tableTop));
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root.addSubview(tableView_);
  // The toolbar throws its line onto the map and the list.
  root.addSubview(toolbarView_);

  // The searching view is built here but not added to the screen. Its having a superview is later
  // the sign that it is showing, which the layout and stop code test.
  searchingView_ = VTStyle::view(ui::Rect(0, 0, 100, 80), VTColor::bubble());
  searchingView_->layer().setCornerRadius(8);
  // It lies over the map: a drag that starts on it still moves the map.
  searchingView_->setUserInteractionEnabled(false);
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->setCenter(ui::Point(50, 40));
  spinner->startAnimating();
  searchingView_->addSubview(spinner);
}

// The order matters: the views come first because everything below uses them, and the bar items
// must exist before the map is first moved at the end, since the region callback reaches
// forgetAddress, which dereferences them.
void VTMapSelectStationController::viewDidLoad() {
  setTitle(kTitle);
  buildViews();

  stepper_->setMinimumValue(1);
  stepper_->setMaximumValue(11);
  stepper_->setStepValue(1);
  stepper_->setValue(1);

  // A drag makes the known address stale at once, before the region callback arrives, and ends the
  // location search so that the next fix doesn't pull the map back from where the user is taking
  // it.
  pan_ = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer&) {
    forgetAddress();
    stopLocationSearch();
  });
  // As its delegate this screen lets the recognizer work together with others, so the map's own
  // dragging goes on while this one watches.
  pan_->setDelegate(this);
  mapView_->addGestureRecognizer(pan_);

  selectedItem_ = VTStyle::barButton("選択", [this](ui::BarButtonItem&) { pushSelected(); });
  editingItem_ = VTStyle::barButton("編集", [this](ui::BarButtonItem&) { pushAddLandmark(); });
  selectedItem_->setEnabled(false);
  editingItem_->setEnabled(false);
  navigationItem().setRightBarButtonItems({selectedItem_, editingItem_});

  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  tableView_->setSeparatorInset(ui::EdgeInsets());
  toolbarView_->layer().setShadowOffset(ui::Size(0, -0.5));
  toolbarView_->layer().setShadowOpacity(1);
  toolbarView_->layer().setShadowRadius(0.1);
  toolbarView_->layer().setShadowColor(ui::Color::fromRGB255(204, 204, 204));

  // With a station-only picker the centre can't be chosen, so both toolbar buttons are made
  // invisible. The two bar items need no such step: they start disabled, and no address is ever
  // looked up in this mode to enable them.
  if (isStationOnly_) {
    selectButton_->setAlpha(0);
    addButton_->setAlpha(0);
  } else {
    selectButton_->setBackgroundImage(ui::Image::imageNamed("btn_a_47_1.png")->stretchableImage(10, 10),
                                      ui::ControlStateNormal);
    selectButton_->setBackgroundImage(ui::Image::imageNamed("btn_a_47_2.png")->stretchableImage(10, 10),
                                      ui::ControlStateHighlighted);
  }

  // A caller's coordinate takes the place of the location search, so no permission is asked for on
  // opening. The stepper stands at 1 here, which shows a square of 1000 m.
  if (isDefaultCoodinate_) {
    showRegionAround(mapCoordinate(defaultCoordinate_), regionSide(stepper_->value()));
  } else {
    startLocationSearch();
  }
}

// Updates must not go on behind another screen. This runs even when no search is active, which
// stopLocationSearch allows for.
void VTMapSelectStationController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  stopLocationSearch();
}

void VTMapSelectStationController::showRegionAround(ui::LocationCoordinate2D centre, double side) {
  mapView_->setRegion(ui::coordinateRegionMakeWithDistance(centre, side, side), true);
}

// ---- The region and what it shows ----

void VTMapSelectStationController::forgetAddress() {
  address_.reset();
  selectedItem_->setEnabled(false);
  editingItem_->setEnabled(false);
  spotLabel_->setText("");
  spotLabel_->setHidden(true);
}

// The label takes its text before the string is moved into address_; after the move the argument
// can't be relied on. An empty address hides the label but still counts as an answer, so the bar
// items are enabled and the push methods check for emptiness themselves.
void VTMapSelectStationController::setAddress(std::string address) {
  spotLabel_->setText(address);
  spotLabel_->setHidden(address.empty());
  address_ = std::move(address);
  selectedItem_->setEnabled(true);
  editingItem_->setEnabled(true);
}

// The address is dropped first, so that a centre never shows the address of the one before while
// its own lookup is under way. The station list and the table are then renewed together, which
// keeps the row count and the rows in step.
void VTMapSelectStationController::mapViewRegionDidChangeAnimated(ui::MapView& mapView, bool) {
  forgetAddress();
  const ui::LocationCoordinate2D centre = mapView.centerCoordinate();
  // The search area is fixed at kStationRange around the centre and doesn't depend on the zoom, so
  // the stepper changes what the map shows but not how far stations are looked for.
  const ui::CoordinateRegion region = ui::coordinateRegionMakeWithDistance(centre, kStationRange, kStationRange);
  stationList_ = VTSQLiteManager::sharedManager().getStationsRegion(
      {region.center.latitude, region.center.longitude, region.span.latitudeDelta, region.span.longitudeDelta},
      kStationRange);
  tableView_->reloadData();

  // Without this the lines of each earlier centre would stay on the map and pile up.
  mapView.removeOverlays(mapView.overlays());
  // With fewer than kLines stations there are just as many lines as stations, and with none there
  // are no lines.
  for (int i = 0; i < kLines && i < static_cast<int>(stationList_.size()); ++i) {
    const base::Value& station = stationList_[static_cast<std::size_t>(i)];
    // The coordinates are stored as text. A float is enough for drawing: near 139 degrees its
    // steps are about 0.000015 degrees, a metre or two on the ground.
    const ui::LocationCoordinate2D ends[2] = {
        centre, {std::strtof(station[VTStationRecord::kLatitude].text().c_str(), nullptr),
                 std::strtof(station[VTStationRecord::kLongitude].text().c_str(), nullptr)}};
    auto line = VTPolyline::polylineWithCoordinates(ends, 2);
    // The tag is the station's rank, 0 for the nearest. It is set before the line is added because
    // the renderer callback picks width and colour from it.
    line->setTag(i);
    mapView.addOverlay(line);
  }

  if (isStationOnly_) return;
  // Dropping the earlier weak pointers silences a lookup still on its way. This factory is
  // separate from weakFactory_ so that doing so doesn't also cancel the end of the searching
  // view's fade.
  geocodeWeakFactory_.invalidateWeakPtrs();
  svc::Geocoder().reverseGeocodeLocation(
      svc::Location({centre.latitude, centre.longitude}, base::Date::now()),
      base::bindWeak(geocodeWeakFactory_.weakPtr(),
                     [this](const std::vector<svc::Placemark>& placemarks, const std::optional<svc::Error>&) {
                       // When the lookup fails or finds nothing, the address simply stays unknown
                       // and the bar items stay disabled until the map moves again.
                       if (!placemarks.empty()) setAddress(VTPlaceViewController::addressText(placemarks.front()));
                     }));
}

std::shared_ptr<ui::OverlayRenderer> VTMapSelectStationController::mapViewRendererForOverlay(
    ui::MapView&, const std::shared_ptr<ui::Overlay>& overlay) {
  auto line = std::dynamic_pointer_cast<VTPolyline>(overlay);
  if (!line) return nullptr;
  auto renderer = std::make_shared<ui::PolylineRenderer>(overlay);
  if (line->tag() == 0) {
    renderer->setLineWidth(4);
    renderer->setStrokeColor(kNearestLine);
  } else {
    // The lines fade with rank: tags 1, 2 and 3 get an alpha of 0.75, 0.5 and 0.25. A tag of 4
    // would come out at 0, so raising kLines beyond 4 needs another formula here.
    renderer->setLineWidth(3);
    renderer->setStrokeColor(kOtherLine.withAlpha(1 - 0.25 * line->tag()));
  }
  return renderer;
}

void VTMapSelectStationController::mapViewDidFinishLoadingMap(ui::MapView&) {
  VTMapFailureFlag::sharedManager().mapDidFinishLoading();
}

void VTMapSelectStationController::mapViewDidFailLoadingMap(ui::MapView&, const ui::MapError&) {
  VTMapFailureFlag::sharedManager().mapDidFailLoading();
}

// ---- Choosing ----

base::Value VTMapSelectStationController::centrePoint() const {
  const ui::LocationCoordinate2D centre = mapView_->centerCoordinate();
  base::Value point = base::Value::dictionary();
  const VTMutablePlaceRecord record(point);
  record.setAddress(address_.value_or(""));
  record.setLatitude(VTPlaceViewController::coordinateText(centre.latitude));
  record.setLongitude(VTPlaceViewController::coordinateText(centre.longitude));
  return point;
}

// This works only inside a station picker; under another navigation controller, or none, nothing
// happens. The record may be an element of stationList_ itself, so it is given to the picker
// before the dismissal begins, which can bring the end of this screen.
void VTMapSelectStationController::handOver(const base::Value& record) {
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController());
  if (!picker) return;
  picker->selectStation(record);
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

// The toolbar button, unlike the bar item, is not disabled while the address is unknown, so the
// check is made here. A place also needs at least one station nearby, and each missing part has
// its own message.
void VTMapSelectStationController::pushSelected() {
  if (!address_ || address_->empty()) {
    VTToast::sharedManager().showToast(kNoAddress, 1);
  } else if (stationList_.empty()) {
    VTToast::sharedManager().showToast(VTPlaceViewController::kNoStationMessage, 1);
  } else {
    handOver(VTPlaceViewController::placeForPlace(centrePoint()));
  }
}

// Room in the saved list is checked before the editor opens, so the user doesn't fill in a place
// that can't be kept.
void VTMapSelectStationController::pushAddLandmark() {
  if (!address_ || address_->empty()) {
    VTToast::sharedManager().showToast(kNoAddress, 1);
  } else if (!VTMyDataManager::sharedManager().isAppendingStationBookmark()) {
    VTToast::sharedManager().showToast(kSavedListFull, 1);
  } else {
    presentViewController(VTPlaceViewController::navigationAndPlaceViewController(centrePoint(), {}, {}), true);
  }
}

void VTMapSelectStationController::pushLandmark() {
  ui::NavigationController* picker = navigationController();
  // Nothing opens for a station-only picker, outside a navigation controller, or while the picker
  // is already presenting something.
  if (isStationOnly_ || !picker || picker->presentedViewController()) return;
  const ui::LocationCoordinate2D centre = mapView_->centerCoordinate();
  // The picker itself presents the editor, because the editor hands its landmark to whoever
  // presented it. It receives a clone of the list, and the point is the map's centre, not the spot
  // that was pressed. No address is needed for this.
  picker->presentViewController(
      VTLandmarkEditViewController::navigationWithLandmark(stationList_.clone(), {centre.latitude, centre.longitude}), true);
}

void VTMapSelectStationController::pushSearching() {
  auto search = std::make_shared<VTGeocodingViewController>();
  // shared_from_this requires that this controller is already owned by a shared_ptr, so it can't
  // be used with one on the stack.
  search->setDelegate(std::static_pointer_cast<VTMapSelectStationController>(shared_from_this()));
  presentViewController(search, true);
}

// The search is stopped before the map moves, or the next fix would carry the map away from the
// spot just found. The view is always 1000 m a side here, whatever the stepper says.
void VTMapSelectStationController::geocodingLocation(const svc::Location& location) {
  stopLocationSearch();
  showRegionAround(mapCoordinate(location.coordinate()), regionSide(1));
}

void VTMapSelectStationController::pushUserLocation() { startLocationSearch(); }

void VTMapSelectStationController::changeStepper() {
  showRegionAround(mapView_->centerCoordinate(), regionSide(stepper_->value()));
}

// The stepper keeps its value, so its next change zooms around Tokyo with the side that belongs to
// the new value, not from the one-degree view.
void VTMapSelectStationController::pushInfo() { mapView_->setRegion(kInfoRegion, true); }

// ---- The list ----

int VTMapSelectStationController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(stationList_.size());
}

double VTMapSelectStationController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> VTMapSelectStationController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // A reused cell already has its colours and selection background, which are the same for every
  // row, so those are set on creation only. The texts belong to the row and are set each time.
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kCell);
    cell->setBackgroundColor(ui::Color::white());
    cell->setSelectedBackgroundView(VTStyle::view(ui::Rect(), VTColor::systemBlue()));
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setHighlightedTextColor(ui::Color::white());
    cell->textLabel().setBackgroundColor(ui::Color::clear());
    cell->detailTextLabel()->setBackgroundColor(ui::Color::clear());
    cell->detailTextLabel()->setHighlightedTextColor(ui::Color::white());
  }
  const VTStationRecord station(stationList_[static_cast<std::size_t>(indexPath.row)]);
  cell->textLabel().setText(station.name());
  // The cast cuts the metres down and doesn't round: 812.9 is shown as 812. The walking time is
  // worked out from the uncut distance.
  cell->detailTextLabel()->setText("約 " + std::to_string(static_cast<long long>(station.distance())) + " m 徒歩 " +
                                   std::to_string(VTPlaceViewController::walkingTime(station.distance())) +
                                   " 分程度 " + station.ruby());
  return cell;
}

void VTMapSelectStationController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row < static_cast<int>(stationList_.size())) {
    handOver(stationList_[static_cast<std::size_t>(indexPath.row)]);
  }
}

// ---- The device's location ----

void VTMapSelectStationController::startLocationSearch() {
  // A second request during a search changes nothing, so tapping the current-location button
  // repeatedly doesn't restart the fade or the manager.
  if (searching_) return;
  searching_ = true;
  centreSearchingView();
  searchingView_->setAlpha(0);
  view()->addSubview(searchingView_);
  ui::View::animate(kSearchingFade, [this] { searchingView_->setAlpha(1); });

  // The manager is kept after a search ends, so permission is asked for by the first search alone.
  // The delegate is set again each time because stopping clears it, and it has to be in place
  // before the request so that the answer is heard.
  const bool created = !locationManager_;
  if (created) locationManager_ = std::make_unique<svc::LocationManager>();
  locationManager_->setDelegate(this);
  locationManager_->setDesiredAccuracy(svc::kLocationAccuracyNearestTenMeters);
  // A new manager asks for permission first and starts once it is given.
  if (created) {
    locationManager_->requestWhenInUseAuthorization();
  } else {
    locationManager_->startUpdatingLocation();
  }
}

// The searching view sits in the middle of the screen, wherever the bars
// leave this screen's view.
void VTMapSelectStationController::centreSearchingView() {
  ui::View& root = *view();
  ui::Window* window = root.window();
  // Before the view is in a window, as can be the case during loading, its own middle is used
  // instead. The layout callback places the searching view again once the real position is known.
  searchingView_->setCenter(window ? root.convertPointFrom(window->bounds().center(), nullptr) : root.bounds().center());
}

void VTMapSelectStationController::viewDidLayoutSubviews() {
  if (searchingView_->superview()) centreSearchingView();
}

// The view and the updates are handled separately, so this may be called at any time after
// loading, whether or not a search is active.
void VTMapSelectStationController::stopLocationSearch() {
  if (searchingView_->superview()) {
    ui::View::animate(kSearchingFade, [this] { searchingView_->setAlpha(0); },
                      base::bindWeak(weakFactory_.weakPtr(), [this](bool) {
                        // searching_ is looked at again when the fade ends: a search started
                        // within those 0.4 seconds needs the view, which must then stay.
                        if (!searching_) searchingView_->removeFromSuperview();
                      }));
  }
  if (!searching_) return;
  locationManager_->stopUpdatingLocation();
  locationManager_->setDelegate(nullptr);
  searching_ = false;
}

void VTMapSelectStationController::didChangeAuthorizationStatus(svc::LocationManager& manager,
                                                                svc::AuthorizationStatus status) {
  // Once the user has answered, updates start: with the grant they bring
  // fixes; after a refusal they bring the refusal, which the screen reports
  // rather than searching on in silence.
  if (searching_ && status != svc::AuthorizationStatus::notDetermined && !manager.isUpdatingLocation()) {
    manager.startUpdatingLocation();
  }
}

// Only the newest fix in a batch can move the map; the one before it serves to judge it. The
// search goes on after an accepted fix, so the map keeps following the device.
void VTMapSelectStationController::didUpdateLocations(svc::LocationManager&,
                                                      const std::vector<svc::Location>& locations) {
  if (locations.empty()) return;
  const svc::Location& fix = locations.back();
  if (base::Date::now().timeIntervalSince(fix.timestamp()) > kFixMaxAge) return;
  if (locations.size() >= 2) {
    const svc::Location& before = locations[locations.size() - 2];
    const double interval = fix.timestamp().timeIntervalSince(before.timestamp());
    // A newest fix dated before its predecessor is out of order and is dropped.
    if (interval < 0) return;
    // For example, a fix 0.2 s after the previous one with an accuracy of 30 m against 10 m is
    // dropped, since a larger value means less precise. After 0.5 s or more it is taken even if
    // less precise, because the device may have moved.
    if (interval < kFixMinInterval && fix.horizontalAccuracy() > before.horizontalAccuracy()) return;
  }
  showRegionAround(mapCoordinate(fix.coordinate()), regionSide(stepper_->value()));
}

void VTMapSelectStationController::didFailWithError(svc::LocationManager&, const svc::Error& error) {
  // Errors other than a refusal are passed over, and the search goes on waiting for a fix.
  if (error.code != svc::kLocationErrorDenied) return;
  // A refusal has two causes with different remedies: with location services on, this app lacks
  // permission and a toast asks for it; with them off for the whole device, an alert points to the
  // settings.
  if (svc::LocationManager::locationServicesEnabled()) {
    VTToast::sharedManager().showToast(kAllowLocation, 2);
  } else {
    ui::AlertView::make(kLocationOffTitle, kLocationOffMessage, nullptr, "OK")->show();
  }
  // Moving the map here also sets off the region callback, so the list is filled for this centre
  // even without a location.
  mapView_->setRegion(kRefusedRegion, true);
}
