// Deferred values.
//
// A Lazy<T> is a handle to a shared, memoised cell. The cell holds either a
// value, a failure, or a computation that runs once, on the first demand, on
// the thread that demands it; other threads that demand it meanwhile wait for
// that result. A failure (any exception) is kept and the same exception object
// is rethrown by every later demand. A value that demands itself while it is
// being computed raises NonTermination ("<<loop>>").
//
// Forcing follows chains of cells iteratively: a computation that returns
// another Lazy<T>, and a map over a still pending Lazy, hand the rest of the
// work to the forcing loop instead of recursing. A computation that forces
// other cells from inside its own body does recurse, as any C++ call does;
// when the thread's stack runs low, forcing continues on a fresh stack
// segment of the same thread, up to 1 GiB of segments per thread, past which
// the demand raises AsyncException StackOverflow ("stack overflow").
//
// An evaluation interrupted by an asynchronous exception (one delivered by
// Kern::Conc::throwTo, whatever its type, or a SomeException with isAsync())
// is not kept as a failure: the cell goes back to pending, the exception
// propagates, and the next demand computes it again.
//
// Handles are cheap to copy (one atomic increment); copying or storing a handle
// never forces it. A moved-from handle may only be assigned to or destroyed.
#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "Kern/Exception.hpp"
#include "Kern/Ref.hpp"
#include <Kern/PtrEq.hpp>

namespace Kern {

template <class T>
class Lazy;

template <class T>
struct IsLazy : std::false_type {};
template <class T>
struct IsLazy<Lazy<T>> : std::true_type {};

namespace detail {
template <class T>
struct ForcedOf {
  using type = T;
};
template <class T>
struct ForcedOf<Lazy<T>> {
  using type = T;
};
}  // namespace detail

// The type a value has once it is evaluated: T for Lazy<T>, else T itself.
template <class T>
using Forced = typename detail::ForcedOf<T>::type;

namespace detail {

enum LazyState : std::uint32_t {
  kPending,
  kEvaluating,
  kEvaluatingWaited,  // under evaluation, and some thread waits for it
  // The final states; a cell never leaves them.
  kValue,
  kFailed,
  kIndirect,  // evaluated to the value of another (final, valued) cell
};

struct LazyCellBase;

// Wakes the threads waiting for c to leave evaluation.
void wakeWaiters(LazyCellBase* c) noexcept;

// How a pending cell computes itself. start runs with the cell claimed by the
// calling thread; it either finishes the cell (and returns null) or returns a
// cell whose outcome it needs, which the forcing loop drives to a final state
// and then hands to resume (dep, or err when forcing dep raised). Both let only
// asynchronous exceptions escape; the loop then returns the cell to pending.
struct LazyOps {
  LazyCellBase* (*start)(LazyCellBase*);
  LazyCellBase* (*resume)(LazyCellBase*, LazyCellBase* dep, const std::exception_ptr* err);
  void (*destroy)(LazyCellBase*) noexcept;
};

struct LazyCellBase : RefCounted {
  LazyCellBase(std::uint32_t s, const LazyOps* o) noexcept : state(s), ops(o) {}

  bool isFinal() const noexcept { return state.load(std::memory_order_acquire) >= kValue; }
  // Moves a claimed cell to s and wakes the threads waiting for it.
  void publish(std::uint32_t s) noexcept {
    if (state.exchange(s, std::memory_order_acq_rel) == kEvaluatingWaited) wakeWaiters(this);
  }

  std::atomic<std::uint32_t> state;
  // The fork generation (see forceCell) of the thread that last claimed it.
  std::atomic<std::uint32_t> claimedIn{0};
  const LazyOps* ops;  // null for cells made final at construction
};

// Drives c to a final state. Throws NonTermination when c is already under
// evaluation on this thread, or was under evaluation by a thread of the
// parent process when this one was forked, and whatever interrupted the
// evaluation or the wait for another thread's evaluation (the cells
// concerned are pending again); every other failure is kept in the cells.
void forceCell(LazyCellBase* c);

template <class T>
struct LazyCell : LazyCellBase {
  template <class... A>
  explicit LazyCell(std::in_place_t, A&&... a) : LazyCellBase(kValue, nullptr) {
    ::new (static_cast<void*>(&value)) T(std::forward<A>(a)...);
  }
  explicit LazyCell(std::exception_ptr e) noexcept : LazyCellBase(kFailed, nullptr) {
    ::new (static_cast<void*>(&error)) std::exception_ptr(std::move(e));
  }
  explicit LazyCell(const LazyOps* o) noexcept : LazyCellBase(kPending, o) {}
  LazyCell(const LazyCell&) = delete;
  LazyCell& operator=(const LazyCell&) = delete;

