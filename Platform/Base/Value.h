// base::Value: the one type that carries gateway documents, request
// parameters, stored records and user defaults.
//
// - A Value owns its tree. It moves and never copies by itself: a deep copy
//   is the named call clone(). Where two holders mean "the same dictionary"
//   (one writes, the other sees it) they hold a SharedValue, never two
//   Values (SharedValue.h).
// - Reading is tolerant: a missing key, a key read below a missing node, or a
//   node of the wrong kind reads as absent (Type::None) and never throws.
// - Dictionaries keep their keys in insertion order.
// - Documents read from JSON or archives keep all their containers in one
//   arena (ValueArena.h); nothing about that shows here, except that moving
//   a container out of a document keeps the document's memory alive.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Base/Date.h"
#include "Base/ValueArena.h"

namespace base {

class Value;
class ValueInit;
class DocumentBuilder;

using Bytes = std::vector<std::uint8_t>;

// The elements of an array value. A moved Array is a heap array even when
// its source lived in a document.
class Array : public std::vector<Value, ArenaAllocator<Value>> {
  using Base = std::vector<Value, ArenaAllocator<Value>>;

 public:
  Array() noexcept;
  explicit Array(const allocator_type& allocator) noexcept;
  Array(Array&& other);
  Array& operator=(Array&& other);
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  // Swapping storage between containers of different memory is not allowed;
  // std::swap moves.
  void swap(Array&) = delete;

  // An independent copy of the elements.
  Array clone() const;
  ValueArena* arena() const;
};

// Insertion-ordered dictionary. Lookups are linear, which beats hashing for
// the small objects of gateway documents.
class Dictionary {
 public:
  using Entry = std::pair<std::string, Value>;
  using Entries = std::vector<Entry, ArenaAllocator<Entry>>;

  Dictionary() noexcept;
  explicit Dictionary(const ArenaAllocator<Entry>& allocator) noexcept;
  Dictionary(Dictionary&& other);
  Dictionary& operator=(Dictionary&& other);
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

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

  const Entries& entries() const { return entries_; }
  Entries& entries() { return entries_; }
  std::vector<std::string> keys() const;

  // An independent copy of the entries.
  Dictionary clone() const;
  ValueArena* arena() const;

 private:
  Entries entries_;
};

struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
 public:
  enum class Type : std::uint8_t { None, Null, Bool, Integer, Real, String, Date, Data, Array, Dictionary };

  // Absent.
  Value() noexcept {}
  Value(std::nullptr_t) noexcept : type_(Type::Null) {}
  Value(bool b) noexcept : type_(Type::Bool) { bool_ = b; }
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Value(T i) noexcept : type_(Type::Integer) {
    int_ = static_cast<std::int64_t>(i);
  }
  Value(double d) noexcept : type_(Type::Real) { real_ = d; }
  Value(float d) noexcept : type_(Type::Real) { real_ = static_cast<double>(d); }
  Value(const char* s) : Value(std::string_view(s ? s : "")) {}
  Value(std::string s) : type_(Type::String) { new (&string_) std::string(std::move(s)); }
  Value(std::string_view s) : type_(Type::String) { new (&string_) std::string(s); }
  Value(base::Date d) noexcept : type_(Type::Date) { date_ = d; }
  Value(Bytes data);

  // Moves take the tree; the source is left absent.
  Value(Value&& other) noexcept { take(other); }
  Value& operator=(Value&& other) noexcept;
  // No implicit copies: clone() for a deep copy, SharedValue for one tree
  // held twice.
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value() { reset(); }

  // Containers.
  static Value array();
  static Value array(std::initializer_list<ValueInit> items);
  static Value array(Array items);
  static Value dictionary();
  static Value dictionary(std::initializer_list<std::pair<std::string_view, ValueInit>> items);
  static Value data(const void* bytes, std::size_t size);

  // The shared absent value, returned by reads that find nothing.
  static const Value& absent();

  Type type() const { return type_; }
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

  // ---- Writing ------------------------------------------------------------
  // Mutable access to the container. A Value that is not of that kind is
  // turned into an empty one first.
  Array& mutableItems();
  Dictionary& mutableDict();
  // Dictionary writes; setting an absent value removes the key.
  Value& set(std::string key, Value value);
  void remove(std::string_view key);
  // Mutable child of a dictionary: the node itself, so that writes through
  // it reach this tree. Absent (a throwaway) when missing.
  Value& child(std::string_view key);
  // Mutable element of an array; a throwaway absent value when out of range.
  Value& child(std::size_t index);
  // Takes a child out of a dictionary (absent when missing).
  Value take(std::string_view key);
  // Array writes.
  Value& append(Value value);
  void insert(std::size_t index, Value value);
  void removeAt(std::size_t index);
  void clear();

  // An independent copy of the whole tree.
  Value clone() const;

