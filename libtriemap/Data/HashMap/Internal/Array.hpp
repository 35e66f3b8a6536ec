// Small immutable arrays for trie nodes, and the mutable arrays that build
// them.
//
// Storage is one allocation: a reference count, the length, the elements.
// `Array<T>` shares it immutably; `MArray<T>` owns it while it is filled and
// `unsafeFreeze` hands the same storage over without a copy. An array of
// length 0 may have no storage at all.
//
// Positions and counts are not checked by the operations of this header (the
// trie code keeps them in range); `checked::` has the same builders with
// their preconditions tested, for code outside the trie that builds arrays.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>
#include <Kern/Once.hpp>

namespace Data::HashMap::Internal::Array {

// ---------------------------------------------------------------------------
// The placeholder of unwritten slots.

// The call-site record of the placeholder's failure.
[[nodiscard]] Kern::CallStack undefinedElemCallStack();

inline constexpr const char* undefinedElemMessage = "Data.HashMap.Internal.Array: Undefined element";

// The placeholder's failure, raised and as a value (libtriemap.so).
[[noreturn, gnu::cold]] void raiseUndefinedElem();
[[nodiscard]] Kern::ErrorCall undefinedElemError();

namespace detail {
template <class T>
struct Undefined {
  [[nodiscard]] static T get() {
    if constexpr (std::is_default_constructible_v<T>)
      return T{};
    else
      raiseUndefinedElem();
  }
};
// A deferred element: one shared cell that fails when demanded.
template <class T>
struct Undefined<Kern::Lazy<T>> {
  [[nodiscard]] static Kern::Lazy<T> get() {
    static constinit Kern::Once<const Kern::Lazy<T>> cell;
    return cell.get([] { return Kern::Lazy<T>::failing(undefinedElemError()); });
  }
};
}  // namespace detail

// The value of an unwritten slot. For a deferred element type it is one
// shared cell that raises "Data.HashMap.Internal.Array: Undefined element"
// when forced; a plain element type has no unevaluated form, so its slots
// start as the default value (an empty node for trie children).
template <class T>
T undefinedElem() {
  return detail::Undefined<T>::get();
}

// ---------------------------------------------------------------------------
// Storage.

template <class T>
struct Storage final : Kern::RefCounted {
  std::size_t n;

  [[nodiscard]] static constexpr std::size_t offset() noexcept {
    constexpr std::size_t a = alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t);
    return (sizeof(Storage) + a - 1) / a * a;
  }
  [[nodiscard]] T* data() noexcept {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset()));
  }
  [[nodiscard]] const T* data() const noexcept {
    return std::launder(reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + offset()));
  }

  // Storage of n slots, slot i built by init(ptr, i); strong guarantee.
  template <class Init>
  [[nodiscard]] static Storage* make(std::size_t n, Init&& init) {
    void* mem = allocate(n);
    auto* s = ::new (mem) Storage();
    s->n = 0;
    try {
      T* d = s->data();
      for (std::size_t i = 0; i < n; ++i) {
        init(d + i, i);
        s->n = i + 1;
      }
    } catch (...) {
      destroy(s);
      throw;
    }
    return s;
  }

  static void destroy(Storage* s) noexcept {
    T* d = s->data();
    for (std::size_t i = s->n; i > 0; --i) d[i - 1].~T();
    s->~Storage();
    deallocate(s);
  }

  // The most slots one storage block can hold.
  static constexpr std::size_t maxSlots() noexcept {
    return (static_cast<std::size_t>(PTRDIFF_MAX) - offset()) / sizeof(T);
  }

  // Drops the slots from m on, in place.
  void shrinkTo(std::size_t m) noexcept {
    T* d = data();
    for (std::size_t i = n; i > m; --i) d[i - 1].~T();
    n = m;
  }

 private:
  Storage() noexcept = default;
  [[nodiscard]] static void* allocate(std::size_t n) {
    // A count whose byte size does not fit is refused, never wrapped round.
    if (n > maxSlots()) throw std::bad_array_new_length();
    const std::size_t bytes = offset() + n * sizeof(T);
    if constexpr (alignof(T) > alignof(std::max_align_t))
      return ::operator new(bytes, std::align_val_t(alignof(T)));
    else
      return ::operator new(bytes);
  }
  static void deallocate(void* p) noexcept {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      ::operator delete(p);
  }
};

