// The mail composer screen: recipients, subject and a plain-text body, with
// "キャンセル" and "送信". Sending writes the message to the outbox; the
// delegate hears the result (sent, cancelled or failed) and dismisses it.
// A failed send leaves the form working, so its text can be sent again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/FormField.h"
#include "Services/Mail.h"
#include "UI/NavigationController.h"

namespace svc {

class MailComposeViewController;

class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  virtual void mailComposeController(MailComposeViewController& controller, MailComposeResult result,
                                     const std::optional<Error>& error) = 0;
};

class MailComposeViewController : public ui::NavigationController {
 public:
  MailComposeViewController();

  static bool canSendMail() { return MailComposer::canSendMail(); }

  MailComposeViewControllerDelegate* mailComposeDelegate() const { return delegate_; }
  void setMailComposeDelegate(MailComposeViewControllerDelegate* d) { delegate_ = d; }

  void setToRecipients(const std::vector<std::string>& to);
  void setCcRecipients(const std::vector<std::string>& cc);
  void setSubject(const std::string& subject);
  // Plain text only: an HTML body is shown and sent as its text.
  void setMessageBody(const std::string& body, bool isHTML);

  FormField& toField() { return *to_; }  // addresses separated by ","
  FormField& ccField() { return *cc_; }
  FormField& subjectField() { return *subject_; }
  FormField& bodyField() { return *body_; }

  // The message as the form holds it now.
  MailMessage message() const;
  // The buttons. A sent or cancelled mail tells the delegate once and later
  // taps do nothing; a failed send tells it each time and leaves the form as
  // it was.
  void cancel();
  void send();
  // The outbox file of a sent message.
  const std::string& sentPath() const { return sentPath_; }

 private:
  void finish(MailComposeResult result, const std::optional<Error>& error);

  MailComposeViewControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<ui::ViewController> form_;
  std::shared_ptr<FormField> to_, cc_, subject_, body_;
  std::string sentPath_;
  bool finished_ = false;
};

}  // namespace svc
