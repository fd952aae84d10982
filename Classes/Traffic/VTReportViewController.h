// The report flow as one screen: it hosts the first screen of the storyboard
// "VTReport" (the direction step's navigation stack) as its child, full size
// with a one-point shadow along its left edge, and passes a return to the
// first step on to it. The route page presents it for a report at a station.
#pragma once

#include <memory>

#include "UI/ViewController.h"

class VTReportViewController : public ui::ViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;
  unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

  // The storyboard's first screen, made on first asking, so that its opener
  // can give it what it shows before any of its views loads; it becomes the
  // child when this screen's view loads.
  ui::ViewController* initialViewController();
  // To the first step of the hosted stack.
  void popToRootViewControllerAnimated(bool animated);

 private:
  std::shared_ptr<ui::ViewController> initial_;
};
