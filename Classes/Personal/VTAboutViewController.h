// About the application: its name and version ("Version <bundle version>").
#pragma once

#include <memory>

#include "UI/Label.h"
#include "UI/ViewController.h"

class VTAboutViewController : public ui::ViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;

  ui::Label* lblVer() const { return lblVer_.get(); }

 private:
  std::shared_ptr<ui::Label> lblVer_;
};
