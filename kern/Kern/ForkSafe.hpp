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
// - Each lock, while held, and each ForkHold is a hold. A fork waits (in a
//   fork handler libkern registers as it loads, and in every fork handler
//   of the family that takes a lock, before it takes it, so that the order
//   the C library runs them in does not matter) until no thread but the
//   forking one holds anything; a thread taking its first hold while a fork
//   waits waits until the fork is done, and a thread that already holds one
//   (a nested take) never waits, so every holder can finish. The child
//   keeps the forking thread's own holds, and every other lock is free.
// - A hold is bounded work: nothing inside it waits for another thread (a
//   condition variable's wait lets go of its lock, and so of the hold), for
//   I/O that may not end, or for a lock that a fork handler not of the
//   family takes. A fork from inside a hold is allowed; another thread's
//   fork meanwhile waits until the hold ends.
// - ForkSafeMutex, ForkSafeRecursiveMutex and ForkSafeSharedMutex are
//   constant-initialised and trivially destructible: declare them `static
//   constinit`. They meet the standard's mutex requirements (lock, unlock,
//   try_lock; the shared one also lock_shared, unlock_shared,
//   try_lock_shared), so std::lock_guard, std::unique_lock, std::scoped_lock,
//   std::shared_lock and std::condition_variable_any take them.
// - Cost: a thread-local count, one atomic add and one load on the first
//   hold, one atomic subtract and one load on the last; nested holds touch
//   only the thread-local count.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace Kern {

namespace detail {
// Enters a hold of the calling thread (waiting for a fork in progress when
// it is the thread's first); leaves it.
void forkHoldEnter() noexcept;
void forkHoldLeave() noexcept;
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

class ForkSafeMutex {
 public:
  constexpr ForkSafeMutex() noexcept = default;
  ForkSafeMutex(const ForkSafeMutex&) = delete;
  ForkSafeMutex& operator=(const ForkSafeMutex&) = delete;

  void lock() noexcept {
    detail::forkHoldEnter();
    (void)::pthread_mutex_lock(&m_);
  }
  [[nodiscard]] bool try_lock() noexcept {
    detail::forkHoldEnter();
    if (::pthread_mutex_trylock(&m_) == 0) return true;
    detail::forkHoldLeave();
    return false;
  }
  void unlock() noexcept {
    (void)::pthread_mutex_unlock(&m_);
    detail::forkHoldLeave();
  }

 private:
  pthread_mutex_t m_ = PTHREAD_MUTEX_INITIALIZER;
};

// Recursive: the owner is known by pthread_self(), which a child's thread
// keeps (the thread id the C library's own recursive mutex checks does not),
// so a thread that forks while holding it can let go of it in the child.
class ForkSafeRecursiveMutex {
 public:
  constexpr ForkSafeRecursiveMutex() noexcept = default;
  ForkSafeRecursiveMutex(const ForkSafeRecursiveMutex&) = delete;
  ForkSafeRecursiveMutex& operator=(const ForkSafeRecursiveMutex&) = delete;

  void lock() noexcept;
  [[nodiscard]] bool try_lock() noexcept;
  void unlock() noexcept;

 private:
  pthread_mutex_t m_ = PTHREAD_MUTEX_INITIALIZER;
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
