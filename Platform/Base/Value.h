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
// - Documents read from JSON or archives keep all their containers, keys and
//   texts in one arena (ValueArena.h); nothing about that shows here, except
//   that moving a container out of a document keeps the document's memory
//   alive, and a text or key moved out of one takes a copy of its bytes.
// - Texts are read as std::string_view: valid while the value holding them
//   lives and is not written to.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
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

// The key of a dictionary entry. It reads as a std::string_view. A short key
// keeps its bytes in itself; a longer one made from a text owns a copy of
// them; the longer keys of a document read from JSON or an archive point into
// the document's memory instead, and a move of such a key (out of its
// document, or inside it) takes a copy, so that no key outlives the bytes it
// reads.
class Key {
 public:
  static constexpr std::size_t kInline = 8;

  // The tag that lets a document's builder make keys that borrow its memory.
  class Borrowed {
    friend class DocumentBuilder;
    Borrowed() = default;
  };

  Key() noexcept = default;
  Key(std::string_view text) { assign(text); }
  Key(const std::string& text) : Key(std::string_view(text)) {}
  Key(const char* text) : Key(std::string_view(text ? text : "")) {}
  Key(const Key& other) { assign(other.view()); }
  Key(Key&& other) noexcept { take(other); }
  Key& operator=(const Key& other);
  Key& operator=(Key&& other) noexcept;
  ~Key() { release(); }

  // A key of a document: text is the document's own copy, or (when short)
  // any kInline readable bytes whose first size() are the key.
  Key(Borrowed, std::string_view text) noexcept : size_(static_cast<std::uint32_t>(text.size())) {
    if (text.size() <= kInline) {
      std::memcpy(inline_, text.data(), kInline);
    } else {
      data_ = text.data();
      storage_ = Storage::Borrowed;
    }
  }

