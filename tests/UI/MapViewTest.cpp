/*
 * Drives a ui::MapView in a test window with simulated touches and a clock moved by hand, and
 * checks its projection, region changes, pins, user location, overlays, grid and loading. The
 * fixture puts a 320 by 320 map at y 100 of the window and makes MapLog its delegate, which turns
 * callbacks into strings so that a test can compare their order. SetUp lets the load callback
 * arrive and then clears the log, so a test starts with no calls. Touches are given in window
 * coordinates, while points converted with map.get() are the map's own, 100 less in y. Much of the
 * geometry rests on a 1000 m region over 320 points, or 0.32 points a metre.
 */
#include "UI/MapView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UI/GraphicsContext.h"
#include "UI/NavigationBar.h"
#include "WidgetHarness.h"

namespace {

using ui::LocationCoordinate2D;
using ui::MapView;
using ui::Point;
using ui::Rect;

// At this latitude a degree of longitude is only about 0.81 of a degree of latitude in metres,
// which is why the east-west sums below divide or multiply by the cosine and the north-south ones
// don't.
const LocationCoordinate2D kTokyo(35.681236, 139.767125);

// Records callbacks in arrival order and supplies pins and overlay renderers on request. The two
// flags change what it hands back, so a test must set them before it adds the annotation or
// overlay concerned.
struct MapLog : ui::MapViewDelegate {
  std::vector<std::string> calls;
  // One entry per callback, holding the size of that batch: two pins added together give {2}, not
  // {1, 1}.
  std::vector<std::size_t> addedBatches;
  bool customPins = false;
  bool rendererForLines = true;

  void mapViewRegionWillChangeAnimated(MapView&, bool animated) override {
    calls.push_back(animated ? "willChange(animated)" : "willChange");
  }
  void mapViewRegionDidChangeAnimated(MapView&, bool animated) override {
    calls.push_back(animated ? "didChange(animated)" : "didChange");
  }
  std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(MapView& map, const std::shared_ptr<ui::Annotation>& a) override {
    // Null leaves the view to the map. The user location takes this way even with custom pins on,
    // so it doesn't turn into a purple pin.
    if (!customPins || a == map.userLocation()) return nullptr;
    // The cast also yields null when nothing waits in the queue, so a new pin is made only if no
    // recycled one is at hand.
    auto pin = std::dynamic_pointer_cast<ui::PinAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier("etc"));
    if (!pin) pin = std::make_shared<ui::PinAnnotationView>(a, "etc");
    // A recycled pin still belongs to the annotation it showed last, so it has to be bound to the
    // new one.
    pin->setAnnotation(a);
    pin->setPinColor(ui::PinAnnotationColor::Purple);
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    auto info = std::make_shared<ui::Button>(Rect(0, 0, 30, 30));
    pin->setRightCalloutAccessoryView(info);
    return pin;
  }
  void mapViewDidAddAnnotationViews(MapView&, const std::vector<ui::AnnotationView*>& views) override {
    addedBatches.push_back(views.size());
  }
  std::shared_ptr<ui::OverlayRenderer> mapViewRendererForOverlay(MapView&, const std::shared_ptr<ui::Overlay>& o) override {
    // Circles are refused here so that the map has to turn to mapViewViewForOverlay for them. With
    // rendererForLines off, lines get null from both callbacks and have nothing to draw them.
    if (!rendererForLines || !std::dynamic_pointer_cast<ui::Polyline>(o)) return nullptr;
    auto r = std::make_shared<ui::PolylineRenderer>(o);
    r->setStrokeColor(ui::Color(0, 0, 1));
    r->setAlpha(0.4);
    r->setLineWidth(21);
    return r;
  }
  std::shared_ptr<ui::OverlayView> mapViewViewForOverlay(MapView&, const std::shared_ptr<ui::Overlay>& o) override {
    if (!std::dynamic_pointer_cast<ui::Circle>(o)) return nullptr;
    auto r = std::make_shared<ui::CircleView>(o);
    r->setFillColor(ui::Color(1, 0, 0, 0.3));
    return r;
  }
  void mapViewDidSelectAnnotationView(MapView&, ui::AnnotationView& v) override {
    calls.push_back("select " + v.annotation()->title());
  }
  void mapViewDidDeselectAnnotationView(MapView&, ui::AnnotationView& v) override {
    calls.push_back("deselect " + v.annotation()->title());
  }
  void mapViewAnnotationViewCalloutAccessoryControlTapped(MapView&, ui::AnnotationView& v, ui::Control&) override {
    calls.push_back("accessory " + v.annotation()->title());
  }
  void mapViewDidFinishLoadingMap(MapView&) override { calls.push_back("loaded"); }
  void mapViewDidFailLoadingMap(MapView&, const ui::MapError&) override { calls.push_back("loadFailed"); }
  void mapViewDidFailToLocateUserWithError(MapView&, const ui::MapError& e) override {
    calls.push_back("noLocation " + std::to_string(e.code));
  }
};

