#include "Kern/ForkSafe.hpp"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <new>

namespace Kern {

namespace {

// Each thread that holds marks it in a record of its own, on a cache line of
// its own, which a fork reads: bits of Record::state, which only its thread
// writes (and a child's fork handler).
constexpr std::uint32_t holding = 1;
constexpr std::uint32_t lookingUp = 2;  // the outermost hold is a look-up's
// Its thread forks from inside a hold (another thread forking from inside
// one does not wait for it).
constexpr std::uint32_t forking = 4;

// How long a fork waits for another thread's look-up: longer than a local
// one takes, short enough that a networked directory's does not stall it.
constexpr long lookupWaitNanos = 100'000'000;

struct alignas(64) Record {
  std::atomic<std::uint32_t> state{0};
  std::atomic<std::uint32_t> taken{0};
};

// Records in chunks of a page, linked; never freed (a thread's is taken
// again once it ends), so a fork may walk them while threads come and go.
constexpr std::size_t perChunk = 63;
struct Chunk {
  std::atomic<Chunk*> next{nullptr};
  Record records[perChunk];
};
static_assert(sizeof(Chunk) == 4096);
constinit Chunk firstChunk;

// Forks in progress: the gate is shut while there is one.
constinit std::atomic<std::uint32_t> forks{0};
// A thread's mark and its look at forks are ordered by the fork's expedited
// membarrier, which makes every running thread of the process pass a full
// barrier, rather than by each hold's own; set as libkern loads where the
// kernel gives one.
constinit bool asymmetric = false;
// A fork went past another thread's look-up in flight: set in its child
// (and so in that child's children), whose look-ups are refused.
constinit std::atomic<bool> lookupsUnsafe{false};

constinit thread_local Record* own [[gnu::tls_model("initial-exec")]] = nullptr;
constinit thread_local unsigned ownHolds [[gnu::tls_model("initial-exec")]] = 0;
// This thread's fork has shut the gate (once, whichever handler came first).
constinit thread_local bool shutHere [[gnu::tls_model("initial-exec")]] = false;
// This thread's fork did not wait for a look-up in flight.
constinit thread_local bool passedLookup [[gnu::tls_model("initial-exec")]] = false;

// Gives the record back as its thread ends.
pthread_key_t recordKey;
bool haveRecordKey = false;

void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen, const timespec* limit = nullptr) noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, limit, nullptr, 0);
}

void futexWake(std::atomic<std::uint32_t>& word, int n) noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
}

void futexWakeAll(std::atomic<std::uint32_t>& word) noexcept { futexWake(word, INT_MAX); }

template <class F>
void eachRecord(F f) noexcept {
  for (Chunk* c = &firstChunk; c != nullptr; c = c->next.load(std::memory_order_acquire))
    for (Record& r : c->records) f(r);
}

void giveBack(void*) noexcept {
  if (own == nullptr || ownHolds != 0) return;
  own->taken.store(0, std::memory_order_release);
  own = nullptr;
}

