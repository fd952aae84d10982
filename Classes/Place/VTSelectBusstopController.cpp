/*
 * Builds the bus-stop picker from a storyboard registered in code and carries the choice back to
 * the caller. makeViewControllerDelegate instantiates the initial scene, which wraps a new list
 * screen in this navigation controller, then attaches the delegate and identifier. The list screen
 * later calls selectBusstop, which records the choice before passing it on.
 */
#include "Place/VTSelectBusstopController.h"

#include "Model/VTMyDataManager.h"
#include "Place/VTSelectBusstopViewController.h"

std::shared_ptr<ui::Storyboard> VTSelectBusstopController::selectBusstopStoryboard() {
  // Scenes are registered on the first call only; later calls find the storyboard by name and
  // return here.
  if (auto storyboard = ui::Storyboard::storyboardWithName(kStoryboardName)) return storyboard;
  ui::Storyboard::registerScene(kStoryboardName, kListSceneId,
                                [] { return std::make_shared<VTSelectBusstopViewController>(); });
  ui::Storyboard::registerScene(kStoryboardName, kStoryboardName, [] {
    auto list = ui::Storyboard::storyboardWithName(kStoryboardName)->instantiateViewControllerWithIdentifier(kListSceneId);
    return std::make_shared<VTSelectBusstopController>(std::move(list));
  });
  ui::Storyboard::setInitialScene(kStoryboardName, kStoryboardName);
  return ui::Storyboard::storyboardWithName(kStoryboardName);
}

std::shared_ptr<VTSelectBusstopController> VTSelectBusstopController::makeViewControllerDelegate(
    std::weak_ptr<VTSelectBusstopDelegate> delegate, std::optional<std::string> identifier) {
  auto picker = std::dynamic_pointer_cast<VTSelectBusstopController>(
      selectBusstopStoryboard()->instantiateInitialViewController());
  // Set after creation, because the scene factory takes no arguments.
  picker->busstopDelegate_ = std::move(delegate);
  picker->identifier_ = std::move(identifier);
  return picker;
}

VTSelectBusstopController::VTSelectBusstopController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

void VTSelectBusstopController::selectBusstop(const base::Value& busstop) {
  VTMyDataManager::sharedManager().putBusstopHistory(busstop);
  // The delegate is held weakly: if it is gone, the history entry is still made and nothing is
  // handed over.
  if (auto delegate = busstopDelegate_.lock()) delegate->selectBusstop(busstop.clone(), identifier_);
}
