/*
 * Stores, moves, reads and compares the value tree, whose nodes sit either on the heap, freed by
 * the value that points at them, or in a document's arena, which outlives them. Moves go through
 * the take() functions, which copy borrowed bytes and retain the arena where a node leaves its
 * document; destruction goes through reset() and destroyNode(). Reads that find nothing answer
 * shared empty objects instead of failing. Writes mark the arena as touched before they change a
 * container, because the nodes of an untouched document are dropped without being visited.
 * DocumentBuilder fills an arena and passes its reference to the root in finish().
 */
#include "Base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace base {

namespace {
// items(), dict() and bytes() return references to these when the value is of another kind, so a
// caller can loop over the result without checking the type first.
const Array kEmptyArray;
const Dictionary kEmptyDict;
const Bytes kEmptyBytes;
}  // namespace

// ---- Keys ---------------------------------------------------------------------------

namespace {
// Puts a text into the storage of a value or key of its own: into its inline
// bytes when it fits there, else into a copy on the heap (answers true).
bool storeOwnedText(std::string_view text, char* inlineBytes, std::size_t inlineSize, const char*& heapBytes) {
  // Keys and values keep their size in 32 bits, so a longer text would be cut by the callers'
  // casts.
  if (text.size() > UINT32_MAX) throw std::length_error("text too long");
  // The limit is the caller's: a text of 12 bytes stays inline in a value (16) but goes to the
  // heap in a key (8).
  if (text.size() <= inlineSize) {
    // An empty view may point nowhere, which memcpy must not be given.
    if (!text.empty()) std::memcpy(inlineBytes, text.data(), text.size());
    return false;
  }
  // The pointer shares a union with the inline bytes, so it is stored only after the copy is
  // complete. The copy has no terminating zero; the caller keeps the length.
  char* bytes = new char[text.size()];
  std::memcpy(bytes, text.data(), text.size());
  heapBytes = bytes;
  return true;
}
}  // namespace

// Overwrites the storage without freeing it, so the key must not own heap bytes when this is
// called.
void Key::assign(std::string_view text) {
  storage_ = storeOwnedText(text, inline_, kInline, data_) ? Storage::Heap : Storage::Inline;
  size_ = static_cast<std::uint32_t>(text.size());
}

// Expects a key that owns nothing. What is left in other depends on its storage: an inline or
// borrowed key still reads the same text, a heap key becomes empty.
void Key::take(Key& other) noexcept {
  switch (other.storage_) {
    case Storage::Inline:
      std::memcpy(inline_, other.inline_, kInline);
      size_ = other.size_;
      storage_ = Storage::Inline;
      break;
    case Storage::Heap:
      data_ = other.data_;
      size_ = other.size_;
      storage_ = Storage::Heap;
      // The heap bytes now have a new owner; without this, the destructor of other would free them
      // a second time.
      other.storage_ = Storage::Inline;
      other.size_ = 0;
      break;
    case Storage::Borrowed:
      // The bytes belong to the key's document: the moved key keeps a copy
      // of its own. A failed copy here cannot be reported.
      assign(other.view());
      break;
  }
}