  std::string_view view() const noexcept { return {data(), size_}; }
  operator std::string_view() const noexcept { return view(); }
  explicit operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept { return storage_ == Storage::Inline ? inline_ : data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  // Two keys compare their first kInline bytes as one word.
  friend bool operator==(const Key& a, const Key& b) noexcept {
    return a.size_ == b.size_ && a.head() == b.head() &&
           (a.size_ <= kInline || std::memcmp(a.data() + kInline, b.data() + kInline, a.size_ - kInline) == 0);
  }
  // A hash of every byte of the key and its length, each bit of it mixed
  // into all of the result's (a table takes its low bits).
  std::uint64_t hash() const noexcept {
    std::uint64_t h = head() ^ (std::uint64_t{size_} << 56);
    const char* bytes = data();
    for (std::size_t at = kInline; at < size_; at += kInline) {
      // The last word overlaps the one before it rather than read past the end.
      std::uint64_t word;
      std::memcpy(&word, bytes + (at + kInline <= size_ ? at : size_ - kInline), kInline);
      h = (h ^ word) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }
  friend bool operator==(const Key& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const Key& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const Key& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const Key& a, const Key& b) noexcept { return a.view() <=> b.view(); }

 private:
  enum class Storage : std::uint8_t { Inline, Heap, Borrowed };

  // The first kInline bytes of the key as a word, zero past its end: every
  // key has that many readable bytes where it starts.
  std::uint64_t head() const noexcept {
    std::uint64_t word;
    std::memcpy(&word, data(), kInline);
    static_assert(kInline == sizeof word);
    return size_ >= kInline ? word : word & ((std::uint64_t{1} << (8 * size_)) - 1);
  }

  void assign(std::string_view text);
  void take(Key& other) noexcept;
  void release() noexcept {
    if (storage_ == Storage::Heap) delete[] data_;
  }

  union {
    char inline_[kInline] = {};
    const char* data_;
  };
  std::uint32_t size_ = 0;
  Storage storage_ = Storage::Inline;
};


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
//
// A dictionary is its entries' storage and count (16 bytes). One made by a
// document's reader lives in the document's memory with its entries right
// after it; entries that outgrow that room, and those of any other
// dictionary, live on the heap.
class Dictionary {
 public:
  using Entry = std::pair<Key, Value>;

  // The entries, in insertion order: read as a vector's are; the few writes
  // the dictionary and the readers of documents need.
  class Entries {
   public:
    using value_type = Entry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using const_reference = const Entry&;
    using iterator = Entry*;
    using const_iterator = const Entry*;

    Entries() noexcept = default;
    // Takes other's heap storage, or moves its entries one by one onto the
    // heap when they live in a document's memory; other is left empty.
    Entries(Entries&& other) noexcept;
    Entries& operator=(Entries&& other) noexcept;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries() { release(); }

    // Defined once Value is complete.
    iterator begin() noexcept;
    iterator end() noexcept;
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_ & ~kOwned; }
    Entry& operator[](std::size_t i) noexcept;
    const Entry& operator[](std::size_t i) const noexcept;
    Entry& back() noexcept { return (*this)[size_ - 1]; }
    const Entry& back() const noexcept { return (*this)[size_ - 1]; }

    void reserve(std::size_t n) {
      if (n > capacity()) reallocate(n);
    }
    template <typename... Args>
    Entry& emplace_back(Args&&... args);
    iterator erase(const_iterator at) noexcept;
    iterator erase(const_iterator first, const_iterator last) noexcept;
    void clear() noexcept;

   private:
    friend class DocumentBuilder;
    // In capacity_: the storage is the heap's, and this frees it.
    static constexpr std::uint32_t kOwned = 0x80000000u;
    static constexpr std::size_t kMaxSize = kOwned - 1;

    template <typename... Args>
    Entry& emplaceGrowing(Args&&... args);
    std::size_t grownCapacity(std::size_t atLeast) const;
    void reallocate(std::size_t n);
    // Moves the entries into fresh (room for n), frees the old storage.
    void adopt(Entry* fresh, std::size_t n) noexcept;
    void release() noexcept;

    Entry* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
  };

  Dictionary() noexcept = default;
  Dictionary(Dictionary&& other) noexcept = default;
  Dictionary& operator=(Dictionary&& other) noexcept = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets (replacing in place, keeping the key's position) or appends.
  void set(Key key, Value value);
  bool remove(std::string_view key);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  // Appends without looking for an existing key (parsers that know keys are new).
  void appendUnchecked(Key key, Value value);

  const Entries& entries() const { return entries_; }
  Entries& entries() { return entries_; }
  std::vector<std::string> keys() const;

  // An independent copy of the entries.
  Dictionary clone() const;

 private:
  friend class DocumentBuilder;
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
  Value(const std::string& s) : Value(std::string_view(s)) {}
  Value(std::string_view s) { setText(s); }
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

  // The string itself; empty for any other kind. Valid while this value
  // lives unchanged.
  std::string_view string() const {
    if (type_ != Type::String) return {};
    return {text_ == Text::Inline ? inline_ : chars_, size_};
  }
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
  Value& set(Key key, Value value);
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

  // Where the bytes of a string live: in the value itself, in memory it
  // owns, or in its document's arena (put there by the builder only).
  enum class Text : std::uint8_t { Inline, Heap, Borrowed };
  static constexpr std::size_t kInlineText = 16;

  void setText(std::string_view s);
  void reset() noexcept;
  void take(Value& other) noexcept;
  // Before any write access to this container's insides.
  void touch() noexcept;
  template <typename Node>
  void destroyNode(Node* node, ValueArena* arena) noexcept;

  Type type_ = Type::None;
  // A container whose node lives in a document's arena and that keeps that
  // arena alive: a document's root, or a node moved out of its document.
  // Nodes inside a document (set by the builder) do not.
  bool holdsArena_ = false;
  Text text_ = Text::Inline;
  std::uint32_t size_ = 0;  // of a string
  union {
    bool bool_;
    std::int64_t int_;
    double real_;
    base::Date date_;
    char inline_[kInlineText];
    const char* chars_;
    std::shared_ptr<const Bytes> data_;  // immutable, so sharing it is invisible
    Array* array_;
    // A dictionary's node, and the document's memory it lives in (none for
    // one of its own on the heap): the node has no room for it.
    struct {
      Dictionary* node;
      ValueArena* arena;
    } dict_;
  };
};

static_assert(sizeof(Value) == 24, "a value is a header and two words");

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
static_assert(sizeof(Dictionary) == 16, "a dictionary is its entries' storage and count");
inline Dictionary::Entries::iterator Dictionary::Entries::begin() noexcept { return data_; }
inline Dictionary::Entries::iterator Dictionary::Entries::end() noexcept { return data_ + size_; }
inline Dictionary::Entries::const_iterator Dictionary::Entries::begin() const noexcept { return data_; }
inline Dictionary::Entries::const_iterator Dictionary::Entries::end() const noexcept { return data_ + size_; }
inline Dictionary::Entry& Dictionary::Entries::operator[](std::size_t i) noexcept { return data_[i]; }
inline const Dictionary::Entry& Dictionary::Entries::operator[](std::size_t i) const noexcept { return data_[i]; }
inline Dictionary::Entries::iterator Dictionary::Entries::erase(const_iterator at) noexcept { return erase(at, at + 1); }
template <typename... Args>
Dictionary::Entry& Dictionary::Entries::emplace_back(Args&&... args) {
  if (size_ == capacity()) return emplaceGrowing(std::forward<Args>(args)...);
  Entry* e = new (data_ + size_) Entry(std::forward<Args>(args)...);
  ++size_;
  return *e;
}
template <typename... Args>
Dictionary::Entry& Dictionary::Entries::emplaceGrowing(Args&&... args) {
  // The new entry first: args may refer to an entry of this storage.
  const std::size_t n = grownCapacity(size_ + 1);
  Entry* fresh = static_cast<Entry*>(::operator new(n * sizeof(Entry)));
  new (fresh + size_) Entry(std::forward<Args>(args)...);
  adopt(fresh, n);
  ++size_;
  return data_[size_ - 1];
}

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

  // The bytes a padded reader lets the builder read from a text's start.
  static constexpr std::size_t kShortCopy = 16;

  // Turns slot (the root, or a value inside the document) into an empty
  // container of the document with room for n elements.
  Array& makeArray(Value& slot, std::size_t n) { return *make<Array>(slot, n, slot.array_, Value::Type::Array); }
  Dictionary& makeDictionary(Value& slot, std::size_t n) {
    if (slot.isPresent()) slot.reset();
    using Entry = Dictionary::Entry;
    static_assert(alignof(Entry) <= alignof(Dictionary) && sizeof(Dictionary) % alignof(Entry) == 0);
    if (n > Dictionary::Entries::kMaxSize) throw std::length_error("object too large for a document");
    // The node and room for its entries in one piece.
    auto* node = new (arena_->allocate(sizeof(Dictionary) + n * sizeof(Entry), alignof(Dictionary))) Dictionary();
    node->entries_.data_ = reinterpret_cast<Entry*>(node + 1);
    node->entries_.capacity_ = static_cast<std::uint32_t>(n);
    slot.dict_.node = node;
    slot.dict_.arena = arena_;
    slot.type_ = Value::Type::Dictionary;
    return *node;
  }
  // Puts a number, bool, date or null into slot, a fresh absent value of
  // the document.
  template <typename T>
  void put(Value& slot, T scalar) {
    static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, base::Date> || std::is_same_v<T, std::nullptr_t>,
                  "texts and data have their own puts");
    if (slot.isPresent()) slot.reset();
    new (&slot) Value(scalar);
  }
  // A text of the document: short ones inside the value, the others in the
  // arena. padded: at least kInlineText bytes can be read from the text's
  // start (a reader whose source is padded copies short texts in one move).
  void put(Value& slot, std::string_view text, bool padded = false) {
    if (slot.isPresent()) slot.reset();
    slot.type_ = Value::Type::String;
    slot.size_ = static_cast<std::uint32_t>(text.size());
    if (text.size() <= Value::kInlineText) {
      slot.text_ = Value::Text::Inline;
      static_assert(kShortCopy == Value::kInlineText);
      if (padded) std::memcpy(slot.inline_, text.data(), kShortCopy);
      else std::memcpy(slot.inline_, text.data(), text.size());
    } else {
      slot.text_ = Value::Text::Borrowed;
      slot.chars_ = copy(text, padded);
    }
  }
  // Data placed in the document, where it stays: its bytes live on the heap
  // and get a cleanup (see ValueArena::touch).
  void putData(Value& slot, const void* bytes, std::size_t size) {
    slot = Value::data(bytes, size);
    keepOnHeap(slot);
  }
  // Appends to a dictionary of the document an entry of key and an absent
  // value. A short key is kept in the key itself, a longer one in the arena.
  // padded: as for put.
  Dictionary::Entry& append(Dictionary::Entries& entries, std::string_view key, bool padded = false) {
    if (entries.size_ == entries.capacity()) [[unlikely]] {
      // Entries past the room made for them go to the heap: the document's
      // nodes must then be visited when it goes.
      moved();
      entries.reserve(entries.grownCapacity(entries.size_ + 1));
    }
    // Built in place: a key that borrows the document's bytes would take a
    // copy of them if it were moved.
    Dictionary::Entry* at = entries.data_ + entries.size_;
    if (key.size() <= Key::kInline && !padded) {
      new (at) Dictionary::Entry(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    } else {
      const std::string_view text = key.size() > Key::kInline ? std::string_view(copy(key, padded), key.size()) : key;
      new (at) Dictionary::Entry(std::piecewise_construct, std::forward_as_tuple(Key::Borrowed(), text),
                                 std::forward_as_tuple());
    }
    ++entries.size_;
    return *at;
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

  // The arena's copy of a text longer than a value or key holds in itself.
  const char* copy(std::string_view text, bool padded) {
    if (text.size() > UINT32_MAX) throw std::length_error("text too long for a document");
    if (padded && text.size() <= kShortCopy) {
      // Most keys: one fixed move instead of a call to copy a few bytes.
      auto* at = static_cast<char*>(arena_->allocate(kShortCopy, 1));
      std::memcpy(at, text.data(), kShortCopy);
      return at;
    }
    auto* at = static_cast<char*>(arena_->allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return at;
  }
  void keepOnHeap(Value& scalar);

  ValueArena* arena_;
};

}  // namespace base
