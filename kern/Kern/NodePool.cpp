#include <Kern/NodePool.hpp>

#include <sys/mman.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace Kern::NodePool {

namespace {

constexpr std::size_t classes = maxUnits + 1;  // indexed by units; 0 unused
constexpr std::size_t chunkBytes = std::size_t{64} * 1024;
// Free blocks the shared pool may hold before it looks for whole chunks to
// give back; that many bytes of whole chunks it keeps for reuse.
constexpr std::size_t sweepBytes = std::size_t{8} << 20;

struct Block {
  Block* next;
};

// A thread's bound on one class's list: 16 KiB of blocks, at least 32. A
// table, since every release checks it and a division there costs more than
// the rest of the release.
constexpr std::array<std::uint32_t, classes> limits = [] {
  std::array<std::uint32_t, classes> a{};
  for (std::size_t u = 1; u < classes; ++u) {
    const std::size_t n = 16384 / (u * unitBytes);
    a[u] = static_cast<std::uint32_t>(n < 32 ? 32 : n);
  }
  return a;
}();
[[nodiscard]] constexpr std::uint32_t limitFor(std::size_t units) noexcept { return limits[units]; }

enum : std::uint8_t { Fresh = 0, Live = 1, Retired = 2 };

struct Cache {
  Block* head[classes];
  std::uint32_t count[classes];
  char* bump;
  char* bumpEnd;
  // Written by its thread only, read by stats() from any thread.
  std::int64_t inUse;
  Cache* prev;
  Cache* next;
  std::uint8_t state;
  // Trees being released on this thread, and a sweep put off until the
  // outermost one is done.
  std::uint32_t dropping;
  bool sweepDue;
};

// Plain data with no initialiser to run and nothing to destroy, so reaching
// it is one segment-relative load; the guard below does the retiring.
constinit thread_local Cache cache [[gnu::tls_model("initial-exec")]]{};

struct Shared {
  std::mutex m;
  Block* head[classes]{};
  std::size_t count[classes]{};
  // Mirrors count, so that a thread finds the pool empty without locking.
  std::size_t avail[classes]{};
  // The chunk that retired threads carve from.
  char* bump = nullptr;
  char* bumpEnd = nullptr;
  std::size_t held = 0;
  std::int64_t retiredInUse = 0;
  Cache* caches = nullptr;
  // Bytes in the free lists, and the mark past which the next sweep runs.
  std::size_t freeBytes = 0;
  std::size_t sweepAt = sweepBytes;
  std::uint64_t epoch = 0;
};
constinit Shared shared;

// A child forked while another thread holds the lock would wait for it for
// good: the lock is taken around fork, and released on both sides.
void lockForFork() noexcept { shared.m.lock(); }
void unlockAfterFork() noexcept { shared.m.unlock(); }
[[maybe_unused]] const int forkGuard = pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);

void addInUse(Cache& c, std::int64_t d) noexcept { __atomic_store_n(&c.inUse, c.inUse + d, __ATOMIC_RELAXED); }

void push(Block*& head, void* p) noexcept { head = ::new (p) Block{head}; }

// A fresh chunk (the lock held when the chunk is the shared one's), aligned
// to its size so that a block's chunk is its address rounded down. Chunks
// are mapped directly, so one given back returns to the system at once.
char* newChunk();

// The head of each chunk: what the last sweep counted of it.
struct ChunkHead {
  std::uint64_t epoch;
  std::uint32_t freeBytes;
  std::uint32_t whole;  // 1: all free and going back
  ChunkHead* nextWhole;
};
constexpr std::size_t headBytes = (sizeof(ChunkHead) + unitBytes - 1) / unitBytes * unitBytes;
// The bytes of a chunk that blocks are carved from.
constexpr std::size_t usableBytes = chunkBytes - headBytes;

[[nodiscard]] ChunkHead* headOf(const void* b) noexcept {
  return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(b) & ~(chunkBytes - 1));
}

