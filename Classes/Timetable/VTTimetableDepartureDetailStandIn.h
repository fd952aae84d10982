// Stand-ins of the departure detail (train list) and of the one-bus view
// (bus list) until they land: each takes what the list hands over and shows
// the tapped departure's time, so the list's taps can be followed on screen.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

class VTTimetableDepartureDetailStandIn : public ui::ViewController {
 public:
  static constexpr const char* kSceneId = "VTTimetableResultInfoViewController";
  // The day's whole timetable node, the list's request pairs and the
  // tapped departure's place in the day's unfiltered list.
  void setTimetable(base::Value timetable) { timetable_ = std::move(timetable); }
  void setParams(base::Value params) { params_ = std::move(params); }
  void setSelectIndex(int index) { selectIndex_ = index; }
  const base::Value& timetable() const { return timetable_; }
  const base::Value& params() const { return params_; }
  int selectIndex() const { return selectIndex_; }
  void loadView() override;

 private:
  base::Value timetable_;
  base::Value params_;
  int selectIndex_ = 0;
};

class VTBusTimetableOneBusStandIn : public ui::ViewController {
 public:
  // {TX: the bus's key, SF: the bus stop, DW: the day type "0", "1" or "2"}.
  void setParams(base::Value params) { params_ = std::move(params); }
  void setSelectStation(base::Value departure) { selectStation_ = std::move(departure); }
  const base::Value& params() const { return params_; }
  const base::Value& selectStation() const { return selectStation_; }
  void loadView() override;

 private:
  base::Value params_;
  base::Value selectStation_;
};
