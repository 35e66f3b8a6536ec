#include <Data/HashMap/Internal/Pool.hpp>

#include <cstdlib>
#include <mutex>
#include <new>

namespace Data::HashMap::Internal::Pool {

namespace {

constexpr std::size_t classes = maxUnits + 1;  // indexed by units; 0 unused
constexpr std::size_t chunkBytes = std::size_t{64} * 1024;

struct Block {
  Block* next;
};

// A thread's bound on one class's list: 16 KiB of blocks, at least 32.
[[nodiscard]] constexpr std::uint32_t limitFor(std::size_t units) noexcept {
  const std::size_t n = 16384 / (units * unitBytes);
  return static_cast<std::uint32_t>(n < 32 ? 32 : n);
}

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
};
constinit Shared shared;

void addInUse(Cache& c, std::int64_t d) noexcept { __atomic_store_n(&c.inUse, c.inUse + d, __ATOMIC_RELAXED); }

void push(Block*& head, void* p) noexcept { head = ::new (p) Block{head}; }

// A fresh chunk (the lock held when the chunk is the shared one's).
char* newChunk() {
  void* p = std::malloc(chunkBytes);
  if (!p) throw std::bad_alloc();
  __atomic_fetch_add(&shared.held, chunkBytes, __ATOMIC_RELAXED);
  return static_cast<char*>(p);
}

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

void enrol(Cache& c) noexcept {
  static thread_local Guard guard;
  (void)&guard;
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
void retire() noexcept {
  Cache& c = cache;
  std::lock_guard lock(shared.m);
  for (std::size_t u = 1; u < classes; ++u) {
    while (Block* b = c.head[u]) {
      c.head[u] = b->next;
      push(shared.head[u], b);
      ++shared.count[u];
    }
    c.count[u] = 0;
    __atomic_store_n(&shared.avail[u], shared.count[u], __ATOMIC_RELAXED);
  }
  if (c.bump) {
    keepTail(shared.head, shared.count, c.bump, c.bumpEnd);
    publishCounts();
  }
  c.bump = c.bumpEnd = nullptr;
  if (c.prev)
    c.prev->next = c.next;
  else
    shared.caches = c.next;
  if (c.next) c.next->prev = c.prev;
  shared.retiredInUse += c.inUse;
  __atomic_store_n(&c.inUse, std::int64_t{0}, __ATOMIC_RELAXED);
  c.state = Retired;
}

void* allocateRetired(std::size_t units) {
  const std::size_t bytes = units * unitBytes;
  std::lock_guard lock(shared.m);
  shared.retiredInUse += static_cast<std::int64_t>(bytes);
  if (Block* b = shared.head[units]) {
    shared.head[units] = b->next;
    --shared.count[units];
    __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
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
    }
    shared.bump = chunk;
    shared.bumpEnd = chunk + chunkBytes;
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
    c.bumpEnd = chunk + chunkBytes;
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
}

[[gnu::noinline]] void releaseSlow(Cache& c, void* p, std::size_t units) noexcept {
  if (c.state == Retired) {
    std::lock_guard lock(shared.m);
    push(shared.head[units], p);
    ++shared.count[units];
    __atomic_store_n(&shared.avail[units], shared.count[units], __ATOMIC_RELAXED);
    shared.retiredInUse -= static_cast<std::int64_t>(units * unitBytes);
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

Stats stats() noexcept {
  std::lock_guard lock(shared.m);
  std::int64_t inUse = shared.retiredInUse;
  for (const Cache* c = shared.caches; c; c = c->next) inUse += __atomic_load_n(&c->inUse, __ATOMIC_RELAXED);
  return Stats{__atomic_load_n(&shared.held, __ATOMIC_RELAXED), static_cast<std::size_t>(inUse < 0 ? 0 : inUse)};
}

}  // namespace Data::HashMap::Internal::Pool
