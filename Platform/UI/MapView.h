// A map without tiles: a plain Web Mercator background with a coordinate
// grid and the process's basemap of railway lines and stations
// (MapBasemap.h), overlays (polylines, circles) drawn by their renderers, and
// annotations shown as pin views or custom annotation views with callouts.
// The region is set by centre and span; a finger pans the map.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/GestureRecognizer.h"
#include "UI/Image.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace ui {

class MapView;
class BarButtonItem;

struct LocationCoordinate2D {
  double latitude = 0, longitude = 0;
  constexpr LocationCoordinate2D() = default;
  constexpr LocationCoordinate2D(double lat, double lon) : latitude(lat), longitude(lon) {}
  constexpr bool operator==(const LocationCoordinate2D&) const = default;
};
struct CoordinateSpan {
  double latitudeDelta = 0, longitudeDelta = 0;
  constexpr bool operator==(const CoordinateSpan&) const = default;
};
struct CoordinateRegion {
  LocationCoordinate2D center;
  CoordinateSpan span;
  constexpr bool operator==(const CoordinateRegion&) const = default;
};

inline CoordinateRegion coordinateRegionMake(LocationCoordinate2D center, CoordinateSpan span) { return {center, span}; }
// A region `latitudinalMeters` from north to south and `longitudinalMeters` from east to west.
CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters);
// Ground distance in metres along the earth's surface.
double distanceBetweenCoordinates(LocationCoordinate2D a, LocationCoordinate2D b);
// The region around the midpoint of two coordinates whose extents are the
// ground distances between them (north-south and east-west), times `margin`.
CoordinateRegion regionFittingCoordinates(LocationCoordinate2D from, LocationCoordinate2D to, double margin = 1.2);

// --- Annotations ---

class Annotation {
 public:
  virtual ~Annotation() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
  virtual std::string title() const { return {}; }
  virtual std::string subtitle() const { return {}; }
};

class PointAnnotation : public Annotation {
 public:
  PointAnnotation() = default;
  PointAnnotation(LocationCoordinate2D c, std::string title = "", std::string subtitle = "")
      : coordinate_(c), title_(std::move(title)), subtitle_(std::move(subtitle)) {}
  LocationCoordinate2D coordinate() const override { return coordinate_; }
  void setCoordinate(LocationCoordinate2D c) { coordinate_ = c; }
  std::string title() const override { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  std::string subtitle() const override { return subtitle_; }
  void setSubtitle(std::string s) { subtitle_ = std::move(s); }

 private:
  LocationCoordinate2D coordinate_;
  std::string title_, subtitle_;
};

// The device's own position while the map shows it.
class UserLocation : public Annotation {
 public:
  LocationCoordinate2D coordinate() const override { return coordinate_; }
  std::string title() const override { return "現在地"; }
  bool isUpdating() const { return updating_; }
  bool hasLocation() const { return hasLocation_; }

 private:
  friend class MapView;
  LocationCoordinate2D coordinate_;
  bool updating_ = false;
  bool hasLocation_ = false;
};

class AnnotationView : public View {
 public:
  AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

  const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<Annotation> a) { annotation_ = std::move(a); }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // A custom view draws its image centred on the coordinate (moved by the offset).
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image);
  Point centerOffset() const { return centerOffset_; }
  void setCenterOffset(Point p) { centerOffset_ = p; }
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool b) { canShowCallout_ = b; }
  bool isSelected() const { return selected_; }
  void setSelected(bool s) { setSelected(s, false); }
  virtual void setSelected(bool s, bool animated);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  const std::shared_ptr<View>& leftCalloutAccessoryView() const { return leftAccessory_; }
  void setLeftCalloutAccessoryView(std::shared_ptr<View> v) { leftAccessory_ = std::move(v); }
  const std::shared_ptr<View>& rightCalloutAccessoryView() const { return rightAccessory_; }
  void setRightCalloutAccessoryView(std::shared_ptr<View> v) { rightAccessory_ = std::move(v); }
  virtual void prepareForReuse();
  // Where the coordinate sits in the view's own bounds (the middle for an image).
  virtual Point anchorPoint() const;

  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  friend class MapView;
  std::shared_ptr<Annotation> annotation_;
  std::string reuseIdentifier_;
  std::shared_ptr<Image> image_;
  Point centerOffset_;
  bool canShowCallout_ = false;
  bool selected_ = false;
  bool enabled_ = true;
  std::shared_ptr<View> leftAccessory_, rightAccessory_;
  MapView* map_ = nullptr;
};

