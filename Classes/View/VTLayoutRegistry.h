// The registration of a subsystem's layout files by name, as its
// storyboards and nibs would declare them: the scenes of one storyboard
// (each a screen class, made with the given arguments), a scene that is a
// navigation controller over another of the same storyboard, the segues
// between scenes, and nibs.
//
//   const VTLayoutRegistry board("VTTraffic");
//   board.navigation("trafficNavigation", "trafficTop");
//   board.scene<VTTrafficTopViewController>("trafficTop");
//   board.segue("trafficTop", "ToTrafficDetail", "trafficDetail");
#pragma once

#include <memory>

#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"

class VTLayoutRegistry {
 public:
  explicit VTLayoutRegistry(const char* storyboard) : storyboard_(storyboard) {}

  template <class T, class... Args>
  void scene(const char* sceneId, Args... args) const {
    ui::Storyboard::registerScene(storyboard_, sceneId, [=] { return std::make_shared<T>(args...); });
  }

  // A navigation controller whose first screen is a scene of the same storyboard.
  void navigation(const char* sceneId, const char* rootScene) const {
    ui::Storyboard::registerScene(storyboard_, sceneId, [storyboard = storyboard_, rootScene] {
      auto root = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(rootScene);
      return std::make_shared<ui::NavigationController>(root);
    });
  }

  void segue(const char* from, const char* identifier, const char* to) const {
    ui::Storyboard::registerSegue(storyboard_, from, identifier, {to});
  }

  void initialScene(const char* sceneId) const { ui::Storyboard::setInitialScene(storyboard_, sceneId); }

  template <class T, class... Args>
  static void nib(const char* name, Args... args) {
    ui::Nib::registerViewController(name, [=] { return std::make_shared<T>(args...); });
  }

 private:
  const char* storyboard_;
};
