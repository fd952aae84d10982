// STAND-IN for the mail composer of reminders and sharing (VTMailToManager),
// until it lands: only the inquiry mail with recipients and no footer that
// the feedback form composes. When the real composer lands, delete this pair
// and call its sendMailTo with the same arguments from VTFeedbackViewController.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/MailComposeViewController.h"
#include "UI/ViewController.h"

class VTMailToManagerStandIn : public svc::MailComposeViewControllerDelegate {
 public:
  static VTMailToManagerStandIn& sharedManager();

  // The platform's mail composer over the screen, with the subject, the
  // plain-text body and the recipients; the alert "警告" when the device
  // cannot send mail.
  void sendMailTo(ui::ViewController& presenter, const std::string& subject, const std::string& message,
                  const std::vector<std::string>& toAddress);

  // The composer closes itself when the user sends or cancels.
  void mailComposeController(svc::MailComposeViewController& controller, svc::MailComposeResult result,
                             const std::optional<svc::Error>& error) override;

 private:
  VTMailToManagerStandIn() = default;
};
