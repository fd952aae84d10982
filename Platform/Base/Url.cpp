/*
 * Escapes and unescapes URL text, builds and reads query strings, and splits absolute URLs into
 * their parts. Two tables computed at compile time say which bytes stay as they are, and the
 * escaping functions look each byte up in one of them. Query building escapes keys and values
 * before joining them, and query reading cuts at the separators before unescaping, so an escaped
 * separator inside a value survives the round trip. Splitting a URL leaves its escapes untouched.
 */
#include "Base/Url.h"

#include <array>
#include <cctype>

#include "Base/Text.h"

namespace base::url {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The unreserved characters: ASCII letters and digits and - . _ ~, in any
// locale.
constexpr bool unreserved(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Characters that may stand in a URL as they are: the unreserved ones, the
// reserved delimiters and the sub-delimiters ! * ' ( ).
constexpr bool allowedInURL(unsigned char c) {
  if (unreserved(c)) return true;
  switch (c) {
    case ';': case '/': case '?': case ':': case '@': case '&': case '=': case '+':
    case '$': case ',': case '#': case '[': case ']':
    case '!': case '*': case '\'': case '(': case ')':
      return true;
    default:
      return false;  // controls, space, % " < > \ ^ ` { | } and every byte past ASCII
  }
}

// Which bytes a rule keeps as they are, a table each: escaping is on the
// path of every request and of long texts (a status to post, a form body).
using KeepTable = std::array<bool, 256>;

// The rule is a template argument so that the table can be built as a constant; its 256 entries
// cover every unsigned char, so lookups need no range check.
template <bool (*Rule)(unsigned char)>
constexpr KeepTable keepTable() {
  KeepTable t{};
  for (unsigned c = 0; c < 256; ++c) t[c] = Rule(static_cast<unsigned char>(c));
  return t;
}

constexpr KeepTable kUnreserved = keepTable<unreserved>();
constexpr KeepTable kAllowedInURL = keepTable<allowedInURL>();

bool isAllowedInURL(unsigned char c) { return kAllowedInURL[c]; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isEscapeAt(std::string_view s, std::size_t i) {
  // Both digits must lie inside the text, so "%4" at the end is no escape.
  return i + 2 < s.size() && s[i] == '%' && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0;
}

// The high four bits come first: "/" is 0x2F and becomes "%2F".
void appendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// Counts first, then writes into a text of the final length.
std::string escapeWith(std::string_view s, const KeepTable& keep) {
  std::size_t escaped = 0;
  // The cast matters: where char is signed, a byte past ASCII would index before the table.
  for (char ch : s) escaped += !keep[static_cast<unsigned char>(ch)];
  // Each escaped byte grows from one to three: "a b" has one, so 3 + 2 gives the five bytes of
  // "a%20b".
  std::string out(s.size() + 2 * escaped, '\0');
  char* p = out.data();
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep[c]) {
      *p++ = ch;
    } else {
      *p++ = '%';
      *p++ = kHex[c >> 4];
      *p++ = kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string escapeComponent(std::string_view s) { return escapeWith(s, kUnreserved); }

std::string escapeURL(std::string_view s) { return escapeWith(s, kAllowedInURL); }

// "%" is not an allowed character, so it reaches the escape test: "%20" is copied with its digits
// as written, while a stray "%" becomes "%25", as in "5%" to "5%25".
std::string escapeURLKeepingEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (isAllowedInURL(c)) {
      out += s[i];
    } else if (isEscapeAt(s, i)) {
      out.append(s.substr(i, 3));
      i += 2;
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

std::string escapeLegacyValue(std::string_view s) {
  // The legacy rule escapes every sub-delimiter and delimiter on top of the
  // URL rule, which leaves exactly the unreserved characters.
  return escapeWith(s, kUnreserved);
}

// One pass, with decoded bytes not looked at again: "%2541" gives "%41", and "%2B" gives "+" even
// with plusAsSpace. A "%" without two hex digits after it is copied as it stands.
std::string unescape(std::string_view s, bool plusAsSpace) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (isEscapeAt(s, i)) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else if (plusAsSpace && s[i] == '+') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Even an empty key and value leave "=" in out, so only the first pair goes without "&".
    if (!out.empty()) out += '&';
    out += escapeComponent(key);
    out += '=';
    out += escapeComponent(value);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q, const QueryReading& how) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!q.empty() && q.front() == '?') q.remove_prefix(1);
  // Applied to keys and values after the cuts: "a=x%26y" stays one pair with the value "x&y".
  auto text = [&how](std::string_view s) { return how.unescape ? unescape(s, how.plusAsSpace) : std::string(s); };
  while (!q.empty()) {
    std::size_t amp = q.find('&');
    std::string_view piece = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    if (piece.empty()) continue;
    std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos && how.skipPiecesWithoutEquals) continue;
    std::string_view key = piece.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
    if (how.valueEndsAtNextEquals) value = value.substr(0, value.find('='));
    out.emplace_back(text(key), text(value));
    // Skipped pieces do not count towards the limit, since only stored pairs are in out.
    if (how.maxPairs && out.size() == how.maxPairs) break;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q, bool plusAsSpace) {
  QueryReading how;
  how.plusAsSpace = plusAsSpace;
  return parseQuery(q, how);
}

// The parts are gathered in a local and moved to out at the very end, so a false answer leaves the
// caller's value unchanged.
bool split(std::string_view url, Parts& out) {
  Parts parts;
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);

  // Bounding the authority first keeps a ":" or "@" in the path or query from being taken for a
  // port or user mark.
  std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  // Drops the user part through the last "@", before the port is looked for, as that part may hold
  // a ":" of its own.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // A bracketed host has colons of its own, so the port is sought only after the bracket:
  // "[::1]:8080" gives host "::1" and port 8080. Only ":" may follow the bracket.
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
    }
  } else if (std::size_t pc = authority.rfind(':'); pc != std::string_view::npos) {
    host = authority.substr(0, pc);
    port = authority.substr(pc + 1);
  }
  if (host.empty()) return false;
  // "host:" with nothing after the colon is accepted and keeps port 0, as if none were given.
  if (!port.empty()) {
    // Five digits at most keep the sum within 99999, so the int cannot overflow before the range
    // check.
    if (port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    parts.port = value;
  }

  // The fragment goes first because a "?" after "#" belongs to it: "/p#a?b" has path "/p",
  // fragment "a?b" and no query.
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    parts.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (std::size_t qm = rest.find('?'); qm != std::string_view::npos) {
    parts.query = std::string(rest.substr(qm + 1));
    rest = rest.substr(0, qm);
  }
  parts.scheme = text::lower(scheme);
  parts.host = std::string(host);
  parts.path = std::string(rest);
  out = std::move(parts);
  return true;
}

}  // namespace base::url