template <class T>
class MArray;

// An immutable array.
template <class T>
class Array {
 public:
  using value_type = T;
  using StorageRef = Kern::Ref<Storage<T>>;

  Array() noexcept = default;
  explicit Array(StorageRef s) noexcept : s_(std::move(s)) {}
  Array(std::initializer_list<T> xs)
      : s_(Storage<T>::make(xs.size(), [&](T* p, std::size_t i) { ::new (p) T(xs.begin()[i]); }), Kern::adoptRef) {}

  [[nodiscard]] const StorageRef& unArray() const noexcept { return s_; }

  [[nodiscard]] std::size_t size() const noexcept { return s_ ? s_->n : 0; }
  [[nodiscard]] std::int64_t length() const noexcept { return static_cast<std::int64_t>(size()); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] const T* data() const noexcept { return s_ ? s_->data() : nullptr; }
  [[nodiscard]] const T* begin() const noexcept { return data(); }
  [[nodiscard]] const T* end() const noexcept { return data() + size(); }
  [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  [[nodiscard]] std::span<const T> span() const noexcept { return {data(), size()}; }

 private:
  StorageRef s_;
};

// A mutable array, owned by the computation that fills it.
template <class T>
class MArray {
 public:
  using value_type = T;
  using StorageRef = Kern::Ref<Storage<T>>;

  MArray() noexcept = default;
  explicit MArray(StorageRef s) noexcept : s_(std::move(s)) {}

  [[nodiscard]] const StorageRef& unMArray() const noexcept { return s_; }

  [[nodiscard]] std::size_t size() const noexcept { return s_ ? s_->n : 0; }
  [[nodiscard]] std::int64_t length() const noexcept { return static_cast<std::int64_t>(size()); }
  [[nodiscard]] T* data() const noexcept { return s_ ? s_->data() : nullptr; }
  [[nodiscard]] T& operator[](std::size_t i) const noexcept { return data()[i]; }

