// Small arrays of boxed values: SmallArray<T> (immutable) and
// SmallMutableArray<S, T> (mutable in the state thread S).
//
// The implementation and every interface are those of the boxed arrays
// (Data/Primitive/Array.hpp) under this module's names and texts; only the
// small arrays shrink in place and resize. The functions here are the
// module's names for the shared operations.
//
// As for the boxed arrays, the reader, the quotation, the generic-data
// descriptions and the type-constructor interfaces are in headers of their
// own: Data/Primitive/SmallArray/Read.hpp, SmallArray/Lift.hpp,
// SmallArray/Data.hpp and SmallArray/Instances.hpp.
#pragma once

#include <Data/Primitive/Array.hpp>

namespace Data::Primitive {

// Names and texts of Data.Primitive.SmallArray.
struct SmallArrayNames {
  static constexpr std::string_view module = "Data.Primitive.SmallArray";
  static constexpr std::string_view typeName = "SmallArray";
  static constexpr std::string_view mutableTypeName = "SmallMutableArray";
  static constexpr std::string_view fromListNName = "smallArrayFromListN";
  static constexpr std::string_view mapPrimeName = "mapSmallArray'";
  static constexpr std::string_view emptyText = "Empty SmallArray";
  static constexpr std::string_view emptyRawName = "emptySmallArray#";
  static constexpr std::string_view unsafeFromListName = "unsafeSmallArrayFromListN'";

