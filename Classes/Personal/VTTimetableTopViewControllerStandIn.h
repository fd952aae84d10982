// STAND-IN for the top screens of the train and bus timetable tabs
// (VTTimetableTopViewController, VTBusTimetableTopViewController) and the
// containers that hold them over their saved-item lists, until they land:
// the tab root gets the saved list underneath and, above it, a stack whose
// first screen is this one; "マイデータ" on its bar opens the list as a
// drawer. It shows the station a reopened timetable names and, the first
// time it comes on screen, the tab's guide. When the real
// screens land, delete this pair, the call in each timetable root's
// viewDidLoad and the one in VTMyDataTimeTableViewController::topViewController.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

class VTTabRootViewController;
class VTMyDataListViewController;

class VTTimetableTopViewControllerStandIn : public ui::ViewController {
 public:
  static constexpr double kSlideDuration = 0.3;

  // The saved list of the nib under the root's content, and this screen in a
  // stack above it; the root's status line moves onto this screen.
  static void install(VTTabRootViewController& root, const char* listNibName, const char* guideFunction);
  // The top screen of a container set up by install (null for any other).
  static VTTimetableTopViewControllerStandIn* topViewControllerOf(ui::ViewController* container);

  VTTimetableTopViewControllerStandIn(std::string title, std::string guideFunction);

  void loadView() override;
  // The tab's guide, the first time after the first launch.
  void viewDidAppear(bool animated) override;
  // Slides the stack 265 points right (the list is read anew) or back.
  void setBookmarkOpened(bool opened, bool showTabBar);
  bool isBookmarkOpened() const { return bookmarkOpened_; }
  // A station record for the top screen; identifier "" for none.
  void selectStation(const base::Value& station, const std::string& identifier);
  const base::Value& station() const { return station_; }

 private:
  VTMyDataListViewController* list() const;

  std::string guideFunction_;
  std::shared_ptr<ui::Label> stationLabel_;
  std::shared_ptr<ui::Label> statusLabel_;
  base::Value station_ = base::Value::dictionary();
  bool bookmarkOpened_ = false;
};
