// A generator shared by the whole process: read, written and modified
// atomically as one 16-byte (or 8-byte) value, so no reader ever sees half of
// an update.
#pragma once

#include <pthread.h>

#include <mutex>
#include <type_traits>
#include <utility>

#include <Kern/ForkSafe.hpp>

namespace System::Random {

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
    std::lock_guard lock(m_);
    g_ = g;
  }
  // f: G -> (A, G). Stores the new generator and returns the value; f runs
  // under the lock, so concurrent modifies are serialised (and f must not
  // use this cell, nor fork when the cell is a process-wide one).
  template <class F>
  auto modify(F&& f) {
    std::lock_guard lock(m_);
    auto r = std::forward<F>(f)(g_);
    g_ = r.second;
    return std::move(r.first);
  }

  // Around fork (detail::holdAcrossFork): taken before, released after on both sides.
  void lockForFork() const { m_.lock(); }
  void unlockAfterFork() const { m_.unlock(); }

 private:
  mutable std::mutex m_;
  G g_;
};

// For a cell the whole process shares (a function-local static): its lock
// is held across fork, so that a child never inherits it taken by a thread
// the child does not have, whose first draw would wait for good. The child
// goes on from the generator as it was at the fork. Called once, in the
// initialiser of a static beside the cell.
namespace detail {
template <auto& cell>
int holdAcrossFork() noexcept {
  return pthread_atfork(
      [] {
        Kern::detail::forkGateShut();
        cell.lockForFork();
      }, [] { cell.unlockAfterFork(); }, [] { cell.unlockAfterFork(); });
}
}  // namespace detail

}  // namespace System::Random
