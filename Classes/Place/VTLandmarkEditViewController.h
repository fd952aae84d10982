// The landmark editor: a named point with up to three nearest stations (the
// first three it is given, nearest first), reached on foot, that travels as
// a place with its own stations. It shows the name (editable), the point's
// address and coordinate with a small map, and per station its name, means,
// minutes and fare; the station rows raise a picker of the given stations and
// the other station rows a one-line input, both only for looking (nothing
// picked or typed there is kept). Done hands the landmark to the station
// picker that presented the editor and closes the picker.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Services/Location.h"
#include "UI/Label.h"
#include "UI/MapView.h"
#include "UI/PickerView.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

class VTLandmarkEditViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate,
                                     public ui::PickerViewDataSource,
                                     public ui::PickerViewDelegate {
 public:
  static constexpr const char* kTitle = "ランドマーク";
  static constexpr const char* kRuby = "ランドマーク";  // how the station picker knows a landmark
  static constexpr const char* kDefaultName = "新規ランドマーク";
  static constexpr const char* kNeedStation = "最寄り駅は最低１つ必要です";
  static constexpr std::size_t kMaxStations = 3;
  static constexpr double kRowHeight = 44;
  static constexpr double kMapSpan = 1.75;  // degrees each way

  // The route-search pairs of a landmark's stations (codes and walking
  // minutes as hexadecimal; the means "徒歩" and no minutes per station).
  static std::string vnText(const base::Value& stations);
  static std::string vnkText(const base::Value& stations);

  // The editor wrapped in a navigation controller, for the station picker to present.
  static std::shared_ptr<ui::NavigationController> navigationWithLandmark(base::Value stationList,
                                                                          svc::LocationCoordinate2D coordinate);

  VTLandmarkEditViewController();
  ~VTLandmarkEditViewController() override;

  void setStationList(base::Value stations) { stationList_ = std::move(stations); }
  const base::Value& stationList() const { return stationList_; }
  void setCoordinate(svc::LocationCoordinate2D c) { coordinate_ = c; }
  svc::LocationCoordinate2D coordinate() const { return coordinate_; }

  // The landmark as it stands (complete after Done).
  const base::Value& landmark() const { return landmark_; }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::TextField& nameField() { return *nameField_; }
  ui::MapView* mapView() const { return mapView_.get(); }
  // The panel that rises from the bottom: the station picker or the input line.
  ui::View& panel() { return *panel_; }
  bool isPanelShown() const { return panelShown_; }
  ui::PickerView& stationPicker() { return *picker_; }
  ui::TextField& inputField() { return *inputField_; }
  ui::Label& panelTitle() { return *panelTitle_; }

  void pushDoneButton();
  void pushCloseButton();
  void lowerPanel(double duration);

  void viewDidLoad() override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
  double pickerViewRowHeightForComponent(ui::PickerView&, int) override { return kRowHeight; }
  double pickerViewWidthForComponent(ui::PickerView&, int) override { return 280; }
  std::shared_ptr<ui::View> pickerViewViewForRow(ui::PickerView& pickerView, int row, int component,
                                                 std::shared_ptr<ui::View> reusing) override;

 private:
  void makeLandmark();
  void raiseStationPicker(int station);
  void raiseInput(const std::string& title, bool numbers);
  void raisePanel(double duration);

  base::Value stationList_ = base::Value::array();
  svc::LocationCoordinate2D coordinate_;
  base::Value landmark_ = base::Value::dictionary();
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TextField> nameField_;
  std::shared_ptr<ui::MapView> mapView_;
  std::shared_ptr<ui::View> panel_;
  std::shared_ptr<ui::Label> panelTitle_;
  std::shared_ptr<ui::PickerView> picker_;
  std::shared_ptr<ui::TextField> inputField_;
  bool panelShown_ = false;
  double panelDoneDuration_ = 0.3;
  std::string nameBeforeEditing_;
  base::WeakPtrFactory<VTLandmarkEditViewController> weakFactory_{this};
};