// The log is declared after the map and so destroyed before it, which is why TearDown detaches the
// delegate first.
class MapViewTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    map = std::make_shared<MapView>(Rect(0, 100, 320, 320));
    map->setDelegate(&log);
    window->addSubview(map);
    // The map reports its loading on a later turn of the run loop. Draining here and clearing the
    // log afterwards keeps "loaded" out of the calls that tests compare.
    base::RunLoop::main().drain();
    log.calls.clear();
  }
  void TearDown() override {
    map->setDelegate(nullptr);
    // The flag is static and would otherwise make maps in later tests fail to load.
    MapView::setLoadingFailsForTesting(false);
    WidgetTest::TearDown();
  }
  std::shared_ptr<MapView> map;
  MapLog log;
};

TEST_F(MapViewTest, RegionsAndTheMercatorProjection) {
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"willChange", "didChange"}));
  // The region's centre falls on the middle of the 320 point square, so (160, 160) in the map's
  // own coordinates.
  Point mid = map->convertCoordinate(kTokyo, map.get());
  EXPECT_NEAR(mid.x, 160, 1e-6);
  EXPECT_NEAR(mid.y, 160, 1e-6);
  // 500 m north and east of the centre: the top and right edges of a square map.
  auto north = LocationCoordinate2D(kTokyo.latitude + 500 / 111319.49, kTokyo.longitude);
  EXPECT_NEAR(map->convertCoordinate(north, map.get()).y, 0, 1.0);
  auto east = LocationCoordinate2D(kTokyo.latitude, kTokyo.longitude + 500 / (111319.49 * std::cos(kTokyo.latitude * ui::kPi / 180)));
  EXPECT_NEAR(map->convertCoordinate(east, map.get()).x, 320, 1.0);
  // Back from a point, and through another view's coordinates.
  LocationCoordinate2D back = map->convertPoint(Point(40, 250), map.get());
  Point again = map->convertCoordinate(back, map.get());
  EXPECT_NEAR(again.x, 40, 1e-6);
  EXPECT_NEAR(again.y, 250, 1e-6);
  // A null view means window coordinates: the map's top at 100 plus 160 down to its middle gives
  // 260.
  EXPECT_NEAR(map->convertCoordinate(kTokyo, nullptr).y, 260, 1e-6);

  // A wide region on a tall map: the fitted region keeps the width and grows north-south.
  auto tall = std::make_shared<MapView>(Rect(0, 0, 320, 568));
  auto wide = ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 2000);
  // 2000 m across 320 points is 6.25 m a point, so 568 points of height cover about 3550 m, well
  // over 1.5 times the 1000 m asked for.
  auto fitted = tall->regionThatFits(wide);
  EXPECT_NEAR(fitted.span.longitudeDelta, wide.span.longitudeDelta, 1e-9);
  EXPECT_GT(fitted.span.latitudeDelta, wide.span.latitudeDelta * 1.5);
  tall->setRegion(wide);
  EXPECT_NEAR(tall->region().span.latitudeDelta, fitted.span.latitudeDelta, 1e-9);
  EXPECT_NEAR(tall->centerCoordinate().latitude, kTokyo.latitude, 1e-9);
}

