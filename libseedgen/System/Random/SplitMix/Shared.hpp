// A generator shared by the whole process: read, written and modified
// atomically as one 16-byte (or 8-byte) value, so no reader ever sees half of
// an update.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace System::Random {

// One lock orders every use, and the caller's f runs under it. The value
// has two slots: a new one is written whole into the slot not in use and
// then made the one in use, so that a child forked at any point finds the
// slot in use whole, and no fork handler waits for the lock (an f that
// takes a first hold of the fork gate waits for the fork in turn).
template <class G>
class Shared {
 public:
  explicit Shared(G g) : g_{g, g} {}
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  [[nodiscard]] G read() const {
    std::lock_guard lock(m_);
    return g_[inUse()];
  }
  void write(G g) {
    std::lock_guard lock(m_);
    store(g);
  }
  // f: G -> (A, G). Stores the new generator and returns the value; f runs
  // under the lock, so concurrent modifies are serialised (and f must not
  // use this cell, nor fork when the cell is a process-wide one).
  template <class F>
  auto modify(F&& f) {
    std::lock_guard lock(m_);
    G g = g_[inUse()];  // f never touches the slot in use
    auto r = std::forward<F>(f)(g);
    store(r.second);
    return std::move(r.first);
  }

  // In a forked child (detail::renewInChild): the child has no thread but
  // the forking one, which is not inside a use of the cell, so the lock
  // starts afresh.
  void renewInChild() const { ::new (&m_) std::mutex; }

 private:
  [[nodiscard]] unsigned inUse() const noexcept { return slot_.load(std::memory_order_relaxed); }
  void store(const G& g) {
    const unsigned next = inUse() ^ 1U;
    g_[next] = g;
    slot_.store(next, std::memory_order_release);
  }

  mutable std::mutex m_;
  G g_[2];
  std::atomic<unsigned> slot_{0};
};

// For a cell the whole process shares (a function-local static): a child
// never inherits its lock taken by a thread the child does not have, whose
// first draw would wait for good. The child goes on from the generator as
// it was at the fork. Called once, in the initialiser of a static beside
// the cell.
namespace detail {
template <auto& cell>
int renewInChild() noexcept {
  return pthread_atfork(nullptr, nullptr, [] { cell.renewInChild(); });
}
}  // namespace detail

}  // namespace System::Random
