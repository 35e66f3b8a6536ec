// Arrays of boxed values: Array<T> (immutable) and MutableArray<S, T>
// (mutable in the state thread S).
//
// An element is stored exactly as given: an Array<Kern::Lazy<U>> keeps its
// elements unforced, and only the operations that say so force them. The
// arrays are one Block of the shared allocation scheme whose payload holds
// the T objects; the element count is the payload size over sizeof(T). The
// unsafe freeze and thaw hand the same Block over; the copying forms copy.
//
// The small arrays (Data/Primitive/SmallArray.hpp) are the same
// implementation with other names and texts: everything here is written
// once over a names struct Tr (ArrayNames, SmallArrayNames), and the
// module's own names are thin front ends.
//
// Slots of a result that is filled one by one hold, until written, the
// module's placeholder: for Lazy elements a failing constant that raises the
// module's text (never seen in a finished build); plain elements are
// constructed in place in index order instead, so an unfilled slot never
// exists as an object.
//
// No operation checks an index, offset, count or size.
//
// The reader, the quotation, the generic-data descriptions and the
// type-constructor interfaces (Functor, Foldable, Traversable, Applicative,
// Monad) are in headers of their own: Data/Primitive/Array/Read.hpp,
// Array/Lift.hpp, Array/Data.hpp and Array/Instances.hpp.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Internal/ListLength.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>
#include <Kern/TyCon.hpp>

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Primitive {

using Control::Monad::Primitive::PrimMonad;
using Control::Monad::Primitive::ST;
using Control::Monad::Primitive::StateOf;

// The fill values of results filled one by one, by the operation that
// allocates them.
enum class Fill : unsigned char {
  FromListN,
  Traverse,
  MapPrime,
  Fmap,
  Ap,
  ApRight,
  ApLeft,
  Alt,
  Bind,
  Mzip,
  MzipWith,
  Munzip,
  Mfix,
  Mconcat,
  Stimes
};

// Names and texts of Data.Primitive.Array.
struct ArrayNames {
  static constexpr std::string_view module = "Data.Primitive.Array";
  static constexpr std::string_view typeName = "Array";
  static constexpr std::string_view mutableTypeName = "MutableArray";
  static constexpr std::string_view fromListNName = "fromListN";
  static constexpr std::string_view mapPrimeName = "mapArray'";
  static constexpr std::string_view emptyText = "empty array";
  static constexpr std::string_view emptyRawName = "emptyArray#";
  static constexpr std::string_view unsafeFromListName = "unsafeArrayFromListN'";

  // Raises "Data.Primitive.Array.<name>: <message>" as the core error, with
  // the call-site record of this module's own call of it.
  [[noreturn]] static void die(std::string_view name, std::string_view message);
  static Kern::ErrorCall dieError(std::string_view name, std::string_view message);
  // The fill value of the traversals: raises "Data.Primitive.Array.traverse: bad indexing".
  [[noreturn]] static void badTraverseValue();
  static Kern::ErrorCall mfixError();
  // The generic-data failures: gunfold of another constructor, gunfold and
  // toConstr of the mutable array.
  [[noreturn]] static void gunfoldError();
  [[noreturn]] static void gunfoldMutableError();
  [[noreturn]] static void toConstrMutableError();
};

namespace detail {

template <class T>
void dropBoxed(Internal::Block* b) noexcept {
  T* p = std::launder(reinterpret_cast<T*>(b->payload()));
  const std::size_t n = b->size() / sizeof(T);
  for (std::size_t i = 0; i < n; ++i) p[i].~T();
}

// A Block with room for n objects of T and none constructed yet.
template <class T>
Internal::BlockRef allocBoxed(Int n) {
  static_assert(alignof(T) <= 16, "boxed arrays hold objects aligned to at most 16 bytes");
  Internal::BlockRef b = Internal::allocateBlock(Internal::byteCount(n, Int(sizeof(T))), false, 0, &dropBoxed<T>);
  b->setSize(0);
  return b;
}

template <class T>
T* slotsOf(const Internal::BlockRef& b) noexcept {
  return std::launder(reinterpret_cast<T*>(b->payload()));
}

template <class T>
Int countOf(const Internal::BlockRef& b) noexcept {
  return Int(b->size() / sizeof(T));
}

inline std::string_view fillName(Fill f) noexcept {
  switch (f) {
    case Fill::FromListN:
      return {};
    case Fill::Traverse:
      return "traverse";
    case Fill::MapPrime:
      return {};
    case Fill::Fmap:
      return "fmap";
    case Fill::Ap:
      return "<*>";
    case Fill::ApRight:
      return "*>";
    case Fill::ApLeft:
      return "<*";
    case Fill::Alt:
      return "<|>";
    case Fill::Bind:
      return ">>=";
    case Fill::Mzip:
      return "mzip";
    case Fill::MzipWith:
      return "mzipWith";
    case Fill::Munzip:
      return "munzip";
    case Fill::Mfix:
      return "mfix";
    case Fill::Mconcat:
      return "mconcat";
    case Fill::Stimes:
      return "stimes";
  }
  return {};
}

// The placeholder of fill f for Lazy<U> slots: a failing constant made once.
template <class Tr, class U, Fill F>
const Kern::Lazy<U>& placeholder() {
  static constinit Kern::Once<const Kern::Lazy<U>> p;
  return p.get([] {
    if constexpr (F == Fill::FromListN)
      return Kern::Lazy<U>::failing(Tr::dieError(Tr::fromListNName, "uninitialized element"));
    else if constexpr (F == Fill::MapPrime)
      return Kern::Lazy<U>::failing(Tr::dieError(Tr::mapPrimeName, "impossible"));
    else if constexpr (F == Fill::Traverse)
      return Kern::Lazy<U>::failing(Tr::dieError("traverse", "bad indexing"));
    else
      return Kern::Lazy<U>::failing(Tr::dieError(fillName(F), "impossible"));
  });
}

}  // namespace detail

template <class Tr, class T>
class BoxedArray;
template <class Tr, class S, class T>
class BoxedMutableArray;

// The immutable array. The default value is the shared empty array.
template <class Tr, class T>
class BoxedArray {
 public:
  using value_type = T;
  using names = Tr;
  using iterator = const T*;
  using const_iterator = const T*;

  BoxedArray() noexcept = default;
  // Wraps a Block whose payload holds size()/sizeof(T) constructed objects
  // of T and whose drop hook destroys them.
  explicit BoxedArray(Internal::BlockRef b) noexcept : b_(std::move(b)) {}
  // The elements of the list in order, as the list builder makes them.
  BoxedArray(std::initializer_list<T> xs);

  [[nodiscard]] Int size() const noexcept { return detail::countOf<T>(b_.ref()); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] const T* data() const noexcept { return detail::slotsOf<T>(b_.ref()); }
  const T& operator[](Int i) const noexcept { return data()[i]; }
  [[nodiscard]] const T* begin() const noexcept { return data(); }
  [[nodiscard]] const T* end() const noexcept { return data() + size(); }

  [[nodiscard]] const Internal::BlockRef& block() const& noexcept { return b_.ref(); }
  [[nodiscard]] Internal::BlockRef block() && noexcept { return b_.take(); }

  // The text form, on a stream.
  // clang-format off
  friend std::ostream& operator<<(std::ostream& os, const BoxedArray& x)
      requires Kern::Showable<BoxedArray> {
    return Kern::showTo(os, x);
  }
  // clang-format on
  // Reads the text form; the reader is in Data/Primitive/Array/Read.hpp.
  friend std::istream& operator>>(std::istream& is, BoxedArray& x) {
    static_assert(Kern::detail::hasReader<BoxedArray>,
                  "reading a boxed array needs #include <Data/Primitive/Array/Read.hpp> (and readable elements)");
    return Kern::detail::readThrough(is, x);
  }

 private:
  Internal::HeldBlock b_;
};

// The mutable array of state thread S. Copies of the handle are the same array.
template <class Tr, class S, class T>
class BoxedMutableArray {
 public:
  using state_type = S;
  using value_type = T;
  using names = Tr;

  explicit BoxedMutableArray(Internal::BlockRef b) noexcept : b_(std::move(b)) {}

  [[nodiscard]] Int size() const noexcept { return detail::countOf<T>(b_.ref()); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] T* data() const noexcept { return detail::slotsOf<T>(b_.ref()); }
  // The slots in index order; writes through them are writes to the array.
  [[nodiscard]] T* begin() const noexcept { return data(); }
  [[nodiscard]] T* end() const noexcept { return data() + size(); }

  [[nodiscard]] const Internal::BlockRef& block() const& noexcept { return b_.ref(); }
  [[nodiscard]] Internal::BlockRef block() && noexcept { return b_.take(); }
  // Identity of storage, never contents.
  friend bool operator==(const BoxedMutableArray& a, const BoxedMutableArray& b) noexcept { return Kern::ptrEq(a, b); }

 private:
  Internal::HeldBlock b_;
};

}  // namespace Data::Primitive

