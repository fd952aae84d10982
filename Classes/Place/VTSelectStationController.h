// The station picker: the modal screen through which every other screen
// obtains a station or a place. This navigation controller keeps what its
// caller asked for (the delegate, its identifier, stations only, no Edit
// button, where the map opens) and performs the hand-back: every completed
// choice, from the list, the map or the place editor, passes through
// selectStation, which records it in the station history and tells the
// caller. Its root screen is VTSelectStationViewController.
//
// A caller makes it with makeViewControllerDelegate, may set isStationOnly
// and isNoEditable, and presents it modally, animated; the picker closes
// itself.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Place/VTSelectStationDelegate.h"
#include "Services/Location.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"

class VTSelectStationController : public ui::NavigationController {
 public:
  // The storyboard of the picker: the picker itself is its initial scene.
  static constexpr const char* kStoryboardName = "VTSelectStation";
  static constexpr const char* kListSceneId = "VTSelectStationViewController";
  static constexpr const char* kMapSceneId = "VTMapSelectStation";

  // The identifiers of the callers.
  static constexpr const char* kDepartureIdentifier = "DepStation";
  static constexpr const char* kArrivalIdentifier = "ArrStation";
  static constexpr const char* kAddViaIdentifier = "AddStation";
  static constexpr const char* kChangeViaIdentifierFormat = "ChangeStation %d";
  static constexpr const char* kTimetableIdentifier = "TimetableStation";

  static std::shared_ptr<VTSelectStationController> makeViewControllerDelegate(
      std::weak_ptr<VTSelectStationDelegate> delegate, std::optional<std::string> identifier);
  // The same, its map opening on the coordinate.
  static std::shared_ptr<VTSelectStationController> makeViewControllerDelegate(
      std::weak_ptr<VTSelectStationDelegate> delegate, std::optional<std::string> identifier,
      svc::LocationCoordinate2D coodinate);
  // The picker's storyboard (the picker, its list and its map), registered on first use.
  static std::shared_ptr<ui::Storyboard> selectStationStoryboard();

  explicit VTSelectStationController(std::shared_ptr<ui::ViewController> root);

  // The choice: a copy of the record without "distance" (code "-1" for a
  // landmark) enters the history unless its code is "-3" and goes to the
  // delegate with the identifier. The caller of this closes the picker.
  void selectStation(const base::Value& station);

  const std::weak_ptr<VTSelectStationDelegate>& stationDelegate() const { return stationDelegate_; }
  void setStationDelegate(std::weak_ptr<VTSelectStationDelegate> d) { stationDelegate_ = std::move(d); }
  const std::optional<std::string>& identifier() const { return identifier_; }
  void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
  bool isStationOnly() const { return isStationOnly_; }
  void setIsStationOnly(bool on) { isStationOnly_ = on; }
  bool isNoEditable() const { return isNoEditable_; }
  void setIsNoEditable(bool on) { isNoEditable_ = on; }
  bool isDefaultCoodinate() const { return isDefaultCoodinate_; }
  void setIsDefaultCoodinate(bool on) { isDefaultCoodinate_ = on; }
  svc::LocationCoordinate2D defaultCoordinate() const { return defaultCoordinate_; }
  void setDefaultCoordinate(svc::LocationCoordinate2D c) {
    defaultCoordinate_ = c;
    isDefaultCoodinate_ = true;
  }

  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

 private:
  std::weak_ptr<VTSelectStationDelegate> stationDelegate_;
  std::optional<std::string> identifier_;
  bool isStationOnly_ = false;
  bool isNoEditable_ = false;
  bool isDefaultCoodinate_ = false;
  svc::LocationCoordinate2D defaultCoordinate_;
};
