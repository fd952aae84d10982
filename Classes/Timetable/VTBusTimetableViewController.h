// The root of the bus-timetable tab: the train root's twin with its own
// storyboard, file and remembered bus stop.
#pragma once

#include "Timetable/VTTimetableViewController.h"

class VTBusTimetableViewController : public VTTimetableViewController {
 public:
  static constexpr const char* kLastResultFile = "LastBusTimetableResult.dat";
  VTBusTimetableViewController() : VTTimetableViewController(VTTimetableKind::bus()) {}
  void showBusTimetableResult(base::Value archive) { showTimetableResult(std::move(archive)); }
};
