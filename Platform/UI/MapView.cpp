/*
 * Shows a Mercator map that can be dragged and keeps annotation views, a callout, overlays and the
 * user's dot in place on it. Everything rests on camera_: a centre in world units, the whole world
 * being 1 across, and the world units one point covers. Regions become a camera in fit() and take
 * effect through moveCamera(), at once or in timed steps, while a drag calls applyCamera()
 * directly. views_ maps annotations to their views, and removed views wait in pool_ for reuse.
 * Selection goes through select(), which informs the delegate and opens the callout.
 */
#include "UI/MapView.h"

#include "Base/Geo.h"

#include <algorithm>
#include <cmath>

#include "UI/GraphicsContext.h"
#include "UI/MapBasemap.h"
#include "UI/NavigationBar.h"
#include "UI/TextMetrics.h"

namespace ui {

namespace {
constexpr double kMetersPerDegree = 111319.49079327357;  // along a meridian, and the equator
// At this latitude mercY() gives 0 and at its negative 1, which makes the projected world a
// square.
constexpr double kMaxLatitude = 85.05112878;
constexpr double kRegionAnimation = 0.3;
constexpr double kFrame = 1.0 / 60;
const Color kLand = Color::fromRGB255(242, 239, 233);
const Color kGrid = Color::fromRGB255(214, 210, 200);
double radians(double d) { return d * kPi / 180; }
double degrees(double r) { return r * 180 / kPi; }
double nowSeconds() { return base::clock().now().secondsSince1970(); }
bool& loadingFails() {
  static bool fails = false;
  return fails;
}
// A static inside a function is built on first use, so the factory can be set even while other
// globals are being initialised.
UserLocationSourceFactory& sourceFactory() {
  static UserLocationSourceFactory factory;
  return factory;
}

// The blue dot of the user's own position.
class UserLocationView final : public AnnotationView {
 public:
  explicit UserLocationView(std::shared_ptr<Annotation> a) : AnnotationView(std::move(a), "UserLocation") {
    setFrame(Rect(0, 0, 22, 22));
  }
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    ctx.setFillColor(Color::white());
    ctx.beginPath();
    ctx.addEllipseInRect(bounds().insetBy(1, 1));
    ctx.fillPath();
    ctx.setFillColor(Color::fromRGB255(0, 122, 255));
    ctx.beginPath();
    ctx.addEllipseInRect(bounds().insetBy(4, 4));
    ctx.fillPath();
  }
};
}  // namespace

// The factory is asked when the user's location is next switched on; a source already running is
// not exchanged.
void setUserLocationSourceFactory(UserLocationSourceFactory factory) { sourceFactory() = std::move(factory); }

// --- Regions ---

CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters) {
  // A degree of longitude shrinks with the cosine of the latitude. At 60 degrees it is half as
  // long, so 4000 metres take about 0.036 degrees north to south but 0.072 east to west. The lower
  // limit avoids dividing by zero at the poles.
  double cosLat = std::max(1e-6, std::cos(radians(center.latitude)));
  return {center, {latitudinalMeters / kMetersPerDegree, longitudinalMeters / (kMetersPerDegree * cosLat)}};
}

double distanceBetweenCoordinates(LocationCoordinate2D a, LocationCoordinate2D b) {
  return base::geo::greatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

CoordinateRegion regionFittingCoordinates(LocationCoordinate2D from, LocationCoordinate2D to, double margin) {
  LocationCoordinate2D mid((from.latitude + to.latitude) / 2, (from.longitude + to.longitude) / 2);
  // Both distances are measured from the first coordinate, along its meridian and its parallel. A
  // margin of 1.2 leaves a tenth of the distance free on each side. Two equal coordinates give an
  // empty span, for which fit() keeps the present zoom.
  double ns = distanceBetweenCoordinates(from, LocationCoordinate2D(to.latitude, from.longitude)) * margin;
  double ew = distanceBetweenCoordinates(from, LocationCoordinate2D(from.latitude, to.longitude)) * margin;
  return coordinateRegionMakeWithDistance(mid, ns, ew);
}

// --- Annotation views ---

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : View(Rect(0, 0, 10, 10)), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void AnnotationView::setImage(std::shared_ptr<Image> image) {
  image_ = std::move(image);
  if (image_) {
    Rect f = frame();
    // The origin stays while the size follows the image, so the anchor moves off the coordinate
    // until the layout requested below places the view again.
    setFrame(Rect(f.origin, image_->size()));
  }
  setNeedsDisplay();
  if (map_) map_->setNeedsLayout();
}

void AnnotationView::setSelected(bool s, bool) {
  // This sets the mark alone and opens no callout. The map's select() calls it, and addViews()
  // picks up a view that was marked before it was added.
  selected_ = s;
  setNeedsDisplay();
}

void AnnotationView::prepareForReuse() {
  selected_ = false;
  setAlpha(1);
}

// The point of the view that place() puts on the coordinate: here its middle, for pins their foot.
Point AnnotationView::anchorPoint() const { return Point(bounds().width() / 2, bounds().height() / 2); }

void AnnotationView::drawRect(GraphicsContext& ctx, const Rect&) {
  if (image_) ctx.drawImageInRect(*image_, Rect(0, 0, bounds().width(), bounds().height()));
}

PinAnnotationView::PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
  setFrame(Rect(0, 0, kWidth, kHeight));
}

