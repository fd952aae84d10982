// Any bytes as JSON: parsing never crashes, and whatever parses survives the
// writer: parse(write(v)) == v, compact and pretty, and writing is stable.
// The reader builds its tree from the parser's tape directly; a second tree
// built here through the parser's own element views, the slow and plain way,
// must be the same, and the two readers must refuse the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "Base/Json.h"

namespace {

constexpr std::size_t kMaxDepth = 512;  // the reader's

// false when deeper than the reader takes.
bool plainTree(simdjson::dom::element e, std::size_t depth, base::Value& out) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::OBJECT: {
      if (depth >= kMaxDepth) return false;
      out = base::Value::dictionary();
      const simdjson::dom::object object = e.get_object().value_unsafe();
      for (auto field : object) {
        base::Value item;
        if (!plainTree(field.value, depth + 1, item)) return false;
        // A repeated key: the later value in the first key's place.
        out.set(std::string(field.key), std::move(item));
      }
      return true;
    }
    case element_type::ARRAY: {
      if (depth >= kMaxDepth) return false;
      out = base::Value::array();
      const simdjson::dom::array array = e.get_array().value_unsafe();
      for (auto item : array) {
        base::Value v;
        if (!plainTree(item, depth + 1, v)) return false;
        out.append(std::move(v));
      }
      return true;
    }
    case element_type::STRING: out = base::Value(std::string(e.get_string().value_unsafe())); return true;
    case element_type::INT64: out = base::Value(e.get_int64().value_unsafe()); return true;
    case element_type::UINT64: out = base::Value(static_cast<double>(e.get_uint64().value_unsafe())); return true;
    case element_type::DOUBLE: out = base::Value(e.get_double().value_unsafe()); return true;
    case element_type::BOOL: out = base::Value(e.get_bool().value_unsafe()); return true;
    case element_type::NULL_VALUE: out = base::Value(nullptr); return true;
  }
  return false;
}

// The same kinds and values in the same order (Value's == takes an integer
// and a real of one value as equal, and dictionaries in any order).
bool same(const base::Value& a, const base::Value& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.isArray()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a.items()[i], b.items()[i])) return false;
    return true;
  }
  if (a.isDictionary()) {
    const auto& x = a.dict().entries();
    const auto& y = b.dict().entries();
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i].first != y[i].first || !same(x[i].second, y[i].second)) return false;
    return true;
  }
  // NaN cannot come from JSON text.
  return a == b;
}

void checkSameAsPlainReader(std::string_view bytes, const base::Value& v) {
  if (bytes.empty()) return;
  static simdjson::dom::parser parser;
  if (parser.allocate(bytes.size(), kMaxDepth + 1) != simdjson::SUCCESS) return;
  simdjson::dom::element root;
  const auto error = parser.parse(bytes.data(), bytes.size()).get(root);
  // Integers past 64 bits are read again as reals by the reader alone.
  if (error == simdjson::NUMBER_ERROR) return;
  base::Value plain;
  if (error != simdjson::SUCCESS || !plainTree(root, 0, plain)) {
    if (v.isPresent()) std::abort();
    return;
  }
  if (!same(plain, v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::Value v = base::json::parse(bytes);
  checkSameAsPlainReader(bytes, v);
  if (v.isAbsent()) return 0;
  for (bool pretty : {false, true}) {
    std::string text = base::json::write(v, pretty);
    base::Value back = base::json::parse(text);
    if (back != v) std::abort();
    if (base::json::write(back, pretty) != text) std::abort();
  }
  return 0;
}
