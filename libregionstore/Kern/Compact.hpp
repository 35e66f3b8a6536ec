// Compact regions through handles: a handle pairs a region with the value
// last copied into it (the root) and with the region's one lock.
//
// Every operation that adds to, measures or resizes a region holds its lock,
// taken and given back with asynchronous exceptions masked, the work itself
// running in the caller's masking state; an exception gives the lock back.
// The lock is not re-entrant: an operation that would take the lock its own
// thread already holds (inside withSerializedCompact, or from a Lazy forced
// while it is copied into the same region) raises ErrorCall
// "Kern.Compact: the region's lock is already held by this thread" instead of
// waiting for ever.
//
// What can be copied is what Kern::Region::Compactable describes; getCompact
// gives a read-only view of the stored root, which converts to a value equal
// to the one copied in. A view is valid while a handle of its region lives.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include <Kern/Conc.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Region.hpp>
#include <Kern/Region/Compactable.hpp>

namespace Kern::Compact {

using Word = Region::Word;
using Lock = Conc::MVar<std::monostate>;

template <class T>
class Compact {
 public:
  // The fields in their order: region, root, lock.
  Compact(Ref<Region::Region> region, Region::Offset root, Lock lock) noexcept
      : lock_(std::move(lock)), region_(std::move(region)), root_(root) {}

  [[nodiscard]] const Ref<Region::Region>& region() const noexcept { return region_; }
  [[nodiscard]] Region::Offset root() const noexcept { return root_; }
  [[nodiscard]] const Lock& lock() const noexcept { return lock_; }
  // The stored root, in the region.
  [[nodiscard]] const Region::StoredOf<T>& stored() const noexcept {
    return *reinterpret_cast<const Region::StoredOf<T>*>(region_->at(root_));
  }

 private:
  Lock lock_;
  Ref<Region::Region> region_;
  Region::Offset root_;
};

namespace detail {
[[noreturn]] void lockHeldHere();
std::uint64_t threadNumber();

// The lock discipline: take masked, run body in the caller's masking state,
// give back (also when body raises), with the holder recorded meanwhile.
template <class F>
decltype(auto) underLock(Region::Region& r, const Lock& lock, F&& body) {
  const std::uint64_t me = threadNumber();
  if (r.lockHolder.load(std::memory_order_acquire) == me) lockHeldHere();
  return Conc::mask([&](const Conc::Restore& restore) -> decltype(auto) {
    lock.take();
    r.lockHolder.store(me, std::memory_order_release);
    struct GiveBack {
      Region::Region& r;
      const Lock& lock;
      ~GiveBack() {
        r.lockHolder.store(0, std::memory_order_release);
        lock.put(std::monostate{});
      }
    } give{r, lock};
    return restore(std::forward<F>(body));
  });
}

template <class T, class B>
Compact<T> addTo(const Compact<B>& c, const T& x, bool sharing);

template <class T>
void requireForm() {
  static_assert(Region::CanCompact<T>,
                "Kern::Compact: this type has no compact form (functions, raw pointers and mutable structures "
                "cannot be copied into a region)");
}
}  // namespace detail

// A handle on a region and a root, with a new lock that holds the unit value.
template <class T>
[[nodiscard]] Compact<T> mkCompact(Ref<Region::Region> region, Region::Offset root) {
  return Compact<T>(std::move(region), root, Conc::newMVar(std::monostate{}));
}

// A new region of first-block size `size` holding a copy of x, with sharing
// when `sharing`. A negative size raises ErrorCall
// "Kern.Region.compactNew: negative size <n>" before anything is allocated.
template <class T>
[[nodiscard]] Compact<T> compactSized(std::int64_t size, bool sharing, const T& x) {
  detail::requireForm<T>();
  Ref<Region::Region> r = Region::Region::create(static_cast<Word>(size));
  const Region::Offset root = Region::add(*r, x, sharing);
  return mkCompact<T>(std::move(r), root);
}
template <class T>
[[nodiscard]] Compact<T> compact(const T& x) {
  return compactSized(static_cast<std::int64_t>(Region::defaultFirstBlock), false, x);
}
template <class T>
[[nodiscard]] Compact<T> compactWithSharing(const T& x) {
  return compactSized(static_cast<std::int64_t>(Region::defaultFirstBlock), true, x);
}

// A handle on the same region and lock, rooted at a copy of x.
template <class T, class B>
[[nodiscard]] Compact<T> compactAdd(const Compact<B>& c, const T& x) {
  return detail::addTo(c, x, false);
}
template <class T, class B>
[[nodiscard]] Compact<T> compactAddWithSharing(const Compact<B>& c, const T& x) {
  return detail::addTo(c, x, true);
}

template <class T, class B>
Compact<T> detail::addTo(const Compact<B>& c, const T& x, bool sharing) {
  requireForm<T>();
  Region::Region& r = *c.region();
  const Region::Offset root = underLock(r, c.lock(), [&] { return Region::add(r, x, sharing); });
  return Compact<T>(c.region(), root, c.lock());
}

// The stored root as a read-only view: a string view, a VecView (a span of
// plain elements), a reference to plain bytes, or a view converting to T.
template <class T>
[[nodiscard]] Region::ViewOf<T> getCompact(const Compact<T>& c) {
  return Region::Compactable<T>::view(*c.region(), c.stored());
}

// Whether what x is (a view's stored bytes, or x itself) lies in c's region;
// x is evaluated first.
template <class B, class X>
[[nodiscard]] bool inCompact(const Compact<B>& c, const X& x) {
  const auto& v = Kern::whnf(x);
  return c.region()->contains(Region::addressOf(v));
}
// Whether x lies in any region.
template <class X>
[[nodiscard]] bool isCompact(const X& x) {
  const auto& v = Kern::whnf(x);
  return Region::containsAny(Region::addressOf(v));
}

// The region's size in bytes, every block's header included.
template <class B>
[[nodiscard]] Word compactSize(const Compact<B>& c) {
  Region::Region& r = *c.region();
  return detail::underLock(r, c.lock(), [&] { return r.size(); });
}
// The room of the blocks the region chains from now on.
template <class B>
void compactResize(const Compact<B>& c, Word size) {
  Region::Region& r = *c.region();
  detail::underLock(r, c.lock(), [&] { r.resize(size); });
}

}  // namespace Kern::Compact