 private:
  StorageRef s_;
};

namespace detail {
template <class T, class Init>
[[nodiscard]] Kern::Ref<Storage<T>> build(std::size_t n, Init&& init) {
  if (n == 0) return {};
  return Kern::Ref<Storage<T>>(Storage<T>::make(n, std::forward<Init>(init)), Kern::adoptRef);
}
template <class T, class Init>
[[nodiscard]] Array<T> buildArray(std::size_t n, Init&& init) {
  return Array<T>(build<T>(n, std::forward<Init>(init)));
}
[[nodiscard]] inline std::size_t count(std::int64_t n) noexcept { return n > 0 ? static_cast<std::size_t>(n) : 0; }
}  // namespace detail

// ---------------------------------------------------------------------------
// Creation and access.

template <class T>
[[nodiscard]] MArray<T> new_(std::int64_t n, const T& x) {
  return MArray<T>(detail::build<T>(detail::count(n), [&](T* p, std::size_t) { ::new (p) T(x); }));
}
template <class T>
[[nodiscard]] MArray<T> new_(std::int64_t n) {
  return new_<T>(n, undefinedElem<T>());
}

template <class T>
[[nodiscard]] std::int64_t length(const Array<T>& a) noexcept {
  return a.length();
}
template <class T>
[[nodiscard]] std::int64_t lengthM(const MArray<T>& a) noexcept {
  return a.length();
}

template <class T>
[[nodiscard]] const T& read(const MArray<T>& a, std::int64_t i) noexcept {
  return a[static_cast<std::size_t>(i)];
}
template <class T, class U>
void write(const MArray<T>& a, std::int64_t i, U&& x) {
  a[static_cast<std::size_t>(i)] = std::forward<U>(x);
}

// The element, evaluated.
template <class T>
decltype(auto) index(const Array<T>& a, std::int64_t i) {
  return Kern::whnf(a[static_cast<std::size_t>(i)]);
}
// The element as stored.
template <class T>
[[nodiscard]] const T& indexRaw(const Array<T>& a, std::int64_t i) noexcept {
  return a[static_cast<std::size_t>(i)];
}
template <class T>
[[nodiscard]] const T& indexM(const Array<T>& a, std::int64_t i) noexcept {
  return a[static_cast<std::size_t>(i)];
}

template <class T>
const MArray<T>& shrink(const MArray<T>& a, std::int64_t n) noexcept {
  if (a.unMArray()) a.unMArray()->shrinkTo(detail::count(n));
  return a;
}

template <class T>
[[nodiscard]] Array<T> unsafeFreeze(const MArray<T>& a) noexcept {
  return Array<T>(a.unMArray());
}
template <class T>
[[nodiscard]] MArray<T> unsafeThaw(const Array<T>& a) noexcept {
  return MArray<T>(a.unArray());
}

// Runs the action that fills a mutable array and freezes its result.
template <class F>
[[nodiscard]] auto run(F&& f) {
  return unsafeFreeze(std::forward<F>(f)());
}

// ---------------------------------------------------------------------------
// Copies.

template <class T>
void copy(const Array<T>& src, std::int64_t so, const MArray<T>& dst, std::int64_t d, std::int64_t n) {
  std::copy_n(src.data() + so, detail::count(n), dst.data() + d);
}
template <class T>
void copyM(const MArray<T>& src, std::int64_t so, const MArray<T>& dst, std::int64_t d, std::int64_t n) {
  if (src.data() == dst.data() && d > so)
    std::copy_backward(src.data() + so, src.data() + so + detail::count(n), dst.data() + d + detail::count(n));
  else
    std::copy_n(src.data() + so, detail::count(n), dst.data() + d);
}
template <class T>
[[nodiscard]] MArray<T> cloneM(const MArray<T>& a, std::int64_t o, std::int64_t n) {
  const T* s = a.data() + o;
  return MArray<T>(detail::build<T>(detail::count(n), [&](T* p, std::size_t i) { ::new (p) T(s[i]); }));
}
template <class T>
[[nodiscard]] MArray<T> thaw(const Array<T>& a, std::int64_t o, std::int64_t n) {
  const T* s = a.data() + o;
  return MArray<T>(detail::build<T>(detail::count(n), [&](T* p, std::size_t i) { ::new (p) T(s[i]); }));
}

// ---------------------------------------------------------------------------
// Persistent edits: each allocates its result once, at its final length.

template <class T>
[[nodiscard]] Array<T> singleton(T x) {
  return detail::buildArray<T>(1, [&](T* p, std::size_t) { ::new (p) T(std::move(x)); });
}
template <class T>
[[nodiscard]] MArray<T> singletonM(T x) {
  return unsafeThaw(singleton(std::move(x)));
}
template <class T>
[[nodiscard]] Array<T> pair(T x, T y) {
  return detail::buildArray<T>(2, [&](T* p, std::size_t i) { ::new (p) T(i == 0 ? std::move(x) : std::move(y)); });
}

template <class T>
[[nodiscard]] Array<T> insert(const Array<T>& a, std::int64_t i, T x) {
  const std::size_t n = a.size(), at = static_cast<std::size_t>(i);
  const T* s = a.data();
  return detail::buildArray<T>(n + 1, [&](T* p, std::size_t j) {
    if (j < at)
      ::new (p) T(s[j]);
    else if (j == at)
      ::new (p) T(std::move(x));
    else
      ::new (p) T(s[j - 1]);
  });
}
template <class T>
[[nodiscard]] MArray<T> insertM(const Array<T>& a, std::int64_t i, T x) {
  return unsafeThaw(insert(a, i, std::move(x)));
}
template <class T>
[[nodiscard]] Array<T> snoc(const Array<T>& a, T x) {
  return insert(a, a.length(), std::move(x));
}
template <class T>
[[nodiscard]] Array<T> delete_(const Array<T>& a, std::int64_t i) {
  const std::size_t at = static_cast<std::size_t>(i);
  const T* s = a.data();
  return detail::buildArray<T>(a.size() - 1, [&](T* p, std::size_t j) { ::new (p) T(s[j < at ? j : j + 1]); });
}
template <class T>
[[nodiscard]] Array<T> update(const Array<T>& a, std::int64_t i, T x) {
  const std::size_t at = static_cast<std::size_t>(i);
  const T* s = a.data();
  return detail::buildArray<T>(a.size(), [&](T* p, std::size_t j) {
    if (j == at)
      ::new (p) T(std::move(x));
    else
      ::new (p) T(s[j]);
  });
}
// Replaces slot i by f(a[i]), evaluated before the copy is made.
template <class T, class F>
[[nodiscard]] Array<T> updateWithPrime(const Array<T>& a, std::int64_t i, F&& f) {
  T x = f(a[static_cast<std::size_t>(i)]);
  Kern::whnf(x);
  return update(a, i, std::move(x));
}

// Writes slot i of storage that nobody else can observe (a map under
// construction).
template <class T>
void unsafeUpdateM(const Array<T>& a, std::int64_t i, T x) {
  const_cast<T&>(a[static_cast<std::size_t>(i)]) = std::move(x);
}

// ---------------------------------------------------------------------------
// Conversions, maps, traversals.

namespace detail {
// A count for n slots, tested before anything is allocated: negative, or
// more than one block can hold, raises the module's error.
void checkCount(const char* op, std::int64_t n, std::size_t most);

// n slots from the elements of xs, each evaluated first when Evaluate.
// The count is not trusted before the list is read: a sized list is
// measured, any other one is taken element by element into storage that
// grows as they arrive (never past n), so a long or endless list costs no
// more than n slots and a short one no more than itself until its end is
// known.
template <bool Evaluate, class T, class R>
Array<T> fromListOf(const char* op, std::int64_t n, R&& xs) {
  checkCount(op, n, Storage<T>::maxSlots());
  const std::size_t want = static_cast<std::size_t>(n);
  auto take = [](auto&& x) {
    T y(std::forward<decltype(x)>(x));
    if constexpr (Evaluate) Kern::whnf(y);
    return y;
  };
  if constexpr (std::ranges::sized_range<R>) {
    auto it = std::ranges::begin(xs);
    const std::size_t got = std::min(want, static_cast<std::size_t>(std::ranges::size(xs)));
    return buildArray<T>(want, [&](T* p, std::size_t i) {
      if (i < got)
        ::new (p) T(take(*it++));
      else
        ::new (p) T(undefinedElem<T>());
    });
  } else {
    std::vector<T> got;
    auto it = std::ranges::begin(xs);
    const auto last = std::ranges::end(xs);
    for (; it != last && got.size() < want; ++it) got.push_back(take(*it));
    return buildArray<T>(want, [&](T* p, std::size_t i) {
      if (i < got.size())
        ::new (p) T(std::move(got[i]));
      else
        ::new (p) T(undefinedElem<T>());
    });
  }
}
}  // namespace detail

// n slots from the elements of xs; slots the list does not reach hold the
// placeholder, elements past n are ignored. A negative count, or one past
// what an array can hold, raises "Data.HashMap.Internal.Array.fromList: ...".
template <class T, class R>
[[nodiscard]] Array<T> fromList(std::int64_t n, R&& xs) {
  return detail::fromListOf<false, T>("fromList", n, std::forward<R>(xs));
}
// The same, each element evaluated before it is stored.
template <class T, class R>
[[nodiscard]] Array<T> fromListPrime(std::int64_t n, R&& xs) {
  return detail::fromListOf<true, T>("fromList'", n, std::forward<R>(xs));
}

template <class T>
[[nodiscard]] std::vector<T> toList(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// f applied to every element, from position 0 upward. A caller who wants the
// applications deferred gives an f that returns a deferred value.
template <class F, class T>
[[nodiscard]] auto map(F&& f, const Array<T>& a) {
  using U = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  const T* s = a.data();
  return detail::buildArray<U>(a.size(), [&](U* p, std::size_t i) { ::new (p) U(f(s[i])); });
}
template <class F, class T>
[[nodiscard]] auto mapPrime(F&& f, const Array<T>& a) {
  using U = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  const T* s = a.data();
  return detail::buildArray<U>(a.size(), [&](U* p, std::size_t i) {
    U x(f(s[i]));
    Kern::whnf(x);
    ::new (p) U(std::move(x));
  });
}

namespace detail {
template <bool Strict, class G, class F, class T>
[[nodiscard]] auto traverseWith(F& f, const Array<T>& a) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  using G2 = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<R>, G>;
  using U = Kern::TyConArg<R>;
  using Ap = Kern::Applicative<G2>;
  auto acc = Ap::pure(std::vector<U>());
  for (const T& x : a)
    acc = Ap::liftA2(
        [](std::vector<U> v, U u) {
          if constexpr (Strict) Kern::whnf(u);
          v.push_back(std::move(u));
          return v;
        },
        std::move(acc), [&]() { return f(x); });
  return Kern::Functor<G2>::fmap([](std::vector<U> v) { return fromList<U>(static_cast<std::int64_t>(v.size()), v); },
                                 std::move(acc));
}
}  // namespace detail

// In the applicative G (from f's result unless named): the array of f's
// results, effects from position 0 upward; one array built per outcome.
template <class G = void, class F, class T>
[[nodiscard]] auto traverse(F&& f, const Array<T>& a) {
  return detail::traverseWith<false, G>(f, a);
}
// The same, each result evaluated before it is stored.
template <class G = void, class F, class T>
[[nodiscard]] auto traversePrime(F&& f, const Array<T>& a) {
  return detail::traverseWith<true, G>(f, a);
}

// Effects of f from position 0 upward, results stored as they come.
template <class F, class T>
[[nodiscard]] auto traverseIO(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}
template <class F, class T>
[[nodiscard]] auto traverseST(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}

// ---------------------------------------------------------------------------
// Folds and tests.

template <class F, class Z, class T>
Z foldlPrime(F&& f, Z z, const Array<T>& a) {
  for (const T& x : a) z = f(std::move(z), x);
  return z;
}
template <class F, class Z, class T>
Z foldrPrime(F&& f, Z z, const Array<T>& a) {
  for (std::size_t i = a.size(); i > 0; --i) z = f(a[i - 1], std::move(z));
  return z;
}
// C++ is strict: the right and left folds are the strict ones.
template <class F, class Z, class T>
Z foldr(F&& f, Z z, const Array<T>& a) {
  return foldrPrime(std::forward<F>(f), std::move(z), a);
}
template <class F, class Z, class T>
Z foldl(F&& f, Z z, const Array<T>& a) {
  return foldlPrime(std::forward<F>(f), std::move(z), a);
}
// f a0 <> (f a1 <> (... f a(n-1))); mempty only for an empty array.
template <class M, class F, class T>
M foldMap(F&& f, const Array<T>& a, M (*mempty)(), M (*mappend)(M, M)) {
  const std::size_t n = a.size();
  if (n == 0) return mempty();
  M acc = f(a[n - 1]);
  for (std::size_t i = n - 1; i > 0; --i) acc = mappend(f(a[i - 1]), std::move(acc));
  return acc;
}

template <class P, class T>
[[nodiscard]] bool all(P&& p, const Array<T>& a) {
  for (const T& x : a)
    if (!p(x)) return false;
  return true;
}

template <class Eq, class T>
[[nodiscard]] bool sameArray1(Eq&& eq, const Array<T>& a, const Array<T>& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!eq(a[i], b[i])) return false;
  return true;
}