TEST_F(MapViewTest, FittingTwoCoordinatesAddsAMargin) {
  // Exits 300 m apart north-south and 200 m east-west: about 360 by 240 metres.
  LocationCoordinate2D from(kTokyo.latitude + 150 / 111319.49, kTokyo.longitude + 100 / (111319.49 * 0.8127));
  LocationCoordinate2D to(kTokyo.latitude - 150 / 111319.49, kTokyo.longitude - 100 / (111319.49 * 0.8127));
  auto r = ui::regionFittingCoordinates(from, to);
  EXPECT_NEAR(r.center.latitude, kTokyo.latitude, 1e-9);
  EXPECT_NEAR(r.center.longitude, kTokyo.longitude, 1e-9);
  // The margin makes each span 1.2 times the distance: 300 m becomes 360 and 200 m becomes 240.
  // The tolerance of 2 m takes up the rounded cosine used for the coordinates above.
  EXPECT_NEAR(r.span.latitudeDelta * 111319.49, 360, 2);
  EXPECT_NEAR(r.span.longitudeDelta * 111319.49 * std::cos(kTokyo.latitude * ui::kPi / 180), 240, 2);
}

TEST_F(MapViewTest, AnimatedRegionChangeEndsLater) {
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 800, 800), true);
  // An animated change announces itself at once but reports its end only when the animation is
  // over: not yet after 0.1 s, but by 0.6 s.
  EXPECT_EQ(log.calls, std::vector<std::string>{"willChange(animated)"});
  advance(0.1);
  EXPECT_EQ(log.calls.size(), 1u);
  advance(0.5);
  EXPECT_EQ(log.calls.back(), "didChange(animated)");
  EXPECT_NEAR(map->region().span.latitudeDelta * 111319.49, 800, 1);
}

TEST_F(MapViewTest, PinsDropOnTheirCoordinatesAndShowCallouts) {
  log.customPins = true;
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  auto a = std::make_shared<ui::PointAnnotation>(kTokyo, "丸の内北口");
  // 0.002 degrees north is about 223 m, or 71 points above the first pin, far enough for the taps
  // below to tell the two apart.
  auto b = std::make_shared<ui::PointAnnotation>(LocationCoordinate2D(kTokyo.latitude + 0.002, kTokyo.longitude), "八重洲口");
  map->addAnnotations({a, b});
  EXPECT_EQ(log.addedBatches, std::vector<std::size_t>{2});
  EXPECT_EQ(map->annotations().size(), 2u);

  auto* pin = dynamic_cast<ui::PinAnnotationView*>(map->viewForAnnotation(a.get()));
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->pinColor(), ui::PinAnnotationColor::Purple);
  advance(0.5);  // the drop
  Rect f = pin->presentationFrame();
  EXPECT_NEAR(f.midX(), 160, 1e-6);  // the needle's tip is on the coordinate
  EXPECT_NEAR(f.maxY(), 160, 1e-6);

  tap(pin->convertPoint(Point(8, 6), nullptr));
  EXPECT_TRUE(pin->isSelected());
  ASSERT_NE(map->calloutView(), nullptr);
  EXPECT_EQ(map->calloutView()->titleLabel().text(), "丸の内北口");
  EXPECT_LT(map->calloutView()->frame().maxY(), pin->frame().minY());
  // The accessory has to be laid out inside the callout before its centre, (15, 15) of a 30 point
  // button, can be converted to a window point for the tap.
  map->layoutIfNeeded();
  auto* accessory = pin->rightCalloutAccessoryView().get();
  tap(accessory->convertPoint(Point(15, 15), nullptr));
  // In the map's coordinates this is (20, 300), away from both pins. It closes the callout and
  // deselects the pin, and the count below shows that the accessory tap was reported once.
  tap(Point(20, 400));  // empty map
  EXPECT_EQ(log.calls.back(), "deselect 丸の内北口");
  EXPECT_EQ(map->calloutView(), nullptr);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "accessory 丸の内北口"), 1);

  map->removeAnnotation(a);
  EXPECT_EQ(map->viewForAnnotation(a.get()), nullptr);
  // Removing the annotation puts its view in the queue for its identifier, and the same object
  // comes back, not a copy.
  auto reused = map->dequeueReusableAnnotationViewWithIdentifier("etc");
  EXPECT_EQ(reused.get(), pin);

  // A view kept by a screen outlives its map.
  auto kept = map->viewForAnnotation(b.get())->sharedView();
  map->removeFromSuperview();
  map.reset();
  static_cast<ui::AnnotationView&>(*kept).setImage(ui::Image::imageWithColor(ui::Color::red(), ui::Size(4, 4)));
  // TearDown calls through map, so the fixture needs one again after the reset.
  map = std::make_shared<MapView>(Rect(0, 100, 320, 320));
}

