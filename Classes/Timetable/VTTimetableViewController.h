// The root of the train-timetable tab. It reopens the last timetable kept
// on disk, waiting for its view when asked before the tab was first shown.
#pragma once

#include <string>

#include "Application/VTTabRootViewController.h"
#include "Base/Value.h"

class VTTimetableViewController : public VTTabRootViewController {
 public:
  static constexpr const char* kLastResultFile = "LastTimetableResult.dat";

  VTTimetableViewController();
  void showLastResult() override;
  void viewDidLoad() override;

  const base::Value& shownResult() const { return shownResult_; }

 protected:
  VTTimetableViewController(std::string title, std::string resumeValue, std::string file);
  // The layout file of the tab's saved-item list and the key of the tab's guide.
  virtual const char* myDataNibName() const;
  virtual const char* guideFunction() const;

 private:
  void show(base::Value archive);
  std::string file_;
  base::Value keptResult_;
  base::Value shownResult_;
};
