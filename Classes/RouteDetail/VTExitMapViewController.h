// The exits of one station of a route as pins on a map, each named in its
// callout. The route page presents it modally with the station's position
// and code; it asks the gateway for the exits ("401") and fits the map to
// them. A route's end that is a place gets only the map around it. It
// closes itself.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/MapView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTExitMapViewController : public ui::ViewController,
                                public ui::MapViewDelegate,
                                public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kNibName = "VTExitMapViewController";
  static constexpr const char* kTitleExits = "出口情報";
  static constexpr const char* kTitleSurroundings = "周辺地図";
  static constexpr const char* kExitPin = "EXIT_ANNOTATION";
  static constexpr const char* kOtherPin = "etc";
  static constexpr const char* kLocationTitle = "位置情報";
  static constexpr const char* kAllowLocation = "位置情報の利用を許可してください";
  static constexpr const char* kLocationOff = "設定から位置情報をONにしてください";
  // The first region: this many metres each way around the station.
  static constexpr double kOpeningMeters = 400;

  VTExitMapViewController();
  ~VTExitMapViewController() override;

  // Given by the route page before the view loads.
  void setCoordinate(ui::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
  ui::LocationCoordinate2D coordinate() const { return coordinate_; }
  void setStationCode(std::string code) { stationCode_ = std::move(code); }
  const std::string& stationCode() const { return stationCode_; }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  // Queues the exits request on the shared network manager and starts it.
  void engineRequest(const base::Value& params);
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // Shows the rectangle spanned by the two coordinates, 1.2 times its size.
  void fitMapRegionFromCoordinate(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to, bool animated);
  void pushCloseButton();

  // Map.
  std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& mapView,
                                                               const std::shared_ptr<ui::Annotation>& annotation) override;
  void mapViewDidFailToLocateUserWithError(ui::MapView& mapView, const ui::MapError& error) override;
  void mapViewDidFinishLoadingMap(ui::MapView& mapView) override;
  void mapViewDidFailLoadingMap(ui::MapView& mapView, const ui::MapError& error) override;

  ui::MapView* mapView() const { return mapView_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  // The last reply as read; absent before one arrives.
  const base::Value& result() const { return result_; }

 private:
  ui::LocationCoordinate2D coordinate_;
  std::string stationCode_;
  base::Value result_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::MapView> mapView_;
  base::WeakPtrFactory<VTExitMapViewController> weakFactory_{this};
};