Color PinAnnotationView::headColor() const {
  switch (pinColor_) {
    case PinAnnotationColor::Green: return Color::fromRGB255(40, 190, 60);
    case PinAnnotationColor::Purple: return Color::fromRGB255(150, 60, 200);
    // Red leaves the switch for the return below, which also gives the function a result for a
    // value outside the enumeration.
    case PinAnnotationColor::Red: break;
  }
  return Color::fromRGB255(230, 30, 30);
}

// The middle of the lower edge, so the foot of the needle marks the place and not the centre of
// the picture.
Point PinAnnotationView::anchorPoint() const { return Point(kWidth / 2, kHeight); }

void PinAnnotationView::drawRect(GraphicsContext& ctx, const Rect&) {
  double cx = kWidth / 2;
  ctx.setFillColor(Color::white(0.35));
  // The needle starts at 12, inside the 14-point head drawn after it, so no gap shows between
  // them.
  ctx.fillRect(Rect(cx - 1, 12, 2, kHeight - 12));
  ctx.setFillColor(headColor());
  ctx.beginPath();
  ctx.addEllipseInRect(Rect(cx - 7, 0, 14, 14));
  ctx.fillPath();
  ctx.setFillColor(Color::white(1, 0.6));
  ctx.beginPath();
  ctx.addEllipseInRect(Rect(cx - 4, 3, 4, 4));
  ctx.fillPath();
}

CalloutView::CalloutView(AnnotationView& owner) : owner_(&owner) {
  title_ = std::make_shared<Label>();
  title_->setFont(Font::boldSystemFont(17));
  addSubview(title_);
  subtitle_ = std::make_shared<Label>();
  subtitle_->setFont(Font::systemFont(12));
  addSubview(subtitle_);
  if (auto a = owner.annotation()) {
    // The texts are read once, here. A title changed later appears when a new callout is made.
    title_->setText(a->title());
    subtitle_->setText(a->subtitle());
  }
  if (owner.leftCalloutAccessoryView()) addSubview(owner.leftCalloutAccessoryView());
  if (owner.rightCalloutAccessoryView()) addSubview(owner.rightCalloutAccessoryView());
}

void CalloutView::layoutSubviews() {
  const TextMetrics& tm = textMetrics();
  double h = bounds().height() - 10;  // the bottom 10 points are the pointer
  double x = 10;
  // Accessories take their room from the two ends and the texts get what is left. In a callout 240
  // wide, a left accessory of 32 moves x from 10 to 50, and without a right one the texts are 180
  // wide.
  if (auto& l = owner_->leftCalloutAccessoryView()) {
    l->setFrame(Rect(x, (h - l->bounds().height()) / 2, l->bounds().width(), l->bounds().height()));
    x = l->frame().maxX() + 8;
  }
  double right = bounds().width() - 10;
  if (auto& r = owner_->rightCalloutAccessoryView()) {
    r->setFrame(Rect(right - r->bounds().width(), (h - r->bounds().height()) / 2, r->bounds().width(), r->bounds().height()));
    right = r->frame().minX() - 8;
  }
  double th = tm.lineHeight(title_->font());
  // An empty subtitle takes no height, so the title alone is centred: with 44 points of body and a
  // line of 20 it starts at 12.
  double sh = subtitle_->text().empty() ? 0 : tm.lineHeight(subtitle_->font());
  double top = (h - th - sh) / 2;
  title_->setFrame(Rect(x, top, std::max(0.0, right - x), th));
  subtitle_->setFrame(Rect(x, top + th, std::max(0.0, right - x), sh));
}

void CalloutView::drawRect(GraphicsContext& ctx, const Rect&) {
  Rect b = bounds();
  double h = b.height() - 10;
  ctx.setFillColor(Color::white(1, 0.97));
  ctx.beginPath();
  ctx.addRoundedRect(Rect(0, 0, b.width(), h), 8);
  ctx.fillPath();
  ctx.beginPath();
  // The pointer is a triangle 20 wide whose tip touches the lower edge, in the strip the body
  // leaves free.
  ctx.moveTo(Point(b.midX() - 10, h));
  ctx.lineTo(Point(b.midX(), b.height()));
  ctx.lineTo(Point(b.midX() + 10, h));
  ctx.closePath();
  ctx.fillPath();
}

// --- Overlays ---

std::shared_ptr<Polyline> Polyline::polylineWithCoordinates(const LocationCoordinate2D* coords, std::size_t count) {
  // The points are copied, so the caller's array may go afterwards; it must hold at least count
  // elements.
  return polylineWithCoordinates(std::vector<LocationCoordinate2D>(coords, coords + count));
}

std::shared_ptr<Polyline> Polyline::polylineWithCoordinates(std::vector<LocationCoordinate2D> coords) {
  auto p = std::make_shared<Polyline>();
  p->coords_ = std::move(coords);
  return p;
}

