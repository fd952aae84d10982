// SQLite's memory in the fuzz targets, handed out from pools of recycled
// blocks rather than through AddressSanitizer's allocator one by one.
//
// The system's SQLite is built without its own small-block allocator, so
// every parse node, row value and cursor is a malloc and a free: a run of
// the station database or object store target made thousands, and a third
// of the run went to the sanitizer's allocator (a stack unwound and stored
// for each, the quarantine, fresh redzones). SQLite itself is not
// instrumented, so what the sanitizer can see of its memory is only what our
// code does with it; the pools keep that:
// - a block's bytes past the size asked for, and its header before it, stay
//   poisoned, so reading past a value SQLite handed out (or before it) is
//   reported, as with the sanitizer's own redzones;
// - a freed block stays poisoned until 64 more frees of its size (fewer for
//   large ones), so a value used after its statement moved on is reported
//   (as a use of poisoned memory, without the stack that freed it);
// - freeing a block twice while it waits, or one the pools never gave, is
//   reported at once.
// What the reports lose is the stacks that allocated and freed SQLite's
// blocks: a leak of one shows the stack that first allocated its memory
// (VT_FUZZ_PLAIN_SQLITE_HEAP, below, gives them back for a rerun).
//
// This file is built without the sanitizers' instrumentation or coverage:
// the pools read the poisoned headers themselves, and their branches are no
// feature of the code under test. (So the poisoning is called by name: the
// header's macros are empty in a file built so.)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct alignas(16) Header {
  std::uint64_t size;  // as asked for
  std::uint32_t magic;
  std::uint32_t state;
};
static_assert(sizeof(Header) % 16 == 0);

constexpr std::uint32_t kMagic = 0x51484550;
constexpr std::uint32_t kLive = 1;
constexpr std::uint32_t kFreed = 2;
constexpr std::size_t kGrain = 16;
// Blocks up to this size are pooled; larger ones (a page cache's first bulk,
// a long text) go to the sanitizer's allocator as they are.
constexpr std::size_t kPooled = 16384;
constexpr std::size_t kPools = kPooled / kGrain + 1;
// How many freed blocks of a size wait before the oldest is given out
// again: 64 of the small ones, fewer of the large (16 pages of 4 KB), so that
// the blocks waiting in all the pools stay within tens of megabytes however
// many sizes a long run meets.
constexpr std::size_t kWaiting = 64;
constexpr std::size_t kWaitingBytes = 65536;
std::size_t waitingIn(std::size_t pool) {
  return std::clamp<std::size_t>(kWaitingBytes / (pool * kGrain), 4, kWaiting);
}

// The freed blocks of one size, oldest first, in a ring that grows as a
// burst of frees needs. Kept apart from the blocks: taking the oldest reads
// no block that has gone cold, and the leak search (which passes over
// poisoned memory) finds them here.
struct Pool {
  Header** ring = nullptr;
  std::size_t room = 0;
  std::size_t oldest = 0;
  std::size_t waiting = 0;

  Header* take() {
    Header* h = ring[oldest];
    oldest = (oldest + 1) % room;
    --waiting;
    return h;
  }
  bool put(Header* h) {
    if (waiting == room) {
      const std::size_t grown = room ? 2 * room : 2 * kWaiting;
      auto** bigger = static_cast<Header**>(std::malloc(grown * sizeof(Header*)));
      if (!bigger) return false;
      for (std::size_t i = 0; i < waiting; ++i) bigger[i] = ring[(oldest + i) % room];
      std::free(ring);
      ring = bigger;
      room = grown;
      oldest = 0;
    }
    ring[(oldest + waiting) % room] = h;
    ++waiting;
    return true;
  }
};
Pool pools[kPools];
// SQLite allocates without a lock of its own once its memory statistics are
// off; the few threads that use it here seldom meet.
std::atomic_flag busy = ATOMIC_FLAG_INIT;

struct Locked {
  Locked() {
    while (busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Locked() { busy.clear(std::memory_order_release); }
};

std::size_t poolOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
char* userOf(Header* h) { return reinterpret_cast<char*>(h + 1); }
Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }

[[noreturn]] void misuse(const char* what, void* p) {
  std::fprintf(stderr, "SQLite heap: %s a block not in use (freed already, or never handed out): %p\n", what, p);
  __sanitizer_print_stack_trace();
  std::abort();
}

void* allocate(int asked) {
  const std::size_t size = asked > 0 ? static_cast<std::size_t>(asked) : 1;
  const std::size_t pool = poolOf(size);
  Header* h = nullptr;
  if (pool < kPools) {
    Locked locked;
    Pool& p = pools[pool];
    if (p.waiting > waitingIn(pool)) h = p.take();
  }
  if (!h) {
    const std::size_t room = pool < kPools ? pool * kGrain : size;
    h = static_cast<Header*>(std::malloc(sizeof(Header) + room));
    if (!h) return nullptr;
    // The header for good, and the room until it is asked for.
    __asan_poison_memory_region(h, sizeof(Header) + room);
  }
  h->size = size;
  h->magic = kMagic;
  h->state = kLive;
  __asan_unpoison_memory_region(userOf(h), size);
  return userOf(h);
}

// The header of a block SQLite holds; misuse when it is none.
Header* liveHeader(void* p, const char* what) {
  Header* h = headerOf(p);
  if (h->magic != kMagic || h->state != kLive) misuse(what, p);
  return h;
}

void release(void* p) {
  if (!p) return;
  Header* h = liveHeader(p, "freeing");
  h->state = kFreed;
  const std::size_t pool = poolOf(h->size);
  if (pool >= kPools) {
    std::free(h);
    return;
  }
  __asan_poison_memory_region(userOf(h), pool * kGrain);
  bool kept;
  {
    Locked locked;
    kept = pools[pool].put(h);
  }
  if (!kept) std::free(h);
}

int sizeOf(void* p) {
  if (!p) return 0;
  return static_cast<int>(liveHeader(p, "asking the size of")->size);
}

void* resize(void* p, int asked) {
  if (!p) return allocate(asked);
  Header* h = liveHeader(p, "resizing");
  const std::size_t old = h->size;
  const std::size_t size = asked > 0 ? static_cast<std::size_t>(asked) : 1;
  if (poolOf(size) == poolOf(old) && poolOf(size) < kPools) {
    // Same pool: the block stays, and what is poisoned follows the new size.
    h->size = size;
    __asan_poison_memory_region(p, poolOf(size) * kGrain);
    __asan_unpoison_memory_region(p, size);
    return p;
  }
  void* q = allocate(asked);
  if (!q) return nullptr;
  std::memcpy(q, p, std::min(old, size));
  release(p);
  return q;
}

int roundUp(int n) { return n; }
int start(void*) { return SQLITE_OK; }
void stop(void*) {}

// Before anything opens a database: SQLite takes its allocator only before
// it starts. VT_FUZZ_PLAIN_SQLITE_HEAP=1 leaves SQLite on the sanitizer's
// allocator, for a finding's full report (the stacks that allocated and
// freed the block).
const bool pooled = [] {
  if (const char* plain = std::getenv("VT_FUZZ_PLAIN_SQLITE_HEAP"); plain && *plain && *plain != '0') return false;
  static const sqlite3_mem_methods methods{allocate, release, resize, sizeOf, roundUp, start, stop, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

}  // namespace
