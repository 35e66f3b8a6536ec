// The two-argument lifted interfaces, beside the one-argument ones of
// Kern/Lifted.hpp: comparison, order and text forms of a P<A, B> given the
// operations for A and for B, each a trait keyed on a two-argument tag:
//
//   Eq2<P>::liftEq2(e1, e2, x, y)                            e1(a, a'), e2(b, b') -> bool
//   Ord2<P>::liftCompare2(c1, c2, x, y)                      -> Ordering
//   Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, d, x, out)  sp(d, a, out), sl(as, out)
//   Read2<P>::liftReadPrec2(rp1, rl1, rp2, rl2)              ReadPrec<A>, ReadPrec<vector<A>>, ...
//
// Instances: Pair2F, Either2F. Helpers for writing instances: the standard
// list shower of an element shower (showListOf(sp)), the list reader of an
// element reader (list(rp), Kern/Read.hpp), and the element operations of a
// plain type (eqOf<T>, compareOf<T>, showsPrecOf<T>, showListOf<T>,
// readPrecOf<T>, readListPrecOf<T>).
#pragma once

#include <utility>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class P>
struct Eq2;
template <class P>
struct Ord2;
template <class P>
struct Show2;
template <class P>
struct Read2;

// ---- element operations ------------------------------------------------------------

template <class T>
inline constexpr auto eqOf = [](const T& a, const T& b) { return a == b; };
template <class T>
inline constexpr auto compareOf = [](const T& a, const T& b) { return compare(a, b); };
template <class T>
ReadPrec<T> readPrecOf() {
  return Read<T>::readPrec();
}
template <class T>
ReadPrec<std::vector<T>> readListPrecOf() {
  return Read<T>::readListPrec();
}

// The list form "[a,b]" with each element written by sp at precedence 0.
template <class SP>
auto showListBy(SP sp) {
  return [sp = std::move(sp)](const auto& xs, String& out) {
    showListWith([&sp](const auto& x, String& o) { sp(0, x, o); }, xs, out);
  };
}

// ---- instances ------------------------------------------------------------------------

template <>
struct Eq2<Pair2F> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    return e1(x.first, y.first) && e2(x.second, y.second);
  }
};
template <>
struct Eq2<Either2F> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const Either<A, B>& x, const Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? bool(e1(x.fromLeft(), y.fromLeft())) : bool(e2(x.fromRight(), y.fromRight()));
  }
};

template <>
struct Ord2<Pair2F> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    if (Ordering o = c1(x.first, y.first); o != Ordering::EQ) return o;
    return c2(x.second, y.second);
  }
};
// Left before Right.
template <>
struct Ord2<Either2F> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Either<A, B>& x, const Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? c1(x.fromLeft(), y.fromLeft()) : c2(x.fromRight(), y.fromRight());
  }
};

template <>
struct Show2<Pair2F> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(SP1&& sp1, SL1&& sl1, SP2&& sp2, SL2&& sl2, int d, const X& x, String& out) {
    Kern::liftShowsPrec2(sp1, sl1, sp2, sl2, d, x, out);
  }
};
template <>
struct Show2<Either2F> : Show2<Pair2F> {};

template <>
struct Read2<Pair2F> {
  template <class A, class B>
  static ReadPrec<std::pair<A, B>> liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>>, ReadPrec<B> rp2,
                                                  ReadPrec<std::vector<B>>) {
    return parens(paren(detail::readSeqSep(expectP(Lexeme::punc(U",")), std::move(rp1), std::move(rp2))
                            .map([](std::tuple<A, B> t) {
                              return std::pair<A, B>(std::move(std::get<0>(t)), std::move(std::get<1>(t)));
                            })));
  }
};
template <>
struct Read2<Either2F> {
  template <class A, class B>
  static ReadPrec<Either<A, B>> liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>>, ReadPrec<B> rp2,
                                              ReadPrec<std::vector<B>>) {
    return parens(alt(readCon(
                          U"Left", [](A x) { return Either<A, B>::left(std::move(x)); }, std::move(rp1)),
                      readCon(
                          U"Right", [](B x) { return Either<A, B>::right(std::move(x)); }, std::move(rp2))));
  }
};

// ---- front ends: the tag from the argument -----------------------------------------

template <class E1, class E2, class X, class Y>
requires requires { sizeof(Eq2<TyCon2Of<X>>); }
[[nodiscard]] bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
  return Eq2<TyCon2Of<X>>::liftEq2(std::forward<E1>(e1), std::forward<E2>(e2), x, y);
}
template <class C1, class C2, class X, class Y>
requires requires { sizeof(Ord2<TyCon2Of<X>>); }
[[nodiscard]] Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
  return Ord2<TyCon2Of<X>>::liftCompare2(std::forward<C1>(c1), std::forward<C2>(c2), x, y);
}

}  // namespace Kern
