/*
 * Checks that the device can send, builds a text from a route, a timetable or free words, and
 * hands it to the mail composer or to LINE. The public overloads end in presentMail or sendLine,
 * which make no check themselves and rely on canSendMail or canSendLine having passed first. A
 * mail is finished by the composer's callback. A LINE text below the limit leaves at once; a
 * longer one is cut into pending_, the manager's one piece of state, and each confirmed alert then
 * sends the front part and asks again while parts remain.
 */
#include "Reminder/VTMailToManager.h"

#include <cstdio>
#include <string_view>

#include "Base/Bundle.h"
#include "Base/SharedManager.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "Reminder/VTMailMessagePickerView.h"
#include "Reminder/VTRouteMessageBody.h"
#include "Services/URLOpener.h"
#include "UI/Window.h"
#include "View/VTAppShell.h"

namespace {

using Doc = VTRouteDocument;

constexpr const char* kTwoBlanks = "  ";
// Key under which the caller's boundForMap holds the destination of buses without a mark; it has
// to match the map's key exactly.
constexpr const char* kUnmarked = "無印";

// The format must take two ints, the hour and then the minute. The casts matter because snprintf
// cannot convert its arguments to what %d expects.
std::string hourMinute(const base::Value& time, const char* format) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<int>(Doc::integer(time["hour"])),
                static_cast<int>(Doc::integer(time["min"])));
  return buf;
}

// The hour groups of a day's timetable and the entries of each, in order.
template <typename F>
void eachEntry(const base::Value& timetable, F&& f) {
  for (const base::Value& group : timetable["timetableDataList"].items()) {
    for (const base::Value& entry : group.items()) f(entry);
  }
}

}  // namespace

// The constructor is private, so the factory lambda has to stand inside a member function to be
// allowed to call it.
VTMailToManager& VTMailToManager::sharedManager() {
  return base::sharedManager<VTMailToManager>([] { return new VTMailToManager(); });
}

// Shows the alert itself when mail is unavailable, so callers just return on false and add no
// message of their own.
bool VTMailToManager::canSendMail() {
  if (svc::MailComposeViewController::canSendMail()) return true;
  ui::AlertView::make(base::localizedString("警告"), base::localizedString("このデバイスではメールを送ることができません"),
                      nullptr, "OK")
      ->show();
  return false;
}

// Asks with the same prefix that lineURL puts before a text, so the test covers the scheme that
// sendLine opens later.
bool VTMailToManager::canSendLine() {
  if (svc::URLOpener::sharedManager().canOpenURL(kLineURL)) return true;
  ui::AlertView::make("", "LINEアプリがインストールされていません。", nullptr, "OK")->show();
  return false;
}

// Expects canSendMail to have passed. A null toAddress leaves the recipients unset. The manager
// becomes the composer's delegate, and mailComposeController is where the composer gets closed
// again.
void VTMailToManager::presentMail(ui::ViewController& presenter, const std::string& subject, const std::string& body,
                                  const std::vector<std::string>* toAddress) {
  auto composer = std::make_shared<svc::MailComposeViewController>();
  composer->setSubject(subject);
  composer->setMessageBody(body, false);
  if (toAddress) composer->setToRecipients(*toAddress);
  composer->setMailComposeDelegate(this);
  presenter.presentViewController(composer, true);
}

void VTMailToManager::mailComposeController(svc::MailComposeViewController& controller, svc::MailComposeResult result,
                                            const std::optional<svc::Error>&) {
  // A mail that could not go out is said so, and the composer stays with the
  // text, to send again or cancel; closing it would lose the text silently.
  if (result == svc::MailComposeResult::failed) {
    ui::AlertView::make(kSendFailedTitle, kSendFailedMessage, nullptr, "OK")->show();
    return;
  }
  // Results other than failed, cancelling among them, close the composer here without a further
  // message.
  controller.dismissViewController(true);
}

// ---- Routes ------------------------------------------------------------------------------------

std::string VTMailToManager::makeMessageBody(const base::Value& route, const std::optional<std::string>& message) {
  return VTRouteMessageBody::make(route, message);
}

// The picker is laid over the application's window, not over the presenter, so without a shell or
// window nothing is shown. It receives the presenter, route and condition because the overloads
// that take a first line need all three; the type tells it whether mail or LINE was asked for.
void VTMailToManager::showMessagePicker(ui::ViewController& presenter, const base::Value& route,
                                        const base::Value& condition, const char* type) {
  VTAppShell* shell = VTAppShell::current();
  ui::Window* window = shell ? shell->window() : nullptr;
  if (!window) return;
  auto picker = std::make_shared<VTMailMessagePickerView>(presenter, route, condition);
  picker->setManager(base::existingSharedManager<VTMailToManager>());
  picker->setType(type);
  window->addSubview(picker);
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                                 bool showPicker) {
  // Checked before the picker opens, so that nobody chooses a first line for a mail that cannot
  // leave. The overload that composes the mail checks again, since it can also be called directly;
  // a failure here returns first, so one call shows one alert.
  if (!canSendMail()) return;
  if (showPicker) {
    showMessagePicker(presenter, route, condition, VTMailMessagePickerView::kTypeMail);
  } else {
    sendMailTo(presenter, route, condition);
  }
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition) {
  // The typed empty optional selects the overload with a message instead of the one with the
  // picker flag, and stands for no first line.
  sendMailTo(presenter, route, condition, std::optional<std::string>());
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                                 const std::optional<std::string>& message) {
  if (!canSendMail()) return;
  // The subject takes its names from the condition, while the body takes them from the route's
  // first and last legs. A search from 東京 to 新宿 gives "乗り換え案内[東京 > 新宿]".
  const std::string subject = "乗り換え案内[" + Doc::text(condition["stationFrom"]["stationName"]) + " > " +
                              Doc::text(condition["stationTo"]["stationName"]) + "]";
  presentMail(presenter, subject, makeMessageBody(route, message), nullptr);
}

