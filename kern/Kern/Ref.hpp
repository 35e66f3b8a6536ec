// Intrusive atomic reference counting for immutable shared nodes.
//
// A node type derives from RefCounted and is held through Ref<T>. A node
// whose count drops to zero is destroyed; when that destruction releases
// further nodes, they are queued and destroyed one after another on the same
// thread, so a long chain never recurses deeply.
//
// A type may give `static void destroy(T*) noexcept` to free itself (for
// nodes allocated with a trailing payload); otherwise `delete` is used. A
// type that holds no references may say `static constexpr bool holdsNoRefs =
// true;` to be freed directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KERN_HAS_SINGLE_THREADED 1
#endif

namespace Kern {

// True while the process has never started a second thread (the C library
// clears it in the creating thread before the new one runs, and never sets
// it again), so that a count no other thread can see may be changed with
// plain loads and stores. False where the C library does not say.
[[nodiscard]] inline bool soleThread() noexcept {
#ifdef KERN_HAS_SINGLE_THREADED
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

class RefCounted {
 public:
  RefCounted() noexcept = default;
  RefCounted(const RefCounted&) noexcept {}
  RefCounted& operator=(const RefCounted&) noexcept { return *this; }

  [[nodiscard]] std::size_t refCount() const noexcept { return __atomic_load_n(&refs_, __ATOMIC_ACQUIRE); }
  void retain() const noexcept { __atomic_fetch_add(&refs_, 1, __ATOMIC_RELAXED); }
  // True when this was the last reference. A sole owner skips the atomic
  // subtraction: nobody else holds a handle that could copy it meanwhile.
  bool releaseRef() const noexcept {
    if (__atomic_load_n(&refs_, __ATOMIC_ACQUIRE) == 1) return true;
    return __atomic_fetch_sub(&refs_, 1, __ATOMIC_ACQ_REL) == 1;
  }

 private:
  // The count is updated through the atomic builtins (the same operations as
  // std::atomic), so that this header, on nearly every path, needs no <atomic>.
  mutable std::size_t refs_ = 1;
};

namespace detail {
// Runs del(p) now, or queues it when a destruction is already running on
// this thread (the outermost call drains the queue).
void reap(void* p, void (*del)(void*)) noexcept;

template <class T, class = void>
struct HasDestroy : std::false_type {};
template <class T>
struct HasDestroy<T, std::void_t<decltype(T::destroy(static_cast<T*>(nullptr)))>> : std::true_type {};

// A node type that holds no references (`static constexpr bool holdsNoRefs = true;`)
// cannot start a chain, so it is freed at once without the queue.
template <class T, class = void>
struct HoldsNoRefs : std::false_type {};
template <class T>
struct HoldsNoRefs<T, std::enable_if_t<T::holdsNoRefs>> : std::true_type {};

template <class T>
void destroyNode(void* p) noexcept {
  if constexpr (HasDestroy<T>::value)
    T::destroy(static_cast<T*>(p));
  else
    delete static_cast<T*>(p);
}
}  // namespace detail

struct AdoptRef {};
inline constexpr AdoptRef adoptRef{};

template <class T>
class Ref {
 public:
  using element_type = T;

  constexpr Ref() noexcept = default;
  constexpr Ref(std::nullptr_t) noexcept {}
  // Takes over the reference that a fresh node starts with.
  Ref(T* p, AdoptRef) noexcept : p_(p) {}
  // Adds a reference to a node that is already shared.
  [[nodiscard]] static Ref retainRaw(T* p) noexcept {
    if (p) p->retain();
    return Ref(p, adoptRef);
  }

  Ref(const Ref& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : p_(o.get()) {
    if (p_) p_->retain();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : p_(o.release()) {}

  Ref& operator=(const Ref& o) noexcept {
    Ref(o).swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref(std::move(o)).swap(*this);
    return *this;
  }
  ~Ref() { reset(); }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) {
      using N = std::remove_const_t<T>;
      if (p->releaseRef()) {
        if constexpr (detail::HoldsNoRefs<N>::value)
          detail::destroyNode<N>(const_cast<N*>(p));
        else
          detail::reap(const_cast<N*>(p), &detail::destroyNode<N>);
      }
    }
  }
  // Gives up ownership without releasing.
  [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }
  void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

  [[nodiscard]] T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  [[nodiscard]] bool unique() const noexcept { return p_ && p_->refCount() == 1; }

  // Identity: the same node.
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

// For a node type's destroy: gives up the reference c holds, handing a node
// that it held alone to freeNow (which frees it at once) rather than to the
// queue.
template <class T, class Free>
void releaseInto(Ref<T>& c, Free&& freeNow) noexcept {
  if (T* q = c.release())
    if (q->releaseRef()) freeNow(const_cast<std::remove_const_t<T>*>(q));
}

template <class T, class... Args>
[[nodiscard]] Ref<T> makeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...), adoptRef);
}

}  // namespace Kern