  ~LazyCell() {
    switch (state.load(std::memory_order_acquire)) {
      case kValue:
        value.~T();
        break;
      case kFailed:
        error.~exception_ptr();
        break;
      case kIndirect:
        Ref<LazyCell>(target, adoptRef).reset();
        break;
      default:
        break;
    }
  }

  static void destroy(LazyCell* p) noexcept {
    if (p->ops)
      p->ops->destroy(p);
    else
      delete p;
  }

  // The outcome of a final cell.
  const T& get() const {
    switch (state.load(std::memory_order_acquire)) {
      case kValue:
        return value;
      case kIndirect:
        return target->value;
      default:
        keptFailureRaised(error);
        std::rethrow_exception(error);
    }
  }

  [[gnu::noinline]] const T& forceSlow() {
    if (!isFinal()) forceCell(this);
    return get();
  }

  void setError(std::exception_ptr e) noexcept {
    ::new (static_cast<void*>(&error)) std::exception_ptr(std::move(e));
    publish(kFailed);
  }
  // Takes over the outcome of the final cell d.
  void setFrom(LazyCell* d) noexcept {
    if (d->state.load(std::memory_order_acquire) == kIndirect) d = d->target;
    if (d->state.load(std::memory_order_acquire) == kFailed) {
      setError(d->error);
    } else {
      d->retain();
      target = d;
      publish(kIndirect);
    }
  }

  union {
    T value;
    std::exception_ptr error;
    LazyCell* target;  // holds a reference
  };
};

template <class T>
struct LazyAccess;

struct NoDep {};

// A cell computed by a callable: F() or, for a self-referring cell, F(Lazy<T>),
// returning T (or something convertible to it) or a Lazy<T> to continue with.
template <class T, class F, bool Self>
struct LazyThunk final : LazyCell<T> {
  using R = typename std::conditional_t<Self, std::invoke_result<F&, Lazy<T>&>, std::invoke_result<F&>>::type;
  static constexpr bool indirect = std::is_same_v<std::remove_cvref_t<R>, Lazy<T>>;
  static_assert(indirect || std::is_convertible_v<R, T>,
                "a deferred computation must return the value's type or a Lazy of it");

  template <class G>
  explicit LazyThunk(G&& g) : LazyCell<T>(&kOps) {
    ::new (static_cast<void*>(&fn)) F(std::forward<G>(g));
  }
  ~LazyThunk() {
    if (live) fn.~F();
    if constexpr (indirect) Ref<LazyCell<T>>(next, adoptRef).reset();
  }

  decltype(auto) call() {
    if constexpr (Self) {
      Lazy<T> self = LazyAccess<T>::make(Ref<LazyCell<T>>::retainRaw(this));
      return std::invoke(fn, self);
    } else {
      return std::invoke(fn);
    }
  }
  // The callable goes as soon as it has done its work, and with it what it captured.
  void drop() noexcept {
    fn.~F();
    live = false;
  }
  // Called inside a handler: keeps a failure, lets an interruption through.
  void fail() {
    std::exception_ptr e = std::current_exception();
    if (isAsyncException(e)) std::rethrow_exception(e);
    drop();
    this->setError(std::move(e));
  }

  static LazyCellBase* start(LazyCellBase* b) {
    auto* self = static_cast<LazyThunk*>(b);
    if constexpr (indirect) {
      if (!self->next) {
        try {
          Lazy<T> n = self->call();
          self->next = LazyAccess<T>::release(n);
        } catch (...) {
          self->fail();
          return nullptr;
        }
        self->drop();
      }
      return self->next;
    } else {
      try {
        ::new (static_cast<void*>(&self->value)) T(self->call());
      } catch (...) {
        self->fail();
        return nullptr;
      }
      self->drop();
      self->publish(kValue);
      return nullptr;
    }
  }

