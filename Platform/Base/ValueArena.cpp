#include "Base/ValueArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace base {

struct ValueArena::Block {
  Block* next;
  std::size_t size;
};

namespace {

// Blocks grow from a size fitted to the text up to a cap that stays below
// the size at which the C library maps fresh pages for every block.
constexpr std::size_t kMinBlock = 1024;
constexpr std::size_t kMaxBlock = 64 * 1024;

// Full-size blocks of finished documents are kept for the next ones: the
// memory stays mapped and warm instead of going back to the system and
// faulting in again at the next reply. Arenas end on any thread.
class BlockCache {
 public:
  static constexpr std::size_t kMaxKept = 64;  // 4 MB

  void* take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.empty()) return nullptr;
    void* b = kept_.back();
    kept_.pop_back();
    return b;
  }
  // Answers false when full: the caller frees the block.
  bool give(void* b) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() >= kMaxKept) return false;
    kept_.push_back(b);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<void*> kept_;
};

BlockCache& blockCache() {
  static auto* cache = new BlockCache();  // never destroyed: arenas may end during exit
  return *cache;
}

}  // namespace

ValueArena* ValueArena::create(std::size_t sizeHint) {
  // A tree takes a few times the bytes of its text.
  std::size_t first = std::clamp(sizeHint * 2, kMinBlock, kMaxBlock);
  return new ValueArena(first);
}

ValueArena::~ValueArena() {
  for (Block* b = blocks_; b;) {
    Block* next = b->next;
    if (b->size != kMaxBlock || !blockCache().give(b)) std::free(b);
    b = next;
  }
}

void ValueArena::addCleanup(void (*fn)(void*), void* object) {
  auto* c = static_cast<Cleanup*>(allocate(sizeof(Cleanup), alignof(Cleanup)));
  *c = Cleanup{cleanups_, fn, object};
  cleanups_ = c;
}

void ValueArena::runCleanups() noexcept {
  for (Cleanup* c = std::exchange(cleanups_, nullptr); c; c = c->next) c->fn(c->object);
}

void ValueArena::release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void ValueArena::addBlock(std::size_t atLeast) {
  std::size_t size = std::max(nextBlock_, atLeast + sizeof(Block) + alignof(std::max_align_t));
  nextBlock_ = std::min(nextBlock_ * 2, kMaxBlock);
  void* memory = size == kMaxBlock ? blockCache().take() : nullptr;
  if (!memory) memory = std::malloc(size);
  if (!memory) throw std::bad_alloc();
  auto* b = static_cast<Block*>(memory);
  b->next = blocks_;
  b->size = size;
  blocks_ = b;
  cur_ = reinterpret_cast<char*>(b) + sizeof(Block);
  end_ = reinterpret_cast<char*>(b) + size;
}

void* ValueArena::allocateLocked(std::size_t bytes, std::size_t align) {
  auto fits = [&] {
    std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~std::uintptr_t(align - 1);
    return cur_ && p + bytes <= reinterpret_cast<std::uintptr_t>(end_);
  };
  if (!fits()) addBlock(bytes + align);
  std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~std::uintptr_t(align - 1);
  cur_ = reinterpret_cast<char*>(p + bytes);
  return reinterpret_cast<void*>(p);
}

void* ValueArena::allocateSlow(std::size_t bytes, std::size_t align) {
  if (sealed_) {
    std::lock_guard<std::mutex> lock(mutex_);
    return allocateLocked(bytes, align);
  }
  return allocateLocked(bytes, align);
}

}  // namespace base