[[gnu::noinline, gnu::cold]] Record* claim() noexcept {
  for (;;) {
    Record* found = nullptr;
    eachRecord([&](Record& r) {
      std::uint32_t free = 0;
      if (found == nullptr && r.taken.load(std::memory_order_relaxed) == 0 &&
          r.taken.compare_exchange_strong(free, 1, std::memory_order_acquire))
        found = &r;
    });
    if (found == nullptr) {
      void* page = ::mmap(nullptr, sizeof(Chunk), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (page == MAP_FAILED) {
        // Memory ran out: wait for a thread to end or for a page.
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
        continue;
      }
      Chunk* fresh = new (page) Chunk;
      fresh->records[0].taken.store(1, std::memory_order_relaxed);
      Chunk* last = &firstChunk;
      for (;;) {
        Chunk* none = nullptr;
        if (last->next.compare_exchange_strong(none, fresh, std::memory_order_seq_cst)) break;
        last = none;
      }
      found = &fresh->records[0];
    }
    own = found;
    if (haveRecordKey) (void)::pthread_setspecific(recordKey, found);
    return found;
  }
}

// A store of the thread's own state, then a look at forks, in that order
// (see asymmetric).
[[gnu::always_inline]] inline std::uint32_t storeThenForks(Record& r, std::uint32_t v) noexcept {
  if (asymmetric) [[likely]] {
    r.state.store(v, std::memory_order_release);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return forks.load(std::memory_order_relaxed);
  }
  r.state.store(v, std::memory_order_seq_cst);
  return forks.load(std::memory_order_seq_cst);
}

// A fork that saw the mark may sleep on it.
[[gnu::always_inline]] inline void unmark(Record& r) noexcept {
  if (storeThenForks(r, 0) != 0) [[unlikely]]
    futexWakeAll(r.state);
}

// What a fork does once it has counted itself in forks, before it reads the
// threads' states.
void fenceAgainstMarks() noexcept {
  if (asymmetric) (void)::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}

bool registerMembarrier() noexcept {
  return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// The thread's first hold: marked, unless another thread's fork is in
// progress, which it waits out unmarked. A thread's own fork never waits
// for it. A taker woken to take a ForkSafeMutex (woken) that waits for a
// fork first wakes the next sleeper in its place, which may be a nested
// take the fork waits for.
[[gnu::noinline]] void markAfterFork(Record& r, std::uint32_t mark, std::uint32_t f,
                                     std::atomic<std::uint32_t>* woken) noexcept {
  do {
    unmark(r);
    if (woken != nullptr) futexWake(*woken, 1);
    futexWait(forks, f);
    f = storeThenForks(r, mark);
  } while (f != 0 && !shutHere);
}

[[gnu::always_inline]] inline void markFirst(std::uint32_t mark,
                                             std::atomic<std::uint32_t>* woken = nullptr) noexcept {
  Record* r = own;
  if (r == nullptr) [[unlikely]]
    r = claim();
  const std::uint32_t f = storeThenForks(*r, mark);
  if (f != 0 && !shutHere) [[unlikely]]
    markAfterFork(*r, mark, f, woken);
}

[[gnu::always_inline]] inline void leaveLast() noexcept { unmark(*own); }

// The locks' own holds, inlined: the exported forkHold* may be interposed,
// and a call through them costs a lock a good part of its time.
[[gnu::always_inline]] inline void enterHold() noexcept {
  if (ownHolds++ == 0) markFirst(holding);
}
[[gnu::always_inline]] inline void leaveHold() noexcept {
  if (--ownHolds == 0) leaveLast();
}

bool timeLeft(const timespec& deadline, timespec& left) noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  long long ns = (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
  if (ns <= 0) return false;
  left.tv_sec = static_cast<time_t>(ns / 1000000000LL);
  left.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return true;
}

// Waits until r's thread holds nothing, or is forking from inside a hold
// while this thread is too, or (past the deadline) only looks up.
void waitFor(Record& r, bool forkingInHold, const timespec& deadline) noexcept {
  for (;;) {
    const std::uint32_t s = r.state.load(std::memory_order_seq_cst);
    if ((s & holding) == 0) return;
    if (forkingInHold && (s & forking) != 0) return;
    if ((s & lookingUp) == 0) {
      futexWait(r.state, s);
      continue;
    }
    timespec left{};
    if (!timeLeft(deadline, left)) {
      passedLookup = true;
      return;
    }
    futexWait(r.state, s, &left);
  }
}

void afterForkInParent() noexcept {
  if (!shutHere) return;
  shutHere = false;
  passedLookup = false;
  if (own != nullptr && (own->state.load(std::memory_order_relaxed) & forking) != 0)
    own->state.store(own->state.load(std::memory_order_relaxed) & ~forking, std::memory_order_seq_cst);
  forks.fetch_sub(1, std::memory_order_seq_cst);
  futexWakeAll(forks);
}

// The other threads are gone: their records are free, and the locks they
// were waiting for have no sleepers to wake.
void afterForkInChild() noexcept {
  eachRecord([](Record& r) {
    if (&r == own) return;
    r.state.store(0, std::memory_order_relaxed);
    r.taken.store(0, std::memory_order_relaxed);
  });
  if (own != nullptr) own->state.store(ownHolds != 0 ? holding : 0, std::memory_order_relaxed);
  // The child makes sure of the membarrier's registration; where it fails,
  // its holds go by full barriers (it has one thread, so it may change how).
  if (asymmetric && !registerMembarrier()) asymmetric = false;
  if (passedLookup) lookupsUnsafe.store(true, std::memory_order_relaxed);
  passedLookup = false;
  shutHere = false;
  forks.store(0, std::memory_order_relaxed);
}

// Registered as libkern loads, before any hold can be taken, so that no fork
// can begin without it. Its place among the handlers does not matter: every
// family handler that takes a lock shuts the gate first.
[[gnu::constructor(101)]] void registerHandlers() noexcept {
  haveRecordKey = ::pthread_key_create(&recordKey, giveBack) == 0;
  asymmetric = registerMembarrier();
  (void)::pthread_atfork(detail::forkGateShut, afterForkInParent, afterForkInChild);
}

}  // namespace

namespace detail {

void forkGateShut() noexcept {
  if (shutHere) return;
  shutHere = true;
  forks.fetch_add(1, std::memory_order_seq_cst);
  const bool inHold = ownHolds != 0;
  if (inHold) {
    // Another fork may sleep on this record: it looks again.
    own->state.store(own->state.load(std::memory_order_relaxed) | forking, std::memory_order_seq_cst);
    futexWakeAll(own->state);
  }
  fenceAgainstMarks();
  timespec deadline{};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_nsec += lookupWaitNanos;
  deadline.tv_sec += deadline.tv_nsec / 1000000000L;
  deadline.tv_nsec %= 1000000000L;
  eachRecord([&](Record& r) {
    if (&r != own) waitFor(r, inHold, deadline);
  });
}

void forkHoldEnter() noexcept { enterHold(); }

bool forkLookupEnter() noexcept {
  if (lookupsUnsafe.load(std::memory_order_relaxed)) [[unlikely]]
    return false;
  if (ownHolds++ != 0) return true;
  markFirst(holding | lookingUp);
  return true;
}

void forkHoldLeave() noexcept { leaveHold(); }

// A first take is a holder only while it owns the lock: it marks itself,
// takes the word if it can, and otherwise lets go of the mark while it
// sleeps, so that a fork from inside the owner's hold does not wait for it.
// A nested take is a holder already and sleeps marked.
void forkSafeLock(std::atomic<std::uint32_t>& word) noexcept {
  const bool first = ownHolds++ == 0;
  if (first) markFirst(holding);
  std::uint32_t c = 0;
  if (word.compare_exchange_strong(c, 1, std::memory_order_acquire, std::memory_order_relaxed)) [[likely]]
    return;
  // Once slept on, the word is taken as 2, so that its release wakes the
  // next sleeper.
  if (c != 2) c = word.exchange(2, std::memory_order_acquire);
  while (c != 0) {
    if (first) leaveLast();
    futexWait(word, 2);
    if (first) markFirst(holding, &word);
    c = word.exchange(2, std::memory_order_acquire);
  }
}

bool forkSafeTryLock(std::atomic<std::uint32_t>& word) noexcept {
  enterHold();
  std::uint32_t c = 0;
  if (word.compare_exchange_strong(c, 1, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  leaveHold();
  return false;
}

void forkSafeUnlock(std::atomic<std::uint32_t>& word) noexcept {
  if (word.exchange(0, std::memory_order_release) == 2) futexWake(word, 1);
  leaveHold();
}

}  // namespace detail

// ---- the recursive mutex

void ForkSafeRecursiveMutex::lock() noexcept {
  const pthread_t self = ::pthread_self();
  if (owner_.load(std::memory_order_relaxed) == self) {
    ++depth_;
    return;
  }
  detail::forkSafeLock(word_);
  owner_.store(self, std::memory_order_relaxed);
  depth_ = 1;
}

bool ForkSafeRecursiveMutex::try_lock() noexcept {
  const pthread_t self = ::pthread_self();
  if (owner_.load(std::memory_order_relaxed) == self) {
    ++depth_;
    return true;
  }
  if (!detail::forkSafeTryLock(word_)) return false;
  owner_.store(self, std::memory_order_relaxed);
  depth_ = 1;
  return true;
}

void ForkSafeRecursiveMutex::unlock() noexcept {
  if (--depth_ != 0) return;
  owner_.store(0, std::memory_order_relaxed);
  detail::forkSafeUnlock(word_);
}

// ---- the shared mutex: a count of readers, a writer bit and a bit saying
// that someone sleeps on the word.

namespace {
constexpr std::uint32_t writer = 1U << 30;
constexpr std::uint32_t sleepers = 1U << 31;

// Marks the word as slept on and sleeps while it stays s; false when the
// word changed first (look again).
void sleepOn(std::atomic<std::uint32_t>& state, std::uint32_t& s) noexcept {
  if ((s & sleepers) == 0) {
    if (!state.compare_exchange_weak(s, s | sleepers, std::memory_order_relaxed, std::memory_order_relaxed)) return;
    s |= sleepers;
  }
  futexWait(state, s);
  s = state.load(std::memory_order_relaxed);
}

// As forkSafeLock: a first take is marked only while it owns the word.
template <class Free>
void takeHeld(std::atomic<std::uint32_t>& state, Free free, std::uint32_t add) noexcept {
  const bool first = ownHolds++ == 0;
  if (first) markFirst(holding);
  std::uint32_t s = state.load(std::memory_order_relaxed);
  for (;;) {
    if (free(s)) {
      if (state.compare_exchange_weak(s, s + add, std::memory_order_acquire, std::memory_order_relaxed)) return;
      continue;
    }
    if (first) leaveLast();
    sleepOn(state, s);
    if (first) {
      markFirst(holding);
      s = state.load(std::memory_order_relaxed);
    }
  }
}
}  // namespace

void ForkSafeSharedMutex::lock() noexcept {
  takeHeld(state_, [](std::uint32_t s) { return (s & ~sleepers) == 0; }, writer);
}

bool ForkSafeSharedMutex::try_lock() noexcept {
  enterHold();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  while ((s & ~sleepers) == 0)
    if (state_.compare_exchange_weak(s, s | writer, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  leaveHold();
  return false;
}

void ForkSafeSharedMutex::unlock() noexcept {
  released(state_.fetch_and(~writer, std::memory_order_release) & ~writer);
  leaveHold();
}

// A reader counts itself in with one add, as the C library's read lock
// does (a look first would cost a second trip of the line between readers),
// and takes it back while a writer holds.
void ForkSafeSharedMutex::lock_shared() noexcept {
  const bool first = ownHolds++ == 0;
  if (first) markFirst(holding);
  for (;;) {
    if ((state_.fetch_add(1, std::memory_order_acquire) & writer) == 0) [[likely]]
      return;
    released(state_.fetch_sub(1, std::memory_order_relaxed) - 1);
    if (first) leaveLast();
    std::uint32_t s = state_.load(std::memory_order_relaxed);
    while ((s & writer) != 0) sleepOn(state_, s);
    if (first) markFirst(holding);
  }
}

bool ForkSafeSharedMutex::try_lock_shared() noexcept {
  enterHold();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  while ((s & writer) == 0)
    if (state_.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  leaveHold();
  return false;
}

void ForkSafeSharedMutex::unlock_shared() noexcept {
  const std::uint32_t s = state_.fetch_sub(1, std::memory_order_release) - 1;
  if ((s & ~sleepers) == 0 && (s & sleepers) != 0) [[unlikely]]
    released(s);
  leaveHold();
}

// s: the word after a release. When it is free and slept on, the sleepers
// are woken (all: readers may go in together) and look again.
void ForkSafeSharedMutex::released(std::uint32_t s) noexcept {
  while ((s & ~sleepers) == 0 && (s & sleepers) != 0) {
    if (state_.compare_exchange_weak(s, 0, std::memory_order_relaxed, std::memory_order_relaxed)) {
      futexWakeAll(state_);
      return;
    }
  }
}

}  // namespace Kern