template <class Tr, class T>
struct Kern::PtrEq<::Data::Primitive::BoxedArray<Tr, T>>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::BoxedArray<Tr, T>> {};
template <class Tr, class S, class T>
struct Kern::PtrEq<::Data::Primitive::BoxedMutableArray<Tr, S, T>>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::BoxedMutableArray<Tr, S, T>> {};

namespace Data::Primitive {

template <class T>
using Array = BoxedArray<ArrayNames, T>;
template <class S, class T>
using MutableArray = BoxedMutableArray<ArrayNames, S, T>;

namespace detail {

// Builds a fresh array of n slots in index order. Lazy slots start as the
// fill placeholder and are overwritten; plain ones are constructed as they
// come, and the Block's size counts the constructed ones, so a failure part
// way destroys exactly those.
template <class Tr, class T, Fill F>
class Builder {
 public:
  explicit Builder(Int n) : b_(allocBoxed<T>(n)), n_(n) {
    if constexpr (Kern::IsLazy<T>::value) {
      const T& ph = placeholder<Tr, typename T::value_type, F>();
      T* p = slotsOf<T>(b_);
      for (Int i = 0; i < n; ++i) {
        new (p + i) T(ph);
        b_->setSize(std::size_t(i + 1) * sizeof(T));
      }
    }
  }
  template <class U>
  void push(U&& x) {
    T* p = slotsOf<T>(b_);
    if constexpr (Kern::IsLazy<T>::value) {
      p[k_] = std::forward<U>(x);
    } else {
      new (p + k_) T(std::forward<U>(x));
      b_->setSize(std::size_t(k_ + 1) * sizeof(T));
    }
    ++k_;
  }
  void pushRange(const T* src, Int n) {
    for (Int i = 0; i < n; ++i) push(src[i]);
  }
  Int filled() const noexcept { return k_; }
  BoxedArray<Tr, T> finish() && noexcept { return BoxedArray<Tr, T>(std::move(b_)); }

