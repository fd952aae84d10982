// URL escaping and query strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Base/Value.h"

namespace base::url {

// Strict component escaping: every byte but the unreserved A-Z a-z 0-9 - . _ ~
// becomes %XX (UTF-8). Use it for every query value and form value.
std::string escapeComponent(std::string_view s);
// Form values (application/x-www-form-urlencoded): as escapeComponent.
inline std::string escapeFormValue(std::string_view s) { return escapeComponent(s); }
// The looser whole-URL escaping: characters that may not stand in a URL
// (blanks, non-ASCII, controls, "%", "\"", "<", ">", "\\", "^", "`", "{", "|",
// "}") become %XX; the reserved delimiters ; / ? : @ & = + $ , # [ ] stay.
std::string escapeURL(std::string_view s);
// As escapeURL, but an existing "%XX" escape is kept as it is (so a URL whose
// values are already escaped is not escaped twice).
std::string escapeURLKeepingEscapes(std::string_view s);
// The legacy value escaping: escapeURL plus each of !*'();:@&=+$,/?%#[] .
std::string escapeLegacyValue(std::string_view s);
// %XX to bytes; "+" stays "+" unless plusAsSpace.
std::string unescape(std::string_view s, bool plusAsSpace = false);

// key=value pairs joined by "&", values escaped with escapeComponent, in the
// given order.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& pairs);
// How parseQuery reads a query text. The defaults read an escaped URL query;
// texts written without escaping (stored request text, launch URLs that keep
// their escapes for the screen) turn unescaping off.
struct QueryReading {
  bool unescape = true;                  // %XX to bytes
  bool plusAsSpace = true;               // with unescape: "+" as a blank
  bool skipPiecesWithoutEquals = false;  // "flag" dropped instead of read as flag=""
  bool valueEndsAtNextEquals = false;    // "k=a=b" reads "a" instead of "a=b"
  std::size_t maxPairs = 0;              // > 0: the pairs after the first maxPairs are dropped
};
// The one reader of "a=1&b=2" texts: pairs in order, empty pieces skipped, a
// leading "?" ignored.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q, const QueryReading& how = {});
// An escaped query, "+" as a blank only when asked.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q, bool plusAsSpace);

struct Parts {
  std::string scheme, host, path, query, fragment;
  int port = 0;  // 0 when not given
};
// Splits an absolute URL; false when it is not one.
bool split(std::string_view url, Parts& out);

}  // namespace base::url
