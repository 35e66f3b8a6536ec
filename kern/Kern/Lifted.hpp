// The lifted interfaces over type constructors: comparison, order, text
// forms and deep evaluation of an F<A> given the operation for A, so that a
// type built from F layers (a fixed point) compares, prints, reads and
// forces layer by layer. Each is a trait keyed on a tag of TyCon.hpp, beside
// Hashable1 of Kern/Hashable.hpp:
//
//   Eq1<F>::liftEq(eq, x, y)                  eq(a, b) -> bool
//   Ord1<F>::liftCompare(cmp, x, y)           cmp(a, b) -> Ordering
//   Show1<F>::liftShowsPrec(sp, sl, d, x, out) sp(d, a, out), sl(as, out)
//   Read1<F>::liftReadPrec(rp, rl)            ReadPrec<A>, ReadPrec<vector<A>>
//   NFData1<F>::liftRnf(r, x)                 r(a) forces a
//
// Instances: MaybeF, VectorF, IdentityF, EitherF<E>, PairF<X>, NonEmptyF
// (Read1 for the first four and PairF). The two sides of Eq1 and Ord1 may have
// different element types, as the element operation decides.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Eq1;
template <class F>
struct Ord1;
template <class F>
struct Show1;
template <class F>
struct Read1;
template <class F>
struct NFData1;

namespace detail {
template <class EQ, class XS, class YS>
bool liftEqRange(EQ& eq, const XS& xs, const YS& ys) {
  if (xs.size() != ys.size()) return false;
  auto y = ys.begin();
  for (const auto& x : xs)
    if (!eq(x, *y++)) return false;
  return true;
}
template <class CMP, class XS, class YS>
Ordering liftCompareRange(CMP& cmp, const XS& xs, const YS& ys) {
  auto x = xs.begin();
  auto y = ys.begin();
  for (; x != xs.end() && y != ys.end(); ++x, ++y)
    if (Ordering o = cmp(*x, *y); o != Ordering::EQ) return o;
  if (x == xs.end()) return y == ys.end() ? Ordering::EQ : Ordering::LT;
  return Ordering::GT;
}
}  // namespace detail

// ---- Eq1 -------------------------------------------------------------------------

template <>
struct Eq1<MaybeF> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const std::optional<A>& x, const std::optional<B>& y) {
    if (!x || !y) return !x && !y;
    return eq(*x, *y);
  }
};
template <>
struct Eq1<VectorF> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const std::vector<A>& x, const std::vector<B>& y) {
    return detail::liftEqRange(eq, x, y);
  }
};
template <>
struct Eq1<NonEmptyF> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const NonEmpty<A>& x, const NonEmpty<B>& y) {
    return eq(x.head, y.head) && detail::liftEqRange(eq, x.tail, y.tail);
  }
};
template <>
struct Eq1<IdentityF> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const Identity<A>& x, const Identity<B>& y) {
    return eq(x.value, y.value);
  }
};
template <class E>
struct Eq1<EitherF<E>> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const Either<E, A>& x, const Either<E, B>& y) {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? x.fromLeft() == y.fromLeft() : eq(x.fromRight(), y.fromRight());
  }
};
template <class X>
struct Eq1<PairF<X>> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const std::pair<X, A>& x, const std::pair<X, B>& y) {
    return x.first == y.first && eq(x.second, y.second);
  }
};

// ---- Ord1 ------------------------------------------------------------------------
// Constructors in declaration order (Nothing before Just, Left before Right),
// containers lexicographically.

template <>
struct Ord1<MaybeF> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const std::optional<A>& x, const std::optional<B>& y) {
    if (!x) return y ? Ordering::LT : Ordering::EQ;
    if (!y) return Ordering::GT;
    return cmp(*x, *y);
  }
};
template <>
struct Ord1<VectorF> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const std::vector<A>& x, const std::vector<B>& y) {
    return detail::liftCompareRange(cmp, x, y);
  }
};
template <>
struct Ord1<NonEmptyF> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const NonEmpty<A>& x, const NonEmpty<B>& y) {
    if (Ordering o = cmp(x.head, y.head); o != Ordering::EQ) return o;
    return detail::liftCompareRange(cmp, x.tail, y.tail);
  }
};
template <>
struct Ord1<IdentityF> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const Identity<A>& x, const Identity<B>& y) {
    return cmp(x.value, y.value);
  }
};
template <class E>
struct Ord1<EitherF<E>> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const Either<E, A>& x, const Either<E, B>& y) {
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? compare(x.fromLeft(), y.fromLeft()) : cmp(x.fromRight(), y.fromRight());
  }
};
template <class X>
struct Ord1<PairF<X>> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const std::pair<X, A>& x, const std::pair<X, B>& y) {
    if (Ordering o = compare(x.first, y.first); o != Ordering::EQ) return o;
    return cmp(x.second, y.second);
  }
};

// ---- Show1 -----------------------------------------------------------------------
// The text forms of Kern/Show.hpp with the element showers passed in.