 private:
  Internal::BlockRef b_;
  Int n_;
  Int k_ = 0;
};

template <class Tr, class T>
[[nodiscard]] Internal::BlockRef cloneSlice(const T* src, Int off, Int n) {
  Internal::BlockRef b = allocBoxed<T>(n);
  T* p = slotsOf<T>(b);
  for (Int i = 0; i < n; ++i) {
    new (p + i) T(src[off + i]);
    b->setSize(std::size_t(i + 1) * sizeof(T));
  }
  return b;
}

template <class T>
Internal::BlockRef filledBlock(Int n, const T& x) {
  Internal::BlockRef b = allocBoxed<T>(n);
  T* p = slotsOf<T>(b);
  for (Int i = 0; i < n; ++i) {
    new (p + i) T(x);
    b->setSize(std::size_t(i + 1) * sizeof(T));
  }
  return b;
}

// Copies n slots between two live arrays; overlapping ranges of one array
// give the result of copying through a temporary.
template <class T>
void copySlots(T* dst, const T* src, Int n) {
  if (n <= 0 || dst == src) return;
  if (dst > src && dst < src + n)
    std::copy_backward(src, src + n, dst + n);
  else
    std::copy(src, src + n, dst);
}

template <class R>
using RangeElem = std::ranges::range_value_t<R>;

// The list builder: a count of 0 looks at nothing; otherwise at most n + 1
// cells of xs are looked at, and the length is checked before the n slots
// are allocated.
template <class Tr, class T, class R>
[[nodiscard]] BoxedArray<Tr, T> fromListN(Int n, R&& xs) {
  if (n == 0) return BoxedArray<Tr, T>();
  if constexpr (!std::ranges::forward_range<R>) {
    return fromListN<Tr, T>(n, Internal::bufferForFit(n, xs));
  } else {
    switch (Internal::listFit(n, xs)) {
      case Internal::ListFit::TooShort:
        Tr::die(Tr::fromListNName, "list length less than specified size");
      case Internal::ListFit::TooLong:
        Tr::die(Tr::fromListNName, "list length greater than specified size");
      case Internal::ListFit::Exact:
        break;
    }
    Builder<Tr, T, Fill::FromListN> b(n);
    auto it = std::ranges::begin(xs);
    for (Int ix = 0; ix < n; ++ix, ++it) b.push(*it);
    return std::move(b).finish();
  }
}

template <class Tr, class T, class R>
[[nodiscard]] BoxedArray<Tr, T> fromList(R&& xs) {
  Int n = 0;
  if constexpr (std::ranges::sized_range<R>) {
    n = Int(std::ranges::size(xs));
  } else {
    for (auto it = std::ranges::begin(xs); it != std::ranges::end(xs); ++it) ++n;
  }
  if (n == 0) return BoxedArray<Tr, T>();
  Builder<Tr, T, Fill::FromListN> b(n);
  for (auto&& x : xs) b.push(std::forward<decltype(x)>(x));
  return std::move(b).finish();
}

}  // namespace detail

template <class Tr, class T>
BoxedArray<Tr, T>::BoxedArray(std::initializer_list<T> xs) : BoxedArray(detail::fromList<Tr, T>(xs)) {}

namespace detail {

// Stops at n elements: a longer list is cut there instead of written past
// the end of the array.
template <class Tr, class T, class Y, class R>
[[nodiscard]] BoxedArray<Tr, T> unsafeFromListNPrime(Int n, Y&& y, R&& ys) {
  if (n == 0) return BoxedArray<Tr, T>();
  const T first(std::forward<Y>(y));
  Internal::BlockRef b = filledBlock<T>(n, first);
  T* p = slotsOf<T>(b);
  Int i = 1;
  for (auto it = std::ranges::begin(ys); it != std::ranges::end(ys) && i < n; ++it, ++i) {
    T x(*it);
    (void)Kern::whnf(x);
    p[i] = std::move(x);
  }
  return BoxedArray<Tr, T>(std::move(b));
}

template <class Tr, class T, class F>
[[nodiscard]] auto mapPrime(F&& f, const BoxedArray<Tr, T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  const Int n = a.size();
  if (n == 0) return BoxedArray<Tr, B>();
  Builder<Tr, B, Fill::MapPrime> b(n);
  for (Int i = 0; i < n; ++i) {
    B y = std::invoke(f, a[i]);
    (void)Kern::whnf(y);
    b.push(std::move(y));
  }
  return std::move(b).finish();
}

template <class Tr, class M, class F, class T>
auto traverseP(const M&, F&& f, const BoxedArray<Tr, T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  const Int n = a.size();
  Builder<Tr, B, Fill::Traverse> b(n);
  for (Int i = 0; i < n; ++i) b.push(std::invoke(f, a[i]));
  return std::move(b).finish();
}

template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> concat(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  const Int na = a.size(), nb = b.size();
  if (na + nb == 0) return BoxedArray<Tr, T>();
  Builder<Tr, T, Fill::Alt> r(na + nb);
  r.pushRange(a.data(), na);
  r.pushRange(b.data(), nb);
  return std::move(r).finish();
}

template <class Tr, class T, class It>
[[nodiscard]] BoxedArray<Tr, T> concatAll(It first, It last) {
  Int total = 0;
  for (It it = first; it != last; ++it)
    if (__builtin_add_overflow(total, it->size(), &total)) Kern::raiseOverflow();
  if (total == 0) return BoxedArray<Tr, T>();
  Builder<Tr, T, Fill::Mconcat> r(total);
  for (It it = first; it != last; ++it) r.pushRange(it->data(), it->size());
  return std::move(r).finish();
}

// k copies of a; k·n is checked, so a count that does not fit raises the
// arithmetic overflow exception instead of wrapping to a small array.
template <class Tr, class T>
BoxedArray<Tr, T> repeatArray(Int k, const BoxedArray<Tr, T>& a) {
  if (k < 0) Tr::die("stimes", "negative multiplier");
  const Int n = a.size();
  Int total;
  if (__builtin_mul_overflow(k, n, &total)) Kern::raiseOverflow();
  if (total == 0) return BoxedArray<Tr, T>();
  Builder<Tr, T, Fill::Stimes> r(total);
  for (Int j = 0; j < k; ++j) r.pushRange(a.data(), n);
  return std::move(r).finish();
}

// f(st) runs in a fresh local state thread and yields a mutable array,
// which is frozen without a copy.
template <class Tr, class F>
auto runBoxed(F&& f) {
  struct Thread {};
  auto a = std::invoke(std::forward<F>(f), ST<Thread>{});
  using A = decltype(a);
  return BoxedArray<Tr, typename A::value_type>(std::move(a).block());
}

// n = 0 gives the shared empty array without running f; else f(st, marr)
// fills n slots that start as x.
template <class Tr, class E, class F>
BoxedArray<Tr, E> createBoxed(Int n, const E& x, F&& f) {
  if (n == 0) return BoxedArray<Tr, E>();
  struct Thread {};
  BoxedMutableArray<Tr, Thread, E> m(filledBlock<E>(n, x));
  std::invoke(std::forward<F>(f), ST<Thread>{}, m);
  return BoxedArray<Tr, E>(std::move(m).block());
}

template <class T>
[[nodiscard]] Kern::Ordering compareElement(const T& a, const T& b) {
  if constexpr (requires {
                  { compare(a, b) } -> std::same_as<Kern::Ordering>;
                }) {
    return compare(a, b);
  } else {
    if (a < b) return Kern::Ordering::LT;
    if (a == b) return Kern::Ordering::EQ;
    return Kern::Ordering::GT;
  }
}

}  // namespace detail

// ---- the array operations --------------------------------------------------
// Written over the names struct; Data.Primitive.Array's names follow.

template <class Tr, class T, PrimMonad M>
[[nodiscard]] BoxedMutableArray<Tr, StateOf<M>, T> newBoxedArray(const M&, Int n, const T& x) {
  return BoxedMutableArray<Tr, StateOf<M>, T>(detail::filledBlock<T>(n, x));
}

template <PrimMonad M, class T>
[[nodiscard]] MutableArray<StateOf<M>, std::remove_cvref_t<T>> newArray(const M& m, Int n, T&& x) {
  return newBoxedArray<ArrayNames, std::remove_cvref_t<T>>(m, n, x);
}

// The stored value (a Lazy element unforced), copied out so that a later
// write to the slot does not change it.
template <class S, class T>
[[nodiscard]] T readArray(const MutableArray<S, T>& a, Int i) {
  return a.data()[i];
}

template <class S, class T, class U>
void writeArray(const MutableArray<S, T>& a, Int i, U&& x) {
  a.data()[i] = std::forward<U>(x);
}

// The element as stored; a Lazy element is not forced.
template <class T>
[[nodiscard]] const T& indexArray(const Array<T>& a, Int i) noexcept {
  return a[i];
}

template <class T>
[[nodiscard]] const T& indexArrayRawRaw(const Array<T>& a, Int i) noexcept {
  return a[i];
}

// The slot is read now; the result is pure of the element, not forced.
template <class G, class T>
auto indexArrayM(const Array<T>& a, Int i) {
  return Kern::Applicative<G>::pure(a[i]);
}

template <class T>
[[nodiscard]] Int sizeofArray(const Array<T>& a) noexcept {
  return a.size();
}

template <class S, class T>
[[nodiscard]] Int sizeofMutableArray(const MutableArray<S, T>& a) noexcept {
  return a.size();
}

template <class S, class T>
[[nodiscard]] Array<T> freezeArray(const MutableArray<S, T>& a, Int off, Int n) {
  return Array<T>(detail::cloneSlice<ArrayNames>(a.data(), off, n));
}

template <PrimMonad M, class T>
[[nodiscard]] MutableArray<StateOf<M>, T> thawArray(const M&, const Array<T>& a, Int off, Int n) {
  return MutableArray<StateOf<M>, T>(detail::cloneSlice<ArrayNames>(a.data(), off, n));
}

template <class S, class T>
[[nodiscard]] Array<T> unsafeFreezeArray(MutableArray<S, T> a) noexcept {
  return Array<T>(std::move(a).block());
}

template <PrimMonad M, class T>
[[nodiscard]] MutableArray<StateOf<M>, T> unsafeThawArray(const M&, Array<T> a) noexcept {
  return MutableArray<StateOf<M>, T>(std::move(a).block());
}

template <class S, class T>
[[nodiscard]] bool sameMutableArray(const MutableArray<S, T>& a, const MutableArray<S, T>& b) noexcept {
  return Kern::ptrEq(a, b);
}

template <class S, class T>
void copyArray(const MutableArray<S, T>& dst, Int doff, const Array<T>& src, Int soff, Int n) {
  detail::copySlots(dst.data() + doff, src.data() + soff, n);
}

template <class S, class T>
void copyMutableArray(const MutableArray<S, T>& dst, Int doff, const MutableArray<S, T>& src, Int soff, Int n) {
  detail::copySlots(dst.data() + doff, src.data() + soff, n);
}

template <class T>
[[nodiscard]] Array<T> cloneArray(const Array<T>& a, Int off, Int n) {
  return Array<T>(detail::cloneSlice<ArrayNames>(a.data(), off, n));
}

template <class S, class T>
[[nodiscard]] MutableArray<S, T> cloneMutableArray(const MutableArray<S, T>& a, Int off, Int n) {
  return MutableArray<S, T>(detail::cloneSlice<ArrayNames>(a.data(), off, n));
}

template <class T>
[[nodiscard]] Array<T> emptyArray() noexcept {
  return Array<T>();
}

// The storage inside emptyArray.
template <class T>
[[nodiscard]] Internal::BlockRef emptyArrayRaw() noexcept {
  return Array<T>().block();
}

// The field selectors.
template <class T>
[[nodiscard]] const Internal::BlockRef& arrayRaw(const Array<T>& a) noexcept {
  return a.block();
}
template <class S, class T>
[[nodiscard]] const Internal::BlockRef& marrayRaw(const MutableArray<S, T>& a) noexcept {
  return a.block();
}

// f(st) runs in a fresh local state thread and yields a MutableArray, which
// is frozen without a copy.
template <class F>
auto runArray(F&& f) {
  return detail::runBoxed<ArrayNames>(std::forward<F>(f));
}

// n = 0 gives the shared empty array without running f; else f(st, marr)
// fills n slots that start as x.
template <class T, class F>
Array<std::remove_cvref_t<T>> createArray(Int n, T&& x, F&& f) {
  return detail::createBoxed<ArrayNames, std::remove_cvref_t<T>>(n, x, std::forward<F>(f));
}

template <class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto arrayFromListN(Int n, R&& xs) {
  return detail::fromListN<ArrayNames, detail::RangeElem<R>>(n, std::forward<R>(xs));
}
template <class T>
[[nodiscard]] Array<T> arrayFromListN(Int n, std::initializer_list<T> xs) {
  return detail::fromListN<ArrayNames, T>(n, xs);
}

template <class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto arrayFromList(R&& xs) {
  return detail::fromList<ArrayNames, detail::RangeElem<R>>(std::forward<R>(xs));
}
template <class T>
[[nodiscard]] Array<T> arrayFromList(std::initializer_list<T> xs) {
  return detail::fromList<ArrayNames, T>(xs);
}

// n slots: y in slot 0 (not forced) and in every slot the rest does not
// reach; each further element is forced when stored. Elements beyond n - 1
// are ignored.
template <class Y, class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto unsafeArrayFromListNPrime(Int n, Y&& y, R&& ys) {
  return detail::unsafeFromListNPrime<ArrayNames, std::remove_cvref_t<Y>>(n, std::forward<Y>(y), std::forward<R>(ys));
}
template <class T>
[[nodiscard]] Array<T> unsafeArrayFromListNPrime(Int n, T y, std::initializer_list<T> ys) {
  return detail::unsafeFromListNPrime<ArrayNames, T>(n, std::move(y), ys);
}

// Each result forced to its outermost form, in index order.
template <class F, class T>
[[nodiscard]] auto mapArrayPrime(F&& f, const Array<T>& a) {
  return detail::mapPrime(std::forward<F>(f), a);
}

// f(x) performs its effects when called and gives the element to store
// (not forced); the result is fresh storage even for 0 elements.
template <PrimMonad M, class F, class T>
auto traverseArrayP(const M& m, F&& f, const Array<T>& a) {
  return detail::traverseP(m, std::forward<F>(f), a);
}

// ---- instances, shared by both array modules -------------------------------

// The type-constructor tag.
template <class Tr>
struct BoxedArrayF {
  template <class A>
  using apply = BoxedArray<Tr, A>;
};
using ArrayF = BoxedArrayF<ArrayNames>;

// Equality: different sizes are unequal without looking at an element;
// else eq(a[i], b[i]) from the last index down, stopping at the first false.
template <class Tr, class A, class B, class Eq>
bool boxedLiftEq(Eq&& eq, const BoxedArray<Tr, A>& a, const BoxedArray<Tr, B>& b) {
  const Int n = a.size();
  if (n != b.size()) return false;
  for (Int i = n - 1; i >= 0; --i)
    if (!std::invoke(eq, a[i], b[i])) return false;
  return true;
}

// Lexicographic by cmp, the shorter array less when one is a prefix.
template <class Tr, class A, class B, class Cmp>
Kern::Ordering boxedLiftCompare(Cmp&& cmp, const BoxedArray<Tr, A>& a, const BoxedArray<Tr, B>& b) {
  const Int na = a.size(), nb = b.size(), n = na < nb ? na : nb;
  for (Int i = 0; i < n; ++i) {
    Kern::Ordering o = std::invoke(cmp, a[i], b[i]);
    if (o != Kern::Ordering::EQ) return o;
  }
  return na < nb ? Kern::Ordering::LT : na > nb ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

template <class A, class B, class Eq>
bool arrayLiftEq(Eq&& eq, const Array<A>& a, const Array<B>& b) {
  return boxedLiftEq(std::forward<Eq>(eq), a, b);
}
template <class A, class B, class Cmp>
Kern::Ordering arrayLiftCompare(Cmp&& cmp, const Array<A>& a, const Array<B>& b) {
  return boxedLiftCompare(std::forward<Cmp>(cmp), a, b);
}

template <class Tr, class T>
bool operator==(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return boxedLiftEq([](const T& x, const T& y) { return bool(x == y); }, a, b);
}

template <class Tr, class T>
[[nodiscard]] Kern::Ordering compare(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return boxedLiftCompare([](const T& x, const T& y) { return detail::compareElement(x, y); }, a, b);
}

// The relational operators and max/min derive from compare.
template <class Tr, class T>
bool operator<(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return compare(b, a) == Kern::Ordering::GT;
}
template <class Tr, class T>
bool operator<=(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return compare(a, b) != Kern::Ordering::GT;
}
template <class Tr, class T>
bool operator>(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return compare(a, b) == Kern::Ordering::GT;
}
template <class Tr, class T>
bool operator>=(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return b <= a;
}
template <class Tr, class T>
[[nodiscard]] const BoxedArray<Tr, T>& max(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return compare(a, b) == Kern::Ordering::GT ? a : b;
}
template <class Tr, class T>
[[nodiscard]] const BoxedArray<Tr, T>& min(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return compare(a, b) == Kern::Ordering::GT ? b : a;
}
// The three-way form of compare; the relational operators above keep their
// own definitions, which overload resolution prefers.
template <class Tr, class T>
std::weak_ordering operator<=>(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return Kern::toStd(compare(a, b));
}

// ---- Semigroup and Monoid ----------------------------------------------------

// a <|> b, a <> b, mappend, mplus: a new array even when one side is empty.
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> append(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return detail::concat(a, b);
}
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> alt(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return detail::concat(a, b);
}
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> mplus(const BoxedArray<Tr, T>& a, const BoxedArray<Tr, T>& b) {
  return detail::concat(a, b);
}

// mzero, and fail's result (its message is ignored): the shared empty array.
template <class Arr>
[[nodiscard]] Arr mzero() noexcept {
  return Arr();
}
template <class Arr>
[[nodiscard]] Arr fail(std::string_view) noexcept {
  return Arr();
}

template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> mconcat(const std::vector<BoxedArray<Tr, T>>& xs) {
  return detail::concatAll<Tr, T>(xs.begin(), xs.end());
}

template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> sconcat(const BoxedArray<Tr, T>& x, const std::vector<BoxedArray<Tr, T>>& rest) {
  std::vector<BoxedArray<Tr, T>> all;
  all.reserve(rest.size() + 1);
  all.push_back(x);
  all.insert(all.end(), rest.begin(), rest.end());
  return detail::concatAll<Tr, T>(all.begin(), all.end());
}

// k copies of a, one after another. A negative k raises the module's
// "stimes: negative multiplier"; a k, or a k·n, beyond the machine integer
// raises the arithmetic overflow exception.
template <std::integral K, class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> stimes(K k, const BoxedArray<Tr, T>& a) {
  if (k < K(0)) Tr::die("stimes", "negative multiplier");
  if (k == K(0) || a.size() == 0) return BoxedArray<Tr, T>();
  if constexpr (std::is_unsigned_v<K> && sizeof(K) >= sizeof(Int)) {
    if (k > K(INT64_MAX)) Kern::raiseOverflow();
  }
  return detail::repeatArray(Int(k), a);
}
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, T> stimes(const Kern::Num::Integer& k, const BoxedArray<Tr, T>& a) {
  if (Kern::Num::integerIsNegative(k)) Tr::die("stimes", "negative multiplier");
  if (a.size() == 0 || (k.isIS() && k.smallValue() == 0)) return BoxedArray<Tr, T>();
  if (!k.isIS()) Kern::raiseOverflow();
  return detail::repeatArray(Int(k.smallValue()), a);
}

// ---- Alternative, MonadZip, MonadFix ---------------------------------------

// Empty: the empty array; else "some: infinite arrays are not well defined".
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, std::vector<T>> some(const BoxedArray<Tr, T>& a) {
  if (a.size() != 0) Tr::die("some", "infinite arrays are not well defined");
  return BoxedArray<Tr, std::vector<T>>();
}
// Empty: one element, the empty list; else "many: infinite arrays are not well defined".
template <class Tr, class T>
[[nodiscard]] BoxedArray<Tr, std::vector<T>> many(const BoxedArray<Tr, T>& a) {
  if (a.size() != 0) Tr::die("many", "infinite arrays are not well defined");
  detail::Builder<Tr, std::vector<T>, Fill::Fmap> b(1);
  b.push(std::vector<T>{});
  return std::move(b).finish();
}

template <class Tr, class F, class A, class B>
[[nodiscard]] auto mzipWith(F&& f, const BoxedArray<Tr, A>& a, const BoxedArray<Tr, B>& b) {
  using C = std::remove_cvref_t<std::invoke_result_t<F&, const A&, const B&>>;
  const Int n = a.size() < b.size() ? a.size() : b.size();
  if (n == 0) return BoxedArray<Tr, C>();
  detail::Builder<Tr, C, Fill::MzipWith> r(n);
  for (Int i = 0; i < n; ++i) r.push(std::invoke(f, a[i], b[i]));
  return std::move(r).finish();
}

template <class Tr, class A, class B>
[[nodiscard]] BoxedArray<Tr, std::pair<A, B>> mzip(const BoxedArray<Tr, A>& a, const BoxedArray<Tr, B>& b) {
  const Int n = a.size() < b.size() ? a.size() : b.size();
  if (n == 0) return BoxedArray<Tr, std::pair<A, B>>();
  detail::Builder<Tr, std::pair<A, B>, Fill::Mzip> r(n);
  for (Int i = 0; i < n; ++i) r.push(std::pair<A, B>(a[i], b[i]));
  return std::move(r).finish();
}

// Two fresh arrays (also for 0 elements); a Lazy pair is forced per slot in
// index order.
template <class Tr, class P>
[[nodiscard]] auto munzip(const BoxedArray<Tr, P>& arr) {
  using Pair = Kern::Forced<P>;
  using A = typename Pair::first_type;
  using B = typename Pair::second_type;
  const Int n = arr.size();
  detail::Builder<Tr, A, Fill::Munzip> ra(n);
  detail::Builder<Tr, B, Fill::Munzip> rb(n);
  for (Int i = 0; i < n; ++i) {
    const Pair& p = Kern::whnf(arr[i]);
    ra.push(p.first);
    rb.push(p.second);
  }
  return std::pair<BoxedArray<Tr, A>, BoxedArray<Tr, B>>(std::move(ra).finish(), std::move(rb).finish());
}

// mfix<A>(f), f taking a const Lazy<A>& and giving an array of A (or of
// Lazy<A>): the size is that of f applied to a value that raises the
// module's mfix text when demanded; slot i is a deferred value tied to
// itself, element i of f applied to that very slot.
template <class A, class F>
[[nodiscard]] auto mfix(F f) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const Kern::Lazy<A>&>>;
  using Tr = typename R::names;
  using Out = BoxedArray<Tr, Kern::Lazy<A>>;
  const Int n = std::invoke(f, Kern::Lazy<A>::failing(Tr::mfixError())).size();
  if (n == 0) return Out();
  auto shared = std::make_shared<F>(std::move(f));
  detail::Builder<Tr, Kern::Lazy<A>, Fill::Mfix> b(n);
  for (Int i = 0; i < n; ++i)
    b.push(Kern::Lazy<A>::fix([shared, i](const Kern::Lazy<A>& self) -> Kern::Lazy<A> {
      R r = std::invoke(*shared, self);
      return Kern::Lazy<A>(r[i]);
    }));
  return std::move(b).finish();
}

// ---- deep evaluation ---------------------------------------------------------

// Each element evaluated deeply, from index 0 up.
template <class Tr, class T>
void rnf(const BoxedArray<Tr, T>& a) {
  for (const T& x : a) Kern::rnf(x);
}
template <class Tr, class T, class R>
void liftRnf(R&& r, const BoxedArray<Tr, T>& a) {
  for (const T& x : a) std::invoke(r, x);
}

// ---- text forms ----------------------------------------------------------------

// The element-list shower applied to the elements; the precedence is ignored.
template <class Tr, class T, class SP, class SL>
void boxedLiftShowsPrec(SP&&, SL&& sl, int, const BoxedArray<Tr, T>& a, Kern::String& out) {
  std::vector<T> xs(a.begin(), a.end());
  sl(xs, out);
}
// The lifted shower under the interface's name, so that Kern::liftShowList
// shows lists of arrays.
template <class Tr, class T, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&& sl, int d, const BoxedArray<Tr, T>& a, Kern::String& out) {
  boxedLiftShowsPrec(std::forward<SP>(sp), std::forward<SL>(sl), d, a, out);
}
template <class T, class SP, class SL>
void arrayLiftShowsPrec(SP&& sp, SL&& sl, int d, const Array<T>& a, Kern::String& out) {
  boxedLiftShowsPrec(std::forward<SP>(sp), std::forward<SL>(sl), d, a, out);
}

}  // namespace Data::Primitive

