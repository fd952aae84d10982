/*
 * Sends mail by storing it as .eml files in an outbox folder, and holds the codecs for the message
 * format. send checks the availability flag and the addresses, has writeMessage build headers and
 * body, and writes the text to a freshly named file. parseMessage goes the other way, using the
 * decoders that match the encoders used for writing. The availability flag and the sender address
 * are shared by the whole process, the first atomic, the second behind a mutex; the codecs keep no
 * state.
 */
#include "Services/Mail.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "Base/DateFormatter.h"
#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/Text.h"

namespace svc {

namespace {

std::atomic<bool> gCanSend{true};
std::mutex gSenderMutex;
std::string gSender = "user@localhost";

// Reading each byte as unsigned keeps the shifted index within 0 to 15; 8 bytes give 16 digits.
std::string hexOf(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Sequence length from the lead byte: 0xE5 >> 4 is 0xE, so 3. A stray continuation byte counts as
// 1, so callers still move forward.
std::size_t utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

// Plain text holding "=?" is encoded too, since decodeHeaderText could otherwise take it for an
// encoded word. A tab counts as a control.
bool needsEncoding(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || c < 0x20 || c == 0x7F;
  }) || s.find("=?") != std::string_view::npos;
}

std::string toCRLF(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += "\r\n";
      // Skips the line feed of a pair, so "\r\n" gives one break and not two.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (s[i] == '\n') {
      out += "\r\n";
    } else {
      out += s[i];
    }
  }
  return out;
}

// Drops a carriage return only in front of a line feed; a lone one stays.
std::string toLF(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  return out;
}


std::string joinAddresses(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& a : list) {
    if (!out.empty()) out += ", ";
    out += a;
  }
  return out;
}

}  // namespace

// ---- MailComposer ---------------------------------------------------------

bool MailComposer::canSendMail() { return gCanSend; }
void MailComposer::setCanSendMail(bool can) { gCanSend = can; }

std::string MailComposer::senderAddress() {
  std::lock_guard<std::mutex> lock(gSenderMutex);
  return gSender;
}

void MailComposer::setSenderAddress(std::string address) {
  std::lock_guard<std::mutex> lock(gSenderMutex);
  gSender = std::move(address);
}

std::string MailComposer::outboxFolder() { return base::Paths::library() + "/Outbox"; }

std::optional<std::string> MailComposer::send(const MailMessage& message, Error* error) {
  auto fail = [&](int code, const char* text) -> std::optional<std::string> {
    if (error) *error = Error{kMailErrorDomain, code, text};
    return std::nullopt;
  };
  if (!canSendMail()) return fail(kMailErrorCannotSend, "this device cannot send mail");
  // Works on one copy, so a sender changed meanwhile by another thread cannot differ between the
  // check, the Message-ID and the From header.
  std::string from = senderAddress();
  // Must come before the Message-ID is built: a valid address has exactly one "@" with text after
  // it, which the substr below relies on.
  if (!mime::isValidAddress(from)) return fail(kMailErrorBadAddress, "bad sender address");
  for (const auto* list : {&message.toRecipients, &message.ccRecipients})
    for (const auto& a : *list)
      if (!mime::isValidAddress(a)) return fail(kMailErrorBadAddress, "bad recipient address");

  base::Date now = base::Date::now();
  // The random token goes into both the Message-ID and the file name, which keeps apart messages
  // sent within the same second.
  std::string token = hexOf(base::digest::secureRandomBytes(8));
  std::string messageId = "<" + std::to_string(static_cast<long long>(now.secondsSince1970())) + "." + token +
                          "@" + from.substr(from.find('@') + 1) + ">";
  std::string text = mime::writeMessage(message, from, now, messageId);
  std::string folder = outboxFolder();
  base::files::createDirectories(folder);
  // The time stamp leads the name because outboxFiles sorts by name; within one second the random
  // token decides the order.
  std::string path = folder + "/" + base::formatDate(now, "yyyyMMdd-HHmmss", "en_US_POSIX") + "-" + token + ".eml";
  if (!base::files::writeAtomically(path, text)) return fail(kMailErrorWriteFailed, "the outbox could not be written");
  return path;
}

