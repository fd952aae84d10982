#include "RouteSearch/VTTransitViewController.h"

#include "Application/VTResumeKey.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"

VTTransitViewController::VTTransitViewController() : VTTabRootViewController("乗換案内", VTResumeKey::kTransitTop) {}

void VTTransitViewController::viewDidLoad() {
  if (keptResult_.isPresent()) {
    showTranstResult(std::move(keptResult_));
  }
  refreshStatus();
}

void VTTransitViewController::sendTransitQuery(base::Value query) {
  searchRequested_ = VTTransitQuery(query).isSearchRequested();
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
    const VTPlaceRecord record(end);
    if (!record.name().empty()) return record.name();
    return record.address();
  }
  if (!name.text().empty()) return name.text();
  return end.text();
}

void VTTransitViewController::refreshStatus() {
  std::string text, from, to;
  if (transitQuery_.isPresent()) {
    // A query names its ends by code, or a place by name.
    const VTTransitQuery query(transitQuery_);
    from = describeEnd(query.departure(), query.departureName());
    to = describeEnd(query.arrival(), query.arrivalName());
  } else {
    const VTTransitCondition condition(stationDictionary_);
    from = describeEnd(condition.departure(), base::Value::absent());
    to = describeEnd(condition.arrival(), base::Value::absent());
  }
  if (!from.empty() || !to.empty()) text = "出発: " + from + "\n到着: " + to;
  if (shownResult_.isPresent()) text += std::string(text.empty() ? "" : "\n") + "前回の検索結果";
  setStatusText(text);
}