LocationCoordinate2D Polyline::coordinate() const {
  if (coords_.empty()) return {};
  // The middle of the bounding box, not the mean of the points: latitudes 35, 35.1 and 36 give
  // 35.5.
  double lat0 = coords_[0].latitude, lat1 = lat0, lon0 = coords_[0].longitude, lon1 = lon0;
  for (auto& c : coords_) {
    lat0 = std::min(lat0, c.latitude);
    lat1 = std::max(lat1, c.latitude);
    lon0 = std::min(lon0, c.longitude);
    lon1 = std::max(lon1, c.longitude);
  }
  return {(lat0 + lat1) / 2, (lon0 + lon1) / 2};
}

std::shared_ptr<Circle> Circle::circleWithCenterCoordinate(LocationCoordinate2D center, double radiusMeters) {
  auto c = std::make_shared<Circle>();
  c->center_ = center;
  c->radius_ = radiusMeters;
  return c;
}

// --- Projection ---

double MapView::mercX(double lon) { return (lon + 180) / 360; }

double MapView::mercY(double lat) {
  // y runs from 0 in the north to 1 in the south, with the equator at 0.5. Without the clamp the
  // result would run off towards infinity near the poles.
  double r = radians(std::clamp(lat, -kMaxLatitude, kMaxLatitude));
  return (1 - std::log(std::tan(r) + 1 / std::cos(r)) / kPi) / 2;
}

// The inverse of mercY() within its limits: 0.5 gives latitude 0.
double MapView::latitudeAt(double y) { return degrees(std::atan(std::sinh(kPi * (1 - 2 * y)))); }

MapView::MapView() : MapView(Rect(0, 0, 320, 568)) {}

// The View base already has its frame when the body runs, which fit() needs to choose the first
// zoom. Clipping cuts off annotation views that lie beyond the edge.
MapView::MapView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  setBackgroundColor(kLand);
  pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& g) { handlePan(g); });
  pan_->setDelegate(this);
  addGestureRecognizer(pan_);
  // Tokyo Station, a few kilometres across, until a screen says otherwise.
  camera_ = fit(coordinateRegionMakeWithDistance(LocationCoordinate2D(35.681236, 139.767125), 4000, 4000));
}

MapView::~MapView() {
  // The source goes first, while the rest of the map is still whole.
  locationSource_.reset();
  // Screens may hold on to annotation views after the map is gone.
  for (auto& [a, v] : views_) v->map_ = nullptr;
  for (auto& [id, list] : pool_) {
    for (auto& v : list) v->map_ = nullptr;
  }
  // The handlers placed on callout accessories capture this map, as does the camera timer
  // cancelled below, so neither may outlive it.
  hideCallout();
  if (cameraTimer_) base::RunLoop::main().cancel(cameraTimer_);
}

MapView::Mercator MapView::fit(const CoordinateRegion& r) const {
  double w = bounds().width() > 0 ? bounds().width() : 320;
  double h = bounds().height() > 0 ? bounds().height() : 568;
  Mercator m;
  m.x = mercX(r.center.longitude);
  m.y = mercY(r.center.latitude);
  double mw = std::fabs(r.span.longitudeDelta) / 360;
  // Mercator stretches latitudes unevenly, so the height is the difference of two projected edges
  // and not a share of the degrees.
  double mh = std::fabs(mercY(r.center.latitude - r.span.latitudeDelta / 2) - mercY(r.center.latitude + r.span.latitudeDelta / 2));
  // The coarser of the two scales wins, so the whole region is visible. A longitude span of 0.36
  // is 0.001 of the world and needs 3.125e-6 a point at width 320; if the height needs 4e-6, that
  // is used and some room is left at the sides.
  double pp = std::max(mw / w, mh / h);
  // Between a few centimetres a point and the whole world across the view.
  m.perPoint = std::clamp(pp > 0 ? pp : camera_.perPoint, 1e-10, 1.0 / w);
  return m;
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& r) const {
  // Going through fit() gives the region that region() would answer after an unanimated
  // setRegion(), including the extra room in one direction.
  Mercator m = fit(r);
  double w = bounds().width(), h = bounds().height();
  CoordinateRegion out;
  out.center = LocationCoordinate2D(latitudeAt(m.y), m.x * 360 - 180);
  out.span.longitudeDelta = m.perPoint * w * 360;
  out.span.latitudeDelta = latitudeAt(m.y - m.perPoint * h / 2) - latitudeAt(m.y + m.perPoint * h / 2);
  return out;
}

CoordinateRegion MapView::region() const {
  double w = bounds().width(), h = bounds().height();
  CoordinateRegion out;
  out.center = centerCoordinate();
  out.span.longitudeDelta = camera_.perPoint * w * 360;
  // y is smaller in the north, so subtracting half the height gives the upper edge and the span
  // comes out positive. During an animation this describes the camera of the moment, not the
  // target.
  out.span.latitudeDelta = latitudeAt(camera_.y - camera_.perPoint * h / 2) - latitudeAt(camera_.y + camera_.perPoint * h / 2);
  return out;
}

LocationCoordinate2D MapView::centerCoordinate() const {
  return LocationCoordinate2D(latitudeAt(camera_.y), camera_.x * 360 - 180);
}

