#include "Timetable/VTTimetableViewController.h"

#include "Application/VTResumeKey.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTMyDataTimeTableViewController.h"
#include "Personal/VTTimetableTopViewControllerStandIn.h"

VTTimetableViewController::VTTimetableViewController()
    : VTTimetableViewController("時刻表", VTResumeKey::kTimeTableTop, kLastResultFile) {}

VTTimetableViewController::VTTimetableViewController(std::string title, std::string resumeValue, std::string file)
    : VTTabRootViewController(std::move(title), std::move(resumeValue)), file_(std::move(file)) {}

void VTTimetableViewController::showLastResult() {
  base::Value archive = base::archive::readFile(base::Paths::join(base::Paths::documents(), file_));
  if (archive.isAbsent()) return;
  if (!isViewLoaded()) {
    keptResult_ = std::move(archive);
    return;
  }
  show(std::move(archive));
}

const char* VTTimetableViewController::myDataNibName() const { return VTMyDataTimeTableViewController::kNibName; }

const char* VTTimetableViewController::guideFunction() const { return VTGuideFunction::kTimetable; }

void VTTimetableViewController::viewDidLoad() {
  // STAND-IN: the saved list under a stand-in top screen (with the tab's guide), until the timetable tabs land.
  VTTimetableTopViewControllerStandIn::install(*this, myDataNibName(), guideFunction());
  if (keptResult_.isPresent()) {
    show(std::move(keptResult_));
  }
}

void VTTimetableViewController::show(base::Value archive) {
  const std::string name = archive["name"].text();
  shownResult_ = std::move(archive);
  setStatusText(name.empty() ? "前回の時刻表" : "前回の時刻表: " + name);
}
