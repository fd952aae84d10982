// What every tab root answers for the shell: back to its first screen, and
// reopening its last result. A plain root shows its title in the kit's bar
// and writes its resume value when it comes on screen.
#pragma once

#include <memory>
#include <string>

#include "UI/Label.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTTabRootViewController : public ui::ViewController {
 public:
  VTTabRootViewController(std::string title, std::string resumeValue);

  // Back to the tab's first screen; a plain root is its own first screen.
  virtual void popToRootViewControllerAnimated(bool animated) {}
  // Reopens the last result kept on disk; the roots without one do nothing.
  virtual void showLastResult() {}

  void loadView() override;
  void viewDidAppear(bool animated) override;

  const std::string& resumeValue() const { return resumeValue_; }
  // The line of text under the bar (what the screen holds now).
  ui::Label* statusLabel() const { return statusLabel_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }

 protected:
  void setStatusText(const std::string& text);

 private:
  std::string resumeValue_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::Label> statusLabel_;
  std::string pendingStatus_;
};
