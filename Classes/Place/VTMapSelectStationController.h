// The station picker's map: the stations within 4000 m of the map centre,
// nearest first, with lines from the centre to the four nearest. A row hands
// its station to the picker; unless the picker is station-only, the centre
// itself can be taken as a place ("選択") or saved through the place editor
// ("編集"), once its address is known. The map opens on the caller's
// coordinate or follows the device's location; a spot search moves it to an
// address or a place name. A long press on the map opens the landmark editor
// on the centre (not for a station-only picker).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Place/VTGeocodingViewController.h"
#include "Services/Location.h"
#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/GestureRecognizer.h"
#include "UI/Label.h"
#include "UI/MapView.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTMapSelectStationController : public ui::ViewController,
                                     public ui::MapViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::GestureRecognizerDelegate,
                                     public svc::LocationManagerDelegate,
                                     public VTGeocodingViewDelegate {
 public:
  static constexpr const char* kTitle = "地図";
  static constexpr const char* kNoAddress = "??";
  static constexpr const char* kSavedListFull = "保存件数が上限に達しています";
  static constexpr const char* kAllowLocation = "位置情報の利用を許可してください";
  static constexpr const char* kLocationOffTitle = "位置情報";
  static constexpr const char* kLocationOffMessage = "設定から位置情報をONにしてください";
  static constexpr double kStationRange = 4000;  // metres
  static constexpr int kLines = 4;
  // Where the map goes when the location is refused: central Tokyo.
  static constexpr ui::CoordinateRegion kRefusedRegion{{35.680934, 139.767036}, {0.01248, 0.027466}};

  VTMapSelectStationController();
  ~VTMapSelectStationController() override;

  bool isStationOnly() const { return isStationOnly_; }
  void setIsStationOnly(bool on) { isStationOnly_ = on; }
  bool isDefaultCoodinate() const { return isDefaultCoodinate_; }
  void setIsDefaultCoodinate(bool on) { isDefaultCoodinate_ = on; }
  svc::LocationCoordinate2D defaultCoordinate() const { return defaultCoordinate_; }
  void setDefaultCoordinate(svc::LocationCoordinate2D c) {
    defaultCoordinate_ = c;
    isDefaultCoodinate_ = true;
  }

  // The square of 2 to the power of the stepper's value times 500 m.
  static double regionSide(double stepperValue);

  const base::Value& stationList() const { return stationList_; }
  const std::optional<std::string>& address() const { return address_; }
  bool isSearching() const { return searching_; }
  ui::MapView* mapView() const { return mapView_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::Stepper* stepper() const { return stepper_.get(); }
  ui::Label* spotLabel() const { return spotLabel_.get(); }
  ui::Button* infoButton() const { return infoButton_.get(); }
  ui::Button* selectButton() const { return selectButton_.get(); }
  ui::Button* addButton() const { return addButton_.get(); }
  const std::shared_ptr<ui::BarButtonItem>& selectedItem() const { return selectedItem_; }
  const std::shared_ptr<ui::BarButtonItem>& editingItem() const { return editingItem_; }

  void pushSelected();
  void pushAddLandmark();
  void pushSearching();
  void pushUserLocation();
  void changeStepper();
  void pushInfo();
  // A long press on the map: the centre as a landmark with the stations listed for it.
  void pushLandmark();

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void mapViewRegionDidChangeAnimated(ui::MapView& mapView, bool animated) override;
  std::shared_ptr<ui::OverlayRenderer> mapViewRendererForOverlay(ui::MapView& mapView,
                                                                 const std::shared_ptr<ui::Overlay>& overlay) override;
  void mapViewDidFinishLoadingMap(ui::MapView& mapView) override;
  void mapViewDidFailLoadingMap(ui::MapView& mapView, const ui::MapError& error) override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
    return true;
  }

  void didUpdateLocations(svc::LocationManager& manager, const std::vector<svc::Location>& locations) override;
  void didFailWithError(svc::LocationManager& manager, const svc::Error& error) override;
  void didChangeAuthorizationStatus(svc::LocationManager& manager, svc::AuthorizationStatus status) override;

  void geocodingLocation(const svc::Location& location) override;

 private:
  void buildViews();
  void showRegionAround(ui::LocationCoordinate2D centre, double side);
  void forgetAddress();
  void setAddress(std::string address);
  void startLocationSearch();
  void centreSearchingView();
  void stopLocationSearch();
  base::Value centrePoint() const;
  void handOver(const base::Value& record);

  bool isStationOnly_ = false;
  bool isDefaultCoodinate_ = false;
  svc::LocationCoordinate2D defaultCoordinate_;
  base::Value stationList_ = base::Value::array();
  // The centre's address once its reverse geocoding has answered.
  std::optional<std::string> address_;
  bool searching_ = false;
  std::unique_ptr<svc::LocationManager> locationManager_;

  std::shared_ptr<ui::MapView> mapView_;
  std::shared_ptr<ui::View> centreMark_;
  std::shared_ptr<ui::Label> spotLabel_;
  std::shared_ptr<ui::Stepper> stepper_;
  std::shared_ptr<ui::Button> infoButton_;
  std::shared_ptr<ui::View> toolbarView_;
  std::shared_ptr<ui::Button> selectButton_;
  std::shared_ptr<ui::Button> addButton_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> searchingView_;
  std::shared_ptr<ui::BarButtonItem> selectedItem_;
  std::shared_ptr<ui::BarButtonItem> editingItem_;
  std::shared_ptr<ui::PanGestureRecognizer> pan_;
  // The address of an older centre must not land on a newer one.
  base::WeakPtrFactory<VTMapSelectStationController> geocodeWeakFactory_{this};
  base::WeakPtrFactory<VTMapSelectStationController> weakFactory_{this};
};
