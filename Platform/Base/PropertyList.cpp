/*
 * Turns the bytes of an XML property list or a string table into a base::Value tree in a single
 * forward pass. Both formats first go through decodeText, and then a reader walks the UTF-8 text
 * with one cursor, pos_. PlistReader descends recursively from document through readValue into
 * dictionaries and arrays, while StringsReader loops over flat entries. The first failure is
 * recorded with its byte position and passed up as nullopt, so the tree built so far is dropped
 * and the caller gets an absent Value.
 */
#include "Base/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/Text.h"

namespace base {

namespace {

// Deeper nesting than any real file has; a file that nests further is refused
// before the reader's stack is at risk.
constexpr int kMaxDepth = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Appends one code point as one to four UTF-8 bytes; 0xE9, for instance, becomes C3 A9. Surrogates
// and values above 0x10FFFF have no UTF-8 form and are replaced by U+FFFD, so callers may pass a
// lone surrogate.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Text as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 with a mark is
// converted.
std::string decodeText(std::string_view bytes) {
  // Going through unsigned char keeps bytes from 0x80 up from turning negative, which would break
  // both the mark comparisons and the shifts below.
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return std::string(bytes.substr(3));
  if (bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
    bool little = at(0) == 0xFF;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts after the two mark bytes and takes whole pairs, so an odd last byte is dropped. FF FE
    // 41 00 gives the single unit 0x0041.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      units.push_back(static_cast<char16_t>(little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
    }
    return text::fromUtf16(units);
  }
  return std::string(bytes);
}

// ---- XML property lists -----------------------------------------------------

struct Tag {
  std::string name;
  bool closing = false;
  bool empty = false;  // <name/>
};

// Recursive-descent reader over a view: the text passed in must outlive the reader. An object
// reads one document, since the cursor and the error are not reset.
class PlistReader {
 public:
  explicit PlistReader(std::string_view text) : s_(text) {}

  // Expects exactly one value between <plist> and </plist>, with nothing but white space, comments
  // and the like around it. An empty pair fails in readValue, which meets the end tag where a
  // value should be.
  std::optional<Value> document() {
    skipMisc();
    auto root = readTag();
    if (!root || root->closing || root->name != "plist") return fail("no <plist> root");
    if (root->empty) return fail("empty <plist>");
    skipMisc();
    auto value = readValue(0);
    if (!value) return std::nullopt;
    skipMisc();
    auto end = readTag();
    if (!end || !end->closing || end->name != "plist") return fail("<plist> holds more than one value");
    skipMisc();
    if (pos_ != s_.size()) return fail("text after </plist>");
    return value;
  }

  const std::string& error() const { return error_; }

 private:
  std::nullopt_t fail(std::string why) {
    // Keeps the first reason, the one closest to the trouble, even if a caller reports another on
    // the way out. The nullopt_t result lets methods with different optional types return it
    // directly.
    if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }

  bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

  // White space, comments, the XML declaration, processing instructions and
  // the document type.
  void skipMisc() {
    for (;;) {
      while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
      std::string_view end;
      if (startsWith("<!--")) {
        end = "-->";
      } else if (startsWith("<?")) {
        end = "?>";
      } else if (startsWith("<!DOCTYPE") || startsWith("<!doctype")) {
        end = ">";
      } else {
        return;
      }
      std::size_t close = s_.find(end, pos_ + 2);
      // An unterminated construct moves the cursor to the end of the text, where the next readTag
      // finds no tag and the caller fails.
      pos_ = close == std::string_view::npos ? s_.size() : close + end.size();
    }
  }

