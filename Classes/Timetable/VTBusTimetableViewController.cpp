#include "Timetable/VTBusTimetableViewController.h"

#include "Application/VTResumeKey.h"

VTBusTimetableViewController::VTBusTimetableViewController()
    : VTTimetableViewController("バス時刻表", VTResumeKey::kBusTimeTableTop, kLastResultFile) {}