std::vector<std::string> MailComposer::outboxFiles() {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened, such as one not yet created, gives an
  // empty list and no exception.
  for (auto& e : std::filesystem::directory_iterator(outboxFolder(), ec))
    if (e.path().extension() == ".eml") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// ---- MIME -----------------------------------------------------------------

namespace mime {

std::string encodeHeaderText(std::string_view utf8, std::size_t firstLineUsed) {
  if (!needsEncoding(utf8)) return std::string(utf8);
  // A word is "=?UTF-8?B?" + base64 + "?=": 45 bytes make 60 base64
  // characters, a 72-character word. The first word shares its line with
  // the header name.
  constexpr std::size_t kMaxBytes = 45;
  // The 12 is the word's frame, "=?UTF-8?B?" plus "?=". After "Subject: " (9 characters) 55
  // remain; 55 / 4 * 3 is 39 bytes, which make 52 base64 characters and a line of 73.
  std::size_t firstRoom = firstLineUsed + 12 < 76 ? (76 - firstLineUsed - 12) / 4 * 3 : 3;
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // An empty out marks the first word. A room of 0, from fewer than 4 free characters, is raised
    // to 3 bytes.
    std::size_t maxBytes = out.empty() ? std::min(kMaxBytes, std::max<std::size_t>(firstRoom, 3)) : kMaxBytes;
    std::size_t take = 0;
    while (i + take < utf8.size()) {
      // The length is cut at the end of the text, so a truncated last character does not read past
      // it.
      std::size_t len = std::min(utf8Length(static_cast<unsigned char>(utf8[i + take])), utf8.size() - i - take);
      // A character that does not fit whole is left to the next word: 45 bytes hold 15 three-byte
      // characters.
      if (take + len > maxBytes) break;
      take += len;
    }
    // Each pass must take at least one byte, or the outer loop would not end.
    if (take == 0) take = 1;
    // Folds the line. The leading blank marks a continuation, and decodeHeaderText drops it
    // between two words, so the text joins up again.
    if (!out.empty()) out += "\r\n ";
    std::string_view chunk = utf8.substr(i, take);
    // Line breaks have no place in a header: they become blanks.
    std::string clean(chunk);
    // One blank replaces one byte, so the size chosen above still holds; "\r\n" becomes two
    // blanks.
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    out += "=?UTF-8?B?" + base::digest::base64Encode(clean) + "?=";
    i += take;
  }
  return out;
}

// Blanks are held in pendingSpace until what follows them is known. "=?UTF-8?B?QQ==?=
// =?UTF-8?B?Qg==?=" gives "AB", while the first word followed by " x" gives "A x". The charset
// name is skipped and the decoded bytes are passed on without conversion. A "=?" that does not
// form a complete word is copied as ordinary text.
std::string decodeHeaderText(std::string_view value) {
  std::string out;
  std::size_t i = 0;
  bool lastWasWord = false;
  std::string pendingSpace;
  while (i < value.size()) {
    if (value.substr(i, 2) == "=?") {
      auto q1 = value.find('?', i + 2);
      auto q2 = q1 == std::string_view::npos ? q1 : value.find('?', q1 + 1);
      // The search starts behind the second "?", because a Q payload may begin with "=", as in
      // "=?UTF-8?Q?=41?=", and that pair would look like the end.
      auto end = q2 == std::string_view::npos ? q2 : value.find("?=", q2 + 1);
      if (end != std::string_view::npos) {
        std::string enc = base::text::lower(std::string(value.substr(q1 + 1, q2 - q1 - 1)));
        std::string_view payload = value.substr(q2 + 1, end - q2 - 1);
        std::string decoded;
        if (enc == "b") {
          decoded = base::digest::base64Decode(payload);
        } else {
          std::string p(payload);
          // In Q words "_" stands for a blank. Replacing it before decoding keeps a real
          // underscore, written "=5F", intact.
          std::replace(p.begin(), p.end(), '_', ' ');
          decoded = quotedPrintableDecode(p);
        }
        // Blanks between two adjacent encoded words are not text.
        if (!lastWasWord) out += pendingSpace;
        pendingSpace.clear();
        out += decoded;
        lastWasWord = true;
        i = end + 2;
        continue;
      }
    }
    char c = value[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // Line breaks left from folding are dropped; only blanks and tabs can become text.
      if (c == ' ' || c == '\t') pendingSpace += c;
      ++i;
      continue;
    }
    out += pendingSpace;
    pendingSpace.clear();
    out += c;
    lastWasWord = false;
    ++i;
  }
  // Trailing blanks are kept after plain text and dropped after an encoded word.
  if (!lastWasWord) out += pendingSpace;
  return out;
}

std::string quotedPrintableEncode(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  std::size_t lineLength = 0;
  auto emit = [&](const std::string& piece) {
    // Stopping at 75 leaves room for the "=" of a soft break, so lines stay within 76. A piece is
    // written whole, so an escape is never cut in two.
    if (lineLength + piece.size() > 75) {
      out += "=\r\n";
      lineLength = 0;
    }
    out += piece;
    lineLength += piece.size();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // The line feed that follows writes the full "\r\n". A lone carriage return is not skipped and
    // comes out as "=0D".
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\n') {
      // A blank before a line break would be lost in transport.
      // Its escape is longer, so it may have to move to a new soft line.
      if (lineLength > 0 && (out.back() == ' ' || out.back() == '\t')) {
        char b = out.back();
        out.pop_back();
        // The count must follow the removed blank. On a full line of 75 it drops to 74, the three
        // characters of "=20" no longer fit, and emit starts a new line for them.
        --lineLength;
        emit(std::string("=") + hex[static_cast<unsigned char>(b) >> 4] + hex[b & 15]);
      }
      out += "\r\n";
      lineLength = 0;
      continue;
    }
    if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
      emit(std::string(1, static_cast<char>(c)));
    } else {
      emit(std::string("=") + hex[c >> 4] + hex[c & 15]);
    }
  }
  return out;
}