namespace detail {
template <class Self>
struct Show1Through {
  template <class SP, class SL, class X>
  static void liftShowsPrec(SP&& sp, SL&& sl, int d, const X& x, String& out) {
    Kern::liftShowsPrec(sp, sl, d, x, out);
  }
};
}  // namespace detail

template <>
struct Show1<MaybeF> : detail::Show1Through<Show1<MaybeF>> {};
template <>
struct Show1<VectorF> : detail::Show1Through<Show1<VectorF>> {};
template <>
struct Show1<NonEmptyF> : detail::Show1Through<Show1<NonEmptyF>> {};
template <class E>
struct Show1<EitherF<E>> : detail::Show1Through<Show1<EitherF<E>>> {};
template <class X>
struct Show1<PairF<X>> : detail::Show1Through<Show1<PairF<X>>> {};
// "Identity x", x at precedence 11.
template <>
struct Show1<IdentityF> {
  template <class SP, class SL, class A>
  static void liftShowsPrec(SP&& sp, SL&&, int d, const Identity<A>& x, String& out) {
    showsUnaryWith(sp, "Identity", d, x.value, out);
  }
};

// ---- Read1 -----------------------------------------------------------------------
// The readers of Kern/Read.hpp with the element readers passed in; each reads
// its form inside any number of parentheses.

template <>
struct Read1<MaybeF> {
  template <class A>
  static ReadPrec<std::optional<A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>>) {
    return parens(alt(readCon(U"Nothing", [] { return std::optional<A>(); }),
                      readCon(
                          U"Just", [](A x) { return std::optional<A>(std::move(x)); }, std::move(rp))));
  }
};
template <>
struct Read1<VectorF> {
  template <class A>
  static ReadPrec<std::vector<A>> liftReadPrec(ReadPrec<A>, ReadPrec<std::vector<A>> rl) {
    return rl;
  }
};
// "x :| [y, z]", infix of precedence 5: the head at 6, the rest a list.
template <>
struct Read1<NonEmptyF> {
  template <class A>
  static ReadPrec<NonEmpty<A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
    return parens(readInfixCon(
        5, U":|", [](A h, std::vector<A> t) { return NonEmpty<A>{std::move(h), std::move(t)}; }, std::move(rp),
        std::move(rl)));
  }
};
template <>
struct Read1<IdentityF> {
  template <class A>
  static ReadPrec<Identity<A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>>) {
    return parens(readCon(
        U"Identity", [](A x) { return Identity<A>{std::move(x)}; }, std::move(rp)));
  }
};
template <class E>
struct Read1<EitherF<E>> {
  template <class A>
  static ReadPrec<Either<E, A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>>) {
    return parens(alt(readCon(
                          U"Left", [](E x) { return Either<E, A>::left(std::move(x)); }, Read<E>::readPrec()),
                      readCon(
                          U"Right", [](A x) { return Either<E, A>::right(std::move(x)); }, std::move(rp))));
  }
};
template <class X>
struct Read1<PairF<X>> {
  template <class A>
  static ReadPrec<std::pair<X, A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>>) {
    return parens(paren(
        detail::readSeqSep(expectP(Lexeme::punc(U",")), Read<X>::readPrec(), std::move(rp)).map([](std::tuple<X, A> t) {
          return std::pair<X, A>(std::move(std::get<0>(t)), std::move(std::get<1>(t)));
        })));
  }
};

// ---- NFData1 ---------------------------------------------------------------------

template <>
struct NFData1<MaybeF> {
  template <class R, class A>
  static void liftRnf(R&& r, const std::optional<A>& x) {
    if (x) r(*x);
  }
};
template <>
struct NFData1<VectorF> {
  template <class R, class A>
  static void liftRnf(R&& r, const std::vector<A>& xs) {
    for (const auto& x : xs) r(x);
  }
};
template <>
struct NFData1<NonEmptyF> {
  template <class R, class A>
  static void liftRnf(R&& r, const NonEmpty<A>& xs) {
    for (const auto& x : xs) r(x);
  }
};
template <>
struct NFData1<IdentityF> {
  template <class R, class A>
  static void liftRnf(R&& r, const Identity<A>& x) {
    r(x.value);
  }
};

// ---- front ends: the tag from the argument -----------------------------------------

template <class EQ, class X, class Y>
requires requires { sizeof(Eq1<TyConOf<X>>); }
[[nodiscard]] bool liftEq(EQ&& eq, const X& x, const Y& y) {
  return Eq1<TyConOf<X>>::liftEq(std::forward<EQ>(eq), x, y);
}
template <class CMP, class X, class Y>
requires requires { sizeof(Ord1<TyConOf<X>>); }
[[nodiscard]] Ordering liftCompare(CMP&& cmp, const X& x, const Y& y) {
  return Ord1<TyConOf<X>>::liftCompare(std::forward<CMP>(cmp), x, y);
}
template <class R, class X>
requires requires { sizeof(NFData1<TyConOf<X>>); }
void liftRnf(R&& r, const X& x) { NFData1<TyConOf<X>>::liftRnf(std::forward<R>(r), x); }

}  // namespace Kern