void MapView::setRegion(const CoordinateRegion& r, bool animated) { moveCamera(fit(r), animated); }

void MapView::setCenterCoordinate(LocationCoordinate2D c, bool animated) {
  // Starting from the present camera keeps the zoom; the centre alone is replaced.
  Mercator m = camera_;
  m.x = mercX(c.longitude);
  m.y = mercY(c.latitude);
  moveCamera(m, animated);
}

void MapView::setScrollEnabled(bool b) {
  scrollEnabled_ = b;
  // This stops dragging by finger; the calls that move the camera from code still work.
  pan_->setEnabled(b);
}

Point MapView::convertCoordinate(LocationCoordinate2D c, const View* toView) const {
  // The distance from the camera's centre, in points, is added to the middle of the bounds. At
  // 1e-6 a point, a place 0.0001 world units east of the centre lies 100 points to its right, at x
  // 260 in a map 320 wide.
  Point p((mercX(c.longitude) - camera_.x) / camera_.perPoint + bounds().width() / 2 + bounds().x(),
          (mercY(c.latitude) - camera_.y) / camera_.perPoint + bounds().height() / 2 + bounds().y());
  return toView == this ? p : View::convertPoint(p, toView);
}

LocationCoordinate2D MapView::convertPoint(Point p, const View* fromView) const {
  Point q = fromView == this ? p : convertPointFrom(p, fromView);
  // The exact reverse of the steps in convertCoordinate(), so a change to one has to be made in
  // the other.
  double x = camera_.x + (q.x - bounds().x() - bounds().width() / 2) * camera_.perPoint;
  double y = camera_.y + (q.y - bounds().y() - bounds().height() / 2) * camera_.perPoint;
  return LocationCoordinate2D(latitudeAt(y), x * 360 - 180);
}

// --- Camera ---

void MapView::applyCamera(const Mercator& m) {
  // The camera must be stored first, because placing the views projects through it. The delegate
  // is not told here; each caller reports the start and end of its own move.
  camera_ = m;
  placeAnnotationViews();
  setNeedsDisplay();
}

void MapView::moveCamera(const Mercator& target, bool animated) {
  // A running animation is stopped first, so that two timers never pull at the camera.
  if (cameraTimer_) {
    base::RunLoop::main().cancel(cameraTimer_);
    cameraTimer_ = 0;
  }
  if (delegate_) delegate_->mapViewRegionWillChangeAnimated(*this, animated);
  if (!animated) {
    applyCamera(target);
    if (delegate_) delegate_->mapViewRegionDidChangeAnimated(*this, false);
    return;
  }
  // The start is the camera as it stands, so a move that interrupts another carries on from the
  // place reached without a jump.
  animFrom_ = camera_;
  animTo_ = target;
  animStart_ = nowSeconds();
  cameraTimer_ = base::RunLoop::main().scheduleRepeating(kFrame, [this] { cameraStep(); }, base::TimerModes::Common);
}

void MapView::cameraStep() {
  // Progress comes from the clock and not from a count of steps, so a late frame catches up and
  // the move still takes 0.3 seconds.
  double t = std::min(1.0, (nowSeconds() - animStart_) / kRegionAnimation);
  // This eases in and out: a quarter of the time gives 0.156 of the way, half the time gives half.
  double e = t * t * (3 - 2 * t);
  Mercator m;
  m.x = animFrom_.x + (animTo_.x - animFrom_.x) * e;
  m.y = animFrom_.y + (animTo_.y - animFrom_.y) * e;
  // Zoom is blended by its logarithm, so equal times change it by equal factors: halfway between
  // 1e-6 and 1e-4 is 1e-5.
  m.perPoint = std::exp(std::log(animFrom_.perPoint) + (std::log(animTo_.perPoint) - std::log(animFrom_.perPoint)) * e);
  // The last step takes the target itself, leaving no rounding error from the blend.
  applyCamera(t >= 1 ? animTo_ : m);
  if (t < 1) return;
  // The timer is cleared before the delegate is called, so a new move started from there keeps its
  // own timer.
  base::RunLoop::main().cancel(cameraTimer_);
  cameraTimer_ = 0;
  if (delegate_) delegate_->mapViewRegionDidChangeAnimated(*this, true);
}

void MapView::handlePan(GestureRecognizer& g) {
  auto& pan = static_cast<PanGestureRecognizer&>(g);
  switch (g.state()) {
    case GestureRecognizerState::Began:
      // The finger takes over from a running animation at the place it has reached.
      if (cameraTimer_) {
        base::RunLoop::main().cancel(cameraTimer_);
        cameraTimer_ = 0;
      }
      panStart_ = camera_;
      // Tracking would pull the map back at the next location update, so a drag switches it off.
      if (trackingMode_ != UserTrackingMode::None) setUserTrackingMode(UserTrackingMode::None, true);
      if (delegate_) delegate_->mapViewRegionWillChangeAnimated(*this, false);
      break;
    case GestureRecognizerState::Changed: {
      Point t = pan.translationInView(this);
      // Each change is applied to the camera saved at the start, not to the latest one, so the
      // steps do not add up twice. A drag of 50 points to the right at 1e-6 a point puts the
      // centre 5e-5 to the west; the clamp keeps it from leaving the world in the north or south.
      Mercator m = panStart_;
      m.x -= t.x * m.perPoint;
      m.y = std::clamp(m.y - t.y * m.perPoint, 0.0, 1.0);
      applyCamera(m);
      break;
    }
    case GestureRecognizerState::Ended:
    // A cancelled drag is reported as well, so the notice given at its start gets its counterpart.
    case GestureRecognizerState::Cancelled:
      if (delegate_) delegate_->mapViewRegionDidChangeAnimated(*this, false);
      break;
    default:
      break;
  }
}

