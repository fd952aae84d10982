// The departure alarm sheet: one departure of a station timetable (station,
// line and direction, day type, time, kind and destination) above a date
// picker, under a bar with a Close and a Save button. It schedules and
// stores nothing: both buttons close it, and the picker is not read.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Timetable/VTDeparturePanel.h"
#include "UI/DatePicker.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/ViewController.h"

class VTTimetableAlermViewController : public ui::ViewController {
 public:
  static constexpr const char* kNibName = "VTTimetableAlermViewController";

  VTTimetableAlermViewController();
  void setTimetable(const base::Value& timetable) { timetable_ = timetable.clone(); }
  void setSelectIndex(int index) { selectIndex_ = index; }
  int selectIndex() const { return selectIndex_; }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  void pushCloseButton();
  void pushSaveButton();

  ui::Label* timeLabel() const { return timeLabel_.get(); }
  ui::Label* kindLabel() const { return kindLabel_.get(); }
  ui::Label* boundForLabel() const { return boundForLabel_.get(); }
  ui::Label* stationLabel() const { return panel_.stationLabel(); }
  ui::Label* lineLabel() const { return panel_.lineLabel(); }
  ui::Label* weekLabel() const { return panel_.weekLabel(); }
  ui::BarButtonItem* saveButton() const { return saveButton_.get(); }

 private:
  base::Value timetable_ = base::Value::dictionary();
  int selectIndex_ = 0;
  double barBottom_ = 0;
  std::shared_ptr<ui::NavigationBar> bar_;
  std::shared_ptr<ui::BarButtonItem> saveButton_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> kindLabel_;
  std::shared_ptr<ui::Label> boundForLabel_;
  VTDeparturePanel panel_;
  std::shared_ptr<ui::DatePicker> datePicker_;
  base::WeakPtrFactory<VTTimetableAlermViewController> weakFactory_{this};
};
