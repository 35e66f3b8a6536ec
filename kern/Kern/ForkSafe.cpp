#include "Kern/ForkSafe.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace Kern {

namespace {

// Forks in progress: the gate is shut while there is one.
constinit std::atomic<std::uint32_t> forks{0};
// Threads holding at least one hold.
constinit std::atomic<std::uint32_t> holders{0};
constinit thread_local unsigned ownHolds [[gnu::tls_model("initial-exec")]] = 0;
// This thread's fork has shut the gate (once, whichever handler came first).
constinit thread_local bool shutHere [[gnu::tls_model("initial-exec")]] = false;

void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen) noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

void futexWakeAll(std::atomic<std::uint32_t>& word) noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr,
                  0);
}

// The holders a fork by this thread leaves behind: its own.
std::uint32_t mine() noexcept { return ownHolds != 0 ? 1 : 0; }

void afterForkInParent() noexcept {
  if (!shutHere) return;
  shutHere = false;
  if (forks.fetch_sub(1, std::memory_order_seq_cst) == 1) futexWakeAll(forks);
}

// The other threads are gone, and none held anything.
void afterForkInChild() noexcept {
  shutHere = false;
  holders.store(mine(), std::memory_order_relaxed);
  forks.store(0, std::memory_order_relaxed);
}

// Registered as libkern loads, before any hold can be taken, so that no fork
// can begin without it. Its place among the handlers does not matter: every
// family handler that takes a lock shuts the gate first.
[[gnu::constructor(101)]] void registerHandlers() noexcept {
  (void)::pthread_atfork(detail::forkGateShut, afterForkInParent, afterForkInChild);
}

void leaveCount() noexcept {
  holders.fetch_sub(1, std::memory_order_seq_cst);
  if (forks.load(std::memory_order_seq_cst) != 0) [[unlikely]]
    futexWakeAll(holders);
}

[[gnu::noinline]] void enterSlow() noexcept {
  for (;;) {
    const std::uint32_t f = forks.load(std::memory_order_seq_cst);
    if (f == 0) return;
    // Not a holder while the fork goes on.
    leaveCount();
    futexWait(forks, f);
    holders.fetch_add(1, std::memory_order_seq_cst);
  }
}

}  // namespace

namespace detail {

void forkGateShut() noexcept {
  if (shutHere) return;
  shutHere = true;
  forks.fetch_add(1, std::memory_order_seq_cst);
  for (;;) {
    const std::uint32_t h = holders.load(std::memory_order_seq_cst);
    if (h == mine()) return;
    futexWait(holders, h);
  }
}

void forkHoldEnter() noexcept {
  if (ownHolds++ != 0) return;
  holders.fetch_add(1, std::memory_order_seq_cst);
  if (forks.load(std::memory_order_seq_cst) != 0) [[unlikely]]
    enterSlow();
}

void forkHoldLeave() noexcept {
  if (--ownHolds != 0) return;
  leaveCount();
}

}  // namespace detail

// ---- the recursive mutex

void ForkSafeRecursiveMutex::lock() noexcept {
  const pthread_t self = ::pthread_self();
  if (owner_.load(std::memory_order_relaxed) == self) {
    ++depth_;
    return;
  }
  detail::forkHoldEnter();
  (void)::pthread_mutex_lock(&m_);
  owner_.store(self, std::memory_order_relaxed);
  depth_ = 1;
}

bool ForkSafeRecursiveMutex::try_lock() noexcept {
  const pthread_t self = ::pthread_self();
  if (owner_.load(std::memory_order_relaxed) == self) {
    ++depth_;
    return true;
  }
  detail::forkHoldEnter();
  if (::pthread_mutex_trylock(&m_) != 0) {
    detail::forkHoldLeave();
    return false;
  }
  owner_.store(self, std::memory_order_relaxed);
  depth_ = 1;
  return true;
}

void ForkSafeRecursiveMutex::unlock() noexcept {
  if (--depth_ != 0) return;
  owner_.store(0, std::memory_order_relaxed);
  (void)::pthread_mutex_unlock(&m_);
  detail::forkHoldLeave();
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
}  // namespace

void ForkSafeSharedMutex::lock() noexcept {
  detail::forkHoldEnter();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  for (;;) {
    if ((s & ~sleepers) == 0) {
      if (state_.compare_exchange_weak(s, s | writer, std::memory_order_acquire, std::memory_order_relaxed)) return;
      continue;
    }
    sleepOn(state_, s);
  }
}

bool ForkSafeSharedMutex::try_lock() noexcept {
  detail::forkHoldEnter();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  while ((s & ~sleepers) == 0)
    if (state_.compare_exchange_weak(s, s | writer, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  detail::forkHoldLeave();
  return false;
}

void ForkSafeSharedMutex::unlock() noexcept {
  released(state_.fetch_and(~writer, std::memory_order_release) & ~writer);
  detail::forkHoldLeave();
}

void ForkSafeSharedMutex::lock_shared() noexcept {
  detail::forkHoldEnter();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  for (;;) {
    if ((s & writer) == 0) {
      if (state_.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_relaxed)) return;
      continue;
    }
    sleepOn(state_, s);
  }
}

bool ForkSafeSharedMutex::try_lock_shared() noexcept {
  detail::forkHoldEnter();
  std::uint32_t s = state_.load(std::memory_order_relaxed);
  while ((s & writer) == 0)
    if (state_.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  detail::forkHoldLeave();
  return false;
}

void ForkSafeSharedMutex::unlock_shared() noexcept {
  released(state_.fetch_sub(1, std::memory_order_release) - 1);
  detail::forkHoldLeave();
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