void MapView::boundsSizeDidChange(Size oldSize) {
  View::boundsSizeDidChange(oldSize);
  // Centre and zoom are kept, so a larger map shows more ground, but the middle of the bounds has
  // moved and with it the place of every view.
  placeAnnotationViews();
}

// --- User location ---

void MapView::setShowsUserLocation(bool b) {
  if (b == showsUserLocation_) return;
  showsUserLocation_ = b;
  userLocation_->updating_ = b;
  // A location known from before shows its dot at once; otherwise the first setUserLocation() adds
  // it.
  if (b && userLocation_->hasLocation_) {
    addViews({userLocation_});
  } else if (!b) {
    removeView(userLocation_.get());
  }
  if (!b) {
    locationSource_.reset();
  } else if (sourceFactory()) {
    // The source is made last, so one that reports a location straight away finds the map already
    // showing it. With an empty factory the map has no source.
    locationSource_ = sourceFactory()(*this);
  }
}

void MapView::setUserLocation(LocationCoordinate2D c) {
  userLocation_->coordinate_ = c;
  bool first = !userLocation_->hasLocation_;
  // The location is remembered even while it is not shown, so switching the dot on later can use
  // it.
  userLocation_->hasLocation_ = true;
  if (!showsUserLocation_) return;
  // The dot is added with the first location, and again if it has no view at present; otherwise
  // the existing view just moves.
  if (first || !views_.count(userLocation_.get())) {
    addViews({userLocation_});
  } else if (auto* v = viewForAnnotation(userLocation_.get())) {
    place(*v);
  }
  if (delegate_) delegate_->mapViewDidUpdateUserLocation(*this, *userLocation_);
  if (trackingMode_ != UserTrackingMode::None) setCenterCoordinate(c, true);
}

void MapView::failToLocateUser(const MapError& error) {
  if (delegate_) delegate_->mapViewDidFailToLocateUserWithError(*this, error);
}

bool MapView::isUserLocationVisible() const {
  // The test is on the dot's coordinate, so a dot whose rim alone reaches into the map does not
  // count.
  if (!showsUserLocation_ || !userLocation_->hasLocation_) return false;
  return bounds().contains(convertCoordinate(userLocation_->coordinate_, this));
}

void MapView::setUserTrackingMode(UserTrackingMode m, bool animated) {
  if (m == trackingMode_) return;
  trackingMode_ = m;
  // Buttons that are gone are dropped first, which is what lets the next line use lock() without a
  // test.
  std::erase_if(trackingButtons_, [](const std::weak_ptr<Button>& b) { return b.expired(); });
  for (auto& weak : trackingButtons_) weak.lock()->setSelected(m != UserTrackingMode::None);
  if (m != UserTrackingMode::None) {
    // Following needs the dot, so it is switched on; going back to None leaves it showing. The
    // mode is already stored, so a location arriving during this call moves the map too.
    setShowsUserLocation(true);
    if (userLocation_->hasLocation_) setCenterCoordinate(userLocation_->coordinate_, animated);
  }
  if (delegate_) delegate_->mapViewDidChangeUserTrackingMode(*this, m, animated);
}

// --- Annotations ---

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
  auto out = annotations_;
  // The user's location is joined to the copy and not kept in annotations_, so adding and removing
  // annotations does not touch it.
  if (showsUserLocation_ && userLocation_->hasLocation_) out.push_back(userLocation_);
  return out;
}

void MapView::addAnnotation(std::shared_ptr<Annotation> a) { addAnnotations({std::move(a)}); }

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  std::vector<std::shared_ptr<Annotation>> fresh;
  for (auto& a : list) {
    // Annotations are compared by identity: one already on the map, given twice or null is passed
    // over, and addViews() gets the new ones.
    if (!a || std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end()) continue;
    annotations_.push_back(a);
    fresh.push_back(a);
  }
  addViews(fresh);
}

