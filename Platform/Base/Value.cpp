#include "Base/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace base {

namespace {
const Array kEmptyArray;
const Dictionary kEmptyDict;
const Bytes kEmptyBytes;
const std::string kEmptyString;
}  // namespace

// ---- Dictionary -------------------------------------------------------------

const Value* Dictionary::find(std::string_view key) const {
  for (const auto& e : entries_) {
    if (e.first.size() == key.size() && e.first == key) return &e.second;
  }
  return nullptr;
}

Value* Dictionary::find(std::string_view key) {
  for (auto& e : entries_) {
    if (e.first.size() == key.size() && e.first == key) return &e.second;
  }
  return nullptr;
}

void Dictionary::set(std::string key, Value value) {
  if (Value* v = find(key)) {
    *v = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

void Dictionary::appendUnchecked(std::string key, Value value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

bool Dictionary::remove(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> Dictionary::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

// ---- Construction -----------------------------------------------------------

Value Value::array() {
  Value v;
  v.v_ = std::make_shared<Array>();
  return v;
}

Value Value::array(std::initializer_list<Value> items) {
  Value v;
  v.v_ = std::make_shared<Array>(items);
  return v;
}

Value Value::array(Array items) {
  Value v;
  v.v_ = std::make_shared<Array>(std::move(items));
  return v;
}

Value Value::dictionary() {
  Value v;
  v.v_ = std::make_shared<Dictionary>();
  return v;
}

Value Value::dictionary(std::initializer_list<std::pair<std::string, Value>> items) {
  Value v = dictionary();
  auto& d = *std::get<std::shared_ptr<Dictionary>>(v.v_);
  for (const auto& [k, val] : items) d.set(k, val);
  return v;
}

Value Value::data(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  return Value(Bytes(p, p + size));
}

const Value& Value::absent() {
  static const Value kAbsent;
  return kAbsent;
}

// ---- Reading ----------------------------------------------------------------

const Value& Value::operator[](std::string_view key) const {
  if (auto* d = std::get_if<std::shared_ptr<Dictionary>>(&v_)) {
    if (const Value* found = (*d)->find(key)) return *found;
  }
  return absent();
}

const Value& Value::operator[](std::size_t index) const {
  if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) {
    if (index < (*a)->size()) return (**a)[index];
  }
  return absent();
}

const Value& Value::operator[](int index) const {
  if (index < 0) return absent();
  return (*this)[static_cast<std::size_t>(index)];
}

const Value& Value::at(std::initializer_list<std::string_view> path) const {
  const Value* cur = this;
  for (auto key : path) {
    cur = &(*cur)[key];
    if (cur->isAbsent()) return absent();
  }
  return *cur;
}

bool Value::has(std::string_view key) const { return (*this)[key].isPresent(); }

const std::string& Value::string() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return kEmptyString;
}

namespace {
std::string formatReal(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  if (d == std::trunc(d) && std::fabs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}
}  // namespace

std::string Value::text() const {
  switch (type()) {
    case Type::String: return std::get<std::string>(v_);
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Real: return formatReal(std::get<double>(v_));
    case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
    default: return {};
  }
}

std::int64_t leadingInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  // Accumulate as a negative number so INT64_MIN fits; saturate on overflow.
  std::int64_t acc = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    int digit = s[i] - '0';
    if (acc < (kMin + digit) / 10) {
      acc = kMin;
      // Skip the remaining digits.
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
      break;
    }
    acc = acc * 10 - digit;
    ++i;
  }
  if (neg) return acc;
  if (acc == kMin) return std::numeric_limits<std::int64_t>::max();
  return -acc;
}

std::int64_t Value::intValue() const {
  switch (type()) {
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Real: {
      double d = std::get<double>(v_);
      if (std::isnan(d)) return 0;
      if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
      if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(d);
    }
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::String: return leadingInteger(std::get<std::string>(v_));
    default: return 0;
  }
}

double Value::doubleValue() const {
  switch (type()) {
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::String: {
      const std::string& s = std::get<std::string>(v_);
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      std::size_t start = i;
      if (i < s.size() && s[i] == '+') start = ++i;
      double out = 0;
      auto res = std::from_chars(s.data() + start, s.data() + s.size(), out);
      if (res.ec != std::errc()) return 0;
      return out;
    }
    default: return 0;
  }
}

bool Value::boolValue() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0;
    case Type::String: {
      const std::string& s = std::get<std::string>(v_);
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0') ++i;
      if (i >= s.size()) return false;
      char c = s[i];
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default: return false;
  }
}

base::Date Value::date() const {
  if (auto* d = std::get_if<base::Date>(&v_)) return *d;
  return base::Date();
}