// ---- interfaces of Kern --------------------------------------------------------

namespace Kern {

template <class Tr, class A>
struct TyCon<::Data::Primitive::BoxedArray<Tr, A>> {
  using type = ::Data::Primitive::BoxedArrayF<Tr>;
  using arg = A;
};

template <class Tr, class T>
struct Monoid<::Data::Primitive::BoxedArray<Tr, T>> {
  static ::Data::Primitive::BoxedArray<Tr, T> mempty() noexcept { return ::Data::Primitive::BoxedArray<Tr, T>(); }
  static ::Data::Primitive::BoxedArray<Tr, T> mappend(const ::Data::Primitive::BoxedArray<Tr, T>& a,
                                                      const ::Data::Primitive::BoxedArray<Tr, T>& b) {
    return ::Data::Primitive::detail::concat(a, b);
  }
};

// The element type's list form of the elements, at every precedence; Lazy
// elements are forced to be shown.
template <class Tr, class T>
requires Showable<Forced<T>>
struct Show<::Data::Primitive::BoxedArray<Tr, T>> {
  using Arr = ::Data::Primitive::BoxedArray<Tr, T>;
  static void showsPrec(int, const Arr& a, String& out) {
    std::vector<Forced<T>> xs;
    xs.reserve(std::size_t(a.size()));
    for (const T& x : a) xs.push_back(whnf(x));
    Kern::showList(xs, out);
  }
  static void showList(const std::vector<Arr>& xs, String& out) {
    showListWith([](const Arr& x, String& o) { showsPrec(0, x, o); }, xs, out);
  }
};

}  // namespace Kern

#if defined(__cpp_lib_format)
template <class Tr, class T>
requires Kern::Showable<::Data::Primitive::BoxedArray<Tr, T>>
struct std::formatter<::Data::Primitive::BoxedArray<Tr, T>>
    : Kern::ShowFormatter<::Data::Primitive::BoxedArray<Tr, T>> {
};
#endif