TEST_F(MapViewTest, CustomAnnotationViewsSitOnTheirOffset) {
  struct Custom : ui::MapViewDelegate {
    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(MapView&, const std::shared_ptr<ui::Annotation>& a) override {
      auto v = std::make_shared<ui::AnnotationView>(a, "bus");
      v->setImage(ui::Image::imageWithColor(ui::Color::blue(), ui::Size(20, 30)));
      // The offset moves the view's centre from (160, 160) to (160, 145). With a 20 by 30 image
      // the frame is then (150, 130, 20, 30), and its bottom edge rests on the coordinate.
      v->setCenterOffset(Point(0, -15));
      return v;
    }
  } custom;
  map->setDelegate(&custom);
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  auto a = std::make_shared<ui::PointAnnotation>(kTokyo, "bus stop");
  map->addAnnotation(a);
  EXPECT_EQ(map->viewForAnnotation(a.get())->frame(), Rect(150, 130, 20, 30));
  // The custom delegate is a local of this test, so the map must let go of it before it is
  // destroyed.
  map->setDelegate(&log);
}

TEST_F(MapViewTest, UserLocationAndFollowing) {
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  // About 6 km west of the centre, while the region reaches only 500 m to each side. The location
  // can therefore be shown as an annotation and still not be visible.
  map->setUserLocation(LocationCoordinate2D(35.69, 139.70));
  EXPECT_TRUE(map->annotations().empty());  // not shown yet
  map->setShowsUserLocation(true);
  ASSERT_EQ(map->annotations().size(), 1u);
  EXPECT_NE(map->viewForAnnotation(map->userLocation().get()), nullptr);
  EXPECT_FALSE(map->isUserLocationVisible());

  map->setUserTrackingMode(ui::UserTrackingMode::Follow, false);
  // Without animation the centre moves at once, so no time needs to pass before this check. The
  // later move is given a second to settle.
  EXPECT_NEAR(map->centerCoordinate().longitude, 139.70, 1e-9);
  map->setUserLocation(LocationCoordinate2D(35.70, 139.71));
  advance(1);
  EXPECT_NEAR(map->centerCoordinate().latitude, 35.70, 1e-9);
  EXPECT_TRUE(map->isUserLocationVisible());

  drag(Point(160, 260), Point(60, 260), 0.5);  // a pan stops following
  EXPECT_EQ(map->userTrackingMode(), ui::UserTrackingMode::None);

  auto item = ui::UserTrackingBarButtonItem::create(map.get());
  auto* button = dynamic_cast<ui::Button*>(item->customView().get());
  ASSERT_NE(button, nullptr);
  // The button turns following back on after the pan stopped it, and its selected state mirrors
  // the map's mode.
  button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(map->userTrackingMode(), ui::UserTrackingMode::Follow);
  EXPECT_TRUE(button->isSelected());

  map->failToLocateUser(ui::MapError{1, "denied"});
  EXPECT_EQ(log.calls.back(), "noLocation 1");
}

TEST_F(MapViewTest, PanMovesTheMapBesideAnotherRecogniser) {
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  log.calls.clear();
  int screenPans = 0;
  // A second pan recogniser on the same view must not starve the map's own: both have to see the
  // one drag.
  auto screenPan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer&) { ++screenPans; });
  map->addGestureRecognizer(screenPan);
  drag(Point(200, 260), Point(100, 260), 0.5);
  EXPECT_GT(screenPans, 0);
  // The content followed the finger: what was 100 points right of the centre is now there.
  LocationCoordinate2D c = map->centerCoordinate();
  EXPECT_GT(c.longitude, kTokyo.longitude);
  Point tokyoNow = map->convertCoordinate(kTokyo, map.get());
  EXPECT_NEAR(tokyoNow.x, 160 - 90, 1.0);  // the first 10 points only start the pan
  EXPECT_EQ(log.calls.front(), "willChange");
  EXPECT_EQ(log.calls.back(), "didChange");
}