void VTMailToManager::sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                                 bool showPicker) {
  // Same order as for mail: LINE must be there before the picker is worth showing.
  if (!canSendLine()) return;
  if (showPicker) {
    showMessagePicker(presenter, route, condition, VTMailMessagePickerView::kTypeLine);
  } else {
    sendLineTo(presenter, route, condition);
  }
}

void VTMailToManager::sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition) {
  sendLineTo(presenter, route, condition, std::optional<std::string>());
}

// The presenter and condition go unused, since LINE is opened by address and a message has no
// subject. They are kept so that the LINE calls have the same shape as the mail calls.
void VTMailToManager::sendLineTo(ui::ViewController&, const base::Value& route, const base::Value&,
                                 const std::optional<std::string>& message) {
  if (!canSendLine()) return;
  // The body already ends with the footer, so the footer counts towards the length limit and, when
  // the text is split, goes out once at the end instead of under each part.
  sendLine(makeMessageBody(route, message));
}

// ---- Timetables --------------------------------------------------------------------------------

std::optional<std::string> VTMailToManager::makeTimetableBody(const base::Value* timetable) {
  // A null timetable gives no text at all, not an empty one; sendMailTo relies on this to stop
  // before it reads the timetable for the subject.
  if (!timetable) return std::nullopt;
  const base::Value& info = (*timetable)["timetableInfo"];
  const std::string direction = Doc::text(info["direction"]["directionName"]);
  std::string text = Doc::text(info["station"]["stationName"]) + " [" + Doc::text(info["line"]["lineName"]) + "]\n" +
                     Doc::text(info["weekPattern"]) + "\n" + direction + "\n\n";
  eachEntry(*timetable, [&](const base::Value& train) {
    // A train without a named destination (two blanks, or none at all) goes
    // the list's direction, as the list shows it.
    std::string to = Doc::text(train["stationTo"]["stationName"]);
    if (to.empty() || to == kTwoBlanks) to = direction;
    // The departure time is read from the stationTo node, beside the destination's name. The hour
    // is not padded but the minute is: hour 8, minute 5 and kind 快速 begin the line "8:05発 快速 ".
    // The note is added just when it equals 始発; other notes are left out.
    text += hourMinute(train["stationTo"]["time"], "%d:%02d") + "発 " + Doc::text(train["kind"]) + " " +
            VTTrainDoc::boundForText(to) +
            (Doc::text(train["trainNote"]) == "始発" ? " 始発" : "") + "\n";
  });
  const base::Value& revision = info["revisionDate"];
  // The date's pieces are joined as text with no padding added here, unlike the route text's date.
  text += Doc::text(revision["year"]) + "/" + Doc::text(revision["month"]) + "/" + Doc::text(revision["day"]) + " 現在\n";
  return text + VTRouteMessageBody::footer();
}

std::optional<std::string> VTMailToManager::makeBusTimetableBody(const base::Value* busTimetable,
                                                                 const base::Value& boundForMap) {
  // Same contract as makeTimetableBody: null in, no text out. The bus document keeps its names
  // under "name" and its station under "stationFrom", so the two builders cannot share their
  // heading.
  if (!busTimetable) return std::nullopt;
  const base::Value& info = (*busTimetable)["timetableInfo"];
  std::string text = Doc::text(info["stationFrom"]["name"]) + " [" + Doc::text(info["line"]["name"]) + "]\n" +
                     Doc::text(info["weekPattern"]) + "\n" + Doc::text(info["direction"]["name"]) + "\n\n";
  eachEntry(*busTimetable, [&](const base::Value& bus) {
    const base::Value& mark = bus["stationTo"]["name"];
    // A bus without a mark goes to the unmarked buses' destination; a mark the map lacks names none.
    const std::string key = Doc::hasText(mark) ? Doc::text(mark) : kUnmarked;
    // A bus at 7:03 without a mark becomes "7:03 " followed by the map's text for 無印. The time
    // carries no 発 here, unlike in the train list.
    text += hourMinute(bus["stationTo"]["time"], "%d:%02d") + " " + boundForMap[key].text() + "\n";
  });
  return text + VTRouteMessageBody::footer();
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value* timetable) {
  if (!canSendMail()) return;
  const std::optional<std::string> body = makeTimetableBody(timetable);
  // This return must stay ahead of the next line: a body exists only if the pointer was not null,
  // which makes the dereference below valid.
  if (!body) return;
  const base::Value& info = (*timetable)["timetableInfo"];
  presentMail(presenter,
              Doc::text(info["station"]["stationName"]) + " [" + Doc::text(info["line"]["lineName"]) + "] " +
                  Doc::text(info["direction"]["directionName"]),
              *body, nullptr);
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const base::Value* busTimetable,
                                 const base::Value& boundForMap) {
  if (!canSendMail()) return;
  const std::optional<std::string> body = makeBusTimetableBody(busTimetable, boundForMap);
  // Guards the dereference of busTimetable below in the same way as in the train overload.
  if (!body) return;
  const base::Value& info = (*busTimetable)["timetableInfo"];
  presentMail(presenter,
              Doc::text(info["stationFrom"]["name"]) + " [" + Doc::text(info["line"]["name"]) + "] " +
                  Doc::text(info["direction"]["name"]),
              *body, nullptr);
}