enum class PinAnnotationColor { Red = 0, Green = 1, Purple = 2 };

// A pin: a coloured round head on a needle whose tip is on the coordinate.
class PinAnnotationView : public AnnotationView {
 public:
  static constexpr double kWidth = 16;
  static constexpr double kHeight = 39;
  PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
  PinAnnotationColor pinColor() const { return pinColor_; }
  void setPinColor(PinAnnotationColor c) { pinColor_ = c; setNeedsDisplay(); }
  bool animatesDrop() const { return animatesDrop_; }
  void setAnimatesDrop(bool b) { animatesDrop_ = b; }
  Color headColor() const;
  Point anchorPoint() const override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  PinAnnotationColor pinColor_ = PinAnnotationColor::Red;
  bool animatesDrop_ = false;
};

// The bubble above a selected annotation: title, subtitle and accessories.
class CalloutView : public View {
 public:
  explicit CalloutView(AnnotationView& owner);
  Label& titleLabel() { return *title_; }
  Label& subtitleLabel() { return *subtitle_; }
  AnnotationView* owner() const { return owner_; }
  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  AnnotationView* owner_;
  std::shared_ptr<Label> title_, subtitle_;
};

// --- Overlays ---

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
};

class Polyline : public Overlay {
 public:
  static std::shared_ptr<Polyline> polylineWithCoordinates(const LocationCoordinate2D* coords, std::size_t count);
  static std::shared_ptr<Polyline> polylineWithCoordinates(std::vector<LocationCoordinate2D> coords);
  const std::vector<LocationCoordinate2D>& coordinates() const { return coords_; }
  std::size_t pointCount() const { return coords_.size(); }
  // The middle of the points' bounding box.
  LocationCoordinate2D coordinate() const override;

 protected:
  std::vector<LocationCoordinate2D> coords_;
};

class Circle : public Overlay {
 public:
  static std::shared_ptr<Circle> circleWithCenterCoordinate(LocationCoordinate2D center, double radiusMeters);
  LocationCoordinate2D coordinate() const override { return center_; }
  double radius() const { return radius_; }

 private:
  LocationCoordinate2D center_;
  double radius_ = 0;
};

// How an overlay is drawn.
class OverlayRenderer {
 public:
  explicit OverlayRenderer(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}
  virtual ~OverlayRenderer() = default;
  const std::shared_ptr<Overlay>& overlay() const { return overlay_; }
  std::optional<Color> strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<Color> c) { strokeColor_ = c; }
  std::optional<Color> fillColor() const { return fillColor_; }
  void setFillColor(std::optional<Color> c) { fillColor_ = c; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w) { lineWidth_ = w; }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }

 private:
  std::shared_ptr<Overlay> overlay_;
  std::optional<Color> strokeColor_, fillColor_;
  double lineWidth_ = 0;
  double alpha_ = 1;
};
class PolylineRenderer : public OverlayRenderer {
 public:
  using OverlayRenderer::OverlayRenderer;
};
class CircleRenderer : public OverlayRenderer {
 public:
  using OverlayRenderer::OverlayRenderer;
};
// The older names of the same drawing objects.
using OverlayView = OverlayRenderer;
using PolylineView = PolylineRenderer;
using CircleView = CircleRenderer;

// --- The map ---

enum class UserTrackingMode { None = 0, Follow = 1, FollowWithHeading = 2 };

struct MapError {
  int code = 0;
  std::string message;
};