char* newChunk() {
  void* p = ::mmap(nullptr, 2 * chunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  char* raw = static_cast<char*>(p);
  char* chunk = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + chunkBytes - 1) & ~(chunkBytes - 1));
  if (chunk != raw) ::munmap(raw, static_cast<std::size_t>(chunk - raw));
  if (chunk + chunkBytes != raw + 2 * chunkBytes)
    ::munmap(chunk + chunkBytes, static_cast<std::size_t>(raw + 2 * chunkBytes - (chunk + chunkBytes)));
  ::new (chunk) ChunkHead{0, 0, 0, nullptr};
  __atomic_fetch_add(&shared.held, chunkBytes, __ATOMIC_RELAXED);
  return chunk + headBytes;
}

// With the lock held: every chunk whose blocks are all in the shared free
// lists goes back to the system. A chunk with a block in use, in a thread's
// list, or still being carved is kept, and so are the first sweepBytes of
// whole ones. The tally lives in the chunks' heads, so a sweep allocates
// nothing and costs a pass over the free blocks. Runs, while at least half
// of what the pool holds is free, when the free bytes reach twice what the
// previous sweep left (and sweepBytes more at least),
// so its cost is spread over the releases that fed it; after a large tree
// is dropped (endDrop); and as a thread ends.
void sweep() noexcept {
  const std::uint64_t epoch = ++shared.epoch;
  ChunkHead* whole = nullptr;
  std::size_t kept = 0, given = 0;
  for (std::size_t u = 1; u < classes; ++u)
    for (Block* b = shared.head[u]; b; b = b->next) {
      ChunkHead* h = headOf(b);
      if (h->epoch != epoch) *h = ChunkHead{epoch, 0, 0, nullptr};
      h->freeBytes += static_cast<std::uint32_t>(u * unitBytes);
      if (h->freeBytes != usableBytes) continue;
      if (kept < sweepBytes) {
        kept += chunkBytes;
        continue;
      }
      h->whole = 1;
      h->nextWhole = whole;
      whole = h;
      ++given;
    }
  if (whole) {
    for (std::size_t u = 1; u < classes; ++u) {
      Block** link = &shared.head[u];
      while (Block* b = *link) {
        const ChunkHead* h = headOf(b);
        if (h->epoch == epoch && h->whole) {
          *link = b->next;
          --shared.count[u];
          shared.freeBytes -= u * unitBytes;
        } else {
          link = &b->next;
        }
      }
      __atomic_store_n(&shared.avail[u], shared.count[u], __ATOMIC_RELAXED);
    }
    while (whole) {
      ChunkHead* next = whole->nextWhole;
      ::munmap(static_cast<void*>(whole), chunkBytes);
      whole = next;
    }
    __atomic_fetch_sub(&shared.held, given * chunkBytes, __ATOMIC_RELAXED);
  }
  shared.sweepAt = std::max(2 * shared.freeBytes, shared.freeBytes + sweepBytes);
}

void keepAll(Cache& c) noexcept;

// With the lock held: blocks of that many bytes joined the shared lists, or
// left them. The thread that fed them (if it is still running) first hands
// over its own lists too, lest their blocks keep every chunk they sit in.
// A sweep is worth its pass over the free blocks only when at least half of
// what the pool holds is free.
[[nodiscard]] bool mostlyIdle() noexcept {
  return 2 * shared.freeBytes >= __atomic_load_n(&shared.held, __ATOMIC_RELAXED);
}

void gained(std::size_t bytes, Cache* from = nullptr) noexcept {
  shared.freeBytes += bytes;
  if (shared.freeBytes < shared.sweepAt || !mostlyIdle()) return;
  if (from) {
    // Mid-release the chunks are not whole yet: sweep once it is over.
    if (from->dropping) {
      from->sweepDue = true;
      return;
    }
    keepAll(*from);
  }
  sweep();
}
void lost(std::size_t bytes) noexcept { shared.freeBytes -= bytes; }

// The rest of a chunk is not lost: it becomes blocks of the largest sizes
// that fit.
template <class Count>
void keepTail(Block** heads, Count* counts, char* bump, char* end) noexcept {
  for (;;) {
    std::size_t units = static_cast<std::size_t>(end - bump) / unitBytes;
    if (units == 0) return;
    if (units > maxUnits) units = maxUnits;
    push(heads[units], bump);
    ++counts[units];
    bump += units * unitBytes;
  }
}

