/*
 * Converts between UTF-8 and UTF-16 through ICU, and measures and cuts text in UTF-16 units on top
 * of those conversions: each cut converts to UTF-16, moves its ends off surrogate pairs and
 * converts back. Comparison and number formatting keep their costly ICU objects per thread, with
 * plainer results when ICU cannot supply one. The remaining helpers work on bytes and touch only
 * ASCII, so UTF-8 sequences pass through them whole.
 */
#include "Base/Text.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/ustring.h>

#include <map>
#include <memory>

namespace base::text {

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A cut at `at` must not fall between the two halves of a pair.
bool splitsPair(const std::u16string& u, std::size_t at) {
  return at > 0 && at < u.size() && isHigh(u[at - 1]) && isLow(u[at]);
}

// Turns "ja-JP" into "ja_JP", the separator ICU's own locale names use.
std::string localeId(const std::string& name) {
  std::string id = name;
  for (char& c : id) {
    if (c == '-') c = '_';
  }
  return id;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  // One UTF-8 byte never yields more than one UTF-16 unit (four bytes make a pair, two units), so
  // a single call has room enough.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // Filling the buffer exactly, as plain ASCII does, sets only ICU's "not terminated" warning,
  // which does not count as a failure here.
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  if (utf16.empty()) return {};
  // A unit needs at most three UTF-8 bytes: a pair takes four for its two units, and a lone
  // surrogate becomes U+FFFD, which takes three.
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), 0xFFFD,
                     nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::size_t utf16Length(std::string_view utf8) { return toUtf16(utf8).size(); }

std::string utf16Prefix(std::string_view utf8, std::size_t units) {
  return utf16Substring(utf8, 0, units);
}

std::string utf16Substring(std::string_view utf8, std::size_t from, std::size_t count) {
  std::u16string u = toUtf16(utf8);
  if (from >= u.size()) return {};
  // Compares with what is left instead of computing from + count first, which could wrap for a
  // very large count.
  std::size_t end = count >= u.size() - from ? u.size() : from + count;
  // Both ends move inward, so half a pair is dropped rather than completed. With "a", a pair and
  // "b" (four units), from 2 and count 2 gives just "b"; from 1 and count 1 leaves nothing.
  if (splitsPair(u, from)) ++from;
  if (splitsPair(u, end)) --end;
  // The two moves can cross, and end - from would then wrap around.
  if (end <= from) return {};
  return fromUtf16(std::u16string_view(u).substr(from, end - from));
}

std::string dropLastUtf16Unit(std::string_view utf8) {
  std::u16string u = toUtf16(utf8);
  if (u.empty()) return {};
  std::size_t n = u.size() - 1;
  if (splitsPair(u, n)) --n;
  return fromUtf16(std::u16string_view(u).substr(0, n));
}

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
  // Collators are costly to make and not meant to be shared across threads
  // while in use: one per thread.
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ja", "JP"), status));
    // The initializer runs once per thread, so a failure here leaves that thread on the
    // case-folding comparison below for good.
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    // Case is a tertiary difference in collation and is ignored at this strength; accents are
    // secondary and still count.
    c->setStrength(icu::Collator::SECONDARY);
    return c;
  }();
  icu::UnicodeString ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
  icu::UnicodeString ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
  if (!collator) return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator->compare(ua, ub, status);
  if (U_FAILURE(status)) return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::string formatGrouped(std::int64_t value, const std::string& locale) {
  thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>> formats;
  auto& fmt = formats[locale];
  if (!fmt) {
    UErrorCode status = U_ZERO_ERROR;
    fmt.reset(icu::NumberFormat::createInstance(icu::Locale(localeId(locale).c_str()), status));
    if (U_FAILURE(status) || !fmt) {
      // The empty entry stays in the map, so the next call for this locale tries again; this one
      // answers with ungrouped digits.
      fmt.reset();
      return std::to_string(value);
    }
    fmt->setGroupingUsed(true);
    fmt->setMaximumFractionDigits(0);
  }
  icu::UnicodeString out;
  fmt->format(static_cast<int64_t>(value), out);
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty pattern would match at pos without ever advancing it, and the loop would not end.
  if (from.empty()) return s;
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    // Continues after the match in the source, so inserted text is not searched again: "aa" to "b"
    // turns "aaa" into "ba".
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

namespace {
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // ASCII folding keeps the length, so differing sizes settle it.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> split(std::string_view s, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(separator, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    // Tested after the piece is stored, so a trailing separator gives a last empty piece: "a,"
    // yields "a" and "".
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

std::string trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(kBlanks) - first + 1));
}

}  // namespace base::text
