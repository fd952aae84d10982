// The memory of one document read from JSON or an archive: every container
// of the document lives in one arena, so that reading a reply costs a few
// large allocations instead of two per dictionary and array.
//
// Users of base::Value never see an arena: a document's root keeps its arena
// alive, and so does any container moved out of the document (it takes a
// reference), so a node never outlives its memory. Only the readers build
// documents, through DocumentBuilder (Value.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>

namespace base {

class ValueArena {
 public:
  // A new arena holding one reference (the builder's). sizeHint: the size of
  // the text being read, from which the first block is sized.
  static ValueArena* create(std::size_t sizeHint);

  void retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Frees the arena's blocks with the last reference. The nodes in it must
  // have been destroyed by then (their holders destroy them).
  void release() noexcept;

  void* allocate(std::size_t bytes, std::size_t align) {
    if (!sealed_) {
      std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~std::uintptr_t(align - 1);
      if (p + bytes <= reinterpret_cast<std::uintptr_t>(end_)) {
        cur_ = reinterpret_cast<char*>(p + bytes);
        return reinterpret_cast<void*>(p);
      }
    }
    return allocateSlow(bytes, align);
  }

  // The document is built: from here on it may be handed to other threads,
  // so the rare growth of one of its containers takes a lock.
  void seal() noexcept { sealed_ = true; }

  // An untouched document is as its reader built it: nothing moved, nothing
  // written, no node moved out. Its root then drops the whole arena without
  // visiting the nodes, running only the cleanups the reader registered for
  // the few parts that live on the heap (long texts, data). Any write access
  // to a node touches the document; from then on the nodes are visited, and
  // the cleanups (whose objects may have moved) are dropped.
  void touch() noexcept { touched_.store(true, std::memory_order_relaxed); }
  bool isTouched() const noexcept { return touched_.load(std::memory_order_relaxed); }
  void addCleanup(void (*fn)(void*), void* object);
  // Runs the cleanups of an untouched document, once.
  void runCleanups() noexcept;

  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;

 private:
  struct Block;
  struct Cleanup {
    Cleanup* next;
    void (*fn)(void*);
    void* object;
  };
  explicit ValueArena(std::size_t firstBlock) : nextBlock_(firstBlock) {}
  ~ValueArena();
  void* allocateSlow(std::size_t bytes, std::size_t align);
  void* allocateLocked(std::size_t bytes, std::size_t align);
  void addBlock(std::size_t atLeast);

  std::atomic<std::size_t> refs_{1};
  char* cur_ = nullptr;
  char* end_ = nullptr;
  Block* blocks_ = nullptr;
  Cleanup* cleanups_ = nullptr;
  std::size_t nextBlock_;
  bool sealed_ = false;
  std::atomic<bool> touched_{false};
  std::mutex mutex_;
};

// The allocator of a container's storage: the document's arena for a node of
// a document, the heap otherwise (no arena). Storage in an arena is never
// freed one piece at a time; the arena goes as a whole.
//
// A container keeps its allocator for life; moving between containers of
// different allocators moves element by element (the propagate traits are
// false), so a heap container never takes over storage that lives in an arena.
template <typename T>
class ArenaAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::false_type;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_swap = std::false_type;
  using is_always_equal = std::false_type;

  ArenaAllocator() noexcept = default;
  explicit ArenaAllocator(ValueArena* arena) noexcept : arena_(arena) {}
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena_(other.arena()) {}

  T* allocate(std::size_t n) {
    if (arena_) return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (!arena_) std::allocator<T>().deallocate(p, n);
  }
  // A copy of a container is a heap container.
  ArenaAllocator select_on_container_copy_construction() const noexcept { return ArenaAllocator(); }

  ValueArena* arena() const noexcept { return arena_; }
  template <typename U>
  bool operator==(const ArenaAllocator<U>& other) const noexcept {
    return arena_ == other.arena();
  }

 private:
  ValueArena* arena_ = nullptr;
};

}  // namespace base
