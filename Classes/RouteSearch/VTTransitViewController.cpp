#include "RouteSearch/VTTransitViewController.h"

#include "Application/VTResumeKey.h"
#include "Base/Archive.h"
#include "Base/Files.h"

VTTransitViewController::VTTransitViewController() : VTTabRootViewController("乗換案内", VTResumeKey::kTransitTop) {}

void VTTransitViewController::viewDidLoad() {
  if (keptResult_.isPresent()) {
    showTranstResult(std::move(keptResult_));
  }
  refreshStatus();
}

void VTTransitViewController::sendTransitQuery(base::Value query) {
  searchRequested_ = query["SEARCH"].string() == "1";
  transitQuery_ = std::move(query);
  stationDictionary_ = base::Value();
  refreshStatus();
}

void VTTransitViewController::sendTransitStationDictionary(base::Value condition) {
  stationDictionary_ = std::move(condition);
  transitQuery_ = base::Value();
  searchRequested_ = false;
  refreshStatus();
}

void VTTransitViewController::showAlarmResult() {
  showTranstResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kAlarmResultFile)));
}

void VTTransitViewController::showLastResult() {
  showTranstResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kLastResultFile)));
}

void VTTransitViewController::showTranstResult(base::Value archive) {
  if (!isViewLoaded()) {
    keptResult_ = std::move(archive);
    return;
  }
  if (archive.isAbsent()) return;
  stationDictionary_ = archive["condition"].clone();
  shownResult_ = std::move(archive);
  refreshStatus();
}

void VTTransitViewController::popToRootViewControllerAnimated(bool animated) {
  VTTabRootViewController::popToRootViewControllerAnimated(animated);
  shownResult_ = base::Value();
  refreshStatus();
}

std::string VTTransitViewController::describeEnd(const base::Value& end, const base::Value& name) {
  if (end.isDictionary()) {
    if (!end["name"].string().empty()) return end["name"].string();
    return end["address"].string();
  }
  if (!name.text().empty()) return name.text();
  return end.text();
}

void VTTransitViewController::refreshStatus() {
  std::string text;
  const base::Value& c = transitQuery_.isPresent() ? transitQuery_ : stationDictionary_;
  if (c.isDictionary()) {
    const std::string from = describeEnd(c["SF"], c["SF_NAME"]);
    const std::string to = describeEnd(c["ST"], c["ST_NAME"]);
    if (!from.empty() || !to.empty()) text = "出発: " + from + "\n到着: " + to;
  }
  if (shownResult_.isPresent()) text += std::string(text.empty() ? "" : "\n") + "前回の検索結果";
  setStatusText(text);
}
