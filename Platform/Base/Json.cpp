#include "Base/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace base::json {

namespace {

// Deeper documents are refused: no gateway reply comes close, and the limit
// keeps hostile input from exhausting the stack of the tree builder.
constexpr std::size_t kMaxDepth = 512;

// ---- Reading ----------------------------------------------------------------

// JSON allows a key twice; the later value wins and keeps the first key's
// place, as Dictionary::set does. Small objects are checked pairwise, larger
// ones through an open table kept for the thread (no object is being read
// inside another when this runs), so that a hostile object cannot make this
// quadratic.
bool hasDuplicateKeys(const Dictionary::Entries& entries) {
  const std::size_t n = entries.size();
  if (n < 2) return false;
  // Most objects of a reply with more than one key have two or three: no
  // loops for them.
  if (n == 2) return entries[0].first == entries[1].first;
  if (n == 3) {
    return entries[0].first == entries[1].first || entries[0].first == entries[2].first ||
           entries[1].first == entries[2].first;
  }
  if (n <= 16) {
    // Most keys differ in length or in their first bytes, which two keys
    // compare as one word.
    for (std::size_t i = 1; i < n; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (entries[i].first == entries[j].first) return true;
      }
    }
    return false;
  }
  constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  thread_local std::vector<std::uint32_t> slots;
  std::size_t size = 16;
  while (size < 2 * n) size <<= 1;
  slots.assign(size, kEmpty);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const Key& key = entries[i].first;
    for (std::size_t at = key.hash() & mask;; at = (at + 1) & mask) {
      if (slots[at] == kEmpty) {
        slots[at] = static_cast<std::uint32_t>(i);
        break;
      }
      if (entries[slots[at]].first == key) return true;
    }
  }
  return false;
}

// Keeps the last value of each key, in the first key's place.
void dropDuplicateKeys(Dictionary& d) {
  auto& entries = d.entries();
  // Kept in place: each first key moves down to follow those kept so far.
  std::unordered_map<std::string, std::size_t> place;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto [it, fresh] = place.try_emplace(std::string(entries[i].first.view()), kept);
    if (fresh) {
      if (i != kept) entries[kept] = std::move(entries[i]);
      ++kept;
    } else {
      entries[it->second].second = std::move(entries[i].second);
    }
  }
  entries.erase(entries.begin() + kept, entries.end());
}

// Builds the tree straight from the parser's tape, the flat record simdjson
// leaves of a document: one 64-bit word per value (a kind in the top byte),
// a second word for a number, containers marked at both ends with the index
// past their end and their element count, texts as offsets into the
// parser's string buffer (a 32-bit length, then the bytes). Walking the tape
// directly, instead of through the parser's element views, saves the views'
// bookkeeping on every node; a reply is tens of thousands of small objects.
class TapeReader {
 public:
  TapeReader(const simdjson::dom::document& doc, DocumentBuilder& builder)
      : tape_(doc.tape.get()), strings_(doc.string_buf.get()), builder_(builder) {}

  // Texts are read from the parser's string buffer, which ends in a padding
  // of SIMDJSON_PADDING bytes past its last text: the builder may read
  // DocumentBuilder::kShortCopy bytes from any text's start.
  static_assert(simdjson::SIMDJSON_PADDING >= DocumentBuilder::kShortCopy);

  // Reads the value at tape index i into out and answers the index past it,
  // or 0 when the document is deeper than allowed or the tape is not one.
  std::size_t read(std::size_t i, std::size_t depth, Value& out) {
    const std::uint64_t word = tape_[i];
    switch (static_cast<char>(word >> 56)) {
      case '{': return readObject(i, word, depth, out);
      case '[': return readArray(i, word, depth, out);
      default: return readScalar(i, word, out);
    }
  }

 private:
  // A scalar at i into out, a fresh absent value; 0 when the word is none.
  std::size_t readScalar(std::size_t i, std::uint64_t word, Value& out) {
    switch (static_cast<char>(word >> 56)) {
      case '"': builder_.put(out, text(word), true); return i + 1;
      case 'l': builder_.put(out, static_cast<std::int64_t>(tape_[i + 1])); return i + 2;
      // Beyond int64: kept as a real, as with any integer that does not fit.
      case 'u': builder_.put(out, static_cast<double>(tape_[i + 1])); return i + 2;
      case 'd': {
        double d;
        std::memcpy(&d, &tape_[i + 1], sizeof d);
        builder_.put(out, d);
        return i + 2;
      }
      case 't': builder_.put(out, true); return i + 1;
      case 'f': builder_.put(out, false); return i + 1;
      case 'n': builder_.put(out, nullptr); return i + 1;
      default: return 0;
    }
  }

