// The root of the bus-timetable tab: the train root's twin with its own file.
#pragma once

#include "Timetable/VTTimetableViewController.h"

class VTBusTimetableViewController : public VTTimetableViewController {
 public:
  static constexpr const char* kLastResultFile = "LastBusTimetableResult.dat";
  VTBusTimetableViewController();

 protected:
  const char* myDataNibName() const override;
  const char* guideFunction() const override;
};
