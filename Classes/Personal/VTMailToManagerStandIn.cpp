/*
 * Opens the platform's mail composer over a given screen with the mail filled in, and closes it
 * when it reports back. sendMailTo makes the shared instance the composer's delegate, which brings
 * the end of the mail to mailComposeController.
 */
#include "Personal/VTMailToManagerStandIn.h"

#include "Base/SharedManager.h"
#include "UI/AlertView.h"

VTMailToManagerStandIn& VTMailToManagerStandIn::sharedManager() {
  return base::sharedManager<VTMailToManagerStandIn>([] { return new VTMailToManagerStandIn(); });
}

void VTMailToManagerStandIn::sendMailTo(ui::ViewController& presenter, const std::string& subject,
                                        const std::string& message, const std::vector<std::string>& toAddress) {
  // This comes first, so no composer is made on a device that cannot send mail.
  if (!svc::MailComposeViewController::canSendMail()) {
    ui::AlertView::make("警告", "このデバイスではメールを送ることができません", nullptr, "OK")->show();
    return;
  }
  auto composer = std::make_shared<svc::MailComposeViewController>();
  composer->setMailComposeDelegate(this);
  composer->setSubject(subject);
  composer->setMessageBody(message, false);
  composer->setToRecipients(toAddress);
  presenter.presentViewController(composer, true);
}

void VTMailToManagerStandIn::mailComposeController(svc::MailComposeViewController& controller,
                                                   svc::MailComposeResult, const std::optional<svc::Error>&) {
  // Sent, cancelled and failed mails all end the same way, as result and error are not looked at.
  controller.dismissViewController(true);
}