// ---- Free text ---------------------------------------------------------------------------------

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const std::string& subject, const std::string& message) {
  if (!canSendMail()) return;
  presentMail(presenter, subject, message + VTRouteMessageBody::footer(), nullptr);
}

void VTMailToManager::sendMailTo(ui::ViewController& presenter, const std::string& subject, const std::string& message,
                                 const std::vector<std::string>* toAddress) {
  if (!canSendMail()) return;
  // Nothing is appended here: the caller's message is the whole body.
  presentMail(presenter, subject, message, toAddress);
}

void VTMailToManager::sendLineTo(ui::ViewController*, const std::string& message) {
  if (!canSendLine()) return;
  // The footer is added before sendLine measures the text, so a message just under the limit can
  // still be split because of it.
  sendLine(message + VTRouteMessageBody::footer());
}

// ---- LINE --------------------------------------------------------------------------------------

std::string VTMailToManager::lineURL(const std::string& text) {
  return std::string(kLineURL) + base::url::escapeComponent(text);
}

// Collects lines greedily into the current part. With maxLength 10, "abcd\nefgh\n\nij" has lines
// of 5, 5, 1 and 2: 5 + 5 reaches 10, so "abcd\n" is closed, and the rest adds up to 8 and stays
// together as "efgh\n\nij".
std::vector<std::string> VTMailToManager::separatedMessage(const std::string& text, std::size_t maxLength) {
  // Each line travels with its own line feed, which LINE counts like any
  // other character, so a part's length is what its address carries.
  std::vector<std::string> parts;
  std::string current;
  std::size_t currentLength = 0;
  // Tells a part with something to read from one that holds just blank lines. Without it, blank
  // lines at the head of the text could be cut off as a message of their own.
  bool currentHasText = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Steps past the line feed so that it belongs to this line; the last line may have none and
    // then ends with the text. In both cases stop is beyond start, so the loop always advances.
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + start, stop - start);
    start = stop;
    const bool blank = line == "\n";
    const std::size_t length = base::text::utf16Length(line);
    if (currentHasText && currentLength + length >= maxLength) {
      parts.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is emptied explicitly before the next
      // part is built in it.
      current.clear();
      currentLength = 0;
      currentHasText = false;
    }
    // The cut itself parts the texts: a blank line there would go out as a
    // message of its own, or open one, with nothing to read.
    if (blank && current.empty() && !parts.empty()) continue;
    current += line;
    currentLength += length;
    currentHasText = currentHasText || !blank;
  }
  // After a cut, a part can start only with a line that has text, so this test fails just when the
  // whole text was empty or blank lines; the result is then an empty list.
  if (currentHasText) parts.push_back(std::move(current));
  return parts;
}

void VTMailToManager::sendLine(const std::string& text) {
  // The length is taken before escaping, in UTF-16 units, so an emoji outside the basic plane
  // counts as 2. A text of 499 units is sent directly, one of 500 takes the way below.
  if (base::text::utf16Length(text) < kLineMaxLength) {
    svc::URLOpener::sharedManager().openURL(lineURL(text));
    return;
  }
  // Replaces whatever an earlier, cancelled split left waiting, so parts of two texts never mix.
  pending_ = separatedMessage(text, kLineMaxLength);
  if (pending_.empty()) return;
  ui::AlertView::make(kSplitTitle, "文字数制限を超えています。分割して送信しますか?", this, "キャンセル", {"OK"})->show();
}

void VTMailToManager::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // The title tells the split question from other alerts. Cancelling sends nothing and leaves the
  // remaining parts in pending_ until the next long text replaces them.
  if (alert.title() != kSplitTitle || buttonIndex != alert.firstOtherButtonIndex() || pending_.empty()) return;
  // Copied, not referenced, because the erase below destroys the front element.
  const std::string next = pending_.front();
  pending_.erase(pending_.begin());
  svc::URLOpener::sharedManager().openURL(lineURL(next));
  if (pending_.empty()) return;
  // Asked again after each part but the last: three parts take three confirmations, the first
  // asked by sendLine and the other two here.
  ui::AlertView::make(kSplitTitle, "残りのメッセージを送信しますか?", this, "キャンセル", {"OK"})->show();
}
