// VTScheduleManager: writes a found route into the user's calendar. It asks
// the calendar store for access (answered off the main thread), builds the
// event "移動" from the two end stations, the departure and arrival and the
// route's notes, and opens the platform's event editor on it. A saved entry
// is confirmed only when the store kept it, and its calendar is preset for
// the next entry (user defaults "defaultCalendarIdentifier") while it can be
// written; an entry the store refuses is said so.
#pragma once

#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Services/EventEditViewController.h"
#include "UI/ViewController.h"

class VTScheduleManager : public svc::EventEditViewDelegate {
 public:
  static constexpr const char* kDefaultCalendarIdentifier = "defaultCalendarIdentifier";
  static constexpr const char* kEventTitle = "移動";

  static VTScheduleManager& sharedManager();

  void showEditViewController(ui::ViewController& presenter, const base::Value& route);

  // The instant of a departureTime or arrivalTime node (its own date), to the minute.
  static std::optional<base::Date> makeDateForJSON(const base::Value& node);
  // "first station - last station".
  static std::string makeLocation(const base::Value& route);

  void eventEditViewController(svc::EventEditViewController& controller, svc::EventEditViewAction action) override;
  void eventEditViewControllerDidFailToSave(svc::EventEditViewController& controller, const svc::Error& error) override;
  svc::CalendarRef eventEditViewControllerDefaultCalendarForNewEvents(svc::EventEditViewController& controller) override;

 private:
  VTScheduleManager() = default;
  // Closes the editor and says whether the entry was added.
  static void finishAdding(svc::EventEditViewController& controller, bool added);
};
