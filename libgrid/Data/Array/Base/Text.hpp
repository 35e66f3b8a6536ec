// Equality, ordering and the text form of the immutable arrays.
#pragma once

#include <Data/Array/Base/Ops.hpp>
#include <Kern/Face.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>

#include <iosfwd>

namespace Data::Array::Base {

namespace detail {
// An element order that reports greater whenever neither < nor == holds
// (so an unordered pair compares greater both ways).
template <class T>
Kern::Ordering elemCompare(const T& a, const T& b) {
  if (a < b) return Kern::Ordering::LT;
  if (a == b) return Kern::Ordering::EQ;
  return Kern::Ordering::GT;
}
template <class A>
inline constexpr bool isIArrayInstance = false;
template <class I, class E>
inline constexpr bool isIArrayInstance<UArray<I, E>> = true;
template <class I, class E>
inline constexpr bool isIArrayInstance<Array<I, E>> = true;
template <class A>
concept Immutable = isIArrayInstance<A>;
}  // namespace detail

// Equality: two empty arrays are equal whatever their bounds; otherwise
// equal bounds and elements, stopping at the first difference.
template <detail::Immutable A>
[[nodiscard]] bool eqArray(const A& x, const A& y) {
  using T = IArray<A>;
  const Int n = T::numElements(x);
  if (n == 0) return T::numElements(y) == 0;
  const auto bx = T::bounds(x), by = T::bounds(y);
  if (!(bx.first == by.first) || !(bx.second == by.second)) return false;
  for (Int k = 0; k < n; ++k)
    if (!(T::unsafeAt(x, k) == T::unsafeAt(y, k))) return false;
  return true;
}

// The general order: the association lists, lexicographically, index
// first, then element.
template <detail::Immutable A>
[[nodiscard]] Kern::Ordering cmpArray(const A& x, const A& y) {
  using T = IArray<A>;
  const auto bx = T::bounds(x), by = T::bounds(y);
  const Int nx = T::numElements(x), ny = T::numElements(y);
  const auto ix = Kern::Ix<IndexOf<A>>::range(bx), iy = Kern::Ix<IndexOf<A>>::range(by);
  std::size_t p = 0;
  for (; p < ix.size() && p < iy.size(); ++p) {
    Kern::Ordering o = detail::elemCompare(ix[p], iy[p]);
    if (o == Kern::Ordering::EQ)
      o = detail::elemCompare(T::unsafeAt(x, safeIndex<IndexOf<A>>(bx, nx, ix[p])),
                              T::unsafeAt(y, safeIndex<IndexOf<A>>(by, ny, iy[p])));
    if (o != Kern::Ordering::EQ) return o;
  }
  if (p < ix.size()) return Kern::Ordering::GT;
  if (p < iy.size()) return Kern::Ordering::LT;
  return Kern::Ordering::EQ;
}

// The order of arrays indexed by machine integers, straight over offsets;
// the same result as cmpArray.
template <detail::Immutable A>
requires std::is_integral_v<IndexOf<A>>
[[nodiscard]] Kern::Ordering cmpIntArray(const A& x, const A& y) {
  using T = IArray<A>;
  const Int c = T::numElements(x), c2 = T::numElements(y);
  if (c == 0) return c2 == 0 ? Kern::Ordering::EQ : Kern::Ordering::LT;
  if (c2 == 0) return Kern::Ordering::GT;
  const auto bx = T::bounds(x), by = T::bounds(y);
  if (bx.first != by.first) return bx.first < by.first ? Kern::Ordering::LT : Kern::Ordering::GT;
  const Int m = c < c2 ? c : c2;
  for (Int k = 0; k < m; ++k) {
    const Kern::Ordering o = detail::elemCompare(T::unsafeAt(x, k), T::unsafeAt(y, k));
    if (o != Kern::Ordering::EQ) return o;
  }
  return Kern::compare(bx.second, by.second);
}

template <detail::Immutable A>
[[nodiscard]] Kern::Ordering compare(const A& x, const A& y) {
  if constexpr (std::is_integral_v<IndexOf<A>>)
    return cmpIntArray(x, y);
  else
    return cmpArray(x, y);
}

template <detail::Immutable A>
[[nodiscard]] bool operator==(const A& x, const A& y) {
  return eqArray(x, y);
}
// Each relation makes one comparison, in the operand order of the derived
// ordering: < and >= compare y with x.
template <detail::Immutable A>
[[nodiscard]] bool operator<(const A& x, const A& y) {
  return compare(y, x) == Kern::Ordering::GT;
}
template <detail::Immutable A>
[[nodiscard]] bool operator<=(const A& x, const A& y) {
  return compare(x, y) != Kern::Ordering::GT;
}
template <detail::Immutable A>
[[nodiscard]] bool operator>(const A& x, const A& y) {
  return compare(x, y) == Kern::Ordering::GT;
}
template <detail::Immutable A>
[[nodiscard]] bool operator>=(const A& x, const A& y) {
  return compare(y, x) != Kern::Ordering::GT;
}
template <detail::Immutable A>
[[nodiscard]] const A& max(const A& x, const A& y) {
  return compare(x, y) == Kern::Ordering::GT ? x : y;
}
template <detail::Immutable A>
[[nodiscard]] const A& min(const A& x, const A& y) {
  return compare(x, y) == Kern::Ordering::GT ? y : x;
}

// "array (l,u) [(i,e),...]", in parentheses above precedence 10.
template <detail::Immutable A>
void showsIArray(int d, const A& a, Kern::String& out) {
  using T = IArray<A>;
  Kern::showParen(d > 10, out, [&] {
    Kern::showString("array ", out);
    Kern::Show<Bounds<IndexOf<A>>>::showsPrec(0, T::bounds(a), out);
    out.push_back(U' ');
    Kern::Show<std::vector<std::pair<IndexOf<A>, ElemOf<A>>>>::showsPrec(0, assocs(a), out);
  });
}

template <detail::Immutable A>
std::ostream& operator<<(std::ostream& os, const A& a) {
  return Kern::showTo(os, a);
}
// Reads "array bounds [(i, e), ...]"; the reader is in Data/Array/Base/Read.hpp.
template <detail::Immutable A>
std::istream& operator>>(std::istream& is, A& a) {
  static_assert(Kern::detail::hasReader<A>,
                "reading an array needs #include <Data/Array/Base/Read.hpp> (and readable indexes and elements)");
  return Kern::detail::readThrough(is, a);
}

}  // namespace Data::Array::Base

template <class I, class E>
requires Kern::Showable<I> && Kern::Showable<E>
struct Kern::Show<::Data::Array::Base::UArray<I, E>> : Kern::ShowDefaults<::Data::Array::Base::UArray<I, E>> {
  static void showsPrec(int d, const ::Data::Array::Base::UArray<I, E>& a, String& out) {
    ::Data::Array::Base::showsIArray(d, a, out);
  }
};
template <class I, class E>
requires Kern::Showable<I> && Kern::Showable<E>
struct Kern::Show<::Data::Array::Base::Array<I, E>> : Kern::ShowDefaults<::Data::Array::Base::Array<I, E>> {
  static void showsPrec(int d, const ::Data::Array::Base::Array<I, E>& a, String& out) {
    ::Data::Array::Base::showsIArray(d, a, out);
  }
};

#if defined(__cpp_lib_format)
template <class I, class E>
struct std::formatter<::Data::Array::Base::UArray<I, E>> : Kern::ShowFormatter<::Data::Array::Base::UArray<I, E>> {};
template <class I, class E>
struct std::formatter<::Data::Array::Base::Array<I, E>> : Kern::ShowFormatter<::Data::Array::Base::Array<I, E>> {};
#endif