  // Deep equality, as the platform's isEqual: an integer and a real of the
  // same numeric value are equal; absent equals only absent.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  friend class DocumentBuilder;

  void reset() noexcept;
  void take(Value& other) noexcept;
  // Before any write access to this container's insides.
  void touch() noexcept;
  template <typename Node>
  void destroyNode(Node* node) noexcept;

  Type type_ = Type::None;
  // A container whose node lives in a document's arena and that keeps that
  // arena alive: a document's root, or a node moved out of its document.
  // Nodes inside a document (set by the builder) do not.
  bool holdsArena_ = false;
  union {
    bool bool_;
    std::int64_t int_;
    double real_;
    base::Date date_;
    std::string string_;
    std::shared_ptr<const Bytes> data_;  // immutable, so sharing it is invisible
    Array* array_;
    Dictionary* dict_;
  };
};

// One element of a container written in braces: Value::array({1, "a"}),
// Value::dictionary({{"SF", std::move(from)}}). It takes temporaries and
// scalars; a named Value goes in with std::move or clone().
class ValueInit {
 public:
  template <typename T, std::enable_if_t<std::is_constructible_v<Value, T&&>, int> = 0>
  ValueInit(T&& v) : value_(std::forward<T>(v)) {}
  // Braced lists hand out their elements as const: the value is moved out once.
  Value take() const { return std::move(value_); }

 private:
  mutable Value value_;
};

// Defined once Value is complete: some compilers instantiate the vector's
// members where they are first written.
inline Array::Array() noexcept = default;
inline Array::Array(const allocator_type& allocator) noexcept : Base(allocator) {}
inline Array::Array(Array&& other) : Base(std::move(other), allocator_type()) {}
inline Array& Array::operator=(Array&& other) = default;
inline ValueArena* Array::arena() const { return get_allocator().arena(); }
inline Dictionary::Dictionary() noexcept = default;
inline Dictionary::Dictionary(const ArenaAllocator<Entry>& allocator) noexcept : entries_(allocator) {}
inline Dictionary::Dictionary(Dictionary&& other) : entries_(std::move(other.entries_), ArenaAllocator<Entry>()) {}
inline Dictionary& Dictionary::operator=(Dictionary&& other) = default;
inline ValueArena* Dictionary::arena() const { return entries_.get_allocator().arena(); }
inline void Dictionary::clear() { entries_.clear(); }
inline std::size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline void Dictionary::reserve(std::size_t n) { entries_.reserve(n); }

// The leading decimal integer of a text (see Value::intValue).
std::int64_t leadingInteger(std::string_view text);

// Builds one document in one arena: the readers of JSON and archives. The
// containers it makes belong to the document under construction, and are
// placed only in it.
class DocumentBuilder {
 public:
  // sizeHint: the size of the text being read.
  explicit DocumentBuilder(std::size_t sizeHint);
  ~DocumentBuilder();
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  // Turns slot (the root, or a value inside the document) into an empty
  // container of the document with room for n elements.
  Array& makeArray(Value& slot, std::size_t n) { return *make<Array>(slot, n, slot.array_, Value::Type::Array); }
  Dictionary& makeDictionary(Value& slot, std::size_t n) {
    return *make<Dictionary>(slot, n, slot.dict_, Value::Type::Dictionary);
  }
  // Puts a scalar into slot, a fresh absent value of the document.
  template <typename T>
  void put(Value& slot, T&& scalar) {
    if (slot.isPresent()) slot.reset();
    new (&slot) Value(std::forward<T>(scalar));
    placed(slot);
  }
  // Called with each key and each scalar placed in the document, where it
  // stays: the parts that live on the heap (long texts, data) get a cleanup
  // (see ValueArena::touch).
  void placed(std::string& key) {
    if (key.capacity() > kInlineText) keepOnHeap(key);
  }
  void placed(Value& scalar) {
    if (scalar.isData() || (scalar.isString() && scalar.string_.capacity() > kInlineText)) keepOnHeap(scalar);
  }
  // Called when nodes of the document were moved while building (their
  // cleanups no longer point at them): the document is visited when it goes.
  void moved() noexcept { arena_->touch(); }
  // The document: its root keeps the arena alive. The builder is done.
  Value finish(Value& root);

 private:
  template <typename Node>
  Node* make(Value& slot, std::size_t n, Node*& field, Value::Type type) {
    if (slot.isPresent()) slot.reset();
    auto* node = new (arena_->allocate(sizeof(Node), alignof(Node))) Node(ArenaAllocator<Value>(arena_));
    node->reserve(n);
    field = node;
    slot.type_ = type;
    return node;
  }

  void keepOnHeap(std::string& key);
  void keepOnHeap(Value& scalar);

  static inline const std::size_t kInlineText = std::string().capacity();
  ValueArena* arena_;
};

}  // namespace base