template <class T>
[[nodiscard]] bool unsafeSameArray(const Array<T>& a, const Array<T>& b) noexcept {
  return a.unArray() == b.unArray();
}

// ---------------------------------------------------------------------------
// Deep evaluation, from position 0 upward; the first failure propagates.

template <class F, class T>
void liftRnfArray(F&& f, const Array<T>& a) {
  for (const T& x : a) f(x);
}
template <class T>
void rnfArray(const Array<T>& a) {
  for (const T& x : a) Kern::rnf(x);
}
template <class F, class T>
void liftRnf(F&& f, const Array<T>& a) {
  liftRnfArray(std::forward<F>(f), a);
}
template <class T>
void rnf(const Array<T>& a) {
  rnfArray(a);
}

// ---------------------------------------------------------------------------
// Checked builders, for code outside the trie: every position and count is
// tested and a violation raises an ErrorCall naming the operation.

namespace checked {
namespace detail {
// A broken precondition of operation op (libtriemap.so).
[[noreturn, gnu::cold]] void fail(const char* op, const std::string& what);
[[noreturn, gnu::cold]] void positionOutside(const char* op, std::int64_t i, std::int64_t n);
inline void position(const char* op, std::int64_t i, std::int64_t n) {
  if (i < 0 || i >= n) positionOutside(op, i, n);
}
}  // namespace detail

template <class T>
[[nodiscard]] MArray<T> new_(std::int64_t n, const T& x) {
  if (n < 0) detail::fail("new", "negative count " + std::to_string(n));
  return ::Data::HashMap::Internal::Array::new_(n, x);
}
template <class T>
[[nodiscard]] const T& read(const MArray<T>& a, std::int64_t i) {
  detail::position("read", i, a.length());
  return ::Data::HashMap::Internal::Array::read(a, i);
}
template <class T, class U>
void write(const MArray<T>& a, std::int64_t i, U&& x) {
  detail::position("write", i, a.length());
  ::Data::HashMap::Internal::Array::write(a, i, std::forward<U>(x));
}
template <class T>
[[nodiscard]] const T& index(const Array<T>& a, std::int64_t i) {
  detail::position("index", i, a.length());
  return a[static_cast<std::size_t>(i)];
}
template <class T>
[[nodiscard]] Array<T> insert(const Array<T>& a, std::int64_t i, T x) {
  if (i < 0 || i > a.length())
    detail::fail("insert", "position " + std::to_string(i) + " outside 0.." + std::to_string(a.length()));
  return ::Data::HashMap::Internal::Array::insert(a, i, std::move(x));
}
template <class T>
[[nodiscard]] Array<T> delete_(const Array<T>& a, std::int64_t i) {
  detail::position("delete", i, a.length());
  return ::Data::HashMap::Internal::Array::delete_(a, i);
}
template <class T>
[[nodiscard]] Array<T> update(const Array<T>& a, std::int64_t i, T x) {
  detail::position("update", i, a.length());
  return ::Data::HashMap::Internal::Array::update(a, i, std::move(x));
}
template <class T>
void copy(const Array<T>& src, std::int64_t so, const MArray<T>& dst, std::int64_t d, std::int64_t n) {
  if (so < 0 || d < 0 || n < 0 || so + n > src.length() || d + n > dst.length())
    detail::fail("copy", "range outside the arrays");
  ::Data::HashMap::Internal::Array::copy(src, so, dst, d, n);
}
template <class T>
const MArray<T>& shrink(const MArray<T>& a, std::int64_t n) {
  if (n < 0 || n > a.length()) detail::fail("shrink", "count " + std::to_string(n) + " not within the array");
  return ::Data::HashMap::Internal::Array::shrink(a, n);
}
// Exactly n elements. A sized list is measured; any other one is read once,
// as its elements arrive, keeping no more than n of them.
template <class T, class R>
[[nodiscard]] Array<T> fromList(std::int64_t n, R&& xs) {
  auto mismatch = [n](std::int64_t got) {
    if (n < 0 || got != n)
      detail::fail("fromList", "count " + std::to_string(n) + " for a list of " + std::to_string(got));
  };
  if constexpr (std::ranges::sized_range<R>) {
    mismatch(static_cast<std::int64_t>(std::ranges::size(xs)));
    return ::Data::HashMap::Internal::Array::fromList<T>(n, std::forward<R>(xs));
  } else {
    std::vector<T> kept;
    std::int64_t got = 0;
    for (auto it = std::ranges::begin(xs); it != std::ranges::end(xs); ++it, ++got)
      if (got < n) kept.emplace_back(*it);
    mismatch(got);
    return ::Data::HashMap::Internal::Array::fromList<T>(n, std::move(kept));
  }
}
}  // namespace checked

}  // namespace Data::HashMap::Internal::Array

// Two arrays are identical when they share their storage.
template <class T>
struct Kern::PtrEq<Data::HashMap::Internal::Array::Array<T>> {
  static bool same(const Data::HashMap::Internal::Array::Array<T>& a,
                   const Data::HashMap::Internal::Array::Array<T>& b) noexcept {
    return a.unArray() == b.unArray();
  }
};

// The text form of an array is its elements' list form, whatever the
// precedence.
template <class T>
requires Kern::Showable<T>
struct Kern::Show<Data::HashMap::Internal::Array::Array<T>>
    : Kern::ShowDefaults<Data::HashMap::Internal::Array::Array<T>> {
  static void showsPrec(int, const Data::HashMap::Internal::Array::Array<T>& a, Kern::String& out) {
    Kern::showList(Data::HashMap::Internal::Array::toList(a), out);
  }
};

namespace Data::HashMap::Internal::Array {
// The text form on a stream, as UTF-8.
template <class T>
requires Kern::Showable<Array<T>> std::ostream& operator<<(std::ostream& os, const Array<T>& a) {
  return Kern::showTo(os, a);
}
}  // namespace Data::HashMap::Internal::Array
