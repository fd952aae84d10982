// Stand-in of the station (bus-stop) timetable list until it lands: given a
// request and a stored reply it shows the timetable's station, line and
// direction and its departures per day type, sends no request, and tells
// which tab's list is on screen for the next cold launch.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Timetable/VTTimetableKind.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

class VTTimetableResultListStandIn : public ui::ViewController {
 public:
  explicit VTTimetableResultListStandIn(const VTTimetableKind& kind);
  void loadView() override;
  // The list is the screen to resume while it is shown, and no longer once it leaves.
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setParams(base::Value params) { params_ = std::move(params); }
  void setResult(base::Value result) { result_ = std::move(result); }
  const base::Value& params() const { return params_; }
  const base::Value& result() const { return result_; }
  // What the screen shows, in text.
  std::string summary() const;

 private:
  const VTTimetableKind& kind_;
  base::Value params_ = base::Value::dictionary();
  base::Value result_ = base::Value::dictionary();
  std::shared_ptr<ui::Label> label_;
};
