// One walking leg of a route on a map: its start and end (a station, or the
// named station exit the document gives) as green and red pins, and the
// path between them from the gateway ("410") as a wide translucent blue
// line; without a path, the straight line from start to end, said with a
// toast. The bar hands the walk over to the car-navigation application
// ("MapFan+"), and the feedback button opens the feedback form about the
// walking route. The route page presents it modally with the leg; it closes
// itself. A leg with an end whose position does not read gets no pins, no
// path request and no hand-over, only the map's failure toast.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/MapView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

// One end of the walk on the map.
class VTStationAnnotation : public ui::Annotation {
 public:
  VTStationAnnotation(ui::LocationCoordinate2D coordinate, std::string title, std::string subtitle, bool isDeperture)
      : coordinate_(coordinate),
        annotationTitle_(std::move(title)),
        annotationSubtitle_(std::move(subtitle)),
        isDeperture_(isDeperture) {}
  ui::LocationCoordinate2D coordinate() const override { return coordinate_; }
  std::string title() const override { return annotationTitle_; }
  std::string subtitle() const override { return annotationSubtitle_; }
  bool isDeperture() const { return isDeperture_; }

 private:
  ui::LocationCoordinate2D coordinate_;
  std::string annotationTitle_, annotationSubtitle_;
  bool isDeperture_;
};

class VTWorkingMapViewController : public ui::ViewController,
                                   public ui::MapViewDelegate,
                                   public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kNibName = "VTWorkingMapViewController";
  static constexpr const char* kTitle = "徒歩ルート";
  static constexpr const char* kMapFanTitle = "MapFan+";
  static constexpr const char* kFeedbackTitle = "ご意見・不具合の報告";
  static constexpr const char* kStartPin = "DEP_ANNO";
  static constexpr const char* kEndPin = "ARR_ANNO";
  static constexpr const char* kOtherPin = "etc";
  static constexpr const char* kAllowLocation = "位置情報の利用を許可してください";
  static constexpr const char* kLocationOff = "設定から位置情報をONにしてください";
  static constexpr double kLineWidth = 21;
  static constexpr double kLineAlpha = 0.4;

  VTWorkingMapViewController();
  ~VTWorkingMapViewController() override;

  // Given by the route page before the view loads: the walking line entry.
  void setLine(base::Value line) { line_ = std::move(line); }
  const base::Value& line() const { return line_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotate() const override { return false; }

  // Builds, keeps and sends the walking-path request.
  void veloraEngineRequest();
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error, const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // Shows the rectangle spanned by the two coordinates, 1.2 times its size.
  void fitMapRegionFromCoordinate(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to, bool animated);
  void pushSendMapFanApp();
  void pushSendReport();
  void pushCloseButton();

  // Map.
  std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& mapView,
                                                               const std::shared_ptr<ui::Annotation>& annotation) override;
  void mapViewDidAddAnnotationViews(ui::MapView& mapView, const std::vector<ui::AnnotationView*>& views) override;
  std::shared_ptr<ui::OverlayView> mapViewViewForOverlay(ui::MapView& mapView,
                                                         const std::shared_ptr<ui::Overlay>& overlay) override;
  void mapViewDidFailToLocateUserWithError(ui::MapView& mapView, const ui::MapError& error) override;
  void mapViewDidFinishLoadingMap(ui::MapView& mapView) override;
  void mapViewDidFailLoadingMap(ui::MapView& mapView, const ui::MapError& error) override;

  ui::MapView* mapView() const { return mapView_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }
  ui::Button* feedbackButton() const { return feedbackButton_.get(); }
  // The pairs of the last walking-path request.
  const base::Value& params() const { return params_; }
  ui::LocationCoordinate2D depLocation() const { return depLocation_; }
  ui::LocationCoordinate2D arrLocation() const { return arrLocation_; }

 private:
  base::Value line_ = base::Value::dictionary();
  base::Value params_ = base::Value::dictionary();
  ui::LocationCoordinate2D depLocation_, arrLocation_;
  bool endsRead_ = false;  // both ends are places on the earth
  std::shared_ptr<VTStationAnnotation> start_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::MapView> mapView_;
  std::shared_ptr<ui::Button> feedbackButton_;
  // One location alert at a time, made on the first failure.
  std::shared_ptr<ui::AlertView> locationAlert_;
  base::WeakPtrFactory<VTWorkingMapViewController> weakFactory_{this};
};