void MapView::addViews(const std::vector<std::shared_ptr<Annotation>>& list) {
  std::vector<AnnotationView*> added;
  for (auto& a : list) {
    if (views_.count(a.get())) continue;
    // The delegate's view comes first; failing that, the user's location gets the dot and anything
    // else a pin, from the pool if one waits there.
    std::shared_ptr<AnnotationView> v = delegate_ ? delegate_->mapViewViewForAnnotation(*this, a) : nullptr;
    if (!v) {
      if (a == userLocation_) {
        v = std::make_shared<UserLocationView>(a);
      } else {
        auto pin = dequeueReusableAnnotationViewWithIdentifier("pin");
        if (!pin) pin = std::make_shared<PinAnnotationView>(a, "pin");
        v = pin;
      }
    }
    // A view from the pool still carries its former annotation, and place() reads the coordinate
    // from it, so this has to come before placing.
    v->setAnnotation(a);
    v->map_ = this;
    views_[a.get()] = v;
    place(*v);
    // Pins stay below any callout.
    if (callout_) {
      insertSubviewBelow(v, callout_.get());
    } else {
      addSubview(v);
    }
    if (auto* pin = dynamic_cast<PinAnnotationView*>(v.get()); pin && pin->animatesDrop()) {
      Point end = pin->center();
      // The pin is put one map height above its place without animation and then falls: in a map
      // 500 high, a pin ending at y 200 starts at -300.
      View::performWithoutAnimation([&] { pin->setCenter(Point(end.x, end.y - bounds().height())); });
      View::animate(0.3, 0, AnimationOptionCurveEaseIn, [&] { pin->setCenter(end); });
    }
    added.push_back(v.get());
  }
  // The delegate is called once, when all the new views are on the map.
  if (!added.empty() && delegate_) delegate_->mapViewDidAddAnnotationViews(*this, added);
  // A view made selected by its screen opens its callout once it is on the map.
  for (AnnotationView* v : added) {
    if (v->isSelected() && v != selected_) {
      // The mark is taken off first, because select() turns a disabled view away and it would
      // otherwise stay marked.
      v->selected_ = false;
      select(v, false);
    }
  }
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& a) { removeAnnotations({a}); }

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  for (auto& a : list) {
    // The user's dot leaves through setShowsUserLocation() and not through this call.
    if (!a || a == userLocation_) continue;
    annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), a), annotations_.end());
    removeView(a.get());
  }
}

void MapView::removeView(const Annotation* a) {
  auto it = views_.find(a);
  if (it == views_.end()) return;
  // This reference keeps the view alive once its entry is erased. A selected view loses its
  // callout before it goes, as the callout points at it; the delegate gets no deselection call
  // here.
  auto v = it->second;
  views_.erase(it);
  if (selected_ == v.get()) {
    hideCallout();
    selected_ = nullptr;
  }
  v->removeFromSuperview();
  v->map_ = nullptr;
  // Without an identifier nobody could ask for the view again, so it is not kept.
  if (!v->reuseIdentifier().empty()) pool_[v->reuseIdentifier()].push_back(v);
}

AnnotationView* MapView::viewForAnnotation(const Annotation* a) const {
  auto it = views_.find(a);
  return it == views_.end() ? nullptr : it->second.get();
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it == pool_.end() || it->second.empty()) return nullptr;
  auto v = it->second.back();
  // The view leaves the pool when it is handed out, so two annotations cannot share it.
  it->second.pop_back();
  v->prepareForReuse();
  return v;
}

void MapView::place(AnnotationView& v) {
  if (!v.annotation()) return;
  Point p = convertCoordinate(v.annotation()->coordinate(), this);
  Point anchor = v.anchorPoint();
  Point offset = v.centerOffset();
  Rect b = v.bounds();
  // Adding half the size and taking off the anchor turns an anchor position into a centre. A view
  // of 20 by 40 anchored at (10, 40) is centred 20 points above the coordinate, so its lower edge
  // touches it.
  v.setCenter(Point(p.x - anchor.x + b.width() / 2 + offset.x, p.y - anchor.y + b.height() / 2 + offset.y));
}

void MapView::placeAnnotationViews() {
  for (auto& [a, v] : views_) place(*v);
  // An open callout is bound to its view's frame, so it follows after the views have moved.
  if (callout_ && selected_) showCallout(*selected_);
}

void MapView::layoutSubviews() { placeAnnotationViews(); }

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& a, bool animated) {
  if (AnnotationView* v = viewForAnnotation(a.get())) select(v, animated);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& a, bool animated) {
  // A request for an annotation that is not the selected one changes nothing.
  if (selected_ && selected_->annotation() == a) select(nullptr, animated);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
  if (!selected_ || !selected_->annotation()) return {};
  return {selected_->annotation()};
}

void MapView::select(AnnotationView* v, bool animated) {
  if (v == selected_) return;
  if (AnnotationView* old = selected_) {
    // The old selection is cleared before the delegate hears of it, so a query from inside that
    // call finds nothing selected.
    selected_ = nullptr;
    hideCallout();
    old->setSelected(false, animated);
    if (delegate_) delegate_->mapViewDidDeselectAnnotationView(*this, *old);
  }
  // Null, or a disabled view, ends here: the old selection is gone and no new one is made.
  if (!v || !v->isEnabled()) return;
  selected_ = v;
  v->setSelected(true, animated);
  if (delegate_) delegate_->mapViewDidSelectAnnotationView(*this, *v);
  // The delegate may have changed the selection in the call above, so the callout opens only if
  // this view still holds it. A view without a title gets none.
  if (selected_ == v && v->canShowCallout() && v->annotation() && !v->annotation()->title().empty()) showCallout(*v);
}

