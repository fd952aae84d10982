// The departure detail: one train of a station timetable, opened from the
// timetable list by a tap. It shows the timetable's station, line,
// direction, day type and revision date, a wheel of every train of that
// day type starting at the tapped one, and a count-down to the departure of
// the train in the wheel, refreshed every second while the screen is shown.
// From it the departure goes to the route-search input ("乗換案内"), the
// train's stops open ("一列車時刻表"), the departure is sent by mail or
// LINE, and the alarm sheet and the report form open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Timetable/VTDeparturePanel.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/PickerView.h"
#include "UI/ViewController.h"

class VTLabel;

// A row of the wheel: the time, the kind and the destination.
class VTTimetableInfoPickerCell : public ui::View {
 public:
  static constexpr const char* kNibName = "VTTimetableInfoPickerCell";
  static void registerLayout();
  explicit VTTimetableInfoPickerCell(const ui::Rect& frame);
  ui::Label* timeLabel() const { return timeLabel_.get(); }
  VTLabel* kindLabel() const { return kindLabel_.get(); }
  VTLabel* sttoLabel() const { return sttoLabel_.get(); }

 private:
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<VTLabel> kindLabel_;
  std::shared_ptr<VTLabel> sttoLabel_;
};

class VTTimetableResultInfoViewController : public ui::ViewController,
                                            public ui::PickerViewDataSource,
                                            public ui::PickerViewDelegate,
                                            public ui::ActionSheetDelegate {
 public:
  static constexpr const char* kNibName = "VTTimetableResultInfoViewController";
  static constexpr const char* kTitle = "電車時刻表";
  static constexpr double kRowHeight = 150;
  static constexpr double kTimerInterval = 1.0;

  VTTimetableResultInfoViewController();
  ~VTTimetableResultInfoViewController() override;

  // Set by the list before the view loads: one day type's timetable, the
  // list's request and the index of the tapped train in the timetable's
  // list. The wheel holds the trains whose time is one of the service day.
  void setTimetable(const base::Value& timetable) { timetable_ = timetable.clone(); }
  const base::Value& timetable() const { return timetable_; }
  void setParams(const base::Value& params) { params_ = params.clone(); }
  const base::Value& params() const { return params_; }
  void setSelectIndex(int index) { selectIndex_ = index; }
  int selectIndex() const { return selectIndex_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  bool shouldAutorotate() const override { return false; }

  // ---- The wheel ------------------------------------------------------------------
  int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
  double pickerViewRowHeightForComponent(ui::PickerView& pickerView, int component) override;
  std::shared_ptr<ui::View> pickerViewViewForRow(ui::PickerView& pickerView, int row, int component,
                                                 std::shared_ptr<ui::View> reusingView) override;
  void pickerViewDidSelectRow(ui::PickerView& pickerView, int row, int component) override;

  // ---- The count-down ---------------------------------------------------------------
  void refreshTimer();
  void refreshCountDown();

  // ---- Actions -------------------------------------------------------------------------
  void pushMoveTransitButton();
  void pushTrainTimeTableButton();
  void pushToolBarButton(ui::Control& sender);
  void pushAlertButton();
  void pushSendReport();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  // The request of the one-train screen for the train in the wheel.
  base::Value oneTrainParams() const;

  // ---- Inspection ------------------------------------------------------------------------
  ui::PickerView* pickerView() const { return pickerView_.get(); }
  ui::Label* countDownLabel() const { return countDownLabel_.get(); }
  ui::Label* revisionDateLabel() const { return revisionDateLabel_.get(); }
  ui::Label* lineLabel() const { return panel_.lineLabel(); }
  ui::Label* stationLabel() const { return panel_.stationLabel(); }
  ui::Label* weekLabel() const { return panel_.weekLabel(); }
  ui::View* toolBarView() const { return toolBarView_.get(); }
  bool isCounting() const { return timer_ != 0; }

 private:
  // The timetable's trains that leave at a time of the service day, in order.
  std::vector<const base::Value*> trains() const;
  // The wheel's row of the train at `index` of the timetable's list (the
  // next train the wheel holds when that one has no time of the day).
  int rowForIndex(int index) const;
  // The train of the wheel's row; absent when the wheel holds none.
  const base::Value& selectedTrain() const;
  const base::Value& info() const { return timetable_["timetableInfo"]; }
  std::string dayLabel() const;
  std::string directionName() const;
  void stopTimer();
  void sendMail();
  void sendLine();

  base::Value timetable_ = base::Value::dictionary();
  base::Value params_ = base::Value::dictionary();
  int selectIndex_ = 0;
  int departureSecond_ = 0;
  base::RunLoop::TaskId timer_ = 0;
  std::weak_ptr<ui::ActionSheet> shareSheet_;

  std::shared_ptr<ui::Label> revisionDateLabel_;
  VTDeparturePanel panel_;
  std::shared_ptr<ui::PickerView> pickerView_;
  std::shared_ptr<ui::Label> countDownLabel_;
  std::shared_ptr<ui::View> toolBarView_;
  base::WeakPtrFactory<VTTimetableResultInfoViewController> weakFactory_{this};
};
