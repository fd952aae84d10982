// The root screen of each timetable tab: the one choice made before a
// timetable search (a station, or a bus stop on the bus tab), remembered
// across launches; its search button opens the lines and directions. It also
// slides the tab's navigation view aside to uncover the drawer list of saved
// timetables, shows the tab's guide on first use, and clears the choice when
// the device is shaken, letting the choice button fall off the screen.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Place/VTSelectBusstopDelegate.h"
#include "Place/VTSelectStationDelegate.h"
#include "Timetable/VTTimetableKind.h"
#include "UI/Button.h"
#include "UI/Storyboard.h"
#include "UI/ViewController.h"

class VTTimetableTopViewController : public ui::ViewController, public VTSelectStationDelegate {
 public:
  static constexpr const char* kSceneId = "VTTimetableTopViewController";
  static constexpr const char* kDirectionSegue = "ToDirectionList";
  static constexpr const char* kBackTitle = "戻る";
  static constexpr double kDrawerWidth = 265;
  static constexpr double kDrawerDuration = 0.3;
  static constexpr double kFallDuration = 0.7;
  static constexpr double kDropDuration = 0.3;
  // Not quite half a turn, so the button turns the way it falls.
  static constexpr double kFallAngle = 3.1241393;

  VTTimetableTopViewController() : VTTimetableTopViewController(VTTimetableKind::train()) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool canBecomeFirstResponder() const override { return true; }
  void motionEnded(ui::EventSubtype motion, const ui::Event& event) override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  // Opens the station picker, stations only (the bus screen: its bus-stop picker).
  virtual void pushSelectStation();
  // The choice: no record clears it; a record needs a name and a code of 0
  // or more (a place, or a record the database did not know, is ignored).
  void selectStation(base::Value station, const std::optional<std::string>& identifier) override;
  void reloadInputArea();
  void pushSearchButton();
  void pushBookmarkButton();
  // Opens or closes the drawer; the tab-bar flag is accepted and unused.
  void setBookmarkOpened(bool open, bool showTabBar);
  void fallingAnimationStationButton();

  bool isOpened() const { return isOpened_; }
  void setIsOpened(bool opened) { isOpened_ = opened; }
  ui::Button* selectStationButton() const { return selectStationButton_.get(); }
  ui::Button* searchButton() const { return searchButton_.get(); }
  ui::View* bottomView() const { return bottomView_.get(); }
  const base::Value& searchStation() const { return searchStation_; }
  const VTTimetableKind& kind() const { return kind_; }
  // The text the choice button shows for a chosen place.
  std::string choiceTitle() const;

 protected:
  explicit VTTimetableTopViewController(const VTTimetableKind& kind);

 private:
  void initialization();

  const VTTimetableKind& kind_;
  std::shared_ptr<ui::Button> selectStationButton_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<ui::Button> searchButton_;
  base::Value searchStation_;
  bool isOpened_ = false;
  base::WeakPtrFactory<VTTimetableTopViewController> weakFactory_{this};
};

// The bus tab's top screen: a bus stop in place of the station.
class VTBusTimetableTopViewController : public VTTimetableTopViewController, public VTSelectBusstopDelegate {
 public:
  // A bus stop's name of this many characters or more is cut on the button.
  static constexpr std::size_t kLongNameLength = 15;
  static constexpr std::size_t kShownLength = 13;

  VTBusTimetableTopViewController() : VTTimetableTopViewController(VTTimetableKind::bus()) {}

  void pushSelectStation() override { pushSelectBusstop(); }
  void pushSelectBusstop();
  void selectBusstop(base::Value busstop, const std::optional<std::string>& identifier) override {
    selectStation(std::move(busstop), identifier);
  }
  ui::Button* selectBusstopButton() const { return selectStationButton(); }
  const base::Value& searchBusstop() const { return searchStation(); }
};