void publishCounts() noexcept {
  for (std::size_t u = 1; u < classes; ++u) __atomic_store_n(&shared.avail[u], shared.count[u], __ATOMIC_RELAXED);
}

void retire() noexcept;

struct Guard {
  ~Guard() { retire(); }
};

// A thread that first takes or frees a node in a pthread key's destructor
// enrols after the C library has run the thread-local destructors, so its
// guard is never run: left linked, its cache would outlive the thread's
// memory. A key of the pool's own, set at every enrolment, retires such a
// cache in the next round of key destructors (the C library runs another
// round while a destructor sets a key); from then on the thread is served
// as a retired one, through the shared pool.
// (Made on first use, so that a node built during static initialisation
// finds it; without a key to spare there is only the guard.)
void retireAtKeyExit(void*) noexcept;
struct ExitKey {
  pthread_key_t key;
  bool made;
};
const ExitKey& exitKey() noexcept {
  static const ExitKey k = [] {
    ExitKey e{};
    e.made = pthread_key_create(&e.key, retireAtKeyExit) == 0;
    return e;
  }();
  return k;
}

void enrol(Cache& c) noexcept {
  static thread_local Guard guard;
  (void)&guard;
  if (const ExitKey& k = exitKey(); k.made) (void)pthread_setspecific(k.key, &c);
  std::lock_guard lock(shared.m);
  c.next = shared.caches;
  c.prev = nullptr;
  if (shared.caches) shared.caches->prev = &c;
  shared.caches = &c;
  c.state = Live;
}

// The thread ends: its lists, its chunk's tail and its count go to the
// shared pool; later calls on this thread (from other thread-local
// destructors) use the shared pool directly.
// With the lock held: a thread's lists join the shared pool's.
void keepAll(Cache& c) noexcept {
  std::size_t bytes = 0;
  for (std::size_t u = 1; u < classes; ++u) {
    while (Block* b = c.head[u]) {
      c.head[u] = b->next;
      push(shared.head[u], b);
      ++shared.count[u];
      bytes += u * unitBytes;
    }
    c.count[u] = 0;
    __atomic_store_n(&shared.avail[u], shared.count[u], __ATOMIC_RELAXED);
  }
  shared.freeBytes += bytes;
}

void retire() noexcept {
  Cache& c = cache;
  std::lock_guard lock(shared.m);
  keepAll(c);
  std::size_t bytes = 0;
  if (c.bump) {
    keepTail(shared.head, shared.count, c.bump, c.bumpEnd);
    bytes += static_cast<std::size_t>(c.bumpEnd - c.bump);
    publishCounts();
  }
  c.bump = c.bumpEnd = nullptr;
  // The lists just handed over may be what kept a chunk.
  shared.freeBytes += bytes;
  if (shared.freeBytes >= sweepBytes) sweep();
  if (c.prev)
    c.prev->next = c.next;
  else
    shared.caches = c.next;
  if (c.next) c.next->prev = c.prev;
  shared.retiredInUse += c.inUse;
  __atomic_store_n(&c.inUse, std::int64_t{0}, __ATOMIC_RELAXED);
  c.state = Retired;
}

void retireAtKeyExit(void*) noexcept {
  if (cache.state == Live) retire();
}

void* allocateRetired(std::size_t units) {
  const std::size_t bytes = units * unitBytes;
  std::lock_guard lock(shared.m);
  shared.retiredInUse += static_cast<std::int64_t>(bytes);
  if (Block* b = shared.head[units]) {
    shared.head[units] = b->next;
    --shared.count[units];
    __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
    lost(bytes);
    return b;
  }
  if (!shared.bump || static_cast<std::size_t>(shared.bumpEnd - shared.bump) < bytes) {
    char* chunk;
    try {
      chunk = newChunk();
    } catch (...) {
      shared.retiredInUse -= static_cast<std::int64_t>(bytes);
      throw;
    }
    if (shared.bump) {
      keepTail(shared.head, shared.count, shared.bump, shared.bumpEnd);
      publishCounts();
      gained(static_cast<std::size_t>(shared.bumpEnd - shared.bump));
    }
    shared.bump = chunk;
    shared.bumpEnd = chunk + usableBytes;
  }
  void* p = shared.bump;
  shared.bump += bytes;
  return p;
}

