// VTMailToManager: the one way texts leave the application by mail or LINE.
// It hands mail to the platform's composer (routes, train and bus
// timetables, departures and free text, the inquiry mail with its
// recipients) and sends routes and departures to LINE through its URL
// scheme, splitting a long text on whole lines into parts that go one per
// confirmation. Every text but the inquiry mail ends with the footer of the
// route text (VTRouteMessageBody::footer).
//
// Callers pass the screen that presents the mail composer first:
//   route (result's share menu)  sendMailTo(screen, route, condition, true) / sendLineTo(...)
//   train timetable list         sendMailTo(screen, &timetable or nullptr)
//   bus timetable list           sendMailTo(screen, &busTimetable or nullptr, boundForMap)
//   departure detail             sendMailTo(screen, subject, message) / sendLineTo(&screen, message)
//   feedback form                sendMailTo(screen, subject, message, &toAddress)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Services/MailComposeViewController.h"
#include "UI/AlertView.h"
#include "UI/ViewController.h"

class VTMailToManager : public svc::MailComposeViewControllerDelegate, public ui::AlertViewDelegate {
 public:
  // Texts of this length (UTF-16 code units) or more go to LINE in parts.
  static constexpr std::size_t kLineMaxLength = 500;
  static constexpr const char* kLineURL = "line://msg/text/";
  static constexpr const char* kSplitTitle = "ルートをLINEで送る";
  // A mail the composer could not send (it stays open with the text).
  static constexpr const char* kSendFailedTitle = "エラー";
  static constexpr const char* kSendFailedMessage = "メールを送信できませんでした";

  static VTMailToManager& sharedManager();

  // ---- Routes ----------------------------------------------------------------
  // With the picker: the canned first lines over the window first; without
  // it, the route at once with no first line. `condition` is the reply's
  // trainDoc.condition node (the searched ends name the mail's subject).
  void sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  bool showMessagePicker);
  void sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition);
  void sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  const std::optional<std::string>& message);
  // A literal would quietly turn into the picker flag.
  void sendMailTo(ui::ViewController&, const base::Value&, const base::Value&, const char*) = delete;
  void sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  bool showMessagePicker);
  void sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition);
  void sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  const std::optional<std::string>& message);
  void sendLineTo(ui::ViewController&, const base::Value&, const base::Value&, const char*) = delete;
  // The route text with the first line (none: it begins with the date).
  static std::string makeMessageBody(const base::Value& route, const std::optional<std::string>& message);

  // ---- Timetables --------------------------------------------------------------
  // One day type's timetable as its list passes it (nothing: no mail).
  void sendMailTo(ui::ViewController& presenter, const base::Value* timetable);
  void sendMailTo(ui::ViewController& presenter, const base::Value* busTimetable, const base::Value& boundForMap);
  static std::optional<std::string> makeTimetableBody(const base::Value* timetable);
  static std::optional<std::string> makeBusTimetableBody(const base::Value* busTimetable,
                                                         const base::Value& boundForMap);

  // ---- Free text ---------------------------------------------------------------
  // The text with the footer.
  void sendMailTo(ui::ViewController& presenter, const std::string& subject, const std::string& message);
  // Two literals would read as a route and its condition too.
  void sendMailTo(ui::ViewController& presenter, const char* subject, const char* message) {
    sendMailTo(presenter, std::string(subject), std::string(message));
  }
  // The text as it is, to the recipients when a list is given.
  void sendMailTo(ui::ViewController& presenter, const std::string& subject, const std::string& message,
                  const std::vector<std::string>* toAddress);
  // The text with the footer to LINE; the sender is not read.
  void sendLineTo(ui::ViewController* sender, const std::string& message);

  // Parts of whole lines, each line with its line feed (counted): a new part
  // starts whenever the part and the next line would reach `maxLength`. No
  // part is empty or only blank lines: a blank line where the text is cut is
  // left out. A single line of `maxLength` or more is a part of its own.
  static std::vector<std::string> separatedMessage(const std::string& text, std::size_t maxLength);
  // The LINE address of a text: every character but the unreserved ones
  // escaped, so that "#", "&", "?", "/" or "+" reach LINE as text.
  static std::string lineURL(const std::string& text);

  // The parts of a split LINE text still waiting for their confirmation.
  const std::vector<std::string>& pendingLineMessages() const { return pending_; }

  void mailComposeController(svc::MailComposeViewController& controller, svc::MailComposeResult result,
                             const std::optional<svc::Error>& error) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  VTMailToManager() = default;
  static bool canSendMail();
  static bool canSendLine();
  void presentMail(ui::ViewController& presenter, const std::string& subject, const std::string& body,
                   const std::vector<std::string>* toAddress);
  void sendLine(const std::string& text);
  void showMessagePicker(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                         const char* type);

  std::vector<std::string> pending_;
};
