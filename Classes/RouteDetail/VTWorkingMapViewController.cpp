/*
 * Builds the walking-leg screen in code, pins both ends of the leg, then requests the path and
 * draws it when the reply comes. loadView makes the map and bars that the later steps rely on, and
 * viewDidLoad stores the two coordinates before the request and the reply handler read them. The
 * map calls back for the look of each pin and line. endsRead_ gates the hand-over, and params_
 * carries the last request into the feedback form.
 */
#include "RouteDetail/VTWorkingMapViewController.h"

#include <algorithm>
#include <vector>

#include "Base/Json.h"
#include "Common/KeyValueString.h"
#include "Common/VTSystemVersion.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "RouteDetail/VTMapReply.h"
#include "RouteDetail/VTWalkingRouteRequest.h"
#include "Services/Location.h"
#include "UI/NavigationBar.h"
#include "UI/Nib.h"
#include "View/VTAppLaunchManager.h"
#include "View/VTMapFailureFlag.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

// loadView takes this off the map's height and places the feedback bar by it, so the map ends
// where the bar begins.
constexpr double kFeedbackBarHeight = 44;

}  // namespace

VTWorkingMapViewController::VTWorkingMapViewController() { setNibName(kNibName); }

VTWorkingMapViewController::~VTWorkingMapViewController() {
  // The map was given a plain pointer to this object, so it is cleared in case something else
  // keeps the map alive longer.
  if (mapView_) mapView_->setDelegate(nullptr);
}

void VTWorkingMapViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::white());
  const double width = root->bounds().width();
  const double height = root->bounds().height();
  // The 20 points leave room for the status bar, which newer systems draw over the view.
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  // The button handlers capture a bare this, so they are bound through the weak pointer, which
  // ties each call to the controller still being alive.
  base::WeakPtr<VTWorkingMapViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));

  const double barBottom = top + ui::NavigationBar::kHeight;
  // The map gets what the two bars leave: with a height of 568 and barBottom at 64, it is 568 - 64
  // - 44 = 460 high.
  mapView_ = std::make_shared<ui::MapView>(ui::Rect(0, barBottom, width, height - barBottom - kFeedbackBarHeight));
  mapView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  mapView_->setDelegate(this);
  mapView_->setShowsUserLocation(true);
  root->addSubview(mapView_);

  auto feedbackBar = VTStyle::view(ui::Rect(0, height - kFeedbackBarHeight, width, kFeedbackBarHeight), VTColor::lightBar());
  // The flexible top margin keeps this bar at the bottom at a fixed height, while the map above
  // takes up a change of height.
  feedbackBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  feedbackBar->addSubview(VTStyle::line(ui::Rect(0, 0, width, 0.5), VTColor::lightBarLine()));
  // The button ends 188 - 180 = 8 points from the right edge and sits centred in the bar: 7 + 30 +
  // 7 = 44.
  feedbackButton_ = VTStyle::textButton(ui::Rect(width - 188, 7, 180, 30), kFeedbackTitle);
  feedbackButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushSendReport(); }),
                             ui::ControlEventTouchUpInside);
  feedbackBar->addSubview(feedbackButton_);
  root->addSubview(feedbackBar);
  root->addSubview(navigationBar_);
  setView(root);
}

void VTWorkingMapViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // From the edge: the user-tracking button, then the hand-over.
  base::WeakPtr<VTWorkingMapViewController> weak = weakFactory_.weakPtr();
  // The tracking button is created around the map, so loadView must have made the map by now.
  navigationBar_->topItem()->setRightBarButtonItems(
      {ui::UserTrackingBarButtonItem::create(mapView_.get()),
       ui::BarButtonItem::withTitle(kMapFanTitle, ui::BarButtonItemStyle::Bordered,
                                    base::bindWeak(weak, [this](auto&) { pushSendMapFanApp(); }))});

  const VTWalkingRouteRequest::End from = VTWalkingRouteRequest::end(line_, true);
  const VTWalkingRouteRequest::End to = VTWalkingRouteRequest::end(line_, false);
  // Each position is optional, and both are dereferenced below, so one unreadable end is enough to
  // stop.
  endsRead_ = from.position && to.position;
  if (!endsRead_) {
    // Nothing to pin, to ask a path between or to hand over.
    VTToast::sharedManager().showToast(VTMapFailureFlag::kMessage, 1);
    // params_ stays an empty dictionary on this way out, so a report opened from here has no
    // request pairs to carry.
    return;
  }
  depLocation_ = *from.position;
  arrLocation_ = *to.position;
  // start_ is set before the pins are added, because mapViewDidAddAnnotationViews compares the new
  // views against it.
  start_ = std::make_shared<VTStationAnnotation>(depLocation_, from.name, from.subtitle, true);
  mapView_->addAnnotations({start_, std::make_shared<VTStationAnnotation>(arrLocation_, to.name, to.subtitle, false)});
  // This first region spans the two ends; httpResponse replaces it once path points arrive.
  fitMapRegionFromCoordinate(depLocation_, arrLocation_, true);
  veloraEngineRequest();
}

void VTWorkingMapViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // Tracking ends as the screen leaves, so the map does not go on following the user out of sight.
  if (mapView_) mapView_->setUserTrackingMode(ui::UserTrackingMode::None, false);
}

// ---- The request and its reply ----------------------------------------------------------------

void VTWorkingMapViewController::veloraEngineRequest() {
  // Kept in a member so that pushSendReport can attach the very request the user is reporting on.
  params_ = VTWalkingRouteRequest::make(depLocation_, arrLocation_);
  // The request holds the screen until it has answered, closed or not.
  auto self = std::static_pointer_cast<VTWorkingMapViewController>(shared_from_this());
  // The identifier given here is the one httpResponse compares, so the two must stay the same.
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params_, self, VTWalkingRouteRequest::kIdentifier);
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

void VTWorkingMapViewController::httpResponse(const std::string& body,
                                              const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // A reply without its queue, under another identifier or with no map to draw on is dropped
  // before the body is parsed.
  if (!request || request->identifier != VTWalkingRouteRequest::kIdentifier || !mapView_) return;
  const VTWalkingRouteRequest::Path path = VTWalkingRouteRequest::path(base::json::parse(body));
  // A reported failure does not end the method: points that came with it are still drawn.
  if (path.failed) VTToast::sharedManager().showToast("ERR (" + path.errorCode + ")", 1);
  // Without a path the straight line stands in for it, and the later toast
  // replaces the error's at once.
  if (path.points.empty()) VTToast::sharedManager().showToast(VTWalkingRouteRequest::kStraightLineMessage, 1);

  std::vector<ui::LocationCoordinate2D> line;
  line.reserve(path.points.size() + 2);
  // The stored ends always close the line. Points A and B give start, A, B, end; no points give
  // start, end, which is the straight line.
  line.push_back(depLocation_);
  line.insert(line.end(), path.points.begin(), path.points.end());
  line.push_back(arrLocation_);
  mapView_->addOverlay(ui::Polyline::polylineWithCoordinates(std::move(line)));

  // The region from viewDidLoad already shows the straight line, and without points the box below
  // would keep its inverted starting values.
  if (path.points.empty()) return;
  // The path's own box; the ends do not widen it.
  double north = -90, south = 90, east = -180, west = 180;
  // Each bound starts at the opposite extreme, so the first point replaces all four: 35.6, 139.7
  // sets north and south to 35.6, east and west to 139.7.
  for (const auto& p : path.points) {
    north = std::max(north, p.latitude);
    south = std::min(south, p.latitude);
    east = std::max(east, p.longitude);
    west = std::min(west, p.longitude);
  }
  fitMapRegionFromCoordinate({north, east}, {south, west}, true);
}

void VTWorkingMapViewController::httpResponseError(const base::http::Error&,
                                                   const std::shared_ptr<VTNetworkRequestQueue>&) {
  // The two pins stay without a line, and nothing is said.
}

void VTWorkingMapViewController::fitMapRegionFromCoordinate(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to,
                                                            bool animated) {
  if (!mapView_) return;
  // Ends 0.010 degrees of latitude apart are fitted with a span of 0.012 before the region is
  // adjusted for the map.
  mapView_->setRegion(VTMapReply::regionKeepingCallout(*mapView_, ui::regionFittingCoordinates(from, to, 1.2)), animated);
}

// ---- Bar and feedback ---------------------------------------------------------------------------

