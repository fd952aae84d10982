// STAND-IN ground of the thin screens that the route result hands over to
// while their own subsystems have not landed (alarm, commuter-pass fares,
// mail and LINE, calendar, tweet, feedback): a bar with the screen's title
// and a close button, and a text of what was handed over. Each stand-in
// derives from it in a file of its own; delete this pair with the last one.
#pragma once

#include <memory>
#include <string>

#include "UI/Label.h"
#include "UI/ViewController.h"

class VTPlainScreenStandIn : public ui::ViewController {
 public:
  explicit VTPlainScreenStandIn(std::string title);

  // What the screen shows under its bar.
  void setBodyText(std::string text);
  const std::string& bodyText() const { return bodyText_; }
  // The close button: the screen dismisses itself.
  void pushCloseButton();

  void loadView() override;

 private:
  std::string bodyText_;
  std::shared_ptr<ui::Label> bodyLabel_;
};