void MapView::showCallout(AnnotationView& v) {
  // For the view that already has the callout it is just measured and moved, which matters because
  // each camera step comes through here.
  if (!callout_ || callout_->owner() != &v) {
    hideCallout();
    callout_ = std::make_shared<CalloutView>(v);
    for (auto& accessory : {v.leftCalloutAccessoryView(), v.rightCalloutAccessoryView()}) {
      if (auto* control = dynamic_cast<Control*>(accessory.get())) {
        int id = control->addTarget([this, &v](Control& c) {
          if (delegate_) delegate_->mapViewAnnotationViewCalloutAccessoryControlTapped(*this, v, c);
        }, ControlEventTouchUpInside);
        calloutTargets_.emplace_back(accessory, id);
      }
    }
    addSubview(callout_);
  }
  const TextMetrics& tm = textMetrics();
  double w = std::max(tm.lineWidth(callout_->titleLabel().text(), callout_->titleLabel().font()),
                      tm.lineWidth(callout_->subtitleLabel().text(), callout_->subtitleLabel().font()));
  for (auto& a : {v.leftCalloutAccessoryView(), v.rightCalloutAccessoryView()}) {
    if (a) w += a->bounds().width() + 8;
  }
  // Text 100 wide with one accessory of 32 gives 100 + 40 + 20 = 160. The result is at least 60,
  // unless the map is so narrow that its width less 10 is smaller.
  w = std::min(std::max(w + 20, 60.0), bounds().width() - 10);
  double h = 44 + 10;
  Rect f = v.frame();
  // The callout is 54 high with its pointer and ends 2 points above the view: for a view whose top
  // is at 200 it starts at 144.
  callout_->setFrame(Rect(std::round(f.midX() - w / 2), std::round(f.minY() - h - 2), w, h));
  callout_->setNeedsLayout();
  callout_->layoutIfNeeded();
}

void MapView::hideCallout() {
  // Only the map's own handlers leave the accessories; the screen's stay.
  for (auto& [view, id] : calloutTargets_) {
    if (auto* control = dynamic_cast<Control*>(view.get())) control->removeTarget(id);
  }
  calloutTargets_.clear();
  if (!callout_) return;
  callout_->removeFromSuperview();
  callout_.reset();
}

void MapView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (touches.empty()) return;
  View* hit = touches.front()->view();
  while (hit && hit->superview() != this) hit = hit->superview();
  // The climb above ends at the map's direct child, or at null for a touch on the map itself. A
  // touch on the callout keeps the selection, while null or a child of another kind deselects.
  if (hit && hit == callout_.get()) return;
  select(dynamic_cast<AnnotationView*>(hit), true);
}

// --- Overlays ---

void MapView::addOverlay(std::shared_ptr<Overlay> o) { addOverlays({std::move(o)}); }

void MapView::addOverlays(const std::vector<std::shared_ptr<Overlay>>& list) {
  for (auto& o : list) {
    if (!o || std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end()) continue;
    overlays_.push_back(o);
    std::shared_ptr<OverlayRenderer> r;
    if (delegate_) r = delegate_->mapViewRendererForOverlay(*this, o);
    // The second delegate call is a fallback for the first. An overlay for which neither gives a
    // renderer stays in the list but is not drawn.
    if (!r && delegate_) r = delegate_->mapViewViewForOverlay(*this, o);
    if (r) renderers_[o.get()] = r;
  }
  setNeedsDisplay();
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& o) { removeOverlays({o}); }

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& list) {
  for (auto& o : list) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), o), overlays_.end());
    // Renderers are keyed by address, so the entry has to go with its overlay, or a later one at
    // the same address could find it.
    renderers_.erase(o.get());
  }
  setNeedsDisplay();
}

OverlayRenderer* MapView::rendererForOverlay(const Overlay* o) const {
  auto it = renderers_.find(o);
  return it == renderers_.end() ? nullptr : it->second.get();
}

// --- Loading ---

void MapView::setLoadingFailsForTesting(bool fails) { loadingFails() = fails; }

void MapView::didMoveToWindow() {
  // Loading is reported once. After a failure loaded_ stays false, so moving to a window again
  // makes another attempt.
  if (!window() || loaded_ || loadScheduled_) return;
  loadScheduled_ = true;
  // Posting delays the answer until the move to the window is over, and the weak pointer drops the
  // task if the map is gone by then.
  base::post(weakFactory_.weakPtr(), [this] {
    loadScheduled_ = false;
    if (loadingFails()) {
      if (delegate_) delegate_->mapViewDidFailLoadingMap(*this, MapError{-1, "The map could not be loaded."});
      return;
    }
    loaded_ = true;
    if (delegate_) delegate_->mapViewDidFinishLoadingMap(*this);
  });
}

// --- Drawing ---

double MapView::gridStep() const {
  static const double steps[] = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 45};
  double pointsPerDegree = 1 / (360 * camera_.perPoint);
  for (double s : steps) {
    // The finest step whose lines are at least 60 points apart at the equator. At 1e-6 a point a
    // degree is about 2778 points, so 0.02 gives 56, too close, and 0.05 is taken with 139.
    if (s * pointsPerDegree >= 60) return s;
  }
  return 45;
}