  // Containers read their scalars here and only their containers through
  // read: most values of a reply are texts.
  std::size_t readObject(std::size_t i, std::uint64_t word, std::size_t depth, Value& out) {
    if (depth >= kMaxDepth) return 0;
    const std::size_t end = static_cast<std::uint32_t>(word);
    Dictionary& d = builder_.makeDictionary(out, count(word));
    auto& entries = d.entries();
    for (i = i + 1; i + 1 < end;) {
      // Built in place: no moves of keys or values through the tree.
      auto& entry = builder_.append(entries, text(tape_[i]), true);
      const std::uint64_t value = tape_[i + 1];
      const char kind = static_cast<char>(value >> 56);
      i = kind == '{'   ? (isLeaf(i + 1, value) ? readLeaf(i + 1, value, depth + 1, entry.second)
                                                : readObject(i + 1, value, depth + 1, entry.second))
          : kind == '[' ? readArray(i + 1, value, depth + 1, entry.second)
                        : readScalar(i + 1, value, entry.second);
      if (!i) return 0;
    }
    if (entries.size() > 1 && hasDuplicateKeys(entries)) {
      dropDuplicateKeys(d);
      builder_.moved();
    }
    return end;
  }

  // An object of one key and a scalar (a reply's texts come so, with their
  // tag): most objects of a reply. Read without a call of its own.
  bool isLeaf(std::size_t i, std::uint64_t word) const {
    if (count(word) != 1) return false;
    const char kind = static_cast<char>(tape_[i + 2] >> 56);
    return kind != '{' && kind != '[';
  }
  std::size_t readLeaf(std::size_t i, std::uint64_t word, std::size_t depth, Value& out) {
    if (depth >= kMaxDepth) return 0;
    Dictionary& d = builder_.makeDictionary(out, 1);
    auto& entry = builder_.append(d.entries(), text(tape_[i + 1]), true);
    if (!readScalar(i + 2, tape_[i + 2], entry.second)) return 0;
    return static_cast<std::uint32_t>(word);
  }

  std::size_t readArray(std::size_t i, std::uint64_t word, std::size_t depth, Value& out) {
    if (depth >= kMaxDepth) return 0;
    const std::size_t end = static_cast<std::uint32_t>(word);
    Array& items = builder_.makeArray(out, count(word));
    for (i = i + 1; i + 1 < end;) {
      Value& item = items.emplace_back();
      const std::uint64_t value = tape_[i];
      const char kind = static_cast<char>(value >> 56);
      i = kind == '{'   ? (isLeaf(i, value) ? readLeaf(i, value, depth + 1, item) : readObject(i, value, depth + 1, item))
          : kind == '[' ? readArray(i, value, depth + 1, item)
                        : readScalar(i, value, item);
      if (!i) return 0;
    }
    if (items.capacity() != items.size()) builder_.moved();
    return end;
  }

  // The element count of a container: exact below the tape's saturation,
  // a lower bound from there on.
  static std::size_t count(std::uint64_t word) { return (word >> 32) & simdjson::internal::JSON_COUNT_MASK; }

  std::string_view text(std::uint64_t word) const {
    const std::uint8_t* at = strings_ + (word & simdjson::internal::JSON_VALUE_MASK);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
  }

  const std::uint64_t* tape_;
  const std::uint8_t* strings_;
  DocumentBuilder& builder_;
};

// ---- Writing ----------------------------------------------------------------

