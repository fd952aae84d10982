// STAND-IN for the calendar-entry manager of reminders and sharing
// (VTScheduleManager), until it lands: presents a thin screen naming the
// route it would enter. When the real manager lands, delete this pair and
// include its header in VTTransitResultController.cpp.
#pragma once

#include "Base/Value.h"
#include "UI/ViewController.h"

class VTScheduleManager {
 public:
  static VTScheduleManager& sharedManager();

  void showEditViewController(ui::ViewController& presenter, const base::Value& route);

 private:
  VTScheduleManager() = default;
};
