#include "Timetable/VTTimetableLayouts.h"

#include <memory>

#include "Timetable/VTTimetableAlermViewController.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/Nib.h"

void VTTimetableLayouts::registerLayouts() {
  ui::Nib::registerViewController(VTTimetableResultInfoViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableResultInfoViewController>(); });
  VTTimetableInfoPickerCell::registerLayout();
  ui::Nib::registerViewController(VTTimetableAlermViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableAlermViewController>(); });
  ui::Nib::registerViewController(VTTimetableTrainViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableTrainViewController>(); });
  ui::Nib::registerViewController(VTBusTimetableOneBusViewController::kNibName,
                                  [] { return std::make_shared<VTBusTimetableOneBusViewController>(); });
}