const char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are
// not one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  std::size_t left = s.size() - i;
  auto cont = [&](std::size_t k) { return (byte(i + k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(1) || !cont(2)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

void writeString(std::string& out, std::string_view s) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    // Copy the run of bytes that need no attention in one go.
    std::size_t run = i;
    while (run < s.size()) {
      unsigned char c = static_cast<unsigned char>(s[run]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++run;
    }
    out.append(s.data() + i, run - i);
    i = run;
    if (i >= s.size()) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (std::size_t len = utf8SequenceLength(s, i)) {
        out.append(s.data() + i, len);
        i += len;
      } else {
        // Bytes that are not UTF-8 cannot be JSON text: each becomes U+FFFD.
        out.append("\xEF\xBF\xBD");
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
    ++i;
  }
  out.push_back('"');
}

void writeReal(std::string& out, double d) {
  if (!std::isfinite(d)) {  // JSON has no NaN or infinity
    out.append("null");
    return;
  }
  if (d == 0 && std::signbit(d)) {  // "-0" would read back as the integer 0
    out.append("-0.0");
    return;
  }
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, res.ptr);
  // A whole real past the 64-bit range is written with a fraction, so that
  // it reads back as the real it is.
  if (std::fabs(d) >= 9.2e18 && std::find_if(buf, res.ptr, [](char c) { return c == '.' || c == 'e'; }) == res.ptr)
    out.append(".0");
}

void writeBase64(std::string& out, const Bytes& b) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.push_back('"');
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    std::uint32_t n = (std::uint32_t(b[i]) << 16) | (std::uint32_t(b[i + 1]) << 8) | b[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back(kAlphabet[n & 63]);
  }
  if (std::size_t rest = b.size() - i) {
    std::uint32_t n = std::uint32_t(b[i]) << 16;
    if (rest == 2) n |= std::uint32_t(b[i + 1]) << 8;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  out.push_back('"');
}

void newline(std::string& out, bool pretty, std::size_t depth) {
  if (!pretty) return;
  out.push_back('\n');
  out.append(depth * 2, ' ');
}

void writeValue(std::string& out, const Value& v, bool pretty, std::size_t depth) {
  switch (v.type()) {
    case Value::Type::None:
    case Value::Type::Null: out.append("null"); return;
    case Value::Type::Bool: out.append(v.boolValue() ? "true" : "false"); return;
    case Value::Type::Integer: {
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, v.intValue());
      out.append(buf, res.ptr);
      return;
    }
    case Value::Type::Real: writeReal(out, v.doubleValue()); return;
    case Value::Type::String: writeString(out, v.string()); return;
    case Value::Type::Date: writeReal(out, v.date().secondsSince1970()); return;
    case Value::Type::Data: writeBase64(out, v.bytes()); return;
    case Value::Type::Array: {
      // Past the depth that parse accepts, write null: what cannot be read
      // back is not written.
      if (depth >= kMaxDepth) {
        out.append("null");
        return;
      }
      const Array& items = v.items();
      out.push_back('[');
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.push_back(',');
        newline(out, pretty, depth + 1);
        writeValue(out, items[i], pretty, depth + 1);
      }
      if (!items.empty()) newline(out, pretty, depth);
      out.push_back(']');
      return;
    }
    case Value::Type::Dictionary: {
      if (depth >= kMaxDepth) {
        out.append("null");
        return;
      }
      const auto& entries = v.dict().entries();
      out.push_back('{');
      bool first = true;
      for (const auto& [key, val] : entries) {
        if (!first) out.push_back(',');
        first = false;
        newline(out, pretty, depth + 1);
        writeString(out, key);
        out.append(pretty ? ": " : ":");
        writeValue(out, val, pretty, depth + 1);
      }
      if (!entries.empty()) newline(out, pretty, depth);
      out.push_back('}');
      return;
    }
  }
}

// The parser refuses integers beyond the 64-bit range, which JSON allows and
// which we keep as reals. On a number error the text is copied with ".0"
// after every integer outside strings that does not fit int64, and read once
// more.
std::string withLongIntegersAsReals(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 64);
  bool inString = false;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (inString) {
      out.push_back(c);
      if (c == '\\' && i + 1 < s.size()) out.push_back(s[++i]);
      else if (c == '"') inString = false;
      ++i;
      continue;
    }
    auto numberChar = [](char ch) {
      return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.' || ch == 'e' || ch == 'E';
    };
    if (!numberChar(c)) {
      if (c == '"') inString = true;
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t start = i;
    bool integer = true;
    while (i < s.size() && numberChar(s[i])) {
      if (!(s[i] >= '0' && s[i] <= '9') && !(s[i] == '-' && i == start)) integer = false;
      ++i;
    }
    std::string_view token = s.substr(start, i - start);
    out.append(token);
    if (!integer) continue;
    bool negative = token.front() == '-';
    std::string_view digits = token.substr(negative ? 1 : 0);
    std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) out.append(".0");
  }
  return out;
}

simdjson::error_code parseInto(std::string_view bytes, Value& out) {
  // One parser per thread: its buffers are reused from one document to the next.
  thread_local simdjson::dom::parser parser;
  if (parser.max_depth() != kMaxDepth + 1 || parser.capacity() < bytes.size()) {
    auto err = parser.allocate(std::max(bytes.size(), parser.capacity()), kMaxDepth + 1);
    if (err != simdjson::SUCCESS) return err;
  }
  // The parser reads a little past the end of the text; it gets a padded copy
  // in a buffer of our own, reused like the parser's, rather than a fresh
  // allocation per document.
  thread_local std::vector<char> padded;
  padded.resize(bytes.size() + simdjson::SIMDJSON_PADDING);
  std::memcpy(padded.data(), bytes.data(), bytes.size());
  std::memset(padded.data() + bytes.size(), 0, simdjson::SIMDJSON_PADDING);
  simdjson::dom::element root;
  if (auto err = parser.parse(padded.data(), bytes.size(), false).get(root); err != simdjson::SUCCESS) return err;
  DocumentBuilder builder(bytes.size());
  Value tree;
  // The root value follows the tape's opening word.
  if (!TapeReader(parser.doc, builder).read(1, 0, tree)) return simdjson::DEPTH_ERROR;
  out = builder.finish(tree);
  return simdjson::SUCCESS;
}

}  // namespace

Value parse(std::string_view bytes) {
  if (bytes.empty()) return {};
  Value out;
  auto err = parseInto(bytes, out);
  if (err == simdjson::NUMBER_ERROR) err = parseInto(withLongIntegersAsReals(bytes), out);
  if (err != simdjson::SUCCESS) return {};
  return out;
}

std::string write(const Value& v, bool pretty) {
  std::string out;
  writeValue(out, v, pretty, 0);
  return out;
}

}  // namespace base::json
