// The root of the train-timetable tab: a plain container holding, at full
// size, the drawer list of saved and recent timetables underneath and the
// tab's navigation stack (the top screen and what is pushed over it) above
// it. It reopens the last shown timetable, waiting for its view when asked
// before the tab was first shown, and returns its stack to the top screen.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Timetable/VTTimetableKind.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTTabRootViewController.h"

class VTMyDataListViewController;
class VTTimetableTopViewController;

class VTTimetableViewController : public VTTabRootViewController {
 public:
  static constexpr const char* kLastResultFile = "LastTimetableResult.dat";

  VTTimetableViewController() : VTTimetableViewController(VTTimetableKind::train()) {}

  // The tab's screens by name: the navigation stack on the top screen as the
  // initial scene, the direction screen and the timetable list.
  static std::shared_ptr<ui::Storyboard> timetableStoryboard(const VTTimetableKind& kind);

  void loadView() override;
  void viewDidLoad() override;
  // The top screen and the list write the resume value, not the container.
  void viewDidAppear(bool) override {}
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  void popToRootViewControllerAnimated(bool animated) override;
  void showLastResult() override;
  // An archive {result, params, name} or absent; kept until the view exists.
  void showTimetableResult(base::Value archive);

  VTTimetableTopViewController* topViewController() const { return topViewController_; }
  VTMyDataListViewController* myDataViewController() const { return myDataViewController_.get(); }
  ui::NavigationController* navigation() const { return navigation_.get(); }
  // The stored reply of the timetable list on top of the stack, else absent.
  const base::Value& shownResult() const;
  const VTTimetableKind& kind() const { return kind_; }

 protected:
  explicit VTTimetableViewController(const VTTimetableKind& kind);

 private:
  const VTTimetableKind& kind_;
  bool isViewLoaded_ = false;
  base::Value resumeResult_;
  std::shared_ptr<VTMyDataListViewController> myDataViewController_;
  std::shared_ptr<ui::NavigationController> navigation_;
  VTTimetableTopViewController* topViewController_ = nullptr;
};
