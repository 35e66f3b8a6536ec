// A generator shared by the whole process: read, written and modified
// atomically as one 16-byte (or 8-byte) value, so no reader ever sees half of
// an update.
#pragma once

#include <pthread.h>

#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include <Kern/ForkSafe.hpp>

namespace System::Random {

// Two locks: turn_ orders the writers, and the caller's f runs under it;
// m_ guards only the copy of the value in and out. A fork handler takes m_
// alone, under which no user code and no hold of the fork gate ever runs,
// so a fork never waits for an f (one that takes a first hold would wait
// for the fork in turn).
template <class G>
class Shared {
 public:
  explicit Shared(G g) : g_(g) {}
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  [[nodiscard]] G read() const {
    std::lock_guard lock(m_);
    return g_;
  }
  void write(G g) {
    std::lock_guard turn(turn_);
    std::lock_guard lock(m_);
    g_ = g;
  }
  // f: G -> (A, G). Stores the new generator and returns the value; f runs
  // in turn with the other writers, so concurrent modifies are serialised
  // (and f must not use this cell, nor fork when the cell is a process-wide
  // one). A read meanwhile sees the generator before f.
  template <class F>
  auto modify(F&& f) {
    std::lock_guard turn(turn_);
    G g = g_;  // only writers in turn change it: read without m_
    auto r = std::forward<F>(f)(g);
    {
      std::lock_guard lock(m_);
      g_ = r.second;
    }
    return std::move(r.first);
  }

  // Around fork (detail::holdAcrossFork): m_ taken before, released after on
  // both sides. The child has no writer but the forking thread, which is
  // not inside one: its turns start afresh.
  void lockForFork() const { m_.lock(); }
  void unlockAfterFork() const { m_.unlock(); }
  void unlockInChild() const {
    m_.unlock();
    ::new (&turn_) std::mutex;
  }

 private:
  mutable std::mutex turn_;
  mutable std::mutex m_;
  G g_;
};

// For a cell the whole process shares (a function-local static): its value's
// lock is held across fork, so that a child never inherits it taken by a
// thread the child does not have, whose first draw would wait for good. The
// child goes on from the generator as it was at the fork. Called once, in
// the initialiser of a static beside the cell.
namespace detail {
template <auto& cell>
int holdAcrossFork() noexcept {
  return pthread_atfork(
      [] {
        Kern::detail::forkGateShut();
        cell.lockForFork();
      },
      [] { cell.unlockAfterFork(); }, [] { cell.unlockInChild(); });
}
}  // namespace detail

}  // namespace System::Random
