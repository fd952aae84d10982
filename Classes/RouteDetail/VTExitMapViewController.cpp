/*
 * Shows a map around a station and, when the station code allows it, pins and names the station's
 * exits. loadView builds the bar and the map, viewDidLoad sets the first region and starts the
 * request, and httpResponse turns the reply into annotations and refits the map. The coordinate
 * and the station code are read once, in viewDidLoad, so setting them later changes nothing on
 * screen.
 */
#include "RouteDetail/VTExitMapViewController.h"

#include <algorithm>
#include <vector>

#include "Base/Json.h"
#include "Common/VTSystemVersion.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "RouteDetail/VTExitAnnotation.h"
#include "RouteDetail/VTExitInfoRequest.h"
#include "RouteDetail/VTMapReply.h"
#include "Services/Location.h"
#include "UI/AlertView.h"
#include "UI/NavigationBar.h"
#include "View/VTMapFailureFlag.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

VTExitMapViewController::VTExitMapViewController() { setNibName(kNibName); }

VTExitMapViewController::~VTExitMapViewController() {
  // The view tree shares ownership of the map and may keep it longer than the controller, so the
  // map's pointer back is cleared. mapView_ is null when the view was never loaded.
  if (mapView_) mapView_->setDelegate(nullptr);
}

void VTExitMapViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::white());
  const double width = root->bounds().width();
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;

  navigationBar_ = VTStyle::navigationBar(width, "", top);
  base::WeakPtr<VTExitMapViewController> weak = weakFactory_.weakPtr();
  // The controller owns the bar and so the button; a weak binding keeps the button from owning the
  // controller in turn.
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));

  // The map starts where the bar ends, so the 20-point shift in top moves both and shortens the
  // map by the same amount.
  const double barBottom = top + ui::NavigationBar::kHeight;
  mapView_ = std::make_shared<ui::MapView>(ui::Rect(0, barBottom, width, root->bounds().height() - barBottom));
  mapView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  mapView_->setDelegate(this);
  mapView_->setShowsUserLocation(true);
  root->addSubview(mapView_);
  root->addSubview(navigationBar_);
  setView(root);
}

void VTExitMapViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  mapView_->setRegion(ui::coordinateRegionMakeWithDistance(coordinate_, kOpeningMeters, kOpeningMeters), false);
  const bool asks = VTExitInfoRequest::asksForExits(stationCode_);
  navigationBar_->topItem()->setTitle(asks ? kTitleExits : kTitleSurroundings);
  // An empty code or the code of a place sends no request, and the map then stays at its opening
  // region without exit pins.
  if (asks) engineRequest(VTExitInfoRequest::make(stationCode_));
}

// ---- The request and its reply ----------------------------------------------------------------

void VTExitMapViewController::engineRequest(const base::Value& params) {
  // The request holds the screen until it has answered, closed or not.
  auto self = std::static_pointer_cast<VTExitMapViewController>(shared_from_this());
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, self, VTExitInfoRequest::kIdentifier);
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

void VTExitMapViewController::httpResponse(const std::string& body,
                                           const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (body.empty() || !request || request->identifier != VTExitInfoRequest::kIdentifier) return;
  // Kept before the success check, so result() also shows a reply that reported a failure.
  result_ = base::json::parse(body);
  // A failed or unreadable reply changes nothing: the map stays around the station.
  const auto exits = VTExitInfoRequest::exits(result_);
  // An empty list has to stop here, since the bounds below would stay inverted without at least
  // one exit.
  if (!exits || exits->empty() || !mapView_) return;
  std::vector<std::shared_ptr<ui::Annotation>> pins;
  // Each bound starts at the opposite extreme, so the first exit replaces all four. Exits at
  // 35.68, 139.76 and 35.69, 139.77 end as north 35.69, south 35.68, east 139.77 and west 139.76.
  double north = -90, south = 90, east = -180, west = 180;
  for (const auto& exit : *exits) {
    north = std::max(north, exit.coordinate.latitude);
    south = std::min(south, exit.coordinate.latitude);
    east = std::max(east, exit.coordinate.longitude);
    west = std::min(west, exit.coordinate.longitude);
    pins.push_back(std::make_shared<VTExitAnnotation>(exit));
  }
  // The pins first, so that the fit sees their callouts.
  mapView_->addAnnotations(pins);
  fitMapRegionFromCoordinate({north, east}, {south, west}, true);
}

void VTExitMapViewController::httpResponseError(const base::http::Error&,
                                                const std::shared_ptr<VTNetworkRequestQueue>&) {
  // Nothing to tell: the map keeps showing the station without pins.
}

void VTExitMapViewController::fitMapRegionFromCoordinate(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to,
                                                         bool animated) {
  if (!mapView_) return;
  // The region is settled before the visible move: regionKeepingCallout tries regions on the map
  // itself and then restores the one shown, so an animated change starts from what the user was
  // seeing.
  mapView_->setRegion(VTMapReply::regionKeepingCallout(*mapView_, ui::regionFittingCoordinates(from, to, 1.2)), animated);
}

void VTExitMapViewController::pushCloseButton() { dismissViewController(true); }

// ---- Map ----------------------------------------------------------------------------------------

std::shared_ptr<ui::AnnotationView> VTExitMapViewController::mapViewViewForAnnotation(
    ui::MapView& mapView, const std::shared_ptr<ui::Annotation>& annotation) {
  // A null view leaves the user's own position to the map's standard marker.
  if (annotation == mapView.userLocation()) return nullptr;
  const bool isExit = dynamic_cast<VTExitAnnotation*>(annotation.get()) != nullptr;
  const char* identifier = isExit ? kExitPin : kOtherPin;
  // Exit pins and other pins are reused under separate identifiers, so a reused view already has
  // the right callout setting and needs only its new annotation.
  if (auto reused = mapView.dequeueReusableAnnotationViewWithIdentifier(identifier)) {
    reused->setAnnotation(annotation);
    return reused;
  }
  auto pin = std::make_shared<ui::PinAnnotationView>(annotation, identifier);
  pin->setPinColor(ui::PinAnnotationColor::Purple);
  pin->setAnimatesDrop(true);
  pin->setCanShowCallout(isExit);
  // An exit pin starts out selected to have its callout open, which is what regionKeepingCallout
  // measures when the map is fitted.
  pin->setSelected(isExit);
  return pin;
}

void VTExitMapViewController::mapViewDidFailToLocateUserWithError(ui::MapView&, const ui::MapError& error) {
  // Other location errors pass silently; only a refusal is something the user can change in the
  // settings. The message then depends on whether location services are on as a whole.
  if (error.code != svc::kLocationErrorDenied) return;
  ui::AlertView::make(kLocationTitle, svc::LocationManager::locationServicesEnabled() ? kAllowLocation : kLocationOff,
                      nullptr, "OK")
      ->show();
}

void VTExitMapViewController::mapViewDidFinishLoadingMap(ui::MapView&) {
  VTMapFailureFlag::sharedManager().mapDidFinishLoading();
}

void VTExitMapViewController::mapViewDidFailLoadingMap(ui::MapView&, const ui::MapError&) {
  VTMapFailureFlag::sharedManager().mapDidFailLoading();
}