  static LazyCellBase* resume(LazyCellBase* b, LazyCellBase* dep, const std::exception_ptr* err) {
    auto* self = static_cast<LazyThunk*>(b);
    if constexpr (indirect) {
      Ref<LazyCell<T>> n(std::exchange(self->next, nullptr), adoptRef);
      if (err)
        self->setError(*err);
      else
        self->setFrom(static_cast<LazyCell<T>*>(dep));
    }
    return nullptr;
  }

  static void destroyThis(LazyCellBase* b) noexcept { delete static_cast<LazyThunk*>(b); }

  static constexpr LazyOps kOps{&start, &resume, &destroyThis};

  union {
    F fn;
  };
  bool live = true;
  [[no_unique_address]] std::conditional_t<indirect, LazyCell<T>*, NoDep> next{};
};

// A cell computed by applying F to the value of a cell of type S.
template <class T, class S, class F>
struct LazyMap final : LazyCell<T> {
  template <class G>
  LazyMap(Ref<LazyCell<S>> s, G&& g) : LazyCell<T>(&kOps), src(s.release()) {
    ::new (static_cast<void*>(&fn)) F(std::forward<G>(g));
  }
  ~LazyMap() {
    if (live) drop();
  }
  void drop() noexcept {
    fn.~F();
    live = false;
    Ref<LazyCell<S>>(std::exchange(src, nullptr), adoptRef).reset();
  }

  static LazyCellBase* start(LazyCellBase* b) { return static_cast<LazyMap*>(b)->src; }

  static LazyCellBase* resume(LazyCellBase* b, LazyCellBase* dep, const std::exception_ptr* err) {
    auto* self = static_cast<LazyMap*>(b);
    auto* d = static_cast<LazyCell<S>*>(dep);
    std::exception_ptr e;
    if (err) {
      e = *err;
    } else if (d->state.load(std::memory_order_acquire) == kFailed) {
      e = d->error;
    } else {
      try {
        ::new (static_cast<void*>(&self->value)) T(std::invoke(self->fn, d->get()));
      } catch (...) {
        e = std::current_exception();
        if (isAsyncException(e)) throw;
      }
      if (!e) {
        self->drop();
        self->publish(kValue);
        return nullptr;
      }
    }
    self->drop();
    self->setError(std::move(e));
    return nullptr;
  }

  static void destroyThis(LazyCellBase* b) noexcept { delete static_cast<LazyMap*>(b); }

  static constexpr LazyOps kOps{&start, &resume, &destroyThis};

  union {
    F fn;
  };
  bool live = true;
  LazyCell<S>* src;  // holds a reference while the cell is pending
};

}  // namespace detail

template <class T>
class Lazy {
  static_assert(std::is_object_v<T> && !std::is_const_v<T> && !std::is_volatile_v<T>, "Lazy holds a plain object type");
  using Cell = detail::LazyCell<T>;

 public:
  using value_type = T;

  // An evaluated cell: one allocation, no computation.
  Lazy(const T& v) : cell_(new Cell(std::in_place, v), adoptRef) {}
  Lazy(T&& v) : cell_(new Cell(std::in_place, std::move(v)), adoptRef) {}
  // A callable is never taken for a value (a captureless lambda would convert
  // to bool through its function pointer): use defer or delay.
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, T> &&
           !IsLazy<std::remove_cvref_t<F>>::value) Lazy(F&&)
  = delete;

  static Lazy pure(const T& v) { return Lazy(v); }
  static Lazy pure(T&& v) { return Lazy(std::move(v)); }

  // Deferred: f() is run on the first demand. f returns T, or a Lazy<T> whose
  // value becomes this one's.
  template <class F>
  static Lazy defer(F&& f) {
    return Lazy(Ref<Cell>(new detail::LazyThunk<T, std::decay_t<F>, false>(std::forward<F>(f)), adoptRef));
  }

  // Deferred and self-referring: f receives a handle to the cell being defined,
  // for values tied to themselves. Demanding that handle inside f raises
  // NonTermination; a result that keeps it is a reference cycle and is never
  // freed.
  template <class F>
  static Lazy fix(F&& f) {
    return Lazy(Ref<Cell>(new detail::LazyThunk<T, std::decay_t<F>, true>(std::forward<F>(f)), adoptRef));
  }