// Lenient: an "=" not followed by two hex digits or a line break stays as text. Also serves the Q
// words of decodeHeaderText, where "=41" gives 4 * 16 + 1 = 65, "A".
std::string quotedPrintableDecode(std::string_view text) {
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {  // soft break
      // The loop's own step skips the "=", so this adds only the break: 2 for "\r\n", 1 for a
      // single character.
      i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
      continue;
    }
    if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += '=';
    }
  }
  return out;
}

// Refusing controls keeps line breaks, and so extra header lines, out of From, To and Cc, which
// are written unencoded. Refusing commas keeps the list made by joinAddresses unambiguous.
bool isValidAddress(std::string_view a) {
  if (a.empty() || a.size() > 254) return false;
  auto at = a.find('@');
  // Exactly one "@" with text on both sides: "a@b" passes, "@b", "a@" and "a@b@c" do not.
  if (at == std::string_view::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string_view::npos)
    return false;
  return std::none_of(a.begin(), a.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7F || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' || c == '(' || c == ')';
  });
}

std::string formatDate(base::Date d) { return base::formatDate(d, "EEE, dd MMM yyyy HH:mm:ss Z", "en_US_POSIX"); }

// Writes addresses and messageId as given, so the caller must have checked them, as send does;
// only the subject is encoded here.
std::string writeMessage(const MailMessage& m, const std::string& from, base::Date date, const std::string& messageId) {
  std::string out;
  auto header = [&](const std::string& name, const std::string& value) { out += name + ": " + value + "\r\n"; };
  header("From", from);
  if (!m.toRecipients.empty()) header("To", joinAddresses(m.toRecipients));
  if (!m.ccRecipients.empty()) header("Cc", joinAddresses(m.ccRecipients));
  header("Subject", encodeHeaderText(m.subject, std::string("Subject: ").size()));
  header("Date", formatDate(date));
  header("Message-ID", messageId);
  header("MIME-Version", "1.0");
  header("Content-Type", "text/plain; charset=UTF-8");
  std::string body = toCRLF(m.body);
  // A single byte from 0x80 up switches the whole body to base64. An empty body counts as ASCII.
  bool ascii = std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    header("Content-Transfer-Encoding", "quoted-printable");
    // The leading "\r\n" is the empty line that ends the headers; parseMessage refuses a text
    // without it.
    out += "\r\n" + quotedPrintableEncode(body);
    // The message ends with a line break; a soft one adds nothing to the text.
    if (out.substr(out.size() - 2) != "\r\n") out += "=\r\n";
  } else {
    header("Content-Transfer-Encoding", "base64");
    out += "\r\n";
    std::string b64 = base::digest::base64Encode(body);
    // 76 is a multiple of 4, so each full line holds whole base64 groups, 57 bytes of the body.
    for (std::size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  }
  return out;
}

// With repeated headers the first one wins.
std::string ParsedMessage::header(std::string_view name) const {
  std::string n = base::text::lower(std::string(name));
  for (const auto& [k, v] : headers)
    if (base::text::lower(k) == n) return v;
  return "";
}

// Gives nothing when a header line has no name before a colon, when there are no headers, or when
// the empty line after them is missing. Lines may end in "\r\n" or "\n".
std::optional<ParsedMessage> parseMessage(std::string_view text) {
  ParsedMessage pm;
  std::size_t pos = 0;
  bool sawBlank = false;
  while (pos < text.size()) {
    auto nl = text.find('\n', pos);
    if (nl == std::string_view::npos) break;
    std::string_view line = text.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = nl + 1;
    if (line.empty()) {
      sawBlank = true;
      break;
    }
    if ((line[0] == ' ' || line[0] == '\t') && !pm.headers.empty()) {
      // Unfolds a continuation line with its leading blank kept; decodeHeaderText later decides
      // whether that blank is text.
      pm.headers.back().second += std::string(line);
      continue;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value[0] == ' ') value.remove_prefix(1);
    pm.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  if (!sawBlank || pm.headers.empty()) return std::nullopt;
  pm.subject = decodeHeaderText(pm.header("Subject"));
  // pos now stands just behind the empty line, at the first byte of the body.
  std::string_view raw = text.substr(pos);
  std::string cte = base::text::lower(pm.header("Content-Transfer-Encoding"));
  std::string body;
  if (cte == "base64") {
    // The line breaks writeMessage puts in every 76 characters are not base64 data and are removed
    // before decoding.
    std::string compact;
    for (char c : raw)
      if (c != '\r' && c != '\n' && c != ' ' && c != '\t') compact += c;
    body = base::digest::base64Decode(compact);
  } else if (cte == "quoted-printable") {
    body = quotedPrintableDecode(raw);
  } else {
    body = std::string(raw);
  }
  // Undoes toCRLF, so a body written with "\n" breaks reads back the same.
  pm.body = toLF(body);
  return pm;
}

}  // namespace mime
}  // namespace svc
