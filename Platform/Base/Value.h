// base::Value: the one type that carries gateway documents, request
// parameters, stored records and user defaults.
//
// - Arrays and dictionaries have reference semantics: copying a Value shares
//   the container, as the platform's mutable containers do. deepCopy() makes
//   an independent tree.
// - Reading is tolerant: a missing key, a key read below a missing node, or a
//   node of the wrong kind reads as absent (Type::None) and never throws.
// - Dictionaries keep their keys in insertion order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Base/Date.h"

namespace base {

class Value;

using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;

// Insertion-ordered dictionary. Lookups are linear, which beats hashing for
// the small objects of gateway documents.
class Dictionary {
 public:
  using Entry = std::pair<std::string, Value>;

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets (replacing in place, keeping the key's position) or appends.
  void set(std::string key, Value value);
  bool remove(std::string_view key);
  void clear();
  std::size_t size() const;
  bool empty() const;
  void reserve(std::size_t n);
  // Appends without looking for an existing key (parsers that know keys are new).
  void appendUnchecked(std::string key, Value value);

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }
  std::vector<std::string> keys() const;

 private:
  std::vector<Entry> entries_;
};

struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
 public:
  enum class Type { None, Null, Bool, Integer, Real, String, Date, Data, Array, Dictionary };

  // Absent.
  Value() = default;
  Value(std::nullptr_t) : v_(Null{}) {}
  Value(bool b) : v_(b) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Value(T i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(float d) : v_(static_cast<double>(d)) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(base::Date d) : v_(d) {}
  Value(Bytes data) : v_(std::make_shared<const Bytes>(std::move(data))) {}

  // Containers.
  static Value array();
  static Value array(std::initializer_list<Value> items);
  static Value array(Array items);
  static Value dictionary();
  static Value dictionary(std::initializer_list<std::pair<std::string, Value>> items);
  static Value data(const void* bytes, std::size_t size);

  // The shared absent value, returned by reads that find nothing.
  static const Value& absent();

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isAbsent() const { return type() == Type::None; }
  bool isPresent() const { return type() != Type::None; }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal() || isBool(); }
  bool isString() const { return type() == Type::String; }
  bool isDate() const { return type() == Type::Date; }
  bool isData() const { return type() == Type::Data; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // ---- Tolerant reading -------------------------------------------------
  // A key of a dictionary; absent for any other kind or a missing key.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  const Value& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
  // An element of an array; absent when out of range or not an array.
  const Value& operator[](std::size_t index) const;
  const Value& operator[](int index) const;
  // A path of keys: v.at({"trainDoc", "condition", "date"}).
  const Value& at(std::initializer_list<std::string_view> path) const;
  bool has(std::string_view key) const;

  // The string itself; empty for any other kind.
  const std::string& string() const;
  // The text of a scalar: a string as it is, an integer in decimal, a real in
  // its shortest form, a bool as "1"/"0"; empty for anything else.
  std::string text() const;
  // Integer value: integers as they are, reals truncated, bools 1/0, strings
  // by their leading decimal integer (leading blanks skipped, optional sign,
  // digits up to the first other character; else 0). Anything else 0.
  std::int64_t intValue() const;
  double doubleValue() const;
  // bools as they are; numbers non-zero; strings starting (after blanks) with
  // Y, y, T, t or a non-zero digit; else false.
  bool boolValue() const;
  base::Date date() const;  // epoch 0 when not a date
  const Bytes& bytes() const;  // empty when not data

  // Element count of an array or dictionary; 0 otherwise.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

  // Read-only views of containers (an empty static container otherwise).
  const Array& items() const;
  const Dictionary& dict() const;
  std::vector<std::string> keys() const;

  // ---- Writing (shared containers) -------------------------------------
  // Mutable access to the shared container. A Value that is not of that kind
  // is turned into an empty one first.
  Array& mutableItems();
  Dictionary& mutableDict();
  // Dictionary writes; setting an absent value removes the key.
  Value& set(std::string key, Value value);
  void remove(std::string_view key);
  // Mutable child of a dictionary or array: the shared node itself, so that
  // writes through it reach this tree. Absent (a throwaway) when missing.
  Value& child(std::string_view key);
  // Array writes.
  Value& append(Value value);
  void insert(std::size_t index, Value value);
  void removeAt(std::size_t index);
  void clear();

  // An independent copy of the whole tree.
  Value deepCopy() const;
  // True when both share the same container (or are equal scalars).
  bool sharesContainerWith(const Value& other) const;

  // Deep equality, as the platform's isEqual: an integer and a real of the
  // same numeric value are equal; absent equals only absent.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  using Storage = std::variant<std::monostate, Null, bool, std::int64_t, double, std::string, base::Date,
                               std::shared_ptr<const Bytes>, std::shared_ptr<Array>, std::shared_ptr<Dictionary>>;
  Storage v_;
};

// Defined once Value is complete: some compilers instantiate the vector's
// members where they are first written.
inline void Dictionary::clear() { entries_.clear(); }
inline std::size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline void Dictionary::reserve(std::size_t n) { entries_.reserve(n); }

// The leading decimal integer of a text (see Value::intValue).
std::int64_t leadingInteger(std::string_view text);

}  // namespace base