// Where a map gets the user's position while it shows it. The map makes one
// when showsUserLocation turns on and drops it when it turns off (or the map
// goes); the source feeds the map through setUserLocation and
// failToLocateUser. The location service installs the running app's
// (Services/MapLocation.h); without one a map shows the user only where a
// test feeds it.
class UserLocationSource {
 public:
  virtual ~UserLocationSource() = default;
};
using UserLocationSourceFactory = std::function<std::unique_ptr<UserLocationSource>(MapView& map)>;
void setUserLocationSourceFactory(UserLocationSourceFactory factory);

// The platform's "mapView:xxx:" operations share their first keyword; here
// each carries its later keywords in its name.
class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  virtual void mapViewRegionWillChangeAnimated(MapView& mapView, bool animated) {}
  virtual void mapViewRegionDidChangeAnimated(MapView& mapView, bool animated) {}
  // Null: the map's default (a red pin, the blue dot for the user).
  virtual std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView& mapView,
                                                                   const std::shared_ptr<Annotation>& annotation) {
    return nullptr;
  }
  virtual void mapViewDidAddAnnotationViews(MapView& mapView, const std::vector<AnnotationView*>& views) {}
  // Null: the overlay is not drawn. The renderer is asked first, then the older view.
  virtual std::shared_ptr<OverlayRenderer> mapViewRendererForOverlay(MapView& mapView,
                                                                     const std::shared_ptr<Overlay>& overlay) {
    return nullptr;
  }
  virtual std::shared_ptr<OverlayView> mapViewViewForOverlay(MapView& mapView, const std::shared_ptr<Overlay>& overlay) {
    return nullptr;
  }
  virtual void mapViewDidSelectAnnotationView(MapView& mapView, AnnotationView& view) {}
  virtual void mapViewDidDeselectAnnotationView(MapView& mapView, AnnotationView& view) {}
  virtual void mapViewAnnotationViewCalloutAccessoryControlTapped(MapView& mapView, AnnotationView& view,
                                                                  Control& control) {}
  virtual void mapViewDidUpdateUserLocation(MapView& mapView, UserLocation& userLocation) {}
  virtual void mapViewDidFailToLocateUserWithError(MapView& mapView, const MapError& error) {}
  virtual void mapViewDidChangeUserTrackingMode(MapView& mapView, UserTrackingMode mode, bool animated) {}
  virtual void mapViewDidFinishLoadingMap(MapView& mapView) {}
  virtual void mapViewDidFailLoadingMap(MapView& mapView, const MapError& error) {}
};

class MapView : public View, private GestureRecognizerDelegate {
 public:
  MapView();
  explicit MapView(const Rect& frame);
  ~MapView() override;

  MapViewDelegate* delegate() const { return delegate_; }
  void setDelegate(MapViewDelegate* d) { delegate_ = d; }