  // A start, end or empty-element tag at the current position (attributes
  // are read past and ignored).
  std::optional<Tag> readTag() {
    if (pos_ >= s_.size() || s_[pos_] != '<') return std::nullopt;
    std::size_t close = pos_ + 1;
    // Inside a quoted attribute value a '>' is plain text: <a b="x>y"> ends at its last character,
    // not after the x.
    char quote = 0;
    for (; close < s_.size(); ++close) {
      char c = s_[close];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (close >= s_.size()) return std::nullopt;
    std::string_view inner = s_.substr(pos_ + 1, close - pos_ - 1);
    Tag tag;
    if (!inner.empty() && inner.front() == '/') {
      tag.closing = true;
      inner.remove_prefix(1);
    }
    // The slash belongs to the tag and not to its name: "true/" becomes the name "true" with empty
    // set.
    if (!inner.empty() && inner.back() == '/') {
      tag.empty = true;
      inner.remove_suffix(1);
    }
    std::size_t n = 0;
    while (n < inner.size() && !isSpace(inner[n])) ++n;
    tag.name = std::string(inner.substr(0, n));
    if (tag.name.empty() || (tag.closing && tag.empty)) return std::nullopt;
    // The cursor moves only once the tag has proved good, so after a nullopt it still stands at
    // the start of the tag and the error names that byte.
    pos_ = close + 1;
    return tag;
  }

  // Character data up to the element's end tag, entities and CDATA decoded.
  std::optional<std::string> readText(const std::string& element) {
    std::string out;
    for (;;) {
      if (pos_ >= s_.size()) return fail("unterminated <" + element + ">");
      char c = s_[pos_];
      // CDATA and comments must be tested before the plain '<' branch, which would take them for
      // tags and refuse the element.
      if (startsWith("<![CDATA[")) {
        std::size_t end = s_.find("]]>", pos_ + 9);
        if (end == std::string_view::npos) return fail("unterminated CDATA");
        out.append(s_.substr(pos_ + 9, end - pos_ - 9));
        pos_ = end + 3;
      } else if (startsWith("<!--")) {
        std::size_t end = s_.find("-->", pos_ + 4);
        pos_ = end == std::string_view::npos ? s_.size() : end + 3;
      } else if (c == '<') {
        // The only markup let through is the element's own end tag, which is consumed here, so the
        // caller goes on right behind it.
        auto tag = readTag();
        if (!tag || !tag->closing || tag->name != element) return fail("markup inside <" + element + ">");
        return out;
      } else if (c == '&') {
        std::size_t semi = s_.find(';', pos_);
        // Limits a name to 11 characters between '&' and ';', so a stray '&' is not matched with a
        // semicolon far along in the text.
        if (semi == std::string_view::npos || semi - pos_ > 12) return fail("bad entity");
        std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
        if (name == "lt") {
          out += '<';
        } else if (name == "gt") {
          out += '>';
        } else if (name == "amp") {
          out += '&';
        } else if (name == "quot") {
          out += '"';
        } else if (name == "apos") {
          out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
          bool hex = name[1] == 'x' || name[1] == 'X';
          std::string digits(name.substr(hex ? 2 : 1));
          char* end = nullptr;
          errno = 0;
          unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
          // end stays null when there are no digits, so the empty test has to come before *end is
          // read. For "&#x41;" the digits are "41" in base 16, which gives 'A'. Zero is refused,
          // while a surrogate passes and becomes U+FFFD in appendUtf8.
          if (digits.empty() || *end != '\0' || errno != 0 || cp == 0 || cp > 0x10FFFF) {
            return fail("bad character reference");
          }
          appendUtf8(out, static_cast<std::uint32_t>(cp));
        } else {
          return fail("unknown entity");
        }
        pos_ = semi + 1;
      } else {
        out += c;
        ++pos_;
      }
    }
  }

  // Reads one element and what it holds, starting exactly at its '<': callers run skipMisc first.
  // The root has depth 0 and each dict or array adds one, so depth 256 is still read and 257 is
  // refused.
  std::optional<Value> readValue(int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    std::size_t at = pos_;
    auto tag = readTag();
    if (!tag || tag->closing) {
      // readTag has already passed an end tag, so the cursor goes back to make the error point at
      // the tag itself.
      pos_ = at;
      return fail("expected a value");
    }
    const std::string& name = tag->name;
    if (name == "dict") return tag->empty ? std::optional<Value>(Value::dictionary()) : readDict(depth);
    if (name == "array") return tag->empty ? std::optional<Value>(Value::array()) : readArray(depth);
    if (name == "true" || name == "false") {
      // The long form <true></true> is accepted too, as long as only white space or comments stand
      // between the tags.
      if (!tag->empty) {
        skipMisc();
        auto end = readTag();
        if (!end || !end->closing || end->name != name) return fail("<" + name + "> holds something");
      }
      return Value(name == "true");
    }
    // Stays empty for forms such as <string/>. That is a valid empty string or empty data, but
    // integer, real and date refuse it.
    std::string content;
    if (!tag->empty) {
      auto text = readText(name);
      if (!text) return std::nullopt;
      content = std::move(*text);
    }
    if (name == "string") return Value(std::move(content));
    if (name == "integer") return integer(content);
    if (name == "real") return real(content);
    if (name == "date") return date(content);
    if (name == "data") return data(content);
    return fail("unknown element <" + name + ">");
  }

  // Called after <dict> has been consumed; reads key and value pairs until </dict>, which it
  // consumes as well. A key without a value fails in readValue, because the next tag there is the
  // closing one.
  std::optional<Value> readDict(int depth) {
    Value dict = Value::dictionary();
    for (;;) {
      skipMisc();
      auto tag = readTag();
      if (!tag) return fail("unterminated <dict>");
      if (tag->closing) {
        if (tag->name != "dict") return fail("</" + tag->name + "> closes a <dict>");
        return dict;
      }
      if (tag->name != "key") return fail("<dict> entry without <key>");
      std::string key;
      // <key/> is accepted and gives an empty key.
      if (!tag->empty) {
        auto text = readText("key");
        if (!text) return std::nullopt;
        key = std::move(*text);
      }
      skipMisc();
      auto value = readValue(depth + 1);
      if (!value) return std::nullopt;
      dict.set(std::move(key), std::move(*value));
    }
  }

  std::optional<Value> readArray(int depth) {
    Value array = Value::array();
    for (;;) {
      skipMisc();
      std::size_t at = pos_;
      auto tag = readTag();
      if (!tag) return fail("unterminated <array>");
      if (tag->closing) {
        if (tag->name != "array") return fail("</" + tag->name + "> closes an <array>");
        return array;
      }
      // The tag was read only to see whether the array ends here. readValue needs to read it
      // again, so the cursor returns to its start.
      pos_ = at;
      auto value = readValue(depth + 1);
      if (!value) return std::nullopt;
      array.append(std::move(*value));
    }
  }

  // Returns a view into its argument. The number and date parsers copy it into a std::string,
  // because the C functions they call need a terminating zero.
  static std::string_view trim(std::string_view t) {
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
  }

  std::optional<Value> integer(const std::string& content) {
    std::string t(trim(content));
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    long long v = t.empty() ? 0 : std::strtoll(t.c_str(), &end, 10);
    // *end must be the terminating zero, so "12abc" fails while " 42 " passes thanks to the trim.
    // Values outside the 64-bit range are refused, not clamped.
    if (t.empty() || *end != '\0' || errno == ERANGE) return fail("bad <integer>");
    return Value(static_cast<std::int64_t>(v));
  }

  std::optional<Value> real(const std::string& content) {
    std::string t(trim(content));
    char* end = nullptr;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns 1e999 into infinity; the isfinite test refuses
    // all three.
    if (t.empty() || *end != '\0' || !std::isfinite(v)) return fail("bad <real>");
    return Value(v);
  }

  // YYYY-MM-DDTHH:MM:SSZ
  std::optional<Value> date(const std::string& content) {
    std::string t(trim(content));
    std::tm tm{};
    char z = 0;
    int consumed = 0;
    // %n stores how many characters were read but does not count towards the result, hence 7 and
    // not 8. Comparing it with the length refuses text after the 'Z'. A second of 60 is let
    // through for leap seconds.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &z, &consumed) != 7 ||
        z != 'Z' || consumed != static_cast<int>(t.size()) || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60) {
      return fail("bad <date>");
    }
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2. timegm then
    // takes the fields as UTC, whatever the local time zone: 1970-01-02T00:00:00Z gives 86400.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return Value(Date(static_cast<double>(timegm(&tm))));
  }

