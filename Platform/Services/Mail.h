// Mail: the composer's availability, the message model, and the writer that
// "sends" a message by storing it as a real RFC 5322 message (UTF-8, MIME)
// in the outbox folder Library/Outbox, one .eml per message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Base/Date.h"
#include "Services/Error.h"

namespace svc {

// The platform's numbers.
enum class MailComposeResult : int { cancelled = 0, saved = 1, sent = 2, failed = 3 };

inline constexpr const char* kMailErrorDomain = "MFMailComposeErrorDomain";
enum MailErrorCode : int {
  kMailErrorCannotSend = 1,
  kMailErrorBadAddress = 2,
  kMailErrorWriteFailed = 3,
};

struct MailMessage {
  std::vector<std::string> toRecipients;
  std::vector<std::string> ccRecipients;
  std::string subject;
  std::string body;  // plain text
};

class MailComposer {
 public:
  // Whether the device has a mail account (a device setting; default yes).
  static bool canSendMail();
  static void setCanSendMail(bool can);
  // The account's address, written as From.
  static std::string senderAddress();
  static void setSenderAddress(std::string address);

  static std::string outboxFolder();
  // Writes the message into the outbox; answers the file's path.
  static std::optional<std::string> send(const MailMessage& message, Error* error = nullptr);
  // The outbox's .eml files, oldest first.
  static std::vector<std::string> outboxFiles();
};

namespace mime {

// RFC 2047 B-encoded words ("=?UTF-8?B?...?="), each at most 75 characters
// and each line at most 76 (the first line already holds firstLineUsed
// characters of the header name), never splitting a UTF-8 character, joined
// by folding white space. ASCII text without controls stays as it is.
std::string encodeHeaderText(std::string_view utf8, std::size_t firstLineUsed = 0);
// Decodes encoded words (B and Q) in a header value; other text unchanged.
std::string decodeHeaderText(std::string_view value);
std::string quotedPrintableEncode(std::string_view bytes);
std::string quotedPrintableDecode(std::string_view text);
// A mail address fit for a header: no controls, no blanks, one "@".
bool isValidAddress(std::string_view address);
// RFC 5322 date: "Sun, 01 Mar 2026 10:00:00 +0900" in the device zone.
std::string formatDate(base::Date d);

std::string writeMessage(const MailMessage& m, const std::string& from, base::Date date, const std::string& messageId);

struct ParsedMessage {
  std::vector<std::pair<std::string, std::string>> headers;  // unfolded, raw
  std::string header(std::string_view name) const;           // case-insensitive, "" when missing
  std::string subject;  // decoded
  std::string body;     // decoded, line feeds as "\n"
};
std::optional<ParsedMessage> parseMessage(std::string_view text);

}  // namespace mime
}  // namespace svc
