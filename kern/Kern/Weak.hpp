// Weak references with finalisers.
//
// A weak reference names a key object without keeping it alive. When the
// key's last reference goes, every weak reference to it dies and each one's
// finaliser runs once, on the thread that let the key go, after the key's
// own destruction has begun (the finaliser cannot reach the key any more).
// finalize() runs a finaliser early (once; later the key's death runs
// nothing for it). A finaliser that fails is reported on stderr as
// "<program>: <exception>", like an uncaught exception of a forked thread,
// and dropped. An asynchronous exception out of a finaliser (a kill thrown
// to the thread meanwhile) is not a failure of the finaliser: finalize()
// raises it, and a key's death, in a destructor that may not raise, runs
// its remaining finalisers and then leaves it pending, raised at the
// thread's next delivery point.
//
// Keys: objects that hold a `std::atomic<Kern::detail::WeakList*>` slot and
// call `Kern::detail::keyDied(slot)` when they are destroyed (transactional
// variables do, Kern/STM.hpp). Reference cycles are never freed, so a key
// inside a cycle never runs its finalisers.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Ref.hpp>

namespace Kern {

namespace detail {

struct WeakEntry : RefCounted {
  std::mutex m;
  const void* key = nullptr;            // null once the key has died
  bool (*tryRetain)(const void*) = nullptr;
  std::function<void()> finaliser;      // empty once run
};

struct WeakList {
  std::mutex m;
  std::vector<Ref<WeakEntry>> entries;
};

// Registers e on the key whose slot this is.
void addWeak(std::atomic<WeakList*>& slot, Ref<WeakEntry> e);
// Called once by a dying key: kills its weak references, runs their finalisers.
void keyDied(WeakList* list) noexcept;
// Runs a finaliser and drops it, reporting what it raises, but for an
// asynchronous exception, which is handed back (otherwise null).
[[nodiscard]] std::exception_ptr runFinaliser(std::function<void()>& f) noexcept;

}  // namespace detail

// A weak reference whose value is a V (a handle that, held, keeps the key alive).
template <class V>
class Weak {
 public:
  using Rebuild = V (*)(const void* key);  // from a reference already taken on the key

  Weak(Ref<detail::WeakEntry> e, Rebuild rebuild) noexcept : e_(std::move(e)), rebuild_(rebuild) {}

  // The value while the key lives, else nothing.
  [[nodiscard]] std::optional<V> deRefWeak() const {
    std::lock_guard g(e_->m);
    if (e_->key && e_->tryRetain(e_->key)) return rebuild_(e_->key);
    return std::nullopt;
  }

  // Runs the finaliser now unless it has run.
  void finalize() const {
    std::function<void()> f;
    {
      std::lock_guard g(e_->m);
      f = std::move(e_->finaliser);
      e_->finaliser = nullptr;
    }
    if (!f) return;
    if (std::exception_ptr e = detail::runFinaliser(f)) std::rethrow_exception(e);
  }

  friend bool operator==(const Weak& a, const Weak& b) noexcept { return a.e_ == b.e_; }

 private:
  Ref<detail::WeakEntry> e_;
  Rebuild rebuild_;
};

}  // namespace Kern