  // A cell that raises e each time it is demanded.
  static Lazy failing(std::exception_ptr e) { return Lazy(Ref<Cell>(new Cell(std::move(e)), adoptRef)); }
  template <class E>
  requires(!std::is_same_v<std::remove_cvref_t<E>, std::exception_ptr>) static Lazy failing(E&& e) {
    return failing(std::make_exception_ptr(std::forward<E>(e)));
  }

  Lazy(const Lazy&) noexcept = default;
  Lazy(Lazy&&) noexcept = default;
  Lazy& operator=(const Lazy&) noexcept = default;
  Lazy& operator=(Lazy&&) noexcept = default;

  // Forces the value: computes it on the first demand, rethrows a kept failure.
  const T& value() const {
    Cell* c = cell_.get();
    if (c->state.load(std::memory_order_acquire) == detail::kValue) [[likely]]
      return c->value;
    return c->forceSlow();
  }
  const T& force() const { return value(); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }

  // True once demanding it computes nothing (it holds a value or a failure).
  bool isEvaluated() const noexcept { return cell_->isFinal(); }

  // Deferred application of f to the value; f runs on the first demand of the
  // result, after this one is forced.
  template <class F>
  auto map(F&& f) const {
    using U = std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&, const T&>>;
    return Lazy<U>(
        Ref<detail::LazyCell<U>>(new detail::LazyMap<U, T, std::decay_t<F>>(cell_, std::forward<F>(f)), adoptRef));
  }

  // Identity: both handles name the same cell.
  friend struct PtrEq<Lazy>;
  [[deprecated("use Kern::ptrEq")]] friend bool sameCell(const Lazy& a, const Lazy& b) noexcept { return ptrEq(a, b); }

  // Comparisons force both sides, the left one first, and compare values.
  friend bool operator==(const Lazy& a, const Lazy& b) requires std::equality_comparable<T> {
    const T& x = a.value();
    return x == b.value();
  }
  friend auto operator<=>(const Lazy& a, const Lazy& b) requires std::three_way_comparable<T> {
    const T& x = a.value();
    return x <=> b.value();
  }

 private:
  template <class>
  friend class Lazy;
  template <class>
  friend struct detail::LazyAccess;

  explicit Lazy(Ref<Cell> c) noexcept : cell_(std::move(c)) {}

  Ref<Cell> cell_;
};

namespace detail {
template <class T>
struct LazyAccess {
  static Lazy<T> make(Ref<LazyCell<T>> c) noexcept { return Lazy<T>(std::move(c)); }
  static LazyCell<T>* release(Lazy<T>& x) noexcept { return x.cell_.release(); }
};
}  // namespace detail

// A deferred computation whose type follows from f: delay([]{ return 1; }) is a
// Lazy<int>; a callable returning Lazy<U> gives a Lazy<U> that continues with it.
template <class F>
auto delay(F&& f) {
  using R = std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&>>;
  return Lazy<Forced<R>>::defer(std::forward<F>(f));
}

// Evaluation to the outermost form: forces a Lazy, and is the identity on every
// other value.
template <class T>
const T& whnf(const Lazy<T>& x) {
  return x.value();
}
template <class T>
const T& whnf(Lazy<T>& x) {
  return x.value();
}
// A temporary handle may hold the only reference to its cell: copy the value out.
template <class T>
T whnf(Lazy<T>&& x) {
  return x.value();
}
template <class T>
requires(!IsLazy<std::remove_cvref_t<T>>::value) constexpr T
    whnf(T&& x) noexcept(std::is_nothrow_constructible_v<T, T&&>) {
  return std::forward<T>(x);
}

// Hashing forces the value and hashes it (the interface of Kern/Hashable.hpp).
template <class T, class>
struct Hashable;
template <class T>
requires requires(std::int64_t s, const T& v) { Hashable<T, void>::hashWithSalt(s, v); }
struct Hashable<Lazy<T>, void> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Lazy<T>& x) {
    return Hashable<T, void>::hashWithSalt(salt, x.value());
  }
  static std::int64_t hash(const Lazy<T>& x) { return Hashable<T, void>::hash(x.value()); }
};

}  // namespace Kern

template <class T>
requires requires(const T& v) { std::hash<T>{}(v); }
struct std::hash<Kern::Lazy<T>> {
  std::size_t operator()(const Kern::Lazy<T>& x) const { return std::hash<T>{}(x.value()); }
};