// The thread's list of this class is empty: take a batch from the shared
// pool, or carve from the thread's chunk.
[[gnu::noinline]] void* refill(Cache& c, std::size_t units) {
  if (c.state != Live) {
    if (c.state == Retired) return allocateRetired(units);
    enrol(c);
  }
  const std::size_t bytes = units * unitBytes;
  if (__atomic_load_n(&shared.avail[units], __ATOMIC_RELAXED) > 0) {
    std::lock_guard lock(shared.m);
    std::uint32_t n = 0;
    const std::uint32_t want = limitFor(units) / 2;
    while (n < want && shared.head[units]) {
      Block* b = shared.head[units];
      shared.head[units] = b->next;
      push(c.head[units], b);
      ++n;
    }
    shared.count[units] -= n;
    __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
    lost(n * bytes);
    c.count[units] += n;
    if (Block* b = c.head[units]) {
      c.head[units] = b->next;
      --c.count[units];
      addInUse(c, static_cast<std::int64_t>(bytes));
      return b;
    }
  }
  if (!c.bump || static_cast<std::size_t>(c.bumpEnd - c.bump) < bytes) {
    char* chunk = newChunk();
    if (c.bump) keepTail(c.head, c.count, c.bump, c.bumpEnd);
    c.bump = chunk;
    c.bumpEnd = chunk + usableBytes;
  }
  void* p = c.bump;
  c.bump += bytes;
  addInUse(c, static_cast<std::int64_t>(bytes));
  return p;
}

// Half of an overfull list goes to the shared pool.
[[gnu::noinline]] void spill(Cache& c, std::size_t units) noexcept {
  const std::uint32_t n = c.count[units] / 2;
  std::lock_guard lock(shared.m);
  for (std::uint32_t i = 0; i < n; ++i) {
    Block* b = c.head[units];
    c.head[units] = b->next;
    push(shared.head[units], b);
  }
  c.count[units] -= n;
  shared.count[units] += n;
  __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
  gained(n * units * unitBytes, &c);
}

[[gnu::noinline]] void releaseSlow(Cache& c, void* p, std::size_t units) noexcept {
  if (c.state == Retired) {
    std::lock_guard lock(shared.m);
    push(shared.head[units], p);
    ++shared.count[units];
    __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
    shared.retiredInUse -= static_cast<std::int64_t>(units * unitBytes);
    gained(units * unitBytes);
    return;
  }
  enrol(c);
  release(p, units);
}

}  // namespace

void* allocate(std::size_t units) {
  Cache& c = cache;
  if (Block* b = c.head[units]) [[likely]] {
    c.head[units] = b->next;
    --c.count[units];
    addInUse(c, static_cast<std::int64_t>(units * unitBytes));
    return b;
  }
  return refill(c, units);
}

void release(void* p, std::size_t units) noexcept {
  Cache& c = cache;
  if (c.state != Live) [[unlikely]] {
    releaseSlow(c, p, units);
    return;
  }
  push(c.head[units], p);
  addInUse(c, -static_cast<std::int64_t>(units * unitBytes));
  if (++c.count[units] > limitFor(units)) [[unlikely]]
    spill(c, units);
}

void beginDrop() noexcept { ++cache.dropping; }

void endDrop(std::size_t bytes) noexcept {
  Cache& c = cache;
  if (--c.dropping != 0 || (bytes < settleBytes && !c.sweepDue)) return;
  c.sweepDue = false;
  std::lock_guard lock(shared.m);
  if (c.state == Live) keepAll(c);
  if (shared.freeBytes >= shared.sweepAt && mostlyIdle()) sweep();
}

Stats stats() noexcept {
  std::lock_guard lock(shared.m);
  std::int64_t inUse = shared.retiredInUse;
  for (const Cache* c = shared.caches; c; c = c->next) inUse += __atomic_load_n(&c->inUse, __ATOMIC_RELAXED);
  return Stats{__atomic_load_n(&shared.held, __ATOMIC_RELAXED), static_cast<std::size_t>(inUse < 0 ? 0 : inUse)};
}

}  // namespace Kern::NodePool
