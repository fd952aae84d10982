#include "Timetable/VTTimetableViewController.h"

#include "Application/VTResumeKey.h"
#include "Base/Archive.h"
#include "Base/Files.h"

VTTimetableViewController::VTTimetableViewController()
    : VTTimetableViewController("時刻表", VTResumeKey::kTimeTableTop, kLastResultFile) {}

VTTimetableViewController::VTTimetableViewController(std::string title, std::string resumeValue, std::string file)
    : VTTabRootViewController(std::move(title), std::move(resumeValue)), file_(std::move(file)) {}

void VTTimetableViewController::showLastResult() {
  ++lastResultCount_;
  const base::Value archive = base::archive::readFile(base::Paths::join(base::Paths::documents(), file_));
  if (archive.isAbsent()) return;
  if (!isViewLoaded()) {
    keptResult_ = archive;
    return;
  }
  show(archive);
}

void VTTimetableViewController::viewDidLoad() {
  if (keptResult_.isPresent()) {
    show(keptResult_);
    keptResult_ = base::Value();
  }
}

void VTTimetableViewController::show(const base::Value& archive) {
  shownResult_ = archive;
  const std::string name = archive["name"].text();
  setStatusText(name.empty() ? "前回の時刻表" : "前回の時刻表: " + name);
}