void MapView::drawRect(GraphicsContext& ctx, const Rect&) {
  Rect b = bounds();
  ctx.setFillColor(kLand);
  ctx.fillRect(b);

  // The grid: meridians and parallels at round degrees.
  double step = gridStep();
  LocationCoordinate2D nw = convertPoint(Point(b.minX(), b.minY()), this);
  LocationCoordinate2D se = convertPoint(Point(b.maxX(), b.maxY()), this);
  ctx.setFillColor(kGrid);
  // The first meridian is the first multiple of the step inside the left edge: with an edge at
  // 139.72 and a step of 0.05 it is 139.75.
  for (double lon = std::ceil(nw.longitude / step) * step; lon <= se.longitude; lon += step) {
    // x does not depend on latitude in this projection, so any latitude serves here; the parallels
    // below use longitude 0 for the same reason.
    double x = convertCoordinate(LocationCoordinate2D(0, lon), this).x;
    ctx.fillRect(Rect(x - 0.25, b.minY(), 0.5, b.height()));
  }
  for (double lat = std::ceil(se.latitude / step) * step; lat <= nw.latitude; lat += step) {
    double y = convertCoordinate(LocationCoordinate2D(lat, 0), this).y;
    ctx.fillRect(Rect(b.minX(), y - 0.25, b.width(), 0.5));
  }

  // The railway lines and stations in place of tiles, under the screen's overlays.
  if (const MapBasemap* basemap = MapBasemap::existing()) basemap->draw(ctx, *this);

  for (auto& o : overlays_) {
    OverlayRenderer* r = rendererForOverlay(o.get());
    if (!r) continue;
    // State is saved for each overlay, so its alpha and line settings do not reach the next.
    ctx.save();
    ctx.setAlpha(r->alpha());
    ctx.setLineCap(LineCap::Round);
    ctx.setLineJoin(LineJoin::Round);
    if (auto* line = dynamic_cast<Polyline*>(o.get())) {
      if (line->pointCount() >= 2 && r->strokeColor()) {
        ctx.beginPath();
        ctx.moveTo(convertCoordinate(line->coordinates()[0], this));
        for (std::size_t i = 1; i < line->pointCount(); ++i) ctx.lineTo(convertCoordinate(line->coordinates()[i], this));
        ctx.setStrokeColor(*r->strokeColor());
        // A line without a width is still drawn, 1 point wide, whereas a circle without one gets
        // no outline.
        ctx.setLineWidth(r->lineWidth() > 0 ? r->lineWidth() : 1);
        ctx.strokePath();
      }
    } else if (auto* circle = dynamic_cast<Circle*>(o.get())) {
      LocationCoordinate2D c = circle->coordinate();
      double dLat = circle->radius() / kMetersPerDegree;
      Point top = convertCoordinate(LocationCoordinate2D(c.latitude + dLat, c.longitude), this);
      Point bottom = convertCoordinate(LocationCoordinate2D(c.latitude - dLat, c.longitude), this);
      Point mid = convertCoordinate(c, this);
      // Mercator enlarges distances away from the equator, so the radius is found by projecting
      // the points due north and south and halving their distance. A radius of 1000 metres is
      // about 0.009 degrees each way.
      double radius = (bottom.y - top.y) / 2;
      Rect box(mid.x - radius, mid.y - radius, 2 * radius, 2 * radius);
      // The fill goes first, so the inner half of the outline is not covered.
      if (r->fillColor()) {
        ctx.setFillColor(*r->fillColor());
        ctx.beginPath();
        ctx.addEllipseInRect(box);
        ctx.fillPath();
      }
      if (r->strokeColor() && r->lineWidth() > 0) {
        ctx.setStrokeColor(*r->strokeColor());
        ctx.setLineWidth(r->lineWidth());
        ctx.beginPath();
        ctx.addEllipseInRect(box);
        ctx.strokePath();
      }
    }
    ctx.restore();
  }
}

// --- The tracking button ---

std::shared_ptr<BarButtonItem> UserTrackingBarButtonItem::create(MapView* mapView) {
  auto button = std::make_shared<Button>(Rect(0, 0, 32, 32), ButtonType::System);
  button->setTitle("\xE2\x9E\xA4");  // an arrow
  if (mapView) {
    button->setSelected(mapView->userTrackingMode() != UserTrackingMode::None);
    // The map holds its buttons weakly, so a button lives as long as its bar needs it;
    // setUserTrackingMode() updates those still there.
    mapView->trackingButtons_.push_back(button);
    // The handler is tied to a weak pointer of the map, because the button may outlive it. Without
    // a map the button has no handler at all.
    button->addTarget(base::bindWeak(mapView->weakFactory_.weakPtr(), [mapView](Control&) {
      // The map shows its new mode on every button bound to it.
      mapView->setUserTrackingMode(
          mapView->userTrackingMode() == UserTrackingMode::None ? UserTrackingMode::Follow : UserTrackingMode::None,
          true);
    }), ControlEventTouchUpInside);
  }
  return BarButtonItem::withCustomView(button);
}

}  // namespace ui
