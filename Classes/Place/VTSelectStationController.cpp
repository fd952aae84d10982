/*
 * Builds the station picker from a storyboard registered in code and finishes each choice made in
 * it. The static makers instantiate the picker around its list screen and hand it the delegate,
 * the identifier and, where given, a map coordinate. Screens inside the picker report back through
 * selectStation, which works on a copy, writes the history and then notifies the delegate.
 */
#include "Place/VTSelectStationController.h"

#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Place/VTMapSelectStationController.h"
#include "Place/VTSelectStationViewController.h"

namespace {
// The reading the landmark editor gives its places.
constexpr const char* kLandmarkRuby = "ランドマーク";
}  // namespace

std::shared_ptr<ui::Storyboard> VTSelectStationController::selectStationStoryboard() {
  // An already registered storyboard is returned as it is, so the scenes are registered once
  // however often this is called.
  if (auto storyboard = ui::Storyboard::storyboardWithName(kStoryboardName)) return storyboard;
  ui::Storyboard::registerScene(kStoryboardName, kListSceneId,
                                [] { return std::make_shared<VTSelectStationViewController>(); });
  ui::Storyboard::registerScene(kStoryboardName, kMapSceneId,
                                [] { return std::make_shared<VTMapSelectStationController>(); });
  // The picker itself: a navigation controller on the list.
  ui::Storyboard::registerScene(kStoryboardName, kStoryboardName, [] {
    // Runs when the picker is instantiated, not while registering, so the lookup by name finds the
    // storyboard and its list scene.
    auto list = ui::Storyboard::storyboardWithName(kStoryboardName)->instantiateViewControllerWithIdentifier(kListSceneId);
    return std::make_shared<VTSelectStationController>(std::move(list));
  });
  ui::Storyboard::setInitialScene(kStoryboardName, kStoryboardName);
  return ui::Storyboard::storyboardWithName(kStoryboardName);
}

std::shared_ptr<VTSelectStationController> VTSelectStationController::makeViewControllerDelegate(
    std::weak_ptr<VTSelectStationDelegate> delegate, std::optional<std::string> identifier) {
  // The cast holds because the initial scene is the one whose factory makes a
  // VTSelectStationController.
  auto picker = std::dynamic_pointer_cast<VTSelectStationController>(
      selectStationStoryboard()->instantiateInitialViewController());
  picker->setStationDelegate(std::move(delegate));
  picker->setIdentifier(std::move(identifier));
  return picker;
}

std::shared_ptr<VTSelectStationController> VTSelectStationController::makeViewControllerDelegate(
    std::weak_ptr<VTSelectStationDelegate> delegate, std::optional<std::string> identifier,
    svc::LocationCoordinate2D coodinate) {
  auto picker = makeViewControllerDelegate(std::move(delegate), std::move(identifier));
  // This also raises isDefaultCoodinate, the flag openMap tests before it passes the coordinate
  // on.
  picker->setDefaultCoordinate(coodinate);
  return picker;
}

VTSelectStationController::VTSelectStationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

void VTSelectStationController::selectStation(const base::Value& station) {
  // The clone keeps the edits below out of the caller's record; anything but a dictionary becomes
  // an empty one.
  base::Value choice = station.isDictionary() ? station.clone() : base::Value::dictionary();
  const VTMutablePlaceRecord record(choice);
  record.removeDistance();
  // Must come before the history test: a landmark with code "-3" becomes "-1" here and so does
  // enter the history.
  if (record.ruby() == kLandmarkRuby) record.setCode(VTPlaceRecord::kCodePlaceWithStations);
  if (record.code() != VTPlaceRecord::kCodeNoHistory) VTMyDataManager::sharedManager().putStationHistory(choice);
  // Comes last because it moves choice away. If the calling screen is gone, the history entry has
  // still been written.
  if (auto delegate = stationDelegate_.lock()) delegate->selectStation(std::move(choice), identifier_);
}
