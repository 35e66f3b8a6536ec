#include <Kern/NodePool.hpp>

#include <sys/mman.h>

#include <pthread.h>

#include <Kern/ForkSafe.hpp>

#include <algorithm>
#include <cerrno>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <new>

namespace Kern::NodePool {

namespace {

constexpr std::size_t classes = maxUnits + 1;  // indexed by units; 0 unused
constexpr std::size_t chunkBytes = std::size_t{64} * 1024;
// The bytes of whole free chunks the shared pool keeps for reuse.
constexpr std::size_t sweepBytes = std::size_t{8} << 20;
constexpr std::size_t reserveChunks = sweepBytes / chunkBytes;
// A sweep walks at most about this many free blocks for each it gives back.
constexpr std::size_t walkPerGiven = 8;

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

// A thread's lists. They live in the pool's own memory, not the thread's, so
// that what the shared list links never goes away with a thread: a thread
// may end unseen (its first node came in the C library's last round of key
// destructors, after the pool's key), and its memory then goes to the next
// thread or back to the program. Its owner holds `owner`, a robust lock,
// while the cache is linked; the system marks the lock when a thread ends
// holding it, which is how such a cache is found and its blocks taken back.
struct alignas(64) Cache {
  Block* head[classes];
  std::uint32_t count[classes];
  char* bump;
  char* bumpEnd;
  // Written by its thread only, read by stats() from any thread.
  std::int64_t inUse;
  Cache* prev;
  Cache* next;
  // On a line of its own: others try it while the owner allocates.
  alignas(64) pthread_mutex_t owner;
};

// What a thread not enrolled points at: empty lists, never written, so the
// fast paths need no test of their own.
Cache idle{};

struct Local {
  Cache* cache;
  std::uint8_t state;
  // Trees being released on this thread, and a sweep put off until the
  // outermost one is done.
  std::uint32_t dropping;
  bool sweepDue;
};

// Plain data with no initialiser to run and nothing to destroy, so reaching
// it is one segment-relative load; the pool's key does the retiring.
constinit thread_local Local local [[gnu::tls_model("initial-exec")]]{&idle, Fresh, 0, false};

struct Shared {
  std::mutex m;
  Block* head[classes]{};
  std::size_t count[classes]{};
  // Mirrors count (and whether an orphan below holds a list of the class),
  // so that a thread finds the pool empty without locking.
  std::size_t avail[classes]{};
  // The chunk that retired threads carve from.
  char* bump = nullptr;
  char* bumpEnd = nullptr;
  std::size_t held = 0;
  std::int64_t retiredInUse = 0;
  Cache* caches = nullptr;
  // Caches unlinked and free for the next thread, how many are linked, and
  // the enrolments since the last look for ones whose threads ended unseen.
  Cache* spare = nullptr;
  std::size_t linked = 0;
  std::size_t enrolsSinceLook = 0;
  // Bytes and blocks in the free lists, and the chunks all of whose blocks
  // are among them, with their blocks (counted in each chunk's head as
  // blocks come and go, so no walk is needed to know them).
  std::size_t freeBytes = 0;
  std::size_t blocks = 0;
  std::size_t wholeChunks = 0;
  std::size_t wholeBlocks = 0;
  // The free bytes past which a thread feeding the shared lists hands over
  // all of its own, whose blocks would keep their chunks from being whole.
  std::size_t handAt = sweepBytes;
  std::uint64_t epoch = 0;
  // The free blocks the sweeps have walked.
  std::uint64_t swept = 0;
  // In a forked child, the caches of the parent's other threads, kept as
  // they were (linked by `next`): their lists and chunk tails join the
  // shared pool when it needs them, so that a child writes none of their
  // memory before it uses it (one about to exec, none). orphanList[u] is
  // the first that still holds a list of u units, orphanTail the first
  // with a tail; tailsLeft mirrors it, for a thread to see without locking.
  Cache* orphans = nullptr;
  Cache* orphanList[classes]{};
  Cache* orphanTail = nullptr;
  bool tailsLeft = false;
};
constinit Shared shared;

// With the lock held: what a thread may see without it of the shared list
// of u units, the orphans' lists included.
void publish(std::size_t u) noexcept {
  __atomic_store_n(&shared.avail[u], shared.count[u] + (shared.orphanList[u] ? 1 : 0), __ATOMIC_RELAXED);
}

void addInUse(Cache& c, std::int64_t d) noexcept { __atomic_store_n(&c.inUse, c.inUse + d, __ATOMIC_RELAXED); }

// The link is written before the head, so that a child forked while a
// thread pushes finds a whole list in that thread's cache.
void push(Block*& head, void* p) noexcept {
  Block* b = ::new (p) Block{head};
  std::atomic_signal_fence(std::memory_order_release);
  head = b;
}

// A fresh chunk (the lock held when the chunk is the shared one's), aligned
// to its size so that a block's chunk is its address rounded down. Chunks
// are mapped directly, so one given back returns to the system at once.
char* newChunk();

// The head of each chunk: its bytes and blocks in the shared lists, and
// what the last sweep made of it.
struct ChunkHead {
  std::uint64_t epoch;
  std::uint32_t freeBytes;
  std::uint32_t freeBlocks;
  std::uint32_t whole;  // 1: going back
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
  ::new (chunk) ChunkHead{0, 0, 0, 0, nullptr};
  __atomic_fetch_add(&shared.held, chunkBytes, __ATOMIC_RELAXED);
  return chunk + headBytes;
}

// With the lock held: a block of u units joins the shared lists, or leaves
// them, in its chunk's count.
void counted(const void* p, std::size_t u) noexcept {
  ChunkHead* h = headOf(p);
  h->freeBytes += static_cast<std::uint32_t>(u * unitBytes);
  ++h->freeBlocks;
  ++shared.blocks;
  if (h->freeBytes != usableBytes) return;
  ++shared.wholeChunks;
  shared.wholeBlocks += h->freeBlocks;
}
void uncounted(const void* p, std::size_t u) noexcept {
  ChunkHead* h = headOf(p);
  if (h->freeBytes == usableBytes) {
    --shared.wholeChunks;
    shared.wholeBlocks -= h->freeBlocks;
  }
  h->freeBytes -= static_cast<std::uint32_t>(u * unitBytes);
  --h->freeBlocks;
  --shared.blocks;
}
void toShared(std::size_t u, void* p) noexcept {
  push(shared.head[u], p);
  ++shared.count[u];
  counted(p, u);
}
[[nodiscard]] Block* fromShared(std::size_t u) noexcept {
  Block* b = shared.head[u];
  shared.head[u] = b->next;
  --shared.count[u];
  uncounted(b, u);
  return b;
}

// With the lock held: every chunk whose blocks are all in the shared free
// lists goes back to the system but the first reserveChunks of them (a
// chunk with a block in use, in a thread's list, or still being carved is
// kept). The chunks' heads know which are whole, so a sweep allocates
// nothing and costs one pass over the free blocks, which stops once the
// chunks going back are out of the lists. It runs only when it gives back
// enough to pay for that pass (sweepDue()), so that a large free pool that
// stays fragmented is never walked for nothing.
void sweep() noexcept {
  const std::uint64_t epoch = ++shared.epoch;
  const std::size_t toGive = shared.wholeChunks - std::min(shared.wholeChunks, reserveChunks);
  ChunkHead* whole = nullptr;
  std::size_t kept = 0, given = 0, givenBlocks = 0, taken = 0, walked = 0;
  for (std::size_t u = 1; u < classes && (given < toGive || taken < givenBlocks); ++u) {
    Block** link = &shared.head[u];
    while (Block* b = *link) {
      ++walked;
      ChunkHead* h = headOf(b);
      if (h->freeBytes == usableBytes && h->epoch != epoch) {
        h->epoch = epoch;
        h->whole = kept < reserveChunks || given == toGive ? 0 : 1;
        if (h->whole) {
          h->nextWhole = whole;
          whole = h;
          ++given;
          givenBlocks += h->freeBlocks;
        } else {
          ++kept;
        }
      }
      if (h->freeBytes == usableBytes && h->whole) {
        *link = b->next;
        --shared.count[u];
        shared.freeBytes -= u * unitBytes;
        if (++taken == givenBlocks && given == toGive) break;
      } else {
        link = &b->next;
      }
    }
    publish(u);
  }
  shared.swept += walked;
  shared.blocks -= givenBlocks;
  shared.wholeChunks -= given;
  shared.wholeBlocks -= givenBlocks;
  while (whole) {
    ChunkHead* next = whole->nextWhole;
    ::munmap(static_cast<void*>(whole), chunkBytes);
    whole = next;
  }
  __atomic_fetch_sub(&shared.held, given * chunkBytes, __ATOMIC_RELAXED);
  shared.handAt = std::min(shared.handAt, shared.freeBytes + sweepBytes);
}

void keepAll(Cache& c) noexcept;

// With the lock held: a sweep is worth its pass when there are whole chunks
// past the reserve and their blocks (as many in each as in the average
// whole one) are a walkPerGiven-th of the free blocks at least: each block
// walked is then paid for by one going back to the system with its chunk.
// While more than half of what the pool holds is in use, what is free is
// kept for the next uses rather than mapped anew for them.
[[nodiscard]] bool sweepDue() noexcept {
  const std::size_t w = shared.wholeChunks;
  if (w <= reserveChunks || 2 * shared.freeBytes < __atomic_load_n(&shared.held, __ATOMIC_RELAXED)) return false;
  return shared.wholeBlocks / w * (w - reserveChunks) * walkPerGiven >= shared.blocks;
}

// With the lock held: a thread's lists join the shared pool's, and the next
// such hand-over waits until sweepBytes more are free, so that it costs
// little beside what fed them.
void handOver(Cache& c) noexcept {
  keepAll(c);
  shared.handAt = shared.freeBytes + sweepBytes;
}

// With the lock held: blocks of that many bytes joined the shared lists, or
// left them. The thread that fed them (if it is still running) hands over
// its own lists too before a sweep, lest their blocks keep every chunk they
// sit in, and now and then whether or not one is due, lest they keep it
// from being due.
void gained(std::size_t bytes, Cache* from = nullptr) noexcept {
  shared.freeBytes += bytes;
  const bool hand = from && shared.freeBytes >= shared.handAt;
  if (!hand && !sweepDue()) return;
  if (from) {
    // Mid-release the chunks are not whole yet: sweep once it is over.
    if (local.dropping) {
      local.sweepDue = true;
      return;
    }
    handOver(*from);
    if (!sweepDue()) return;
  }
  sweep();
}
void lost(std::size_t bytes) noexcept { shared.freeBytes -= bytes; }

// The rest of a chunk is not lost: it becomes blocks of the largest sizes
// that fit, each handed to put(units, block).
template <class Put>
void keepTail(char* bump, char* end, Put put) noexcept {
  for (;;) {
    std::size_t units = static_cast<std::size_t>(end - bump) / unitBytes;
    if (units == 0) return;
    if (units > maxUnits) units = maxUnits;
    put(units, bump);
    bump += units * unitBytes;
  }
}

void publishCounts() noexcept {
  for (std::size_t u = 1; u < classes; ++u) publish(u);
}

void retire() noexcept;

struct Guard {
  ~Guard() { retire(); }
};

// A thread's cache is retired by a key of the pool's own, set at its
// enrolment, in the first round of key destructors after the one that
// enrolled it (the C library runs another round while a destructor sets a
// key); from then on the thread is served as a retired one, through the
// shared pool. Past the last round nothing runs: the cache stays linked
// until its ended owner is noticed (reclaimEnded). A thread-local guard
// would be run sooner, but one registered in a key's destructor is never
// run nor freed, so it serves only where no key could be had.
// The key is made under the lock, which fork takes, so that no child finds
// it half made: when kern loads, or by an enrolment before that (a node
// built in kern's own static initialisation).
void retireAtKeyExit(void*) noexcept;
struct ExitKey {
  pthread_key_t key;
  bool tried;
  bool made;
};
constinit ExitKey exitKey{};

void makeExitKey() noexcept {
  if (exitKey.tried) return;
  exitKey.tried = true;
  exitKey.made = pthread_key_create(&exitKey.key, retireAtKeyExit) == 0;
}

// With the lock held: a cache for a new owner, its lock free, or null when
// the system has no memory for one. Caches come in slabs mapped directly
// and never given back (a thread's lock may still name them).
Cache* takeCache() noexcept {
  if (!shared.spare) {
    constexpr std::size_t slabBytes = std::size_t{64} * 1024;
    void* p = ::mmap(nullptr, slabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    pthread_mutexattr_t robust;
    if (pthread_mutexattr_init(&robust) != 0) {
      ::munmap(p, slabBytes);
      return nullptr;
    }
    (void)pthread_mutexattr_setrobust(&robust, PTHREAD_MUTEX_ROBUST);
    Cache* slab = static_cast<Cache*>(p);
    for (std::size_t i = 0; i < slabBytes / sizeof(Cache); ++i) {
      Cache* c = ::new (slab + i) Cache{};
      (void)pthread_mutex_init(&c->owner, &robust);
      c->next = shared.spare;
      shared.spare = c;
    }
    pthread_mutexattr_destroy(&robust);
  }
  Cache* c = shared.spare;
  shared.spare = c->next;
  c->next = nullptr;
  return c;
}

void link(Cache& c) noexcept {
  c.next = shared.caches;
  c.prev = nullptr;
  if (shared.caches) shared.caches->prev = &c;
  shared.caches = &c;
  ++shared.linked;
}

void unlink(Cache& c) noexcept {
  if (c.prev)
    c.prev->next = c.next;
  else
    shared.caches = c.next;
  if (c.next) c.next->prev = c.prev;
  c.prev = c.next = nullptr;
  --shared.linked;
}

// With the lock held: a cache's lists, its chunk's tail and its count go to
// the shared pool, and it leaves the list. The caller sweeps, once for all
// the caches it retires.
void retireCache(Cache& c) noexcept {
  keepAll(c);
  std::size_t bytes = 0;
  if (c.bump) {
    keepTail(c.bump, c.bumpEnd, toShared);
    bytes += static_cast<std::size_t>(c.bumpEnd - c.bump);
    publishCounts();
  }
  c.bump = c.bumpEnd = nullptr;
  shared.freeBytes += bytes;
  unlink(c);
  shared.retiredInUse += c.inUse;
  __atomic_store_n(&c.inUse, std::int64_t{0}, __ATOMIC_RELAXED);
}

// With the lock held: the lists just retired may be what kept a chunk; by
// the rule of gained(), lest threads ending together each walk them all.
void sweepIfDue() noexcept {
  if (sweepDue()) sweep();
}

// With the lock held: a retired cache, its lock free, is there for the next thread.
void toSpare(Cache& c) noexcept {
  c.next = shared.spare;
  shared.spare = &c;
}

// With the lock held: every linked cache but `mine` whose thread ended
// without retiring it is retired and free for reuse.
void reclaimEnded(const Cache* mine) noexcept {
  shared.enrolsSinceLook = 0;
  bool retired = false;
  for (Cache* c = shared.caches; c;) {
    Cache* next = c->next;
    if (c != mine) {
      const int r = pthread_mutex_trylock(&c->owner);
      if (r == EOWNERDEAD) (void)pthread_mutex_consistent(&c->owner);
      if (r == EOWNERDEAD || r == 0) {
        (void)pthread_mutex_unlock(&c->owner);
        retireCache(*c);
        toSpare(*c);
        retired = true;
      }
    }
    c = next;
  }
  if (retired) sweepIfDue();
}

void enrol(Local& l) noexcept {
  {
    std::lock_guard lock(shared.m);
    makeExitKey();
    // Looked for as often as threads enrol, so the cost per enrolment stays
    // bounded however many threads there are.
    if (++shared.enrolsSinceLook > shared.linked) reclaimEnded(nullptr);
    Cache* c = takeCache();
    // A spare's lock is free; one that is not stays out of use rather than
    // going back to the front of the spares for every later thread to fail on.
    if (c && pthread_mutex_trylock(&c->owner) != 0) c = nullptr;
    if (!c) {
      // Served through the shared pool, as a retired thread is.
      l.state = Retired;
      return;
    }
    link(*c);
    l.cache = c;
    l.state = Live;
  }
  if (!exitKey.made || pthread_setspecific(exitKey.key, &l) != 0) {
    static thread_local Guard guard;
    (void)&guard;
  }
}

// With the lock held: a thread's lists join the shared pool's.
void keepAll(Cache& c) noexcept {
  std::size_t bytes = 0;
  for (std::size_t u = 1; u < classes; ++u) {
    while (Block* b = c.head[u]) {
      c.head[u] = b->next;
      toShared(u, b);
      bytes += u * unitBytes;
    }
    c.count[u] = 0;
    publish(u);
  }
  shared.freeBytes += bytes;
}

// The thread ends: its cache goes to the shared pool and is free for the
// next thread; later calls on this thread (from other key destructors)
// use the shared pool directly.
void retire() noexcept {
  Local& l = local;
  if (l.state == Live) {
    Cache& c = *l.cache;
    std::lock_guard lock(shared.m);
    retireCache(c);
    sweepIfDue();
    (void)pthread_mutex_unlock(&c.owner);
    toSpare(c);
  }
  l.cache = &idle;
  l.state = Retired;
}

void retireAtKeyExit(void*) noexcept {
  if (local.state == Live) retire();
}

// The first orphan from o on that still holds a list of u units, or a tail.
[[nodiscard]] Cache* withList(Cache* o, std::size_t u) noexcept {
  while (o && !o->head[u]) o = o->next;
  return o;
}
[[nodiscard]] Cache* withTail(Cache* o) noexcept {
  while (o && (!o->bump || o->bump == o->bumpEnd)) o = o->next;
  return o;
}

// With the lock held and the shared list of u units empty: the next
// orphan's list of that class becomes it as it stands, none of its blocks
// written, only their chunks' heads (counted by walking it: a fork may have
// come between a push and its count).
void adopt(std::size_t u) noexcept {
  Cache* o = shared.orphanList[u];
  if (!o) return;
  Block* const first = o->head[u];
  o->head[u] = nullptr;
  o->count[u] = 0;
  std::size_t n = 0;
  for (const Block* b = first; b; b = b->next, ++n) counted(b, u);
  shared.head[u] = first;
  shared.count[u] = n;
  shared.freeBytes += n * u * unitBytes;
  shared.orphanList[u] = withList(o->next, u);
  publish(u);
}

// With the lock held: the rest of a run being carved joins the shared lists.
void tailToShared(char* bump, char* end) noexcept {
  keepTail(bump, end, toShared);
  publishCounts();
  gained(static_cast<std::size_t>(end - bump));
}

struct Run {
  char* begin;
  char* end;
};

// With the lock held: an orphan's chunk tail of `bytes` at least to carve
// from, or none (begin null); shorter ones become blocks of the shared pool.
// A tail was never carved, so it is written only as it is carved again.
Run orphanTailFor(std::size_t bytes) noexcept {
  while (Cache* o = shared.orphanTail) {
    const Run r{o->bump, o->bumpEnd};
    o->bump = o->bumpEnd = nullptr;
    shared.orphanTail = withTail(o->next);
    __atomic_store_n(&shared.tailsLeft, shared.orphanTail != nullptr, __ATOMIC_RELAXED);
    if (static_cast<std::size_t>(r.end - r.begin) >= bytes) return r;
    tailToShared(r.begin, r.end);
  }
  return Run{nullptr, nullptr};
}

// A child forked while another thread holds the lock would wait for it for
// good: the lock is taken around fork, and released on both sides. In the
// child only the forking thread is left. The others' caches become orphans,
// out of use for good (their locks name threads of the parent), their
// counts going to the retired figure and their lists and tails to the
// shared pool as it needs them; nothing of theirs is written here, so a
// child copies none of the pool's memory before it uses it. The forking
// thread's own lock names its thread in the parent too, so its lists move
// to a fresh cache.
void lockForFork() noexcept {
  Kern::detail::forkGateShut();  // a holder may still need the pool
  shared.m.lock();
}
void unlockAfterFork() noexcept { shared.m.unlock(); }
void unlockInChild() noexcept {
  Local& l = local;
  Cache* mine = l.state == Live ? l.cache : nullptr;
  Cache* fresh = mine ? takeCache() : nullptr;
  if (fresh && pthread_mutex_trylock(&fresh->owner) != 0) fresh = nullptr;
  if (fresh) {
    std::copy(std::begin(mine->head), std::end(mine->head), std::begin(fresh->head));
    std::copy(std::begin(mine->count), std::end(mine->count), std::begin(fresh->count));
    fresh->bump = mine->bump;
    fresh->bumpEnd = mine->bumpEnd;
    fresh->inUse = mine->inUse;
    unlink(*mine);  // and left out of use: its lock stays taken
  } else if (mine) {
    // Its lists go as the others' do.
    l.cache = &idle;
    l.state = Retired;
  }
  if (Cache* first = shared.caches) {
    Cache* last = first;
    for (;; last = last->next) {
      shared.retiredInUse += last->inUse;
      if (!last->next) break;
    }
    last->next = shared.orphans;
    shared.orphans = first;
  }
  shared.caches = nullptr;
  shared.linked = 0;
  if (fresh) {
    link(*fresh);
    l.cache = fresh;
  }
  for (std::size_t u = 1; u < classes; ++u) {
    shared.orphanList[u] = withList(shared.orphans, u);
    publish(u);
  }
  shared.orphanTail = withTail(shared.orphans);
  __atomic_store_n(&shared.tailsLeft, shared.orphanTail != nullptr, __ATOMIC_RELAXED);
  shared.enrolsSinceLook = 0;
  shared.m.unlock();
}
[[maybe_unused]] const int forkGuard = pthread_atfork(lockForFork, unlockAfterFork, unlockInChild);
// After the fork handlers, so that a fork by another thread while kern
// loads (a dlopen) waits for the key rather than leaving the lock taken.
[[maybe_unused]] const bool exitKeyAtLoad = [] {
  std::lock_guard lock(shared.m);
  makeExitKey();
  return true;
}();

void* allocateRetired(std::size_t units) {
  const std::size_t bytes = units * unitBytes;
  std::lock_guard lock(shared.m);
  shared.retiredInUse += static_cast<std::int64_t>(bytes);
  if (!shared.head[units]) adopt(units);
  if (shared.head[units]) {
    Block* b = fromShared(units);
    publish(units);
    lost(bytes);
    return b;
  }
  if (!shared.bump || static_cast<std::size_t>(shared.bumpEnd - shared.bump) < bytes) {
    Run next = orphanTailFor(bytes);
    if (!next.begin) {
      try {
        next.begin = newChunk();
      } catch (...) {
        shared.retiredInUse -= static_cast<std::int64_t>(bytes);
        throw;
      }
      next.end = next.begin + usableBytes;
    }
    if (shared.bump) tailToShared(shared.bump, shared.bumpEnd);
    shared.bump = next.begin;
    shared.bumpEnd = next.end;
  }
  void* p = shared.bump;
  shared.bump += bytes;
  return p;
}

void releaseRetired(void* p, std::size_t units) noexcept {
  std::lock_guard lock(shared.m);
  toShared(units, p);
  publish(units);
  shared.retiredInUse -= static_cast<std::int64_t>(units * unitBytes);
  gained(units * unitBytes);
}

// The thread's list of this class is empty: take a batch from the shared
// pool, or carve from the thread's chunk.
[[gnu::noinline]] void* refill(Local& l, std::size_t units) {
  if (l.state == Fresh) enrol(l);
  if (l.state != Live) return allocateRetired(units);
  Cache& c = *l.cache;
  const std::size_t bytes = units * unitBytes;
  if (__atomic_load_n(&shared.avail[units], __ATOMIC_RELAXED) > 0) {
    std::lock_guard lock(shared.m);
    if (!shared.head[units]) adopt(units);
    std::uint32_t n = 0;
    const std::uint32_t want = limitFor(units) / 2;
    while (n < want && shared.head[units]) {
      push(c.head[units], fromShared(units));
      ++n;
    }
    publish(units);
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
    Run next{nullptr, nullptr};
    if (__atomic_load_n(&shared.tailsLeft, __ATOMIC_RELAXED)) {
      std::lock_guard lock(shared.m);
      next = orphanTailFor(bytes);
    }
    if (!next.begin) {
      next.begin = newChunk();
      next.end = next.begin + usableBytes;
    }
    // The old tail goes to the shared lists, where its chunk can be seen
    // whole (in the thread's, a tail of a class it seldom uses would keep
    // every chunk it carved). Under the lock, so that a child forked at any
    // point takes it once; a fork before loses the new run only.
    std::lock_guard lock(shared.m);
    if (c.bump) tailToShared(c.bump, c.bumpEnd);
    c.bump = next.begin;
    c.bumpEnd = next.end;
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
    toShared(units, b);
  }
  c.count[units] -= n;
  publish(units);
  gained(n * units * unitBytes, &c);
}

[[gnu::noinline]] void releaseSlow(Local& l, void* p, std::size_t units) noexcept {
  if (l.state == Fresh) enrol(l);
  if (l.state != Live) {
    releaseRetired(p, units);
    return;
  }
  release(p, units);
}

}  // namespace

std::uint64_t detail::sweptBlocks() noexcept {
  std::lock_guard lock(shared.m);
  return shared.swept;
}

void* allocate(std::size_t units) {
  Local& l = local;
  Cache& c = *l.cache;
  if (Block* b = c.head[units]) [[likely]] {
    c.head[units] = b->next;
    --c.count[units];
    addInUse(c, static_cast<std::int64_t>(units * unitBytes));
    return b;
  }
  return refill(l, units);
}

void release(void* p, std::size_t units) noexcept {
  Local& l = local;
  if (l.state != Live) [[unlikely]] {
    releaseSlow(l, p, units);
    return;
  }
  Cache& c = *l.cache;
  push(c.head[units], p);
  addInUse(c, -static_cast<std::int64_t>(units * unitBytes));
  if (++c.count[units] > limitFor(units)) [[unlikely]]
    spill(c, units);
}

void beginDrop() noexcept { ++local.dropping; }

void endDrop(std::size_t bytes) noexcept {
  Local& l = local;
  if (--l.dropping != 0 || (bytes < settleBytes && !l.sweepDue)) return;
  l.sweepDue = false;
  std::lock_guard lock(shared.m);
  if (l.state == Live) handOver(*l.cache);
  if (sweepDue()) sweep();
}

Stats stats() noexcept {
  std::lock_guard lock(shared.m);
  reclaimEnded(local.state == Live ? local.cache : nullptr);
  std::int64_t inUse = shared.retiredInUse;
  for (const Cache* c = shared.caches; c; c = c->next) inUse += __atomic_load_n(&c->inUse, __ATOMIC_RELAXED);
  return Stats{__atomic_load_n(&shared.held, __ATOMIC_RELAXED), static_cast<std::size_t>(inUse < 0 ? 0 : inUse)};
}

}  // namespace Kern::NodePool