  std::optional<Value> data(const std::string& content) {
    std::string compact;
    // Base64 in these files is usually wrapped and indented, so white space goes before decoding.
    for (char c : content) {
      if (!isSpace(c)) compact += c;
    }
    std::string bytes = digest::base64Decode(compact);
    // No bytes from non-empty text counts as a decoding failure, while an empty element is valid
    // and gives empty data.
    if (bytes.empty() && !compact.empty()) return fail("bad <data>");
    return Value::data(bytes.data(), bytes.size());
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

// ---- String tables ----------------------------------------------------------

class StringsReader {
 public:
  // Keeps only a view, so the text must outlive the reader here as well.
  explicit StringsReader(std::string_view text) : s_(text) {}

  // Reads entries until the text ends, and that is the only good way out: each entry needs its
  // ';', the last one included. Text with nothing but white space and comments gives an empty
  // dictionary, not a failure.
  std::optional<Value> table() {
    Value dict = Value::dictionary();
    for (;;) {
      if (!skipSpaceAndComments()) return std::nullopt;
      if (pos_ >= s_.size()) return dict;
      auto key = token();
      if (!key) return std::nullopt;
      if (!skipSpaceAndComments()) return std::nullopt;
      // `"key";` alone means the key is its own text.
      std::string value;
      if (pos_ < s_.size() && s_[pos_] == '=') {
        ++pos_;
        if (!skipSpaceAndComments()) return std::nullopt;
        auto v = token();
        if (!v) return std::nullopt;
        value = std::move(*v);
        if (!skipSpaceAndComments()) return std::nullopt;
      } else {
        // A copy and not a move, because the key itself is still needed for the set below.
        value = *key;
      }
      if (pos_ >= s_.size() || s_[pos_] != ';') return fail("expected ';'");
      ++pos_;
      dict.set(std::move(*key), Value(std::move(value)));
    }
  }

  const std::string& error() const { return error_; }

 private:
  std::nullopt_t fail(std::string why) {
    if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }

  bool skipSpaceAndComments() {
    for (;;) {
      while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
      if (s_.substr(pos_, 2) == "/*") {
        std::size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          fail("unterminated comment");
          return false;
        }
        pos_ = end + 2;
      } else if (s_.substr(pos_, 2) == "//") {
        std::size_t end = s_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? s_.size() : end + 1;
      } else {
        return true;
      }
    }
  }

  static bool isBareChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '$' || c == ':' || c == '/' || c == '-';
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A quoted string or a bare word.
  std::optional<std::string> token() {
    if (pos_ >= s_.size()) return fail("expected a string");
    if (s_[pos_] != '"') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && isBareChar(s_[pos_])) ++pos_;
      if (pos_ == start) return fail("expected a string");
      return std::string(s_.substr(start, pos_ - start));
    }
    ++pos_;
    std::string out;
    // Holds the first half of a UTF-16 pair written as two \U escapes, or 0 when none is waiting.
    // If anything but a matching second half follows, U+FFFD is written in its place, so a broken
    // pair spoils one character and not the table.
    std::uint32_t highSurrogate = 0;
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') {
        if (highSurrogate) appendUtf8(out, 0xFFFD);
        return out;
      }
      if (c != '\\') {
        if (highSurrogate) appendUtf8(out, 0xFFFD), highSurrogate = 0;
        out += c;
        continue;
      }
      // A backslash as the very last byte leaves the loop and is reported as an unterminated
      // string.
      if (pos_ >= s_.size()) break;
      char e = s_[pos_++];
      if (e == 'U' || e == 'u') {
        std::uint32_t cp = 0;
        // Exactly four hex digits are taken: \U00e9s is 0xE9 followed by a plain 's', and fewer
        // than four fail.
        for (int i = 0; i < 4; ++i) {
          int d = pos_ < s_.size() ? hexDigit(s_[pos_]) : -1;
          if (d < 0) return fail("bad \\U escape");
          cp = cp * 16 + static_cast<std::uint32_t>(d);
          ++pos_;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (highSurrogate) appendUtf8(out, 0xFFFD);
          highSurrogate = cp;
          continue;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate) {
          // Joins the halves into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
          // 0x1F600.
          cp = 0x10000 + ((highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
        } else if (highSurrogate) {
          appendUtf8(out, 0xFFFD);
        }
        highSurrogate = 0;
        appendUtf8(out, cp);
        continue;
      }
      if (highSurrogate) appendUtf8(out, 0xFFFD), highSurrogate = 0;
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: out += e; break;  // \" \\ \' and anything else stand for themselves
      }
    }
    return fail("unterminated string");
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

Value propertyListFromData(std::string_view bytes) {
  // The decoded text has to stay alive as long as the reader, which only views it. Byte positions
  // in the log therefore count in this UTF-8 text, not in the original bytes.
  std::string text = decodeText(bytes);
  PlistReader reader(text);
  auto value = reader.document();
  if (!value) {
    Log::debug() << "property list: " << reader.error();
    return Value();
  }
  return std::move(*value);
}

Value propertyListWithContentsOfFile(const std::string& path) {
  auto bytes = files::read(path);
  // A file that can't be read gives an absent Value without a log line from here. A malformed one
  // logs two: the reason from propertyListFromData, then the path, which only this function knows.
  if (!bytes) return Value();
  Value v = propertyListFromData(*bytes);
  if (v.isAbsent()) Log::debug() << "property list " << path << " is not readable";
  return v;
}

// Works like propertyListFromData, except that empty input is a valid table without entries,
// whereas an empty property list fails for want of a root.
Value stringsTableFromData(std::string_view bytes) {
  std::string text = decodeText(bytes);
  StringsReader reader(text);
  auto table = reader.table();
  if (!table) {
    Log::debug() << "string table: " << reader.error();
    return Value();
  }
  return std::move(*table);
}

}  // namespace base