void VTWorkingMapViewController::pushSendMapFanApp() {
  // The bar button is there even when an end could not be read, so the check has to be made here.
  if (!endsRead_) return;
  VTAppLaunchManager::sharedManager().launchMapFanApp(VTNavigationHandover::make(line_));
}

void VTWorkingMapViewController::pushSendReport() {
  auto form = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
  if (!form) return;
  form->setPkey(keyValueString(params_));
  form->setFunction(VTFeedbackRequest::kWalkingRoute);
  presentViewController(form, true);
}

void VTWorkingMapViewController::pushCloseButton() { dismissViewController(true); }

// ---- Map ----------------------------------------------------------------------------------------

std::shared_ptr<ui::AnnotationView> VTWorkingMapViewController::mapViewViewForAnnotation(
    ui::MapView& mapView, const std::shared_ptr<ui::Annotation>& annotation) {
  // Null leaves the user's position to the map's own mark instead of a pin.
  if (annotation == mapView.userLocation()) return nullptr;
  auto* end = dynamic_cast<VTStationAnnotation*>(annotation.get());
  // Separate identifiers keep the three kinds of pin in separate reuse pools, so a reused view
  // already has the right colour and callout setting and needs only its new annotation.
  const char* identifier = !end ? kOtherPin : end->isDeperture() ? kStartPin : kEndPin;
  if (auto reused = mapView.dequeueReusableAnnotationViewWithIdentifier(identifier)) {
    reused->setAnnotation(annotation);
    return reused;
  }
  auto pin = std::make_shared<ui::PinAnnotationView>(annotation, identifier);
  pin->setAnimatesDrop(true);
  if (!end) {
    pin->setPinColor(ui::PinAnnotationColor::Purple);
    return pin;
  }
  pin->setPinColor(end->isDeperture() ? ui::PinAnnotationColor::Green : ui::PinAnnotationColor::Red);
  pin->setCanShowCallout(true);
  // Only the start opens its callout: the map shows one at a time.
  pin->setSelected(end->isDeperture());
  return pin;
}

void VTWorkingMapViewController::mapViewDidAddAnnotationViews(ui::MapView& mapView,
                                                              const std::vector<ui::AnnotationView*>& views) {
  // The null test matters while start_ is unset: a view without an annotation would otherwise
  // compare equal to it.
  for (ui::AnnotationView* view : views) {
    if (view->annotation() && view->annotation() == start_) {
      mapView.selectAnnotation(start_, true);
      return;
    }
  }
}

std::shared_ptr<ui::OverlayView> VTWorkingMapViewController::mapViewViewForOverlay(
    ui::MapView&, const std::shared_ptr<ui::Overlay>& overlay) {
  if (!std::dynamic_pointer_cast<ui::Polyline>(overlay)) return nullptr;
  auto view = std::make_shared<ui::PolylineView>(overlay);
  view->setStrokeColor(ui::Color(0, 0, 1));
  view->setAlpha(kLineAlpha);
  view->setLineWidth(kLineWidth);
  return view;
}

void VTWorkingMapViewController::mapViewDidFailToLocateUserWithError(ui::MapView& mapView, const ui::MapError& error) {
  // The alert is made on a failure of any kind but shown only for a denial, and not again while it
  // is still up.
  if (!locationAlert_) locationAlert_ = ui::AlertView::make("", "", nullptr, "OK");
  if (error.code == svc::kLocationErrorDenied && !locationAlert_->isVisible()) {
    // With location services on, a denial concerns this application's permission; with them off,
    // the message points to the settings.
    locationAlert_->setMessage(svc::LocationManager::locationServicesEnabled() ? kAllowLocation : kLocationOff);
    locationAlert_->show();
  }
  // Done for each error, not only a denial, so the map does not stay in a tracking mode it cannot
  // serve.
  mapView.setUserTrackingMode(ui::UserTrackingMode::None, false);
}

void VTWorkingMapViewController::mapViewDidFinishLoadingMap(ui::MapView&) {
  VTMapFailureFlag::sharedManager().mapDidFinishLoading();
}

void VTWorkingMapViewController::mapViewDidFailLoadingMap(ui::MapView&, const ui::MapError&) {
  VTMapFailureFlag::sharedManager().mapDidFailLoading();
}
