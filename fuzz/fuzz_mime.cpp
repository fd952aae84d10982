// Any bytes through the mail reader and decoders: nothing crashes, and what
// the writer makes of the bytes reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Base/Date.h"
#include "Services/Mail.h"

namespace mime = svc::mime;

namespace {

// Aborts with the broken property named, so a finding says what it is.
// Every line of `text` (split at CRLF) is at most `limit` characters.
void checkLines(const char* what, std::string_view text, std::size_t limit, std::size_t firstLineUsed = 0) {
  std::size_t start = 0, used = firstLineUsed;
  while (start <= text.size()) {
    auto nl = text.find("\r\n", start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    check(used + (end - start) <= limit, what);
    if (nl == std::string_view::npos) break;
    start = nl + 2;
    used = 0;
  }
}

// Line breaks of any kind as the reader gives them back: "\n".
std::string withLineFeeds(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i] == '\r' ? '\n' : s[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Readers of outside text.
  (void)mime::decodeHeaderText(bytes);
  (void)mime::quotedPrintableDecode(bytes);
  (void)mime::isValidAddress(bytes);
  if (auto parsed = mime::parseMessage(bytes)) (void)parsed->header("Subject");

  // Quoted-printable: line breaks become CRLF, everything else comes back.
  const std::string qp = mime::quotedPrintableEncode(bytes);
  checkLines("quoted-printable line length", qp, 76);
  std::string crlf;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) crlf += '\r';
    crlf += bytes[i];
  }
  check(mime::quotedPrintableDecode(qp) == crlf, "quoted-printable round trip");

  // Header words: line breaks become blanks, the rest comes back.
  const std::string word = mime::encodeHeaderText(bytes, 9);
  if (word != bytes) {
    checkLines("encoded word line length", word, 76, 9);
    std::string blanks(bytes);
    for (auto& c : blanks)
      if (c == '\r' || c == '\n') c = ' ';
    check(mime::decodeHeaderText(word) == blanks, "encoded words round trip");
  }

  // A whole message: subject before the first NUL, body after it.
  auto cut = bytes.find('\0');
  svc::MailMessage m;
  m.subject = std::string(bytes.substr(0, cut));
  m.body = cut == std::string_view::npos ? "" : std::string(bytes.substr(cut + 1));
  m.toRecipients = {"rider@example.jp"};
  const std::string text = mime::writeMessage(m, "velora@example.jp", base::Date(1'772'000'000), "<fuzz@example.jp>");
  auto back = mime::parseMessage(text);
  check(back.has_value(), "written message reads");
  check(back->body == withLineFeeds(m.body), "body round trip");
  if (m.subject.empty() || (m.subject[0] != ' ' && m.subject[0] != '\t')) {
    std::string subject = m.subject;
    for (auto& c : subject)
      if (c == '\r' || c == '\n') c = ' ';
    check(back->subject == subject, "subject round trip");
  }
  return 0;
}
