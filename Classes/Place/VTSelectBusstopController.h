// The bus-stop picker: the modal screen through which the bus timetables
// obtain a bus stop, the twin of the station picker. This navigation
// controller keeps the caller's delegate and identifier and performs the
// hand-back: a choice enters the bus-stop history and goes to the delegate
// unchanged. Its root screen is VTSelectBusstopViewController.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Place/VTSelectBusstopDelegate.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"

class VTSelectBusstopController : public ui::NavigationController {
 public:
  static constexpr const char* kStoryboardName = "VTSelectBusstop";
  static constexpr const char* kListSceneId = "VTSelectBusstopViewController";
  static constexpr const char* kTimetableIdentifier = "BusTimetableBusstop";

  static std::shared_ptr<VTSelectBusstopController> makeViewControllerDelegate(
      std::weak_ptr<VTSelectBusstopDelegate> delegate, std::optional<std::string> identifier);
  static std::shared_ptr<ui::Storyboard> selectBusstopStoryboard();

  explicit VTSelectBusstopController(std::shared_ptr<ui::ViewController> root);

  // The choice enters the bus-stop history and goes to the delegate as it is.
  // The caller of this closes the picker.
  void selectBusstop(const base::Value& busstop);

  const std::weak_ptr<VTSelectBusstopDelegate>& busstopDelegate() const { return busstopDelegate_; }
  const std::optional<std::string>& identifier() const { return identifier_; }
  bool isNoEditable() const { return isNoEditable_; }
  void setIsNoEditable(bool on) { isNoEditable_ = on; }

  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

 private:
  std::weak_ptr<VTSelectBusstopDelegate> busstopDelegate_;
  std::optional<std::string> identifier_;
  bool isNoEditable_ = false;
};
