// A generator shared by the whole process: read, written and modified
// atomically as one 16-byte (or 8-byte) value, so no reader ever sees half of
// an update.
#pragma once

#include <mutex>
#include <type_traits>
#include <utility>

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
  // under the lock, so concurrent modifies are serialised.
  template <class F>
  auto modify(F&& f) {
    std::lock_guard lock(m_);
    auto r = std::forward<F>(f)(g_);
    g_ = r.second;
    return std::move(r.first);
  }

 private:
  mutable std::mutex m_;
  G g_;
};

}  // namespace System::Random
