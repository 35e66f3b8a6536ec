// Process-wide locks that a fork never finds taken, and holds around calls
// into other libraries' locks.
//
// A child of fork() that goes on without exec has only the thread that
// forked: a lock another thread held at the fork stays taken for good, and
// the child's first use of it waits for ever. Every process-wide lock of the
// family is of this kind, and every call into another library that takes
// that library's own process-wide locks (the C library's time zone, locale
// and user look-ups, the Unicode library's lazily made data, terminfo) is
// made under a ForkHold:
//
//   static constinit Kern::ForkSafeMutex tableLock;
//   std::lock_guard hold(tableLock);
//
//   { Kern::ForkHold hold; ::tzset(); }
//
// - Each lock, while owned, and each ForkHold is a hold. A fork waits (in a
//   fork handler libkern registers as it loads, and in every fork handler
//   of the family that takes a lock, before it takes it, so that the order
//   the C library runs them in does not matter) until no thread but the
//   forking one holds anything. A thread waiting to take a lock is not a
//   holder while it waits; a thread taking its first hold while another
//   thread's fork waits waits until that fork is done; a thread that already
//   holds one (a nested take) never waits for a fork, nor do the forking
//   thread's own holds (its later fork handlers may take them), so every
//   holder can finish. The child keeps the forking thread's own holds, and
//   every other lock is free.
// - A fork from inside a hold is allowed. Two threads forking at once from
//   inside holds do not wait for each other's: the child of each may find
//   the other's held for good. A fork from inside a hold also waits for a
//   thread that waits for one of the forking thread's locks while it holds
//   another (a nested take): take such locks in that order only where the
//   holder of the inner one does not fork.
// - A hold is bounded work: nothing inside it waits for another thread (a
//   condition variable's wait lets go of its lock, and so of the hold), for
//   I/O that may not end, or for a lock that a fork handler not of the
//   family takes. A user or group look-up, which may wait on a networked
//   directory, is made under a ForkLookupHold instead, which a fork waits
//   for at most 100 ms: a child forked past a look-up in flight gets a
//   false ForkLookupHold, and so an error, from every look-up of its own
//   (the C library's look-up locks may be held there for good).
// - ForkSafeMutex, ForkSafeRecursiveMutex and ForkSafeSharedMutex are
//   constant-initialised and trivially destructible: declare them `static
//   constinit`. They meet the standard's mutex requirements (lock, unlock,
//   try_lock; the shared one also lock_shared, unlock_shared,
//   try_lock_shared), so std::lock_guard, std::unique_lock, std::scoped_lock,
//   std::shared_lock and std::condition_variable_any take them.
// - Cost: each thread marks its holds in a word on a cache line of its own,
//   which a fork reads, so threads holding locks they do not share do not
//   contend: a first hold is a store of that word and a load of one only
//   forks write, a last one the same (ordered by the fork's membarrier, or
//   by full barriers where the kernel has none); nested holds touch only a
//   thread-local count.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace Kern {

namespace detail {
// Enters a hold of the calling thread (waiting for another thread's fork in
// progress when it is the thread's first); leaves it.
void forkHoldEnter() noexcept;
void forkHoldLeave() noexcept;
// Enters a look-up's hold: false, and no hold, in a child forked past
// another thread's look-up.
[[nodiscard]] bool forkLookupEnter() noexcept;
// Takes and lets go of a ForkSafeMutex's word: 0 free, 1 owned, 2 owned
// with sleepers.
void forkSafeLock(std::atomic<std::uint32_t>& word) noexcept;
[[nodiscard]] bool forkSafeTryLock(std::atomic<std::uint32_t>& word) noexcept;
void forkSafeUnlock(std::atomic<std::uint32_t>& word) noexcept;
// Shuts the gate for this thread's fork and waits until no other thread
// holds anything; once per fork, whichever handler calls it first. Every
// fork handler of the family that takes a lock calls it before that.
void forkGateShut() noexcept;
}  // namespace detail

class ForkHold {
 public:
  ForkHold() noexcept { detail::forkHoldEnter(); }
  ~ForkHold() { detail::forkHoldLeave(); }
  ForkHold(const ForkHold&) = delete;
  ForkHold& operator=(const ForkHold&) = delete;
};

// A hold around a user or group look-up (getpwuid_r, getgrouplist, ...).
// False in a child forked while another thread's look-up was in flight:
// make no look-up there, report an error instead.
class ForkLookupHold {
 public:
  ForkLookupHold() noexcept : usable_(detail::forkLookupEnter()) {}
  ~ForkLookupHold() {
    if (usable_) detail::forkHoldLeave();
  }
  ForkLookupHold(const ForkLookupHold&) = delete;
  ForkLookupHold& operator=(const ForkLookupHold&) = delete;
  explicit operator bool() const noexcept { return usable_; }

 private:
  bool usable_;
};

class ForkSafeMutex {
 public:
  constexpr ForkSafeMutex() noexcept = default;
  ForkSafeMutex(const ForkSafeMutex&) = delete;
  ForkSafeMutex& operator=(const ForkSafeMutex&) = delete;

  void lock() noexcept { detail::forkSafeLock(word_); }
  [[nodiscard]] bool try_lock() noexcept { return detail::forkSafeTryLock(word_); }
  void unlock() noexcept { detail::forkSafeUnlock(word_); }

 private:
  // A futex word, not the C library's mutex: a waiter must be able to wait
  // for the lock without owning it, and so without being a holder.
  std::atomic<std::uint32_t> word_{0};
};

// Recursive: the owner is known by pthread_self(), which a child's thread
// keeps, so a thread that forks while holding it can let go of it in the
// child.
class ForkSafeRecursiveMutex {
 public:
  constexpr ForkSafeRecursiveMutex() noexcept = default;
  ForkSafeRecursiveMutex(const ForkSafeRecursiveMutex&) = delete;
  ForkSafeRecursiveMutex& operator=(const ForkSafeRecursiveMutex&) = delete;

  void lock() noexcept;
  [[nodiscard]] bool try_lock() noexcept;
  void unlock() noexcept;

 private:
  std::atomic<std::uint32_t> word_{0};
  std::atomic<pthread_t> owner_{0};
  unsigned depth_ = 0;
};

// Readers and writers over one futex word (readers preferred, as the C
// library's default read-write lock does, so a reader may nest): nothing in
// it names a thread, so a child's thread can let go of what it held.
class ForkSafeSharedMutex {
 public:
  constexpr ForkSafeSharedMutex() noexcept = default;
  ForkSafeSharedMutex(const ForkSafeSharedMutex&) = delete;
  ForkSafeSharedMutex& operator=(const ForkSafeSharedMutex&) = delete;

  void lock() noexcept;
  [[nodiscard]] bool try_lock() noexcept;
  void unlock() noexcept;
  void lock_shared() noexcept;
  [[nodiscard]] bool try_lock_shared() noexcept;
  void unlock_shared() noexcept;

 private:
  void released(std::uint32_t s) noexcept;
  std::atomic<std::uint32_t> state_{0};
};

}  // namespace Kern