Key& Key::operator=(const Key& other) {
  if (this != &other) {
    // The copy is made before anything is released, so a failed allocation leaves this key as it
    // was.
    Key copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Key& Key::operator=(Key&& other) noexcept {
  if (this != &other) {
    // release() frees the bytes but leaves the fields pointing at them, so they are reset before
    // the new content is taken.
    release();
    storage_ = Storage::Inline;
    size_ = 0;
    take(other);
  }
  return *this;
}

// ---- Array and Dictionary ------------------------------------------------------

std::size_t Dictionary::Entries::grownCapacity(std::size_t atLeast) const {
  // The top bit of capacity_ is the kOwned flag, so a count must fit in the 31 bits below it.
  if (atLeast > kMaxSize) throw std::length_error("dictionary too large");
  // Doubles, with a floor of 4 and a ceiling of kMaxSize: an empty dictionary that needs 1 gets 4,
  // a full one of 4 that needs 5 gets 8.
  return std::min<std::size_t>(std::max<std::size_t>({atLeast, 2 * capacity(), 4}), kMaxSize);
}

// Needs n to be at least size_, which stays as it is. Keys that borrowed the document's bytes take
// copies here, and containers from the document retain its arena until the new entries are
// destroyed.
void Dictionary::Entries::adopt(Entry* fresh, std::size_t n) noexcept {
  for (std::uint32_t i = 0; i < size_; ++i) {
    new (fresh + i) Entry(std::move(data_[i]));
    data_[i].~Entry();
  }
  // Room inside a document's arena carries no kOwned flag and is left for the arena to free.
  if (capacity_ & kOwned) ::operator delete(data_);
  data_ = fresh;
  capacity_ = static_cast<std::uint32_t>(n) | kOwned;
}

// Callers pass an n above the present capacity; a smaller one could leave too little room for the
// entries that adopt() moves.
void Dictionary::Entries::reallocate(std::size_t n) {
  if (n > kMaxSize) throw std::length_error("dictionary too large");
  adopt(static_cast<Entry*>(::operator new(n * sizeof(Entry))), n);
}

void Dictionary::Entries::release() noexcept {
  clear();
  if (capacity_ & kOwned) ::operator delete(data_);
  data_ = nullptr;
  capacity_ = 0;
}

// The member defaults have already made this empty, so the assignment finds nothing to release.
Dictionary::Entries::Entries(Entries&& other) noexcept { *this = std::move(other); }

Dictionary::Entries& Dictionary::Entries::operator=(Entries&& other) noexcept {
  if (this == &other) return *this;
  release();
  // Heap storage changes hands as a pointer: the entries do not move, and pointers to them stay
  // good.
  if (other.capacity_ & kOwned) {
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }
  // Entries in a document's memory stay there; these take heap copies of
  // them. A failed allocation here cannot be reported.
  if (other.size_) {
    data_ = static_cast<Entry*>(::operator new(other.size_ * sizeof(Entry)));
    capacity_ = other.size_ | kOwned;
    // release() left size_ at 0; it counts up with each entry built, so it matches the number of
    // live entries throughout.
    for (; size_ < other.size_; ++size_) new (data_ + size_) Entry(std::move(other.data_[size_]));
    // Moved-from entries still need their destructors. The room in the document stays with other.
    other.clear();
  }
  return *this;
}

// Closes the gap by moving the later entries down, so order is kept. Erasing entry 1 of 4 moves
// entries 2 and 3 to places 1 and 2, destroys the last one and leaves size_ at 3. Borrowed keys
// that move become heap copies, one reason why the arena must be touched before a removal.
Dictionary::Entries::iterator Dictionary::Entries::erase(const_iterator first, const_iterator last) noexcept {
  Entry* to = data_ + (first - data_);
  Entry* from = data_ + (last - data_);
  if (to == from) return to;
  Entry* out = std::move(from, end(), to);
  for (Entry* e = out; e != end(); ++e) e->~Entry();
  size_ = static_cast<std::uint32_t>(out - data_);
  return to;
}

// Keeps the storage and its capacity for new entries; release() is what gives them back.
void Dictionary::Entries::clear() noexcept {
  for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Entry();
  size_ = 0;
}

Array Array::clone() const {
  Array out;
  out.reserve(size());
  for (const auto& item : *this) out.push_back(item.clone());
  return out;
}

// The pointer found is good until the entries move, which an append beyond the capacity or a
// removal can cause. With duplicate keys the first entry wins.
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

// When the key exists, the stored key and its position stay and the one passed in is dropped. An
// absent value is stored like any other here; Value::set() is what turns it into a removal.
void Dictionary::set(Key key, Value value) {
  if (Value* v = find(key)) {
    *v = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

// A key that is already there gives two entries: find() then sees the first one, while keys() and
// size() count both.
void Dictionary::appendUnchecked(Key key, Value value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

// Removes the first match and stops, which is enough as long as keys are unique.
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
  for (const auto& e : entries_) out.emplace_back(e.first.view());
  return out;
}

Dictionary Dictionary::clone() const {
  Dictionary out;
  out.entries_.reserve(entries_.size());
  // Copying a key always gives it bytes of its own, even from a borrowed one, so the clone does
  // not depend on the document's memory. The source's keys are taken as they come, without a
  // lookup for each.
  for (const auto& [k, v] : entries_) out.entries_.emplace_back(k, v.clone());
  return out;
}

// ---- Ownership --------------------------------------------------------------------

template <typename Node>
void Value::destroyNode(Node* node, ValueArena* arena) noexcept {
  // No arena means the node was made with new by one of the factories or by clone().
  if (!arena) {
    delete node;
    return;
  }
  // A node inside a document is destroyed in place for the heap memory that it or its children may
  // own; its own memory stays with the arena.
  if (!holdsArena_) {
    node->~Node();
    return;
  }
  // Only the root of an untouched document holds its arena, and its nodes
  // need no visit: the cleanups free what lives outside the arena.
  if (arena->isTouched()) {
    node->~Node();
  } else {
    arena->runCleanups();
  }
  holdsArena_ = false;
  // Comes last because the node lives in the memory that this reference keeps alive.
  arena->release();
}

// Does nothing for scalars and for containers on the heap, so writers can call it without checking
// the type.
void Value::touch() noexcept {
  ValueArena* arena = type_ == Type::Array ? array_->arena() : type_ == Type::Dictionary ? dict_.arena : nullptr;
  if (arena) arena->touch();
}

// Frees nothing, so the value must not own anything yet. type_ is set after the copy: if that
// throws, the value does not claim a text it lacks.
void Value::setText(std::string_view s) {
  text_ = storeOwnedText(s, inline_, kInlineText, chars_) ? Text::Heap : Text::Inline;
  size_ = static_cast<std::uint32_t>(s.size());
  type_ = Type::String;
}

// The union has no destructor that knows its active member, so each kind is torn down by hand.
// Borrowed and inline texts need nothing. Stale text_ and size_ do no harm, since string() checks
// type_ first.
void Value::reset() noexcept {
  switch (type_) {
    case Type::String:
      if (text_ == Text::Heap) delete[] chars_;
      break;
    case Type::Data: data_.~shared_ptr(); break;
    case Type::Array: destroyNode(array_, array_->arena()); break;
    case Type::Dictionary: destroyNode(dict_.node, dict_.arena); break;
    default: break;
  }
  type_ = Type::None;
}

// Expects a value that owns nothing and leaves o absent, so o's destructor frees nothing that has
// passed over.
void Value::take(Value& o) noexcept {
  type_ = o.type_;
  switch (type_) {
    case Type::None:
    case Type::Null: break;
    case Type::Bool: bool_ = o.bool_; break;
    case Type::Integer: int_ = o.int_; break;
    case Type::Real: real_ = o.real_; break;
    case Type::Date: date_ = o.date_; break;
    case Type::String:
      if (o.text_ == Text::Borrowed) {
        // The bytes belong to the source's document: the moved text keeps a
        // copy of its own. A failed copy here cannot be reported.
        setText(o.string());
      } else {
        text_ = o.text_;
        size_ = o.size_;
        std::memcpy(inline_, o.inline_, kInlineText);  // the bytes, or the pointer to them
      }
      break;
    case Type::Data:
      // A shared_ptr in a union must be built with placement new and destroyed explicitly; plain
      // assignment would act on an object that does not exist yet.
      new (&data_) std::shared_ptr<const Bytes>(std::move(o.data_));
      o.data_.~shared_ptr();
      break;
    case Type::Array:
    case Type::Dictionary: {
      if (type_ == Type::Array) array_ = o.array_;
      else dict_ = o.dict_;
      ValueArena* arena = type_ == Type::Array ? array_->arena() : dict_.arena;
      // A node leaving its document keeps the document's memory alive.
      if (arena && !o.holdsArena_) {
        arena->retain();
        arena->touch();
      }
      // A document's root hands over the reference it held without a new retain; an inner node has
      // just gained one; a heap node has no arena and gets false.
      holdsArena_ = arena != nullptr;
      o.holdsArena_ = false;
      break;
    }
  }
  o.type_ = Type::None;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this == &o) return *this;
  if (type_ == Type::None) {  // nothing of this tree to lose
    take(o);
    return *this;
  }
  // Taken first: the source may be a node inside this tree.
  Value taken(std::move(o));
  // In v = std::move(v.child("a")) the child now sits in taken, with its arena retained if it has
  // one, so destroying the old dictionary cannot reach it.
  reset();
  take(taken);
  return *this;
}

// ---- Construction -----------------------------------------------------------

Value::Value(Bytes data) : type_(Type::Data) {
  new (&data_) std::shared_ptr<const Bytes>(std::make_shared<const Bytes>(std::move(data)));
}

Value Value::array() {
  Value v;
  // type_ follows the allocation here and in the other factories: if new throws, v is still absent
  // and its destructor does not follow an unset pointer.
  v.array_ = new Array();
  v.type_ = Type::Array;
  return v;
}

Value Value::array(std::initializer_list<ValueInit> items) {
  Array a;
  a.reserve(items.size());
  for (const auto& item : items) a.push_back(item.take());
  return array(std::move(a));
}

Value Value::array(Array items) {
  Value v;
  v.array_ = new Array(std::move(items));
  v.type_ = Type::Array;
  return v;
}

Value Value::dictionary() {
  Value v;
  v.dict_.node = new Dictionary();
  v.dict_.arena = nullptr;
  v.type_ = Type::Dictionary;
  return v;
}

Value Value::dictionary(std::initializer_list<std::pair<std::string_view, ValueInit>> items) {
  Value v = dictionary();
  // A key listed twice keeps its first position and gets the later value.
  for (const auto& [k, val] : items) v.dict_.node->set(Key(k), val.take());
  return v;
}

// bytes must point at size readable bytes; null is fine with size 0 and gives empty data.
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
  if (type_ == Type::Dictionary) {
    if (const Value* found = dict_.node->find(key)) return *found;
  }
  return absent();
}

const Value& Value::operator[](std::size_t index) const {
  if (type_ == Type::Array && index < array_->size()) return (*array_)[index];
  return absent();
}

const Value& Value::operator[](int index) const {
  if (index < 0) return absent();
  return (*this)[static_cast<std::size_t>(index)];
}

// An empty path answers this value itself. A step through a scalar, a null or an array finds
// nothing and ends the walk.
const Value& Value::at(std::initializer_list<std::string_view> path) const {
  const Value* cur = this;
  for (auto key : path) {
    cur = &(*cur)[key];
    if (cur->isAbsent()) return absent();
  }
  return *cur;
}

// A key that holds an explicit null counts as present.
bool Value::has(std::string_view key) const { return (*this)[key].isPresent(); }

namespace {
std::string formatReal(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  // Whole numbers are printed in full because to_chars picks the shortest form, which would turn
  // 100000 into "1e+05". From 1e15 on that form is used, so 1e15 gives "1e+15".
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
  switch (type_) {
    case Type::String: return std::string(string());
    case Type::Integer: return std::to_string(int_);
    case Type::Real: return formatReal(real_);
    case Type::Bool: return bool_ ? "1" : "0";
    default: return {};
  }
}

// Reads "42abc" as 42, and an empty text or a lone sign as 0.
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
    // Tests whether acc * 10 - digit would pass kMin. With acc at -922337203685477580, a digit 8
    // gives a limit equal to acc and lands exactly on kMin; a digit 9 gives a limit of
    // -922337203685477579, so the result saturates.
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
  // kMin has no positive counterpart, so "9223372036854775808" and anything larger read as the
  // maximum.
  if (acc == kMin) return std::numeric_limits<std::int64_t>::max();
  return -acc;
}

std::int64_t Value::intValue() const {
  switch (type_) {
    case Type::Integer: return int_;
    case Type::Real: {
      double d = real_;
      if (std::isnan(d)) return 0;
      // Casting a double outside the integer range is undefined. The bound lies a little below
      // 2^63 (about 9.223e18), so reals between the two saturate as well.
      if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
      if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(d);
    }
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::String: return leadingInteger(string());
    default: return 0;
  }
}

double Value::doubleValue() const {
  switch (type_) {
    case Type::Integer: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::Bool: return bool_ ? 1.0 : 0.0;
    case Type::String: {
      const std::string_view s = string();
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      std::size_t start = i;
      // from_chars does not accept a leading plus sign, so it is stepped over here.
      if (i < s.size() && s[i] == '+') start = ++i;
      double out = 0;
      auto res = std::from_chars(s.data() + start, s.data() + s.size(), out);
      // Covers texts without a number and also those out of range: "1e999" gives 0. Characters
      // after the number are ignored, so "3.5km" gives 3.5.
      if (res.ec != std::errc()) return 0;
      return out;
    }
    default: return 0;
  }
}

bool Value::boolValue() const {
  switch (type_) {
    case Type::Bool: return bool_;
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String: {
      const std::string_view s = string();
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      // After a sign and zeros the next character decides: "-007" is true by its 7, "000" runs out
      // and is false, "0.5" stops at the point and is false.
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0') ++i;
      if (i >= s.size()) return false;
      char c = s[i];
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default: return false;
  }
}

base::Date Value::date() const { return type_ == Type::Date ? date_ : base::Date(); }

// data_ is set wherever a value becomes Data, so it can be read without a null check.
const Bytes& Value::bytes() const { return type_ == Type::Data ? *data_ : kEmptyBytes; }

std::size_t Value::size() const {
  if (type_ == Type::Array) return array_->size();
  if (type_ == Type::Dictionary) return dict_.node->size();
  return 0;
}

const Array& Value::items() const { return type_ == Type::Array ? *array_ : kEmptyArray; }

const Dictionary& Value::dict() const { return type_ == Type::Dictionary ? *dict_.node : kEmptyDict; }

std::vector<std::string> Value::keys() const { return dict().keys(); }

// ---- Writing ----------------------------------------------------------------

Array& Value::mutableItems() {
  if (!isArray()) *this = array();
  touch();
  return *array_;
}

Dictionary& Value::mutableDict() {
  if (!isDictionary()) *this = dictionary();
  touch();
  return *dict_.node;
}

Value& Value::set(Key key, Value value) {
  // Setting an absent value on something that is not a dictionary changes nothing, whereas a
  // present value turns it into one.
  if (value.isAbsent()) {
    remove(key);
    return *this;
  }
  mutableDict().set(std::move(key), std::move(value));
  return *this;
}

void Value::remove(std::string_view key) {
  touch();
  if (isDictionary()) dict_.node->remove(key);
}

namespace {
// What a write to a missing child reaches: a fresh absent value, dropped.
Value& throwaway() {
  // One per thread, emptied at each miss. Two missing children reached on the same thread are the
  // same object, and what was written to the first is gone after the second.
  thread_local Value scratch;
  scratch = Value();
  return scratch;
}
}  // namespace

Value& Value::child(std::string_view key) {
  // Touched before the lookup because the caller may write through the reference at any time after
  // this returns.
  touch();
  if (isDictionary()) {
    if (Value* v = dict_.node->find(key)) return *v;
  }
  return throwaway();
}

Value& Value::child(std::size_t index) {
  touch();
  if (isArray() && index < array_->size()) return (*array_)[index];
  return throwaway();
}

Value Value::take(std::string_view key) {
  if (!isDictionary()) return Value();
  touch();
  Value* v = dict_.node->find(key);
  if (!v) return Value();
  // Moved out before the entry is removed: the removal shifts later entries down, after which v
  // would no longer point at this child.
  Value out = std::move(*v);
  dict_.node->remove(key);
  return out;
}

Value& Value::append(Value value) {
  mutableItems().push_back(std::move(value));
  return *this;
}

void Value::insert(std::size_t index, Value value) {
  Array& a = mutableItems();
  // An index past the end appends: 9 in an array of 3 inserts at 3.
  if (index > a.size()) index = a.size();
  a.insert(a.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Value::removeAt(std::size_t index) {
  touch();
  if (isArray() && index < array_->size()) array_->erase(array_->begin() + static_cast<std::ptrdiff_t>(index));
}

// The kind stays: an emptied array is still an array, and scalars are left as they are.
void Value::clear() {
  touch();
  if (isArray()) array_->clear();
  if (isDictionary()) dict_.node->clear();
}

// Containers are rebuilt on the heap and borrowed texts copied, so the result holds no reference
// to a document's arena.
Value Value::clone() const {
  Value out;
  switch (type_) {
    case Type::Array: return array(array_->clone());
    case Type::Dictionary:
      out.dict_.node = new Dictionary(dict_.node->clone());
      out.dict_.arena = nullptr;
      out.type_ = Type::Dictionary;
      return out;
    case Type::String: return Value(string());
    case Type::Data:
      // Data is immutable: the bytes are shared.
      new (&out.data_) std::shared_ptr<const Bytes>(data_);
      out.type_ = Type::Data;
      return out;
    case Type::None: return out;
    case Type::Null: return Value(nullptr);
    case Type::Bool: return Value(bool_);
    case Type::Integer: return Value(int_);
    case Type::Real: return Value(real_);
    case Type::Date: return Value(date_);
  }
  return out;
}

bool Value::operator==(const Value& o) const {
  Type a = type(), b = o.type();
  bool aNum = a == Type::Integer || a == Type::Real;
  bool bNum = b == Type::Integer || b == Type::Real;
  // Mixed numbers are compared as doubles, so 1 equals 1.0. Bools are not numbers here: true
  // differs from 1.
  if (aNum && bNum && a != b) return doubleValue() == o.doubleValue();
  if (a != b) return false;
  switch (a) {
    case Type::None:
    case Type::Null: return true;
    case Type::Bool: return bool_ == o.bool_;
    case Type::Integer: return int_ == o.int_;
    case Type::Real: return real_ == o.real_;
    case Type::String: return string() == o.string();
    case Type::Date: return date_ == o.date_;
    case Type::Data: return *data_ == *o.data_;
    case Type::Array: {
      if (this == &o) return true;
      const Array& x = *array_;
      const Array& y = *o.array_;
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) return false;
      return true;
    }
    case Type::Dictionary: {
      if (this == &o) return true;
      const Dictionary& x = *dict_.node;
      const Dictionary& y = *o.dict_.node;
      // With unique keys, equal sizes and every key of x found in y are enough; the order of the
      // entries does not count.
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

// ---- Documents ----------------------------------------------------------------

DocumentBuilder::DocumentBuilder(std::size_t sizeHint) : arena_(ValueArena::create(sizeHint)) {}

// arena_ is null once finish() has run, so this releases the memory of a document whose reading
// was given up midway.
DocumentBuilder::~DocumentBuilder() {
  if (arena_) arena_->release();
}

// An untouched document drops its nodes without destructors, so data, whose bytes are on the heap,
// registers its own reset(). The cleanup keeps the address of scalar, which therefore has to stay
// in place.
void DocumentBuilder::keepOnHeap(Value& scalar) {
  arena_->addCleanup([](void* p) { static_cast<Value*>(p)->reset(); }, &scalar);
}

Value DocumentBuilder::finish(Value& root) {
  ValueArena* arena = std::exchange(arena_, nullptr);
  arena->seal();
  // False for a document that is a single scalar, which has no node in the arena to keep alive.
  const bool inArena = (root.isArray() && root.array_->arena() == arena) ||
                       (root.isDictionary() && root.dict_.arena == arena);
  if (inArena) {
    // The builder's reference passes to the root.
    root.holdsArena_ = true;
    return std::move(root);
  }
  // Moved before the release because a long text still points into the arena, and the move is what
  // gives it a copy of its own.
  Value out = std::move(root);
  arena->release();
  return out;
}

}  // namespace base
