// The editor of one nearest station of a place "最寄り駅設定": the station
// (chosen with the station picker on the place's coordinate, refused beyond
// 10 km), the means of travel, the minutes and the fare. Done hands the entry
// back to the place editor; the last row asks it to delete the entry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Place/VTPlaceNearEditDelegate.h"
#include "Place/VTSelectStationDelegate.h"
#include "Services/Location.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/PickerView.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

class VTPlaceNearEditViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::PickerViewDataSource,
                                      public ui::PickerViewDelegate,
                                      public ui::TextFieldDelegate,
                                      public VTSelectStationDelegate {
 public:
  static constexpr const char* kTitle = "最寄り駅設定";
  static constexpr const char* kChooseStation = "駅を選択してください。";
  static constexpr const char* kDelete = "この最寄り駅を削除する";
  static constexpr double kMaxDistance = 10000;  // metres
  // The means of travel, in the picker's order.
  static constexpr const char* kMeans[] = {"徒歩", "バス", "タクシー", "自転車", "その他(移動)"};
  static constexpr std::size_t kMinutesLength = 3;
  static constexpr std::size_t kFareLength = 5;

  // The editor on an entry (null for a new one) of a place at the coordinate.
  static std::shared_ptr<VTPlaceNearEditViewController> editingNearStation(
      const base::Value* station, svc::LocationCoordinate2D coodinate, std::weak_ptr<VTPlaceNearEditDelegate> target,
      ui::IndexPath identifier);

  VTPlaceNearEditViewController(const base::Value* station, svc::LocationCoordinate2D coordinate,
                                std::weak_ptr<VTPlaceNearEditDelegate> target, ui::IndexPath identifier);
  ~VTPlaceNearEditViewController() override;

  const base::Value& workingStation() const { return working_; }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::TextField& timeField() { return *timeField_; }
  ui::TextField& fareField() { return *fareField_; }
  ui::Label& meansLabel() { return *meansLabel_; }
  ui::PickerView& meansPicker() { return *picker_; }
  ui::View& pickerBackdrop() { return *backdrop_; }
  ui::BarButtonItem& doneItem() { return *navigationItem().rightBarButtonItem(); }

  void pushDoneButton();
  void showPicker();
  void hidePicker();

  // The station picker's answer.
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView& pickerView, int row, int component) override;
  void pickerViewDidSelectRow(ui::PickerView& pickerView, int row, int component) override;

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                              const std::string& replacement) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

 private:
  bool hasStation() const;
  void endFieldEditing();

  const bool isNewEntry_;
  base::Value working_;
  svc::LocationCoordinate2D coordinate_;
  std::weak_ptr<VTPlaceNearEditDelegate> nearStationDelegate_;
  ui::IndexPath identifier_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> meansLabel_;
  std::shared_ptr<ui::TextField> timeField_;
  std::shared_ptr<ui::TextField> fareField_;
  std::shared_ptr<ui::View> backdrop_;
  std::shared_ptr<ui::PickerView> picker_;
  // A field's text when its editing began, given back when it is left empty.
  std::string textBeforeEditing_;
};
