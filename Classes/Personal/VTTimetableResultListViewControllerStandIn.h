// STAND-IN for the station and bus-stop timetable lists (the scenes
// "VTTimetableResultListViewController" of the storyboard "VTTimetable" and
// "VTBusTimetableResultListViewController" of "VTBusTimetable"), until they
// land: given a stored request and reply it shows the timetable's station,
// line and direction and its departures per day type, and sends no request.
// The real lists register their storyboards themselves; then delete this
// pair, its registration in VTSettingsStoryboard.cpp and the casts to it in
// the saved timetable lists.
#pragma once

#include <memory>

#include "Base/Value.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

class VTTimetableResultListViewControllerStandIn : public ui::ViewController {
 public:
  static constexpr const char* kTrainStoryboard = "VTTimetable";
  static constexpr const char* kTrainIdentifier = "VTTimetableResultListViewController";
  static constexpr const char* kBusStoryboard = "VTBusTimetable";
  static constexpr const char* kBusIdentifier = "VTBusTimetableResultListViewController";

  // The two scenes, unless their storyboards are registered already.
  static void registerLayouts();

  explicit VTTimetableResultListViewControllerStandIn(bool isBus);

  void setParams(base::Value params) { params_ = std::move(params); }
  void setResult(base::Value result) { result_ = std::move(result); }
  const base::Value& params() const { return params_; }
  const base::Value& result() const { return result_; }

  void loadView() override;
  // What the screen shows, in text.
  std::string summary() const;

 private:
  bool isBus_;
  base::Value params_ = base::Value::dictionary();
  base::Value result_ = base::Value::dictionary();
  std::shared_ptr<ui::Label> label_;
};