  // The region shown: the one asked for, widened to the view's shape.
  CoordinateRegion region() const;
  void setRegion(const CoordinateRegion& region) { setRegion(region, false); }
  void setRegion(const CoordinateRegion& region, bool animated);
  CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
  LocationCoordinate2D centerCoordinate() const;
  void setCenterCoordinate(LocationCoordinate2D c) { setCenterCoordinate(c, false); }
  void setCenterCoordinate(LocationCoordinate2D c, bool animated);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool b);
  bool isZoomEnabled() const { return zoomEnabled_; }
  void setZoomEnabled(bool b) { zoomEnabled_ = b; }

  // --- Projection ---
  Point convertCoordinate(LocationCoordinate2D c, const View* toView) const;
  LocationCoordinate2D convertPoint(Point p, const View* fromView) const;

  // --- The user's position ---
  bool showsUserLocation() const { return showsUserLocation_; }
  // Turning it on starts the user-location source (the location service in
  // the app); turning it off stops it.
  void setShowsUserLocation(bool b);
  // Fed by the source (or a test): moves the user's mark, tells the
  // delegate, and keeps the user in the middle while following.
  void setUserLocation(LocationCoordinate2D c);
  // Fed by the source when positions cannot be had (code 1: access refused).
  void failToLocateUser(const MapError& error);
  const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }
  bool isUserLocationVisible() const;
  UserTrackingMode userTrackingMode() const { return trackingMode_; }
  void setUserTrackingMode(UserTrackingMode m) { setUserTrackingMode(m, false); }
  void setUserTrackingMode(UserTrackingMode m, bool animated);

  // --- Annotations ---
  void addAnnotation(std::shared_ptr<Annotation> a);
  void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
  void removeAnnotation(const std::shared_ptr<Annotation>& a);
  void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
  // Every annotation, the user's location included while shown.
  std::vector<std::shared_ptr<Annotation>> annotations() const;
  AnnotationView* viewForAnnotation(const Annotation* a) const;
  std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
  void selectAnnotation(const std::shared_ptr<Annotation>& a, bool animated);
  void deselectAnnotation(const std::shared_ptr<Annotation>& a, bool animated);
  std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
  // The callout on screen, if any.
  CalloutView* calloutView() const { return callout_.get(); }

  // --- Overlays ---
  void addOverlay(std::shared_ptr<Overlay> o);
  void addOverlays(const std::vector<std::shared_ptr<Overlay>>& list);
  void removeOverlay(const std::shared_ptr<Overlay>& o);
  void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& list);
  const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
  OverlayRenderer* rendererForOverlay(const Overlay* o) const;

  // --- Loading (there are no tiles: loading only finishes, or fails when told to) ---
  static void setLoadingFailsForTesting(bool fails);
  bool isMapLoaded() const { return loaded_; }

  // The grid step in degrees for the current span.
  double gridStep() const;

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  void didMoveToWindow() override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void boundsSizeDidChange(Size oldSize) override;

 private:
  struct Mercator {
    double x = 0.5, y = 0.5;  // world fraction, 0..1
    double perPoint = 1.0 / 4096;
  };
  static double mercX(double lon);
  static double mercY(double lat);
  static double latitudeAt(double y);
  Mercator fit(const CoordinateRegion& r) const;
  void applyCamera(const Mercator& m);
  void moveCamera(const Mercator& target, bool animated);
  void cameraStep();
  friend class UserTrackingBarButtonItem;
  void placeAnnotationViews();
  void place(AnnotationView& v);
  void addViews(const std::vector<std::shared_ptr<Annotation>>& list);
  void removeView(const Annotation* a);
  void select(AnnotationView* v, bool animated);
  void showCallout(AnnotationView& v);
  void hideCallout();
  void handlePan(GestureRecognizer& g);
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) override {
    return true;
  }

  MapViewDelegate* delegate_ = nullptr;
  Mercator camera_;
  bool scrollEnabled_ = true;
  bool zoomEnabled_ = true;
  bool showsUserLocation_ = false;
  std::shared_ptr<UserLocation> userLocation_ = std::make_shared<UserLocation>();
  std::unique_ptr<UserLocationSource> locationSource_;
  UserTrackingMode trackingMode_ = UserTrackingMode::None;
  // The tracking buttons bound to this map, which show its mode.
  std::vector<std::weak_ptr<Button>> trackingButtons_;

  std::vector<std::shared_ptr<Annotation>> annotations_;
  std::map<const Annotation*, std::shared_ptr<AnnotationView>> views_;
  std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> pool_;
  AnnotationView* selected_ = nullptr;
  std::shared_ptr<CalloutView> callout_;
  std::vector<std::pair<std::shared_ptr<View>, int>> calloutTargets_;

  std::vector<std::shared_ptr<Overlay>> overlays_;
  std::map<const Overlay*, std::shared_ptr<OverlayRenderer>> renderers_;

  std::shared_ptr<PanGestureRecognizer> pan_;
  Mercator panStart_;
  base::RunLoop::TaskId cameraTimer_ = 0;
  Mercator animFrom_, animTo_;
  double animStart_ = 0;
  bool loaded_ = false;
  bool loadScheduled_ = false;
  base::WeakPtrFactory<MapView> weakFactory_{this};
};

// A bar button that switches the map between following the user and not,
// and shows the map's mode whoever changes it (selected while following).
// It holds the map weakly: once the map is gone a tap does nothing.
class UserTrackingBarButtonItem {
 public:
  static std::shared_ptr<BarButtonItem> create(MapView* mapView);
};

}  // namespace ui
