/*
 * Gives the timetable root it derives from the values of the bus tab: title, resume key and result
 * file at construction, nib and guide function through two accessors.
 */
#include "Timetable/VTBusTimetableViewController.h"

#include "Application/VTResumeKey.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTMyDataBusTimeTableViewController.h"

VTBusTimetableViewController::VTBusTimetableViewController()
    : VTTimetableViewController("バス時刻表", VTResumeKey::kBusTimeTableTop, kLastResultFile) {}

const char* VTBusTimetableViewController::myDataNibName() const { return VTMyDataBusTimeTableViewController::kNibName; }

const char* VTBusTimetableViewController::guideFunction() const { return VTGuideFunction::kBusTimetable; }
