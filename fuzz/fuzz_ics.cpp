// Any bytes as an .ics file: reading never crashes, and what it reads is
// written back in a form that reads the same: a second write/read round gives
// the very same text and the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Services/Ics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = svc::ics::parse(bytes);
  if (!doc) return 0;
  const std::string once = svc::ics::write(*doc);
  auto again = svc::ics::parse(once);
  if (!again) std::abort();  // our own output always has its calendar
  if (again->events.size() > doc->events.size()) std::abort();
  const std::string twice = svc::ics::write(*again);
  auto third = svc::ics::parse(twice);
  if (!third || svc::ics::write(*third) != twice) std::abort();
  // Text values survive escaping (line breaks are all written as "\n").
  for (std::string_view s : {std::string_view("a;b,c\\d\ne"), bytes.substr(0, 64)}) {
    std::string expected;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
      expected += s[i] == '\r' ? '\n' : s[i];
    }
    if (svc::ics::unescapeText(svc::ics::escapeText(s)) != expected) std::abort();
  }
  // Folded lines are at most 75 octets.
  std::size_t start = 0;
  for (std::size_t nl = twice.find("\r\n"); nl != std::string::npos; nl = twice.find("\r\n", start)) {
    if (nl - start > 75) std::abort();
    start = nl + 2;
  }
  return 0;
}
