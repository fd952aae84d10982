// Loud failures. A broken promise inside the program (a downcast to the wrong
// class, an index past the end, a main-thread object touched from another
// thread) stops the program at once with where and why, instead of reading
// garbage or guarding with a lock what only one thread may touch.
//
//   VT_CHECK(row < rows) << "row " << row;   every build
//   VT_DCHECK(isSorted(list));               Debug builds only (costly checks)
//   VT_CHECK_MAIN_THREAD();                  objects of the main run loop
//   VT_NOTREACHED();
//
// Outside input (replies, files, URLs) is never checked this way: readers
// tolerate it. These are for the program's own mistakes.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <typeinfo>

namespace base {

// The calling thread runs the main run loop.
bool isMainThread();

namespace internal {

// Collects the message of a failed check and stops the program when it goes.
class CheckFailure {
 public:
  CheckFailure(const char* file, int line, const char* condition);
  [[noreturn]] ~CheckFailure();
  std::ostream& stream() { return os_; }

 private:
  const char* file_;
  int line_;
  const char* condition_;
  std::ostringstream os_;
};

// Makes `VT_CHECK(c) << x` an expression of type void in both branches.
struct Voidify {
  void operator&(std::ostream&) {}
};

[[noreturn]] void notReached(const char* file, int line);

}  // namespace internal

// A downcast that must hold: the object is of class T (or derived from it).
template <typename T, typename U>
T& downcast(U& object);
template <typename T, typename U>
T* downcast(U* object);

// c[index] of a vector, array or string whose bounds the caller promises.
template <typename Container>
auto& checkedAt(Container& c, std::size_t index);

}  // namespace base

#define VT_CHECK(condition)                 \
  (condition) ? static_cast<void>(0)        \
              : ::base::internal::Voidify() & \
                    ::base::internal::CheckFailure(__FILE__, __LINE__, #condition).stream()

#ifdef NDEBUG
#define VT_DCHECK(condition) \
  true ? static_cast<void>(0) : ::base::internal::Voidify() & ::base::internal::CheckFailure(__FILE__, __LINE__, #condition).stream()
#else
#define VT_DCHECK(condition) VT_CHECK(condition)
#endif

#define VT_CHECK_MAIN_THREAD() VT_CHECK(::base::isMainThread()) << "main thread only"

#define VT_NOTREACHED() ::base::internal::notReached(__FILE__, __LINE__)

namespace base {

template <typename T, typename U>
T& downcast(U& object) {
  T* p = dynamic_cast<T*>(&object);
  VT_CHECK(p != nullptr) << "a " << typeid(object).name() << " is not a " << typeid(T).name();
  return *p;
}

template <typename T, typename U>
T* downcast(U* object) {
  if (object == nullptr) return nullptr;
  return &downcast<T>(*object);
}

template <typename Container>
auto& checkedAt(Container& c, std::size_t index) {
  VT_CHECK(index < c.size()) << "index " << index << " of " << c.size();
  return c[index];
}

}  // namespace base
