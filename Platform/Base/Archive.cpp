#include "Base/Archive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/Files.h"

// Layout: "VTKA", a version byte, then one value. Each value is a tag byte
// followed by its body:
//   absent, null, false, true   no body
//   integer                     zigzag varint
//   real, date                  8 bytes, IEEE 754 bits, little-endian
//   string, data                varint length, bytes
//   array                       varint count, values
//   dictionary                  varint count, (varint key length, key, value)...
//                               keys strictly increasing by bytes
// Varints are LEB128 in their shortest form. The decoder accepts exactly what
// the encoder writes, so an accepted archive re-encodes to the same bytes.

namespace base::archive {

namespace {

constexpr char kMagic[4] = {'V', 'T', 'K', 'A'};
constexpr std::uint8_t kVersion = 1;
// Deeper trees are refused on reading and cut on writing, so that whatever is
// written reads back.
constexpr std::size_t kMaxDepth = 512;

enum Tag : std::uint8_t {
  kAbsent = 0,
  kNull = 1,
  kFalse = 2,
  kTrue = 3,
  kInteger = 4,
  kReal = 5,
  kString = 6,
  kDate = 7,
  kData = 8,
  kArray = 9,
  kDictionary = 10,
};

// ---- Encoding ---------------------------------------------------------------

void putVarint(std::string& out, std::uint64_t n) {
  if (n < 0x80) {  // lengths and counts are nearly always this small
    out.push_back(static_cast<char>(n));
    return;
  }
  char buf[10];
  std::size_t len = 0;
  while (n >= 0x80) {
    buf[len++] = static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  buf[len++] = static_cast<char>(n);
  out.append(buf, len);
}

void putDouble(std::string& out, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  char buf[8];
  for (int i = 0; i < 8; ++i) buf[i] = static_cast<char>(bits >> (8 * i));
  out.append(buf, 8);
}

void putBytes(std::string& out, const void* p, std::size_t n) {
  putVarint(out, n);
  out.append(static_cast<const char*>(p), n);
}

void encodeValue(std::string& out, const Value& v, std::size_t depth) {
  switch (v.type()) {
    case Value::Type::None: out.push_back(char(kAbsent)); return;
    case Value::Type::Null: out.push_back(char(kNull)); return;
    case Value::Type::Bool: out.push_back(char(v.boolValue() ? kTrue : kFalse)); return;
    case Value::Type::Integer: {
      auto i = static_cast<std::uint64_t>(v.intValue());
      out.push_back(char(kInteger));
      putVarint(out, (i << 1) ^ (0 - (i >> 63)));
      return;
    }
    case Value::Type::Real: out.push_back(char(kReal)); putDouble(out, v.doubleValue()); return;
    case Value::Type::Date: out.push_back(char(kDate)); putDouble(out, v.date().secondsSince1970()); return;
    case Value::Type::String: out.push_back(char(kString)); putBytes(out, v.string().data(), v.string().size()); return;
    case Value::Type::Data: out.push_back(char(kData)); putBytes(out, v.bytes().data(), v.bytes().size()); return;
    case Value::Type::Array: {
      if (depth >= kMaxDepth) {
        out.push_back(char(kNull));
        return;
      }
      const Array& items = v.items();
      out.push_back(char(kArray));
      putVarint(out, items.size());
      for (const auto& item : items) encodeValue(out, item, depth + 1);
      return;
    }
    case Value::Type::Dictionary: {
      if (depth >= kMaxDepth) {
        out.push_back(char(kNull));
        return;
      }
      const auto& entries = v.dict().entries();
      using EntryRef = const Dictionary::Entry*;
      // Most nodes are small: their order is worked out on the stack.
      constexpr std::size_t kInline = 16;
      EntryRef inlineRefs[kInline];
      std::vector<EntryRef> heapRefs;
      EntryRef* first = inlineRefs;
      if (entries.size() > kInline) {
        heapRefs.resize(entries.size());
        first = heapRefs.data();
      }
      EntryRef* last = first;
      for (const auto& e : entries) *last++ = &e;
      // Stable, so that of a key held twice the one that reads win (the first).
      auto byKey = [](EntryRef a, EntryRef b) { return a->first < b->first; };
      if (entries.size() <= kInline) {
        for (EntryRef* i = first + 1; i < last; ++i)  // insertion sort
          for (EntryRef* j = i; j > first && byKey(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
      } else {
        std::stable_sort(first, last, byKey);
      }
      last = std::unique(first, last, [](EntryRef a, EntryRef b) { return a->first == b->first; });
      out.push_back(char(kDictionary));
      putVarint(out, static_cast<std::size_t>(last - first));
      for (EntryRef* e = first; e < last; ++e) {
        putBytes(out, (*e)->first.data(), (*e)->first.size());
        encodeValue(out, (*e)->second, depth + 1);
      }
      return;
    }
  }
}

// ---- Decoding ---------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
  bool atEnd() const { return p_ == end_; }

  bool byte(std::uint8_t& b) {
    if (p_ == end_) return false;
    b = static_cast<std::uint8_t>(*p_++);
    return true;
  }

  // Shortest-form LEB128 only.
  bool varint(std::uint64_t& n) {
    n = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b;
      if (!byte(b)) return false;
      if (shift == 63 && b > 1) return false;  // past 64 bits
      n |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return b != 0 || shift == 0;  // a trailing zero group is not shortest
    }
    return false;
  }

  bool real(double& d) {
    if (remaining() < 8) return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(static_cast<std::uint8_t>(p_[i])) << (8 * i);
    p_ += 8;
    std::memcpy(&d, &bits, sizeof d);
    return true;
  }

  // A length-prefixed run of bytes, checked against what is left.
  bool bytes(std::string_view& out) {
    std::uint64_t n;
    if (!varint(n) || n > remaining()) return false;
    out = std::string_view(p_, static_cast<std::size_t>(n));
    p_ += n;
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

bool decodeValue(DocumentBuilder& builder, Reader& r, std::size_t depth, Value& out) {
  std::uint8_t tag;
  if (!r.byte(tag)) return false;
  switch (tag) {
    case kAbsent: out = Value(); return true;
    case kNull: out = Value(nullptr); return true;
    case kFalse: out = Value(false); return true;
    case kTrue: out = Value(true); return true;
    case kInteger: {
      std::uint64_t z;
      if (!r.varint(z)) return false;
      out = Value(static_cast<std::int64_t>((z >> 1) ^ (0 - (z & 1))));
      return true;
    }
    case kReal:
    case kDate: {
      double d;
      if (!r.real(d)) return false;
      out = tag == kReal ? Value(d) : Value(base::Date(d));
      return true;
    }
    case kString: {
      std::string_view s;
      if (!r.bytes(s)) return false;
      builder.put(out, s);
      return true;
    }
    case kData: {
      std::string_view s;
      if (!r.bytes(s)) return false;
      builder.putData(out, s.data(), s.size());
      return true;
    }
    case kArray: {
      std::uint64_t count;
      // Every element takes at least one byte: a count beyond what is left is corrupt.
      if (depth >= kMaxDepth || !r.varint(count) || count > r.remaining()) return false;
      Array& items = builder.makeArray(out, static_cast<std::size_t>(count));
      for (std::uint64_t i = 0; i < count; ++i) {
        items.emplace_back();
        if (!decodeValue(builder, r, depth + 1, items.back())) return false;
      }
      return true;
    }
    case kDictionary: {
      std::uint64_t count;
      // Every entry takes at least two bytes (key length and a tag).
      if (depth >= kMaxDepth || !r.varint(count) || count > r.remaining() / 2) return false;
      auto& entries = builder.makeDictionary(out, static_cast<std::size_t>(count)).entries();
      std::string_view previous;
      for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view key;
        if (!r.bytes(key)) return false;
        if (i > 0 && !(previous < key)) return false;  // unsorted or repeated key
        previous = key;
        builder.append(entries, key);
        if (!decodeValue(builder, r, depth + 1, entries.back().second)) return false;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::string encode(const Value& v) {
  std::string out(kMagic, sizeof kMagic);
  out.push_back(char(kVersion));
  encodeValue(out, v, 0);
  return out;
}

Value decode(std::string_view bytes) {
  if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      static_cast<std::uint8_t>(bytes[sizeof kMagic]) != kVersion)
    return {};
  Reader r(bytes.substr(sizeof kMagic + 1));
  DocumentBuilder builder(bytes.size());
  Value out;
  if (!decodeValue(builder, r, 0, out) || !r.atEnd()) return {};
  return builder.finish(out);
}

bool writeFile(const std::string& path, const Value& v) { return files::writeAtomically(path, encode(v)); }

Value readFile(const std::string& path) {
  auto bytes = files::read(path);
  if (!bytes) return {};
  return decode(*bytes);
}

Value encodeToData(const Value& v) {
  std::string bytes = encode(v);
  return Value::data(bytes.data(), bytes.size());
}

Value decodeData(const Value& data) {
  if (!data.isData()) return Value();
  const Bytes& b = data.bytes();
  return decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

}  // namespace base::archive
