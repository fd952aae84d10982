/*
 * Ties nib names to factories, so that a screen can be made from its name through ui::Nib. The
 * factories capture nothing and return a new controller on each call, so no state is shared
 * between two openings of a screen. Registration has to come before the first instantiation by one
 * of these names, for instance when the departure detail opens the one-train screen.
 */
#include "Timetable/VTTimetableLayouts.h"

#include <memory>

#include "Timetable/VTMyDataBusTimeTableViewController.h"
#include "Timetable/VTMyDataTimeTableViewController.h"
#include "Timetable/VTTimetableAlermViewController.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/Nib.h"

void VTTimetableLayouts::registerLayouts() {
  ui::Nib::registerViewController(VTTimetableResultInfoViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableResultInfoViewController>(); });
  // The wheel's row is a view, not a controller, so it registers its own layout through the other
  // kind of factory.
  VTTimetableInfoPickerCell::registerLayout();
  ui::Nib::registerViewController(VTTimetableAlermViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableAlermViewController>(); });
  ui::Nib::registerViewController(VTTimetableTrainViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableTrainViewController>(); });
  ui::Nib::registerViewController(VTBusTimetableOneBusViewController::kNibName,
                                  [] { return std::make_shared<VTBusTimetableOneBusViewController>(); });
  // The saved-timetable drawers, opened from the timetable tabs' tops.
  ui::Nib::registerViewController(VTMyDataTimeTableViewController::kNibName,
                                  [] { return std::make_shared<VTMyDataTimeTableViewController>(); });
  ui::Nib::registerViewController(VTMyDataBusTimeTableViewController::kNibName,
                                  [] { return std::make_shared<VTMyDataBusTimeTableViewController>(); });
}