TEST_F(MapViewTest, ATurnedMapFollowsTheFingerAlongItsOwnAxes) {
  for (double degrees : {90.0, -90.0, 180.0}) {
    SCOPED_TRACE(degrees);
    map->setTransform(ui::AffineTransform::makeRotation(degrees * ui::kPi / 180));
    // Each pass begins by centring Tokyo again, since the drag of the pass before has moved the
    // map.
    map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
    // 100 points towards the map's own left, given on the screen.
    const Point from = window->convertPointFrom(Point(200, 160), map.get());
    const Point to = window->convertPointFrom(Point(100, 160), map.get());
    drag(from, to, 0.5);
    const Point tokyoNow = map->convertCoordinate(kTokyo, map.get());
    EXPECT_NEAR(tokyoNow.x, 160 - 90, 1.0);  // the first 10 points only start the pan
    EXPECT_NEAR(tokyoNow.y, 160, 1.0);
  }
}

TEST_F(MapViewTest, OverlaysDrawThroughTheirRenderers) {
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  LocationCoordinate2D pts[] = {kTokyo, LocationCoordinate2D(kTokyo.latitude + 0.002, kTokyo.longitude + 0.002)};
  auto line = ui::Polyline::polylineWithCoordinates(pts, 2);
  auto circle = ui::Circle::circleWithCenterCoordinate(kTokyo, 250);
  map->addOverlays({line, circle});
  ASSERT_NE(map->rendererForOverlay(line.get()), nullptr);
  ASSERT_NE(map->rendererForOverlay(circle.get()), nullptr);  // from the older view callback

  ui::RecordingGraphicsContext ctx;
  map->drawRect(ctx, map->bounds());
  // Reads the context anew at each call, so it can be used again after the clear below.
  auto has = [&](const std::string& s) {
    return std::find(ctx.calls().begin(), ctx.calls().end(), s) != ctx.calls().end();
  };
  EXPECT_TRUE(has("setStrokeColor 0 0 1 1"));
  EXPECT_TRUE(has("setAlpha 0.4"));
  EXPECT_TRUE(has("setLineWidth 21"));
  EXPECT_TRUE(has("addEllipseInRect 80 80 160 160"));  // 250 m radius on a 1 km map of 320 points

  log.rendererForLines = false;
  // Taking the line out and adding it again makes the map ask the delegate anew. This time it gets
  // no renderer, and the line's width must be gone from the drawing.
  map->removeOverlay(line);
  map->addOverlay(line);
  ctx.clear();
  map->drawRect(ctx, map->bounds());
  EXPECT_FALSE(has("setLineWidth 21"));
}

TEST_F(MapViewTest, GridFollowsTheSpan) {
  // 1000 m is a span of about 0.009 degrees and 50000 m about 0.45, so the step has to grow with
  // the span to keep the grid readable.
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 1000, 1000));
  double fine = map->gridStep();
  map->setRegion(ui::coordinateRegionMakeWithDistance(kTokyo, 50000, 50000));
  double coarse = map->gridStep();
  EXPECT_LE(fine, 0.005);
  EXPECT_GE(coarse, 0.1);
}

TEST_F(MapViewTest, LoadingFinishesOrFailsWhenTold) {
  auto fresh = std::make_shared<MapView>(Rect(0, 0, 100, 100));
  fresh->setDelegate(&log);
  window->addSubview(fresh);
  EXPECT_TRUE(log.calls.empty());  // on the next turn of the run loop
  base::RunLoop::main().drain();
  EXPECT_EQ(log.calls, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(fresh->isMapLoaded());

  MapView::setLoadingFailsForTesting(true);
  auto failing = std::make_shared<MapView>(Rect(0, 0, 100, 100));
  failing->setDelegate(&log);
  window->addSubview(failing);
  base::RunLoop::main().drain();
  EXPECT_EQ(log.calls.back(), "loadFailed");
  EXPECT_FALSE(failing->isMapLoaded());
  // The window was given both maps and the log dies with the fixture, so they are detached from it
  // here. TearDown does this only for the fixture's own map.
  fresh->setDelegate(nullptr);
  failing->setDelegate(nullptr);
}

}  // namespace