  [[noreturn]] static void die(std::string_view name, std::string_view message);
  static Kern::ErrorCall dieError(std::string_view name, std::string_view message);
  [[noreturn]] static void badTraverseValue();
  static Kern::ErrorCall mfixError();
  // The generic-data failures: gunfold of another constructor, gunfold and
  // toConstr of the mutable array.
  [[noreturn]] static void gunfoldError();
  [[noreturn]] static void gunfoldMutableError();
  [[noreturn]] static void toConstrMutableError();
};

template <class T>
using SmallArray = BoxedArray<SmallArrayNames, T>;
template <class S, class T>
using SmallMutableArray = BoxedMutableArray<SmallArrayNames, S, T>;
using SmallArrayF = BoxedArrayF<SmallArrayNames>;

template <PrimMonad M, class T>
[[nodiscard]] SmallMutableArray<StateOf<M>, std::remove_cvref_t<T>> newSmallArray(const M& m, Int n, T&& x) {
  return newBoxedArray<SmallArrayNames, std::remove_cvref_t<T>>(m, n, x);
}

template <class S, class T>
[[nodiscard]] T readSmallArray(const SmallMutableArray<S, T>& a, Int i) {
  return a.data()[i];
}

template <class S, class T, class U>
void writeSmallArray(const SmallMutableArray<S, T>& a, Int i, U&& x) {
  a.data()[i] = std::forward<U>(x);
}

template <class T>
[[nodiscard]] const T& indexSmallArray(const SmallArray<T>& a, Int i) noexcept {
  return a[i];
}

template <class T>
[[nodiscard]] const T& indexSmallArrayRawRaw(const SmallArray<T>& a, Int i) noexcept {
  return a[i];
}

template <class G, class T>
auto indexSmallArrayM(const SmallArray<T>& a, Int i) {
  return Kern::Applicative<G>::pure(a[i]);
}

template <class T>
[[nodiscard]] Int sizeofSmallArray(const SmallArray<T>& a) noexcept {
  return a.size();
}

// The current count, after every earlier shrink.
template <class S, class T>
[[nodiscard]] Int getSizeofSmallMutableArray(const SmallMutableArray<S, T>& a) noexcept {
  return a.size();
}

template <class S, class T>
[[nodiscard]] Int sizeofSmallMutableArray(const SmallMutableArray<S, T>& a) noexcept {
  return a.size();
}

template <class T>
[[nodiscard]] SmallArray<T> cloneSmallArray(const SmallArray<T>& a, Int off, Int n) {
  return SmallArray<T>(detail::cloneSlice<SmallArrayNames>(a.data(), off, n));
}

template <class S, class T>
[[nodiscard]] SmallMutableArray<S, T> cloneSmallMutableArray(const SmallMutableArray<S, T>& a, Int off, Int n) {
  return SmallMutableArray<S, T>(detail::cloneSlice<SmallArrayNames>(a.data(), off, n));
}

template <class S, class T>
[[nodiscard]] SmallArray<T> freezeSmallArray(const SmallMutableArray<S, T>& a, Int off, Int n) {
  return SmallArray<T>(detail::cloneSlice<SmallArrayNames>(a.data(), off, n));
}

template <class S, class T>
[[nodiscard]] SmallArray<T> unsafeFreezeSmallArray(SmallMutableArray<S, T> a) noexcept {
  return SmallArray<T>(std::move(a).block());
}

template <PrimMonad M, class T>
[[nodiscard]] SmallMutableArray<StateOf<M>, T> thawSmallArray(const M&, const SmallArray<T>& a, Int off, Int n) {
  return SmallMutableArray<StateOf<M>, T>(detail::cloneSlice<SmallArrayNames>(a.data(), off, n));
}

template <PrimMonad M, class T>
[[nodiscard]] SmallMutableArray<StateOf<M>, T> unsafeThawSmallArray(const M&, SmallArray<T> a) noexcept {
  return SmallMutableArray<StateOf<M>, T>(std::move(a).block());
}

template <class S, class T>
void copySmallArray(const SmallMutableArray<S, T>& dst, Int doff, const SmallArray<T>& src, Int soff, Int n) {
  detail::copySlots(dst.data() + doff, src.data() + soff, n);
}

template <class S, class T>
void copySmallMutableArray(const SmallMutableArray<S, T>& dst, Int doff, const SmallMutableArray<S, T>& src, Int soff,
                           Int n) {
  detail::copySlots(dst.data() + doff, src.data() + soff, n);
}

// In place: slots n and up are dropped; 0 <= n <= the current count.
template <class S, class T>
void shrinkSmallMutableArray(const SmallMutableArray<S, T>& a, Int n) noexcept {
  const Int c = a.size();
  if (n >= c) return;
  T* p = a.data();
  for (Int i = c - 1; i >= n; --i) {
    a.block()->shrink(std::size_t(i) * sizeof(T));
    p[i].~T();
  }
}

// A smaller count shrinks a in place and gives a itself, the same count
// gives a unchanged; a larger one gives a new array holding a's slots and
// then x (a is left as it was).
template <class S, class T>
SmallMutableArray<S, T> resizeSmallMutableArray(const SmallMutableArray<S, T>& a, Int n, const T& x) {
  const Int c = a.size();
  if (n <= c) {
    shrinkSmallMutableArray(a, n);
    return a;
  }
  Internal::BlockRef b = detail::allocBoxed<T>(n);
  T* p = detail::slotsOf<T>(b);
  const T* src = a.data();
  for (Int i = 0; i < n; ++i) {
    new (p + i) T(i < c ? src[i] : x);
    b->setSize(std::size_t(i + 1) * sizeof(T));
  }
  return SmallMutableArray<S, T>(std::move(b));
}

template <class F>
auto runSmallArray(F&& f) {
  return detail::runBoxed<SmallArrayNames>(std::forward<F>(f));
}

template <class T, class F>
SmallArray<std::remove_cvref_t<T>> createSmallArray(Int n, T&& x, F&& f) {
  return detail::createBoxed<SmallArrayNames, std::remove_cvref_t<T>>(n, x, std::forward<F>(f));
}

template <class T>
[[nodiscard]] SmallArray<T> emptySmallArray() noexcept {
  return SmallArray<T>();
}

template <class T>
[[nodiscard]] Internal::BlockRef emptySmallArrayRaw() noexcept {
  return SmallArray<T>().block();
}

template <class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto smallArrayFromListN(Int n, R&& xs) {
  return detail::fromListN<SmallArrayNames, detail::RangeElem<R>>(n, std::forward<R>(xs));
}
template <class T>
[[nodiscard]] SmallArray<T> smallArrayFromListN(Int n, std::initializer_list<T> xs) {
  return detail::fromListN<SmallArrayNames, T>(n, xs);
}

template <class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto smallArrayFromList(R&& xs) {
  return detail::fromList<SmallArrayNames, detail::RangeElem<R>>(std::forward<R>(xs));
}
template <class T>
[[nodiscard]] SmallArray<T> smallArrayFromList(std::initializer_list<T> xs) {
  return detail::fromList<SmallArrayNames, T>(xs);
}

// As unsafeArrayFromListNPrime: elements beyond n - 1 are ignored.
template <class Y, class R>
requires std::ranges::input_range<R>
[[nodiscard]] auto unsafeSmallArrayFromListNPrime(Int n, Y&& y, R&& ys) {
  return detail::unsafeFromListNPrime<SmallArrayNames, std::remove_cvref_t<Y>>(n, std::forward<Y>(y),
                                                                               std::forward<R>(ys));
}
template <class T>
[[nodiscard]] SmallArray<T> unsafeSmallArrayFromListNPrime(Int n, T y, std::initializer_list<T> ys) {
  return detail::unsafeFromListNPrime<SmallArrayNames, T>(n, std::move(y), ys);
}

template <class F, class T>
[[nodiscard]] auto mapSmallArrayPrime(F&& f, const SmallArray<T>& a) {
  return detail::mapPrime(std::forward<F>(f), a);
}

template <PrimMonad M, class F, class T>
auto traverseSmallArrayP(const M& m, F&& f, const SmallArray<T>& a) {
  return detail::traverseP(m, std::forward<F>(f), a);
}

template <class A, class B, class Eq>
bool smallArrayLiftEq(Eq&& eq, const SmallArray<A>& a, const SmallArray<B>& b) {
  return boxedLiftEq(std::forward<Eq>(eq), a, b);
}

template <class A, class B, class Cmp>
Kern::Ordering smallArrayLiftCompare(Cmp&& cmp, const SmallArray<A>& a, const SmallArray<B>& b) {
  return boxedLiftCompare(std::forward<Cmp>(cmp), a, b);
}

template <class T, class SP, class SL>
void smallArrayLiftShowsPrec(SP&& sp, SL&& sl, int d, const SmallArray<T>& a, Kern::String& out) {
  boxedLiftShowsPrec(std::forward<SP>(sp), std::forward<SL>(sl), d, a, out);
}

}  // namespace Data::Primitive