const Bytes& Value::bytes() const {
  if (auto* d = std::get_if<std::shared_ptr<const Bytes>>(&v_)) return **d;
  return kEmptyBytes;
}

std::size_t Value::size() const {
  if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return (*a)->size();
  if (auto* d = std::get_if<std::shared_ptr<Dictionary>>(&v_)) return (*d)->size();
  return 0;
}

const Array& Value::items() const {
  if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return **a;
  return kEmptyArray;
}

const Dictionary& Value::dict() const {
  if (auto* d = std::get_if<std::shared_ptr<Dictionary>>(&v_)) return **d;
  return kEmptyDict;
}

std::vector<std::string> Value::keys() const { return dict().keys(); }

// ---- Writing ----------------------------------------------------------------

Array& Value::mutableItems() {
  if (!isArray()) v_ = std::make_shared<Array>();
  return *std::get<std::shared_ptr<Array>>(v_);
}

Dictionary& Value::mutableDict() {
  if (!isDictionary()) v_ = std::make_shared<Dictionary>();
  return *std::get<std::shared_ptr<Dictionary>>(v_);
}

Value& Value::set(std::string key, Value value) {
  if (value.isAbsent()) {
    if (isDictionary()) mutableDict().remove(key);
    return *this;
  }
  mutableDict().set(std::move(key), std::move(value));
  return *this;
}

void Value::remove(std::string_view key) {
  if (isDictionary()) mutableDict().remove(key);
}

Value& Value::child(std::string_view key) {
  if (isDictionary()) {
    if (Value* v = mutableDict().find(key)) return *v;
  }
  thread_local Value scratch;
  scratch = Value();
  return scratch;
}

Value& Value::append(Value value) {
  mutableItems().push_back(std::move(value));
  return *this;
}

void Value::insert(std::size_t index, Value value) {
  Array& a = mutableItems();
  if (index > a.size()) index = a.size();
  a.insert(a.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Value::removeAt(std::size_t index) {
  if (!isArray()) return;
  Array& a = mutableItems();
  if (index < a.size()) a.erase(a.begin() + static_cast<std::ptrdiff_t>(index));
}

void Value::clear() {
  if (isArray()) mutableItems().clear();
  if (isDictionary()) mutableDict().clear();
}

Value Value::deepCopy() const {
  switch (type()) {
    case Type::Array: {
      Array copy;
      copy.reserve(items().size());
      for (const auto& item : items()) copy.push_back(item.deepCopy());
      return Value::array(std::move(copy));
    }
    case Type::Dictionary: {
      Value out = Value::dictionary();
      auto& d = out.mutableDict();
      d.reserve(dict().size());
      for (const auto& [k, val] : dict().entries()) d.appendUnchecked(k, val.deepCopy());
      return out;
    }
    default: return *this;  // scalars are values; data is immutable and may be shared
  }
}

bool Value::sharesContainerWith(const Value& other) const {
  if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) {
    auto* b = std::get_if<std::shared_ptr<Array>>(&other.v_);
    return b && a->get() == b->get();
  }
  if (auto* a = std::get_if<std::shared_ptr<Dictionary>>(&v_)) {
    auto* b = std::get_if<std::shared_ptr<Dictionary>>(&other.v_);
    return b && a->get() == b->get();
  }
  return *this == other;
}

bool Value::operator==(const Value& o) const {
  Type a = type(), b = o.type();
  bool aNum = a == Type::Integer || a == Type::Real;
  bool bNum = b == Type::Integer || b == Type::Real;
  if (aNum && bNum && a != b) return doubleValue() == o.doubleValue();
  if (a != b) return false;
  switch (a) {
    case Type::None:
    case Type::Null: return true;
    case Type::Bool: return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Type::Integer: return std::get<std::int64_t>(v_) == std::get<std::int64_t>(o.v_);
    case Type::Real: return std::get<double>(v_) == std::get<double>(o.v_);
    case Type::String: return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    case Type::Date: return std::get<base::Date>(v_) == std::get<base::Date>(o.v_);
    case Type::Data: return bytes() == o.bytes();
    case Type::Array: {
      if (sharesContainerWith(o)) return true;
      const Array& x = items();
      const Array& y = o.items();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) return false;
      return true;
    }
    case Type::Dictionary: {
      if (sharesContainerWith(o)) return true;
      const Dictionary& x = dict();
      const Dictionary& y = o.dict();
      if (x.size() != y.size()) return false;
      for (const auto& [k, val] : x.entries()) {
        const Value* other = y.find(k);
        if (!other || *other != val) return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace base
